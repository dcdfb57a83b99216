// The replace confirmation box of the message-file text editor.
#include "atelier/shell/forms/ConfirmReplaceDialog.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "atelier/shell/core/MesEditorSearch.h"

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("ConfirmReplaceDialog");
    setWindowTitle("Confirm replace");
    setModal(true);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName("lblConfirmation");
    lblConfirmation->setWordWrap(true);
    btnReplace = new QPushButton("&Yes", this);
    btnReplace->setDefault(true);
    btnSkip = new QPushButton("&No", this);
    btnCancel = new QPushButton("Cancel", this);
    btnReplaceAll = new QPushButton("Yes to &all", this);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(lblConfirmation, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnReplace, btnSkip, btnCancel, btnReplaceAll}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    connect(btnReplace, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { done(mrYesToAll); });
    resize(sizeHint().expandedTo(QSize(330, 100)));
}

void TConfirmReplaceDialog::PrepareShow(const QRect& editorRect, int x, int y1, int y2, const QString& searchText)
{
    lblConfirmation->setText(QString("Replace this occurence of \"%1\"?").arg(searchText));
    // The size the box will have with this question (a long search text wraps to more lines),
    // so that the box placed above the match does not grow down over it when it shows.
    adjustSize();
    resize(size().expandedTo(QSize(330, 100)));
    // The whole window is placed, title bar and borders included: their size is the box's own
    // once it has been shown, before that the one of the window it belongs to.
    QMargins frame = frameMargins(this);
    if (frame.isNull() && parentWidget()) frame = frameMargins(parentWidget()->window());
    const QSize outer = size().grownBy(frame);
    atelier::MesRect r{editorRect.left(), editorRect.top(), editorRect.left() + editorRect.width(),
                       editorRect.top() + editorRect.height()};
    atelier::MesPoint p = atelier::ConfirmDialogPosition(r, x, y1, y2, outer.width(), outer.height());
    move(p.x, p.y);
}

QMargins TConfirmReplaceDialog::frameMargins(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
