// Renumbering dialog and report window.
#include "parleyer/forms/RenumberForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/Text.h"

namespace parleyer {

// Builds the dialog that collects the renumbering options and the window that lists the outcome.
// The main window's N16Click calls applyCaptions before running the dialog and reads its controls
// only after it was accepted. It then clears and shows the report, and adds the lines once the
// renumbering has finished.
TRenumberForm::TRenumberForm(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Renumber"));
    setModal(true);
    auto edit = [this](const char* text) {
        auto* e = new QLineEdit(QString::fromLatin1(text), this);
        // Two characters allow at most 99. Letters or an empty field still get through; N16Click
        // leaves judging them to ReadRenumberOptions and stops when that returns no options.
        e->setMaxLength(2);
        e->setFixedWidth(36);
        return e;
    };
    GroupBox1 = new QGroupBox(QStringLiteral("Numbering"), this);
    RB1 = new QRadioButton(QStringLiteral("In steps of"), GroupBox1);
    RB2 = new QRadioButton(QStringLiteral("In blocks"), GroupBox1);
    // Both radio buttons are children of GroupBox1, which makes them exclude each other, so
    // N16Click needs to read only RB2.
    RB1->setChecked(true);
    Edit1 = edit("1");
    // Qt's default tab order follows creation, so focus goes from Edit1 to Edit3 and then Edit2,
    // as they stand in the layout: Edit3 is the block size, Edit2 the step.
    Edit3 = edit("10");
    Edit2 = edit("1");
    Label1 = new QLabel(QStringLiteral("Block size"), GroupBox1);
    Label2 = new QLabel(QStringLiteral("step"), GroupBox1);
    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(RB1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(RB2, 1, 0);
    grid->addWidget(Label1, 1, 1);
    grid->addWidget(Edit3, 1, 2);
    grid->addWidget(Label2, 1, 3);
    grid->addWidget(Edit2, 1, 4);

    GroupBox2 = new QGroupBox(QStringLiteral("References"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Generated dialogs G: and M:"), GroupBox2);
    CheckBox2 = new QCheckBox(QStringLiteral("Results jo, et, uw"), GroupBox2);
    CheckBox3 = new QCheckBox(QStringLiteral("List quest lines"), GroupBox2);
    auto* checks = new QVBoxLayout(GroupBox2);
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) {
        c->setChecked(true);
        checks->addWidget(c);
    }

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(buttons);
}

void TRenumberForm::applyCaptions(const LanguageTables& language)
{
    auto set = [&](auto* control, int line) {
        const std::string& text = language.captions[static_cast<std::size_t>(line)];
        if (!text.empty()) control->setText(platform::fromCp1251(text));
    };
    if (!language.captions[1].empty()) setWindowTitle(platform::fromCp1251(language.captions[1]));
    if (!language.captions[2].empty()) GroupBox1->setTitle(platform::fromCp1251(language.captions[2]));
    set(RB1, 3);
    set(RB2, 4);
    set(Label1, 5);
    set(Label2, 6);
    if (!language.captions[7].empty()) GroupBox2->setTitle(platform::fromCp1251(language.captions[7]));
    set(CheckBox1, 8);
    set(CheckBox2, 9);
    set(CheckBox3, 10);
    set(CancelBtn, CapCancel);
}

// With CustomizeWindowHint the window gets just the listed title bar parts, a system menu and a
// close button. It is modeless and stays above other windows.
TRenReport::TRenReport(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
    resize(420, 360);
}

void TRenReport::Clear()
{
    RichEdit1->clear();
}

void TRenReport::AddLine(const QString& text, bool bold)
{
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    // The first line fills the block an empty document already has, so no blank line precedes it.
    if (!RichEdit1->document()->isEmpty()) cursor.insertBlock();
    QTextCharFormat format;
    // The weight is set in both cases and passed with the text, so a normal line does not take
    // over the bold of the one before.
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.insertText(text, format);
}

} // namespace parleyer
