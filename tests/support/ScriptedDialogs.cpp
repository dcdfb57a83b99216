// Scripted answers for the dialog service.
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace testsupport {

ScriptedDialogs::ScriptedDialogs()
{
    // From here on the program's dialogs reach this object, so a test creates it before it
    // triggers any.
    platform::setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    platform::setDialogs(nullptr);
    // An answer that take() refused because of its kind is still queued here, so one mismatch also
    // shows up as an unused answer.
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answer(s) were never asked for";
}

// The match is case-sensitive and covers the dialogs recorded since the last clear().
bool ScriptedDialogs::saw(const QString& part) const
{
    for (const auto& a : asked_)
        if (a.text.contains(part) || a.caption.contains(part)) return true;
    return false;
}

// Only the front answer is looked at, so answers must be queued in the order the dialogs come. T
// picks the expected kind; a null result means the test has already been marked as failed, and
// each caller turns it into a cancelled dialog.
template <typename T>
std::optional<T> ScriptedDialogs::take(const QString& what)
{
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << what.toStdString();
        return std::nullopt;
    }
    Answer a = answers_.front();
    // The type is checked before the pop, so a mismatched answer stays at the front for the next
    // dialog.
    if (!std::holds_alternative<T>(a)) {
        ADD_FAILURE() << "dialog of another kind than scripted: " << what.toStdString();
        return std::nullopt;
    }
    answers_.pop_front();
    return std::get<T>(a);
}

platform::MsgResult ScriptedDialogs::message(QWidget*, const QString& caption, const QString& text,
                                             platform::MsgIcon icon, platform::MsgButtons buttons)
{
    QStringList shown;
    // The window titles are collected now because a window may close once the box is answered.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown << w->windowTitle();
    asked_.push_back({"message", caption, text, icon, buttons, {}, shown});
    // The watcher runs after the record is stored and before any answer is taken, so it can still
    // queue the answer for this very box.
    if (onMessage_) onMessage_(asked_.back());
    // Plain OK boxes return before take() and use up no answer.
    if (buttons == platform::MsgButtons::Ok) return platform::MsgResult::Ok;
    auto r = take<platform::MsgResult>("message \"" + caption + "\": " + text);
    return r ? *r : platform::MsgResult::Cancel;
}

std::optional<QString> ScriptedDialogs::inputText(QWidget*, const QString& caption,
                                                  const QString& prompt, const QString&)
{
    asked_.push_back({"input", caption, prompt});
    auto r = take<TextAnswer>("input \"" + caption + "\": " + prompt);
    // Null arises in two ways: no fitting answer was scripted, or the script holds a null text for
    // a prompt the user cancels.
    return r ? r->text : std::nullopt;
}

void ScriptedDialogs::chooseFilter(const platform::FileDialogOptions& o, const QString& filter)
{
    // Callers that don't ask for the chosen filter pass no place to store it.
    if (!o.selectedFilter) return;
    // For example "Art (*.art);;All (*)" gives two entries, and an empty filter picks "Art
    // (*.art)". A named filter must equal a whole entry.
    QStringList entries = o.filter.split(";;");
    if (filter.isEmpty()) {
        *o.selectedFilter = entries.value(0);
        return;
    }
    if (!entries.contains(filter)) ADD_FAILURE() << "dialog \"" << o.title.toStdString() << "\" has no filter \""
                                                 << filter.toStdString() << "\"";
    *o.selectedFilter = filter;
}

void ScriptedDialogs::recordFileDialog(const QString& kind, const platform::FileDialogOptions& o)
{
    // The title fills both caption and text, so saw() finds it.
    asked_.push_back({kind, o.title, o.title, platform::MsgIcon::None, platform::MsgButtons::Ok, o});
}

std::optional<QString> ScriptedDialogs::openFile(QWidget*, const platform::FileDialogOptions& o)
{
    recordFileDialog("open", o);
    auto r = take<FileAnswer>("open dialog \"" + o.title + "\"");
    if (r) chooseFilter(o, r->filter);
    return r ? r->path : std::nullopt;
}

std::optional<QStringList> ScriptedDialogs::openFiles(QWidget*, const platform::FileDialogOptions& o)
{
    recordFileDialog("openMany", o);
    auto r = take<FilesAnswer>("open dialog (many) \"" + o.title + "\"");
    return r ? r->paths : std::nullopt;
}

std::optional<QString> ScriptedDialogs::saveFile(QWidget*, const platform::FileDialogOptions& o)
{
    recordFileDialog("save", o);
    auto r = take<FileAnswer>("save dialog \"" + o.title + "\"");
    if (r) chooseFilter(o, r->filter);
    return r ? r->path : std::nullopt;
}

std::optional<QString> ScriptedDialogs::selectFolder(QWidget* parent, const QString& title, const QString& initialDir)
{
    platform::FileDialogOptions o;
    o.title = title;
    o.initialDir = initialDir;
    // Both folder calls end up in chooseFolder, so each is recorded as "folder" and takes an
    // answer queued with answerFile.
    return chooseFolder(parent, o);
}

std::optional<QString> ScriptedDialogs::chooseFolder(QWidget*, const platform::FileDialogOptions& o)
{
    recordFileDialog("folder", o);
    auto r = take<FileAnswer>("folder dialog \"" + o.title + "\"");
    return r ? r->path : std::nullopt;
}

} // namespace testsupport
