// Message boxes, prompts and file dialogs. Every form asks through this one interface, so a
// test can answer from a script; the program itself uses the Qt dialogs.
#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class MsgResult { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct FileDialogOptions {
    QString title;
    QString filter;      // Qt filter text, e.g. "Art files (*.art);;All files (*)"
    QString initialDir;
    QString fileName;    // proposed name
    QString defaultSuffix;
    // Receives the filter entry the user chose (one entry of `filter`), for a caller whose action
    // depends on it rather than on the file's extension.
    QString* selectedFilter = nullptr;
    // The filter entry chosen when the dialog opens (empty: the first).
    QString initialFilter;
    // The platform's native dialog, or Qt's own one.
    bool native = true;
    // The side bar of places, where the dialog has one (Qt's own dialog).
    bool sideBar = true;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual MsgResult message(QWidget* parent, const QString& caption, const QString& text,
                              MsgIcon icon, MsgButtons buttons) = 0;
    // An input prompt; nothing when cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& caption,
                                             const QString& prompt, const QString& initial) = 0;
    virtual std::optional<QString> openFile(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual std::optional<QStringList> openFiles(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual std::optional<QString> selectFolder(QWidget* parent, const QString& title,
                                                const QString& initialDir) = 0;
    // A folder chooser of the kind the options ask for (title, initialDir, native).
    virtual std::optional<QString> chooseFolder(QWidget* parent, const FileDialogOptions& options)
    {
        return selectFolder(parent, options.title, options.initialDir);
    }
};

// The service in use (the Qt dialogs unless a test installed another).
DialogService& dialogs();
// Installs a service (not owned); nullptr restores the Qt dialogs.
void setDialogs(DialogService* service);

// Short forms for the common boxes.
void showInfo(QWidget* parent, const QString& caption, const QString& text);
void showWarning(QWidget* parent, const QString& caption, const QString& text);
void showError(QWidget* parent, const QString& caption, const QString& text);
// A box with a plain OK and no icon (the Windows ShowMessage), captioned with the program title.
void showMessage(QWidget* parent, const QString& text);
// The box that tells the user a program could not be started, naming it and the reason.
void showCannotStart(QWidget* parent, const QString& program, const QString& reason);
MsgResult askQuestion(QWidget* parent, const QString& caption, const QString& text,
                      MsgButtons buttons = MsgButtons::YesNo);

} // namespace platform
