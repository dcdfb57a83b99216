// Script Properties, the Prototype finder and Add statement.
#include "runeslate/forms/StatementForms.h"

#include <algorithm>

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/Text.h"
#include "runeslate/core/ScriptSession.h"
#include "runeslate/core/ScriptText.h"
#include "runeslate/core/Words.h"
#include "runeslate/forms/MainWindow.h"

namespace {

const char* const kFlagLabels[] = {"Non-magical trap", "Magical trap",  "Auto-removing",
                                   "Death Speech",     "Surrender speech", "Radius two",
                                   "Radius three",     "Radius five",   "Teleport trigger"};

// The highest counter value a user chooses in the boxes; a counter is one byte, and a larger
// stored value is never lowered by opening the window.
constexpr int kCounterLimit = 100;

// Box 1 is the highest bit (1 << 31) and box 32 the lowest (1 << 0). The number must lie in 1 to
// 32, since box 0 would shift a 32-bit value by 32, which C++ leaves undefined.
std::uint32_t attachedMask(int box)
{
    return 1u << (32 - box);
}

} // namespace

TForm7::TForm7(TForm1& main, QWidget* parent)
    : QWidget(parent, Qt::Tool), Edit1(new QLineEdit(this)), Button1(new QPushButton("OK", this)),
      Button2(new QPushButton("Cancel", this)), main_(main)
{
    setWindowTitle("Script Properties");
    // The limit counts characters in the box; the conversion to the game's code page comes later,
    // at OK.
    Edit1->setMaxLength(static_cast<int>(runeslate::kDescriptionSize));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Description", this));
    top->addWidget(Edit1, 1);
    layout->addLayout(top);

    auto* counters = new QGroupBox("Counters", this);
    auto* counterLayout = new QHBoxLayout(counters);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QSpinBox(counters);
        // The range covers the whole byte, not just the limit of 100. With a range of 0 to 100 a
        // stored 200 would be cut to 100 on display, and OK would then write that back.
        box->setRange(0, 255);
        counterLayout->addWidget(box);
        Counters.push_back(box);
        // A value chosen in the box stays within the limit; the stored one is kept as it is.
        connect(box, &QSpinBox::valueChanged, this, [this, i](int value) {
            // With 200 stored, 200 passes because it equals the shown value, but 150 typed over
            // it, or 199 from the down arrow, becomes 100. That setValue runs this handler once
            // more with 100, which passes, so the recursion ends there.
            if (value > kCounterLimit && value != shownCounters_[i]) Counters[i]->setValue(kCounterLimit);
        });
    }
    layout->addWidget(counters);

    auto* flags = new QGroupBox("Flags", this);
    auto* flagLayout = new QGridLayout(flags);
    for (int i = 0; i < 9; ++i) {
        auto* box = new QCheckBox(kFlagLabels[i], flags);
        flagLayout->addWidget(box, i / 3, i % 3);
        FlagBoxes.push_back(box);
        // The clicked signal comes only from the user, not from setChecked. With toggled instead,
        // filling the boxes in showFlags would run FlagBoxClick and flip the very flags being
        // shown.
        connect(box, &QCheckBox::clicked, this, [this, i] { FlagBoxClick(i); });
    }
    layout->addWidget(flags);

    auto* attached = new QGroupBox("Attached variables", this);
    auto* grid = new QGridLayout(attached);
    grid->addWidget(new QLabel("high", attached), 0, 0);
    // Boxes run from high to low in columns 1 to 32, between the two labels in columns 0 and 33.
    // The number k starts at 1, so box k sits at index k - 1 of AttachedBoxes.
    for (int k = 1; k <= 32; ++k) {
        auto* box = new QCheckBox(attached);
        box->setToolTip(QString::number(k));
        grid->addWidget(box, 0, k);
        AttachedBoxes.push_back(box);
        connect(box, &QCheckBox::clicked, this, [this, k] { AttachedBoxClick(k); });
    }
    grid->addWidget(new QLabel("low", attached), 0, 33);
    layout->addWidget(attached);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
}

void TForm7::FormShow()
{
    const runeslate::scriptrec& s = main_.Script;
    // The loaded text is remembered so that headerChanged can tell an untouched description from
    // one the user has started to edit.
    shownDescription_ = platform::fromCp1252(s.descriptionText());
    Edit1->setText(shownDescription_);
    // A stored counter above the boxes' limit is shown and kept as it is.
    for (int i = 0; i < 4; ++i) {
        // The remembered value must be set before the box: setValue runs the limit handler, which
        // lets a number above 100 through only when it equals shownCounters_.
        shownCounters_[i] = s.counters[i];
        Counters[i]->setValue(s.counters[i]);
    }
    showFlags();
    for (int k = 1; k <= 32; ++k) AttachedBoxes[k - 1]->setChecked((s.attachedBits & attachedMask(k)) != 0);
}

void TForm7::showFlags()
{
    // Box i stands for bit 1 << i, so box 0 tests 1 and box 8 tests 256. Higher bits of the flags
    // have no box and are not shown.
    for (int i = 0; i < 9; ++i) FlagBoxes[i]->setChecked((main_.Script.flags & (1 << i)) != 0);
}

void TForm7::scriptReplaced()
{
    if (isVisible()) FormShow();
}

void TForm7::headerChanged()
{
    // Unlike FormShow, this leaves the counters and attached boxes alone, so counters changed but
    // not yet confirmed survive a compile.
    if (!isVisible()) return;
    const runeslate::scriptrec& s = main_.Script;
    // Text equal to the last loaded description means no edit is pending, so the new one may
    // replace it. Otherwise both the typed text and the remembered one stay, and later calls keep
    // protecting the edit.
    if (Edit1->text() == shownDescription_) {
        shownDescription_ = platform::fromCp1252(s.descriptionText());
        Edit1->setText(shownDescription_);
    }
    showFlags();
}

void TForm7::FlagBoxClick(int index)
{
    // The bit is flipped rather than set from the box, which works because showFlags has brought
    // box and record into step. With flags 5, a click on box 2 gives 5 ^ 4 = 1.
    main_.Script.flags ^= (1 << index);
    // The view's flags line shows the record at once, so that compiling (which takes the flags
    // from that line) keeps the toggle even when the window is cancelled.
    putHeaderLine(2, runeslate::FlagsLineText(main_.Script.flags), "flags");
}

void TForm7::putHeaderLine(int index, const std::string& text, const char* keyword)
{
    // The line is replaced only when it is that header line or empty: other text there (a
    // statement that moved up when the user deleted a line) stays, below the header line.
    const std::vector<std::string> view = main_.viewLines();
    const std::size_t i = static_cast<std::size_t>(index);
    // The size test comes first, so view[i] is read only when that line exists. The keyword
    // comparison ignores case, so "Flags" at the start of a line also counts as the flags line.
    if (i >= view.size() || runeslate::StatementWords(view[i]).empty() ||
        runeslate::EqualsIgnoringCase(runeslate::GetWord(1, view[i], runeslate::kBlank), keyword))
        main_.setViewLine(index, text);
    else
        main_.insertViewLines(index, {text});
}

void TForm7::AttachedBoxClick(int box)
{
    // The record changes at the click, not at OK, and Cancel does not turn the bit back.
    main_.Script.attachedBits ^= attachedMask(box);
}

void TForm7::Button1Click()
{
    // The description goes into the compiled file in the game's code page; one the code page
    // cannot hold is refused and the window stays open with it.
    std::string description;
    // The conversion runs before anything is stored, so a refused description leaves the record,
    // the counters and the view untouched.
    if (!runeslate::forms::convertGameText(this, "Script Properties",
                                           [&] { description = platform::toGameText(Edit1->text()); }))
        return;
    runeslate::scriptrec& s = main_.Script;
    s.setDescription(description);
    hide();
    // The cast to a byte loses nothing, as the boxes allow only 0 to 255.
    for (int i = 0; i < 4; ++i) s.counters[i] = static_cast<std::uint8_t>(Counters[i]->value());
    // The text is read back from the record rather than from the box, so the view shows what the
    // record now holds.
    putHeaderLine(0, "description \"" + s.descriptionText() + "\"", "description");
    // The description line has to go in first. If the user deleted it, the flags line has moved up
    // to index 1; inserting the description at 0 pushes it back to index 2, where this call finds
    // and replaces it. In the reverse order, a statement standing at index 2 would cause a second
    // flags line to be inserted.
    putHeaderLine(2, runeslate::FlagsLineText(s.flags), "flags");
}

void TForm7::Button2Click()
{
    // Typed text and counters are not put back here; they stay in the boxes until the next
    // FormShow overwrites them.
    hide();
}

TForm8::TForm8(TForm1& main, QWidget* parent)
    : QWidget(parent, Qt::Tool), ComboBox1(new QComboBox(this)), ComboBox2(new QComboBox(this)),
      Edit1(new QLineEdit(this)), Button1(new QPushButton("OK", this))
{
    setWindowTitle("Prototype finder");
    Edit1->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->addRow("Category", ComboBox1);
    fields->addRow("Prototype", ComboBox2);
    fields->addRow("Number", Edit1);
    layout->addLayout(fields);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    // Wide enough for the caption beside the title bar's buttons, and for long names.
    setMinimumWidth(std::max(320, fontMetrics().horizontalAdvance(windowTitle()) + 160));
    // The activated signal comes only from a choice by the user, so filling the lists or setting
    // an index in code does not start these handlers.
    connect(ComboBox1, &QComboBox::activated, this, &TForm8::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TForm8::ComboBox2Change);
    connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    // Loading comes last because it fills the boxes and may show an error with this window as
    // parent. The main window is needed only for this path and is not kept.
    loadFile(main.StartupFolder / runeslate::kProtoEnumFileName);
}

void TForm8::loadFile(const std::filesystem::path& path)
{
    // List and boxes are emptied before the read, so a failure cannot leave names of an earlier
    // file behind.
    categories_.clear();
    ComboBox1->clear();
    ComboBox2->clear();
    try {
        categories_ = runeslate::LoadProtoEnum(path);
    } catch (const std::exception& e) {
        platform::showError(this, "Prototype finder", QString::fromStdString(e.what()));
        return;
    }
    // Items are added in the order of categories_, and the handlers use the box's index directly
    // as the vector's index. Sorting the box alone would pair names with the wrong entries.
    for (const auto& c : categories_) ComboBox1->addItem(platform::fromCp1252(c.name));
    if (!categories_.empty()) {
        ComboBox1->setCurrentIndex(0);
        for (const auto& e : categories_[0].entries) ComboBox2->addItem(platform::fromCp1252(e.first));
        // Index -1 means no selection, for a category without entries.
        ComboBox2->setCurrentIndex(categories_[0].entries.empty() ? -1 : 0);
    }
}

void TForm8::ComboBox1Change()
{
    // Names and number are cleared before the checks, so an invalid choice or an empty category
    // shows nothing rather than the previous category's values.
    ComboBox2->clear();
    Edit1->clear();
    int c = ComboBox1->currentIndex();
    if (c < 0 || c >= static_cast<int>(categories_.size())) return;
    for (const auto& e : categories_[c].entries) ComboBox2->addItem(platform::fromCp1252(e.first));
    if (!categories_[c].entries.empty()) {
        ComboBox2->setCurrentIndex(0);
        // Setting the index in code does not emit activated, so the number has to be looked up by
        // an explicit call.
        ComboBox2Change();
    }
}

void TForm8::ComboBox2Change()
{
    Edit1->clear();
    int c = ComboBox1->currentIndex();
    int n = ComboBox2->currentIndex();
    if (c < 0 || c >= static_cast<int>(categories_.size())) return;
    // An empty list gives index -1, which ends here with the number box already cleared.
    if (n < 0 || n >= static_cast<int>(categories_[c].entries.size())) return;
    Edit1->setText(platform::fromCp1252(categories_[c].entries[n].second));
}

void TForm8::Button1Click()
{
    hide();
}

TForm13::TForm13(TForm1& main, QWidget* parent)
    : QWidget(parent, Qt::Tool), Label1(new QLabel("IF", this)), Label2(new QLabel("THEN", this)),
      Label3(new QLabel("ELSE", this)), ComboBox1(new QComboBox(this)), ComboBox2(new QComboBox(this)),
      ComboBox3(new QComboBox(this)), Button1(new QPushButton("OK", this)), Button2(new QPushButton("Cancel", this)),
      main_(main)
{
    setWindowTitle("Add statement");
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(ComboBox3, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, &TForm13::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm13::Button2Click);
    resize(520, 140);
}

void TForm13::fill()
{
    // The list is taken by value and sorted as a copy. Sorting may break the link to the table's
    // slots because Button1Click reads the chosen text, not its index.
    auto sorted = [](std::vector<QString> items) {
        std::sort(items.begin(), items.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return items;
    };
    std::vector<QString> conditions, actions;
    // Conditions start at slot 1 and skip empty names, while the actions below start at slot 0 and
    // take every name up to lastAction.
    for (int i = 1; i <= runeslate::kLastCondition; ++i)
        if (!main_.Tables.ConditionNames[i].empty())
            conditions.push_back(platform::fromCp1252(main_.Tables.ConditionNames[i]));
    // The second bound keeps the index inside the table even if lastAction is larger than the
    // number of slots.
    for (int i = 0; i <= main_.Tables.lastAction && i < runeslate::kActionSlots; ++i)
        actions.push_back(platform::fromCp1252(main_.Tables.ActionNames[i]));
    // Clearing first lets fill() run again after the tables change without doubling the entries.
    ComboBox1->clear();
    ComboBox2->clear();
    ComboBox3->clear();
    for (const QString& s : sorted(conditions)) ComboBox1->addItem(s);
    for (const QString& s : sorted(actions)) {
        ComboBox2->addItem(s);
        ComboBox3->addItem(s);
    }
    setMaxItems(main_.Settings.opcodeBoxMaxItems);
}

void TForm13::setMaxItems(int rows)
{
    // At least one row is kept, so a setting of 0 or less shows 1.
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) box->setMaxVisibleItems(std::max(1, rows));
}

void TForm13::ShowAction()
{
    AddStatementMode = "action";
    // The casts give the braced list one element type; labels and combo boxes mixed would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(ComboBox3)})
        w->hide();
    Label2->setText("");
    // The first entry is taken only when nothing is selected, so the user's last choice returns at
    // the next showing.
    if (ComboBox2->currentIndex() < 0 && ComboBox2->count() > 0) ComboBox2->setCurrentIndex(0);
    show();
}

void TForm13::ShowCondition()
{
    AddStatementMode = "condition";
    // ShowAction hides these four widgets of the same window, so they must be shown again here.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(ComboBox3)})
        w->show();
    Label2->setText("THEN");
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3})
        if (box->currentIndex() < 0 && box->count() > 0) box->setCurrentIndex(0);
    show();
}

void TForm13::Button1Click()
{
    // The statement's words become script text in the game's code page.
    std::vector<std::string> lines;
    const bool converted = runeslate::forms::convertGameText(this, "Add statement", [&] {
        const std::string thenText = platform::toGameText(ComboBox2->currentText());
        // Only the exact text "action" gives a single bare line; every other mode, including an
        // empty one, takes the IF and THEN form.
        if (AddStatementMode == "action") {
            lines.push_back(thenText);
        } else {
            lines.push_back("IF " + platform::toGameText(ComboBox1->currentText()));
            lines.push_back("THEN " + thenText);
            const std::string elseText = platform::toGameText(ComboBox3->currentText());
            // The ELSE line is left out when the choice is exactly "do nothing", so such a
            // statement has two lines instead of three.
            if (elseText != "do nothing") lines.push_back("ELSE " + elseText);
        }
    });
    // Lines collected before a failed conversion are dropped, and the window stays open with its
    // choices.
    if (!converted) return;
    // All lines go in with one call at the current line, which keeps IF, THEN and ELSE together
    // and in order.
    main_.insertViewLines(main_.CurrentLine, lines);
    hide();
}

void TForm13::Button2Click()
{
    hide();
}
