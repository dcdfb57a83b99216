// About box.
#include "parleyer/forms/AboutBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace parleyer {

// Builds the whole dialog in its constructor: two labels in one shared style above a Close button,
// whose click ends the dialog through accept(). The dialog is the Qt parent of the widgets and the
// layout, so they are deleted together with it.
TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    const QString style = QStringLiteral("color: red; font-weight: bold;");
    Label1 = new QLabel(QStringLiteral("Parleyer - the dialog editor of the Vorlane modding suite"), this);
    Label2 = new QLabel(QStringLiteral("Questions and reports: the suite's project page"), this);
    Label1->setStyleSheet(style);
    Label2->setStyleSheet(style);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(CloseBtn, 0, Qt::AlignHCenter);
}

} // namespace parleyer
