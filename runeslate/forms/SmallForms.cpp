// The splash and progress window, the Reference Sheet, the Compiling window and the about box.
#include "runeslate/forms/SmallForms.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/Text.h"

// Builds the program's small helper windows in code and updates their contents on request. Each
// constructor creates the child widgets, stacks them in a vertical layout and sets a starting
// text; later calls change only texts, fonts or the bar's value, so one window can be updated any
// number of times. The Reference Sheet holds no text until it is filled. The buttons only hide
// their windows, so the contents are still there at the next showing.
TForm3::TForm3(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Tool), Title(new QLabel(title, this)), Status(new QLabel(this)),
      ProgressBar1(new TZRProgressBar(this))
{
    Title->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    layout->addWidget(Status);
    layout->addWidget(ProgressBar1);
    resize(360, 100);
}

void TForm3::setStatus(const QString& text)
{
    Status->setText(text);
}

void TForm3::step(int by)
{
    // The sum is capped at the maximum because QProgressBar ignores a value outside its range:
    // with a maximum of 100, a step of 10 from 95 shows 100, where an uncapped 105 would leave the
    // bar at 95.
    ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + by));
}

TForm5::TForm5(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), RichEdit1(new QTextEdit(this)),
      HideButton(new QPushButton("Hide", this))
{
    setWindowTitle("Reference Sheet for different codes");
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1);
    layout->addWidget(HideButton, 0, Qt::AlignRight);
    connect(HideButton, &QPushButton::clicked, this, &QWidget::hide);
    resize(480, 520);
}

void TForm5::fill(const runeslate::OpcodeMacros& macros)
{
    RichEdit1->clear();
    QTextCursor cursor(RichEdit1->document());
    QTextCharFormat normal;
    normal.setFontPointSize(9);
    QTextCharFormat heading = normal;
    heading.setFontPointSize(12);
    heading.setFontWeight(QFont::Bold);
    bool first = true;
    for (const runeslate::ReferenceSheetLine& line : runeslate::ReferenceSheetText(macros)) {
        // A block is opened before each line except the first, so three lines make three
        // paragraphs with no empty one at either end.
        if (!first) cursor.insertBlock();
        first = false;
        // The format goes with every insertion; otherwise the text after a heading would carry on
        // in its large bold type.
        cursor.insertText(platform::fromCp1252(line.text), line.heading ? heading : normal);
    }
}

TForm6::TForm6(QWidget* parent)
    : QWidget(parent, Qt::Tool), FilenamePanel(new QLabel("Filename:", this)), StatusPanel(new QLabel("Status:", this)),
      LinesPanel(new QLabel("Lines compiled:", this)), SizePanel(new QLabel("File Size:", this)),
      IdPanel(new QLabel("Script ID:", this)), OKButton(new QPushButton("OK", this))
{
    setWindowTitle("Compiling");
    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {FilenamePanel, StatusPanel, LinesPanel, SizePanel, IdPanel}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        layout->addWidget(l);
    }
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    connect(OKButton, &QPushButton::clicked, this, &QWidget::hide);
    resize(360, 200);
}

void TForm6::scriptReplaced(const QString& fileName, int scriptId)
{
    FilenamePanel->setText("Filename: " + fileName);
    IdPanel->setText("Script ID: " + QString::number(scriptId));
    // Going through setStatus with false also takes off the bold type an earlier status may have
    // left.
    setStatus("Status:", false);
    LinesPanel->setText("Lines compiled:");
    SizePanel->setText("File Size:");
}

void TForm6::setStatus(const QString& text, bool bold)
{
    // The label's own font is copied and only its weight changed, so family and size stay as they
    // were.
    QFont f = StatusPanel->font();
    f.setBold(bold);
    StatusPanel->setFont(f);
    StatusPanel->setText(text);
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent), ProductName(new QLabel("Vorlane Runeslate v1.0 Beta 2.6", this)),
      OKButton(new QPushButton("OK", this))
{
    setWindowTitle("About");
    setModal(false);
    QFont f = ProductName->font();
    f.setBold(true);
    ProductName->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProductName, 0, Qt::AlignCenter);
    layout->addWidget(new QLabel("Shows compiled scripts as statements and compiles them back.", this));
    layout->addWidget(OKButton, 0, Qt::AlignCenter);
    connect(OKButton, &QPushButton::clicked, this, &QWidget::hide);
}
