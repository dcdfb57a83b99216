// The browse boxes and the progress bar.
#include "runeslate/forms/ZRControls.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QToolTip>

#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "runeslate/core/IniFile.h"

TZRCustomBox::TZRCustomBox(QWidget* parent) : QWidget(parent), Edit(new QLineEdit(this)), Button(new QToolButton(this))
{
    resize(150, 20);
    Button->setFixedWidth(20);
    Button->setText("...");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layoutButton();
    connect(Button, &QToolButton::clicked, this, [this] { ButtonAction(); });
}

void TZRCustomBox::setButtonPosition(ButtonPosition position)
{
    position_ = position;
    layoutButton();
}

void TZRCustomBox::layoutButton()
{
    auto* box = static_cast<QHBoxLayout*>(layout());
    box->removeWidget(Edit);
    box->removeWidget(Button);
    if (position_ == ButtonPosition::onLeft) {
        box->addWidget(Button);
        box->addWidget(Edit, 1);
    } else {
        box->addWidget(Edit, 1);
        box->addWidget(Button);
    }
    box->activate();
}

TZRDirectoryBox::TZRDirectoryBox(QWidget* parent) : TZRCustomBox(parent)
{
    Button->setToolTip("Choose a folder");
}

void TZRDirectoryBox::ButtonAction()
{
    QString start = DialogOptions.InitialDir.isEmpty() ? Directory() : DialogOptions.InitialDir;
    std::optional<QString> chosen = platform::dialogs().selectFolder(this, DialogOptions.Title, start);
    if (chosen) {
        setDirectory(*chosen);
        emit OnOpened(*chosen);
    } else {
        emit OnOpenCanceled();
    }
}

TZRFileNameBox::TZRFileNameBox(QWidget* parent) : TZRCustomBox(parent)
{
    Button->setToolTip("Choose a file");
}

void TZRFileNameBox::ButtonAction()
{
    platform::FileDialogOptions o;
    o.title = DialogOptions.Title;
    o.filter = DialogOptions.Filter;
    o.initialDir = DialogOptions.InitialDir;
    o.defaultSuffix = DialogOptions.DefaultExt;
    o.fileName = FileName();
    QString result;
    if (DialogOptions.AllowMultiSelect) {
        std::optional<QStringList> chosen = platform::dialogs().openFiles(this, o);
        if (!chosen) {
            emit OnOpenCanceld();
            return;
        }
        result = ToCommaText(*chosen);
    } else {
        std::optional<QString> chosen = platform::dialogs().openFile(this, o);
        if (!chosen) {
            emit OnOpenCanceld();
            return;
        }
        result = *chosen;
    }
    setFileName(result);
    emit OnOpened(result);
}

QStringList TZRFileNameBox::Files() const
{
    QStringList files;
    for (const std::string& f : runeslate::SplitCommaText(platform::toFileName(FileName())))
        files << platform::fromFileName(f);
    return files;
}

QString ToCommaText(const QStringList& names)
{
    QStringList parts;
    for (const QString& n : names) {
        bool quote = n.isEmpty();
        for (QChar c : n) quote = quote || c <= QChar(' ') || c == ',' || c == '"';
        parts << (quote ? "\"" + QString(n).replace("\"", "\"\"") + "\"" : n);
    }
    return parts.join(',');
}

TZRProgressBar::TZRProgressBar(QWidget* parent) : QProgressBar(parent)
{
    HintColor = QToolTip::palette().color(QPalette::ToolTipBase);
    setTextVisible(false);
    setRange(0, 100);
}

void TZRProgressBar::enterEvent(QEnterEvent* event)
{
    QProgressBar::enterEvent(event);
    QPalette p = QToolTip::palette();
    savedHintColor_ = p.color(QPalette::ToolTipBase);
    p.setColor(QPalette::ToolTipBase, HintColor);
    QToolTip::setPalette(p);
    inside_ = true;
    emit OnMouseEnter();
}

void TZRProgressBar::leaveEvent(QEvent* event)
{
    QProgressBar::leaveEvent(event);
    if (inside_) {
        QPalette p = QToolTip::palette();
        p.setColor(QPalette::ToolTipBase, savedHintColor_);
        QToolTip::setPalette(p);
        inside_ = false;
    }
    emit OnMouseLeave();
}
