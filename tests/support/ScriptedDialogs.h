// Answers the program's dialogs from a script. Plain OK boxes are recorded and answered at once;
// a question, prompt or file dialog takes the next scripted answer, and one that comes with no
// answer left (or of another kind) fails the test.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include <QStringList>

#include "platform/Dialogs.h"

namespace testsupport {

struct AskedDialog {
    QString kind;  // "message", "input", "open", "openMany", "save", "folder"
    QString caption;
    QString text;  // message text, prompt or dialog title
    platform::MsgIcon icon = platform::MsgIcon::None;
    platform::MsgButtons buttons = platform::MsgButtons::Ok;
    platform::FileDialogOptions options;  // of a file or folder dialog
    QStringList shownWindows;  // message boxes: the captions of the windows on screen as it came
};

class ScriptedDialogs : public platform::DialogService {
public:
    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs() override;  // restores the real dialogs; fails on answers left unused

    void answer(platform::MsgResult r) { answers_.push_back(r); }
    void answerText(std::optional<QString> text) { answers_.push_back(TextAnswer{std::move(text)}); }
    void answerFile(std::optional<QString> path) { answers_.push_back(FileAnswer{std::move(path), {}}); }
    // A file chosen with the given entry of the dialog's filter (without one, the first entry).
    void answerFile(std::optional<QString> path, QString filter)
    {
        answers_.push_back(FileAnswer{std::move(path), std::move(filter)});
    }
    void answerFiles(std::optional<QStringList> paths) { answers_.push_back(FilesAnswer{std::move(paths)}); }

    const std::vector<AskedDialog>& asked() const { return asked_; }
    // Whether any dialog's text or caption contained the part.
    bool saw(const QString& part) const;
    const AskedDialog* last() const { return asked_.empty() ? nullptr : &asked_.back(); }
    void clear() { asked_.clear(); }
    // Called with each message box as it comes, before it is answered: to look at the program's
    // state at that moment.
    void onMessage(std::function<void(const AskedDialog&)> watch) { onMessage_ = std::move(watch); }
    std::size_t pending() const { return answers_.size(); }

    platform::MsgResult message(QWidget*, const QString& caption, const QString& text,
                                platform::MsgIcon icon, platform::MsgButtons buttons) override;
    std::optional<QString> inputText(QWidget*, const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    std::optional<QString> openFile(QWidget*, const platform::FileDialogOptions& o) override;
    std::optional<QStringList> openFiles(QWidget*, const platform::FileDialogOptions& o) override;
    std::optional<QString> saveFile(QWidget*, const platform::FileDialogOptions& o) override;
    std::optional<QString> selectFolder(QWidget*, const QString& title, const QString& initialDir) override;
    std::optional<QString> chooseFolder(QWidget*, const platform::FileDialogOptions& o) override;

private:
    struct TextAnswer { std::optional<QString> text; };
    struct FileAnswer { std::optional<QString> path; QString filter; };
    struct FilesAnswer { std::optional<QStringList> paths; };
    using Answer = std::variant<platform::MsgResult, TextAnswer, FileAnswer, FilesAnswer>;

    template <typename T>
    std::optional<T> take(const QString& what);
    static void chooseFilter(const platform::FileDialogOptions& o, const QString& filter);
    // Notes a file or folder dialog among the asked ones.
    void recordFileDialog(const QString& kind, const platform::FileDialogOptions& o);

    std::function<void(const AskedDialog&)> onMessage_;
    std::deque<Answer> answers_;
    std::vector<AskedDialog> asked_;
};

} // namespace testsupport
