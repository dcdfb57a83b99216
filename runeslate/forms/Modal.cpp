// Modal windows through one place, so tests can answer them.
#include "runeslate/forms/Modal.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>

namespace runeslate::forms {

namespace {
ModalRunner& current()
{
    static ModalRunner runner;
    return runner;
}
} // namespace

int runModal(QDialog& dialog)
{
    if (current()) {
        dialog.show();
        int result = current()(dialog);
        dialog.setResult(result);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

void setModalRunner(ModalRunner runner)
{
    current() = std::move(runner);
}

std::optional<SaveChoice> askSaveScript(QWidget* parent, const QString& initialDir, const QString& proposedName)
{
    const QString start = !initialDir.isEmpty() && QDir(initialDir).exists() ? initialDir : QString();
    QFileDialog dialog(parent, "Save Script", start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog everywhere: it reports the filter change that picks the extension below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The file written is not always the one chosen (a script gets its ID in front of the
    // name): the caller asks before replacing the file it actually writes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({kScriptSaveFilter, kTextSaveFilter});
    dialog.setDefaultSuffix("scr");
    // The extension added to a bare name follows the filter the user picks.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kTextSaveFilter ? "txt" : "scr");
    });
    if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    SaveChoice choice;
    choice.plainText = dialog.selectedNameFilter() == kTextSaveFilter;
    choice.path = std::filesystem::path(dialog.selectedFiles().first().toStdString());
    if (!choice.path.has_extension()) choice.path += choice.plainText ? ".txt" : ".scr";
    return choice;
}

} // namespace runeslate::forms
