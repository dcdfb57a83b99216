// Runs Runeslate's modal windows (Preferences, the official script list, the Save dialog of
// scripts). Tests install a runner that fills the window and answers it, in place of the event
// loop of exec().
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <QString>

class QDialog;
class QWidget;

namespace runeslate::forms {

using ModalRunner = std::function<int(QDialog&)>;

// QDialog::Accepted or QDialog::Rejected.
int runModal(QDialog& dialog);
// An empty runner restores exec().
void setModalRunner(ModalRunner runner);

// The filters of the Save dialog of scripts.
inline const QString kScriptSaveFilter = QStringLiteral("Vorlane SCR files (*.scr)");
inline const QString kTextSaveFilter = QStringLiteral("Plain Text ('.txt) (*.txt)");

struct SaveChoice {
    std::filesystem::path path;
    bool plainText = false;   // the "Plain Text" filter was chosen
};

// The Save dialog of scripts. The chosen filter decides what is written, and a name typed
// without an extension gets the filter's (".scr" or ".txt"). It does not ask about replacing a
// file: the caller asks about the file it writes. Nothing when cancelled.
std::optional<SaveChoice> askSaveScript(QWidget* parent, const QString& initialDir, const QString& proposedName);

} // namespace runeslate::forms
