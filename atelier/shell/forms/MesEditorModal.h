// Runs the message-file text editor's own modal dialogs (search, replace, confirmation). Tests
// install a handler that fills a dialog's controls and answers it in place of the user.
#pragma once

#include <functional>

class QDialog;

namespace atelierforms {

// Returns the dialog's result code (QDialog::Accepted, QDialog::Rejected or a custom code).
using ModalHandler = std::function<int(QDialog&)>;

int execModal(QDialog& dialog);
// Installs a handler; an empty one restores QDialog::exec.
void setModalHandler(ModalHandler handler);

} // namespace atelierforms
