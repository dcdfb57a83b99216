// Runs Runeslate's modal windows (Preferences, the official script list). Tests install a
// runner that fills the window and answers it, in place of the event loop of exec().
#pragma once

#include <functional>

class QDialog;

namespace runeslate::forms {

using ModalRunner = std::function<int(QDialog&)>;

// QDialog::Accepted or QDialog::Rejected.
int runModal(QDialog& dialog);
// An empty runner restores exec().
void setModalRunner(ModalRunner runner);

} // namespace runeslate::forms
