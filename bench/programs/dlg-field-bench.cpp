// Whole-process timing of Parleyer's editors on a dialog line with a field of megabytes, running
// the same windows as the program:
//   dlg-field-bench [MEGABYTES [latin|cyrillic|digits]]   (default 3.39, the size of the largest
//                                                         Text met in practice, in Latin words)
// "digits" is a text without a single blank: numbers and commas, as a long list is written.
// Times opening the line wizard on that line, and in the main grid, the wizard's Text edit and
// the wizard's one-row grid: opening the editor, typing one key and Enter. Prints the processor
// time of each step and whether the saved file holds the field whole with the typed keys.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>

#include "parleyer/core/DialogFile.h"
#include "parleyer/forms/DialogTableModel.h"
#include "parleyer/forms/FieldEditor.h"
#include "parleyer/forms/MainWindow.h"
#include "parleyer/forms/WizardForm.h"
#include "bench/programs/PrintedDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

namespace {

// Processor time of this process: on a machine busy with other work it counts this work only.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Runs a step with what it queued, and prints its time.
template <typename Step>
double timed(const char* what, Step&& step)
{
    const double start = cpuMs();
    step();
    QCoreApplication::processEvents();
    const double ms = cpuMs() - start;
    std::printf("%-44s %9.1f ms\n", what, ms);
    return ms;
}

void pressKey(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

// A text of words, as a very long spoken line would be, in Latin or (Windows-1251) Cyrillic
// letters; or numbers and commas without a blank.
std::string longText(std::size_t bytes, const std::string& kind)
{
    const std::string words = kind == "cyrillic" ? "\xD1\xF2\xE0\xF0\xE8\xEA \xE3\xEE\xE2\xEE\xF0\xE8\xF2 \xEE "
                                                   "\xE4\xEE\xF0\xEE\xE3\xE5 \xE7\xE0 \xF5\xEE\xEB\xEC\xE0\xEC\xE8, "
                              : kind == "digits" ? "1024,2048,4096,8192,16384,32768,65536,131072,"
                                                 : "The keeper of the old road speaks of the ruins beyond the hills, ";
    std::string text;
    text.reserve(bytes + words.size());
    while (text.size() < bytes) text += words;
    text.resize(bytes);
    return text;
}

// Opens the cell editor of a view on an index, types one key at the end of the field and Enter.
void editCell(const char* where, QAbstractItemView* view, const QModelIndex& index)
{
    QWidget* editor = nullptr;
    timed((std::string(where) + ": open the cell editor").c_str(), [&] {
        view->setCurrentIndex(index);
        view->edit(index);
        editor = view->indexWidget(index);
    });
    if (!editor) {
        std::printf("%s: no cell editor opened\n", where);
        std::exit(1);
    }
    const bool line = qobject_cast<QLineEdit*>(editor) != nullptr;
    std::printf("%s: the editor is a %s\n", where, editor->metaObject()->className());
    timed((std::string(where) + ": to the end").c_str(),
          [&] { pressKey(editor, Qt::Key_End, {}, line ? Qt::NoModifier : Qt::ControlModifier); });
    timed((std::string(where) + ": type a key").c_str(), [&] { pressKey(editor, Qt::Key_X, QStringLiteral("x")); });
    timed((std::string(where) + ": Enter").c_str(), [&] { pressKey(editor, Qt::Key_Return); });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::PrintedDialogs boxes;
    platform::setDialogs(&boxes);
    const double megabytes = argc > 1 ? std::max(0.01, std::atof(argv[1])) : 3.39;
    const std::string kind = argc > 2 ? std::string(argv[2]) : std::string("latin");
    // The source file's name is relative to the build folder, the folder above this program.
    const std::filesystem::path build = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "..";
    const std::filesystem::path source =
        std::filesystem::weakly_canonical(build / __FILE__).parent_path().parent_path().parent_path();
    const std::filesystem::path work = platform::privateTempFolder() / "dlg-field-bench";
    platform::ensureFolder(work / "dlg");
    platform::copyFile(source / "parleyer" / "data" / "english.lng", work / "english.lng");
    platform::setProgramFolder(work);

    const std::string text = longText(static_cast<std::size_t>(megabytes * 1e6), kind);
    const auto path = work / "dlg" / "00201huge.dlg";
    platform::writeFileAtomic(path, "{1}{" + text + "}{}{}{}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n");
    std::printf("field of %zu bytes (%s)\n", text.size(), kind.c_str());

    parleyer::TMainForm window;
    window.resize(1000, 700);
    timed("open the file and show the window", [&] {
        window.LoadDlg(path);
        window.show();
    });
    window.EditModeItem->trigger();
    editCell("main grid", window.SG, window.model()->index(0, parleyer::ColText));

    window.EditModeItem->trigger();
    window.setCurrentRow(1);
    parleyer::TWizardForm* wizard = window.WizardForm;
    timed("open the wizard on the line", [&] {
        wizard->loadFromMain();
        wizard->show();
    });
    const bool longEdit = !wizard->LongEdit1->isHidden();
    QWidget* textEdit = longEdit ? static_cast<QWidget*>(wizard->LongEdit1) : wizard->LineEdit1;
    std::printf("wizard Text edit: the editor is a %s\n", textEdit->metaObject()->className());
    timed("wizard Text edit: to the end",
          [&] { pressKey(textEdit, Qt::Key_End, {}, longEdit ? Qt::ControlModifier : Qt::NoModifier); });
    timed("wizard Text edit: type a key", [&] { pressKey(textEdit, Qt::Key_Y, QStringLiteral("y")); });
    editCell("wizard grid", wizard->SG, wizard->SG->model()->index(0, parleyer::ColText));
    timed("wizard Apply", [&] { wizard->SpeedButton6Click(); });
    wizard->hide();
    timed("save", [&] { window.N4Click(); });

    const bool whole = platform::readFileText(path) == "{1}{" + text + "xyx}{}{}{}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n";
    std::printf("saved whole with the typed keys: %s\n", whole ? "yes" : "no");
    window.close();
    platform::deleteTree(work);
    return whole ? 0 : 1;
}
