// The Qt implementation of the dialog service.
#include "platform/Dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace platform {

namespace {

// A window of the program that is up and stays on top of the others (a progress window, a slot
// list, a manager); popups and tool tips do not count.
bool staysOnTop(const QWidget* w)
{
    if (!w || !w->isWindow() || !w->isVisible() || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

bool stayOnTopWindowIsUp(const QWidget* box)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != box && staysOnTop(w)) return true;
    return false;
}

// The owner of a box, chosen here so that no caller has to. While a stay-on-top window of the
// program is up, the box is owned by it (the active one first, then the caller's own), so the
// window manager stacks the box above that window instead of behind it, where the program would
// look frozen; the box also stays on top itself (putInFront). Otherwise the caller's window owns
// it, or the active window when there is no caller.
QWidget* ownerFor(QWidget* parent)
{
    QWidget* active = QApplication::activeWindow();
    if (staysOnTop(active)) return active;
    if (parent && staysOnTop(parent->window())) return parent;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (staysOnTop(w)) return w;
    return parent ? parent : active;
}

void putInFront(QDialog& box)
{
    if (stayOnTopWindowIsUp(&box)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void putInFront(QFileDialog& box)
{
    if (!stayOnTopWindowIsUp(&box)) return;
    // A dialog of the desktop's own cannot be kept on top: use Qt's then.
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// A box whose text is taller than the screen allows (a long list of names) shows the text in a
// scrolling area, so the box fits the screen and its buttons stay within reach.
void fitOnScreen(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !screen || !box.layout()) return;
    const int room = screen->availableGeometry().height() * 2 / 3;
    const int lines = static_cast<int>(label->text().count('\n')) + 1;
    if (lines * label->fontMetrics().lineSpacing() <= room) return;
    auto* area = new QScrollArea(&box);
    area->setObjectName("qt_msgbox_scroll");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    delete box.layout()->replaceWidget(label, area);
    area->setWidget(label);
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    area->setMinimumHeight(room);
    area->setMaximumHeight(room);
    area->setMinimumWidth(label->sizeHint().width() + area->verticalScrollBar()->sizeHint().width());
}

// The title bar shows the caption in the window manager's font, next to the window's icon and
// buttons; a box whose text is short would be narrower than that and cut the caption. The room
// reserved here is the caption in a bold font a fifth wider than the box's, and the icon and
// three buttons beside it.
int captionWidth(const QWidget& box, const QString& caption)
{
    QFont font = box.font();
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(caption);
    return text + text / 5 + 4 * QFontMetrics(font).height() * 2;
}

void fitCaption(QMessageBox& box, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    int width = captionWidth(box, caption);
    if (screen) width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class QtDialogs : public DialogService {
public:
    MsgResult message(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                      MsgButtons buttons) override
    {
        QMessageBox box(ownerFor(parent));
        putInFront(box);
        box.setWindowTitle(caption);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        }
        switch (buttons) {
        case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MsgButtons::AbortRetryIgnore:
            box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
            break;
        }
        fitOnScreen(box);
        fitCaption(box, caption);
        switch (box.exec()) {
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        case QMessageBox::Cancel: return MsgResult::Cancel;
        case QMessageBox::Abort: return MsgResult::Abort;
        case QMessageBox::Retry: return MsgResult::Retry;
        case QMessageBox::Ignore: return MsgResult::Ignore;
        default: return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgResult::Ok
                                                                                      : MsgResult::Cancel;
        }
    }

    std::optional<QString> inputText(QWidget* parent, const QString& caption, const QString& prompt,
                                     const QString& initial) override
    {
        QInputDialog box(ownerFor(parent));
        box.setWindowTitle(caption);
        box.setLabelText(prompt);
        box.setTextValue(initial);
        putInFront(box);
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    }

    std::optional<QString> openFile(QWidget* parent, const FileDialogOptions& o) override
    {
        QFileDialog dlg(ownerFor(parent), o.title, startPath(o), o.filter);
        dlg.setFileMode(QFileDialog::ExistingFile);
        applyKind(dlg, o);
        putInFront(dlg);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        if (o.selectedFilter) *o.selectedFilter = dlg.selectedNameFilter();
        return dlg.selectedFiles().first();
    }

    std::optional<QStringList> openFiles(QWidget* parent, const FileDialogOptions& o) override
    {
        QFileDialog dlg(ownerFor(parent), o.title, startPath(o), o.filter);
        dlg.setFileMode(QFileDialog::ExistingFiles);
        applyKind(dlg, o);
        putInFront(dlg);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        if (o.selectedFilter) *o.selectedFilter = dlg.selectedNameFilter();
        return dlg.selectedFiles();
    }

    std::optional<QString> saveFile(QWidget* parent, const FileDialogOptions& o) override
    {
        QFileDialog dlg(ownerFor(parent), o.title, startPath(o), o.filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        if (!o.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(o.defaultSuffix);
        putInFront(dlg);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        if (o.selectedFilter) *o.selectedFilter = dlg.selectedNameFilter();
        return dlg.selectedFiles().first();
    }

    std::optional<QString> selectFolder(QWidget* parent, const QString& title,
                                        const QString& initialDir) override
    {
        QString start = QDir(initialDir).exists() ? initialDir : QString();
        QFileDialog dlg(ownerFor(parent), title, start);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        putInFront(dlg);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return dlg.selectedFiles().first();
    }

    std::optional<QString> chooseFolder(QWidget* parent, const FileDialogOptions& o) override
    {
        QString start = QDir(o.initialDir).exists() ? o.initialDir : QString();
        QFileDialog dlg(ownerFor(parent), o.title, start);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        applyKind(dlg, o);
        putInFront(dlg);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return dlg.selectedFiles().first();
    }

private:
    // Qt's own dialog or the native one, the filter it opens with and its side bar.
    static void applyKind(QFileDialog& dlg, const FileDialogOptions& o)
    {
        dlg.setOption(QFileDialog::DontUseNativeDialog, !o.native);
        if (!o.initialFilter.isEmpty()) dlg.selectNameFilter(o.initialFilter);
        if (!o.sideBar)
            if (auto* bar = dlg.findChild<QWidget*>(QStringLiteral("sidebar"))) bar->hide();
    }

    // A start folder that does not exist here (such as a Windows path on another system) is
    // left out, so the dialog opens in its usual place instead of showing the path as a name.
    static QString startPath(const FileDialogOptions& o)
    {
        QString dir = QDir(o.initialDir).exists() && !o.initialDir.isEmpty() ? o.initialDir : QString();
        if (o.fileName.isEmpty()) return dir;
        if (dir.isEmpty()) return o.fileName;
        return dir + "/" + o.fileName;
    }
};

DialogService* g_service = nullptr;

} // namespace

DialogService& dialogs()
{
    static QtDialogs qt;
    return g_service ? *g_service : qt;
}

void setDialogs(DialogService* service)
{
    g_service = service;
}

void showInfo(QWidget* parent, const QString& caption, const QString& text)
{
    dialogs().message(parent, caption, text, MsgIcon::Information, MsgButtons::Ok);
}

void showWarning(QWidget* parent, const QString& caption, const QString& text)
{
    dialogs().message(parent, caption, text, MsgIcon::Warning, MsgButtons::Ok);
}

void showError(QWidget* parent, const QString& caption, const QString& text)
{
    dialogs().message(parent, caption, text, MsgIcon::Error, MsgButtons::Ok);
}

void showMessage(QWidget* parent, const QString& text)
{
    dialogs().message(parent, QApplication::applicationName(), text, MsgIcon::None, MsgButtons::Ok);
}

void showCannotStart(QWidget* parent, const QString& program, const QString& reason)
{
    QString text = QStringLiteral("Could not start %1").arg(program);
    if (!reason.isEmpty()) text += QStringLiteral(":\n") + reason;
    dialogs().message(parent, QApplication::applicationName(), text, MsgIcon::Error, MsgButtons::Ok);
}

MsgResult askQuestion(QWidget* parent, const QString& caption, const QString& text, MsgButtons buttons)
{
    return dialogs().message(parent, caption, text, MsgIcon::Question, buttons);
}

} // namespace platform
