// The background editor form and the shared background record.
#include "atelier/objects/forms/BackgroundAtelierForm.h"
#include "atelier/objects/forms/BraceGuard.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "atelier/objects/forms/DragListBox.h"
#include "atelier/objects/forms/FormStart.h"
#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/objects/forms/BackgroundSlotsForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/ProtoIndex.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/Text.h"

// Moves one background slot between the message files and the editor's controls. LoadFromID reads
// the slot, fills the controls and keeps a copy in Loaded; SaveToID gathers the data back from the
// controls, but takes the parts marked read-only from that copy. The window fills its lists when
// first shown and then loads slot 0. The record and the form reach each other through globals, so
// loading and saving do nothing while FormBackgrounds is null.
BackgroundStruct Background;

namespace {

const char* const kCaption = "Backgound Atelier";

QString qt(const std::string& s) { return platform::fromCp1252(s); }
std::string cp(const QString& s) { return platform::toCp1252(s); }

std::filesystem::path slotFile() { return atelier::projectPath("Conf\\backgrnd.mes"); }
std::filesystem::path gameBackFile() { return atelier::projectPath("Conf\\gameback.mes"); }

} // namespace

void BackgroundStruct::LoadFromID(std::int32_t id)
{
    TFormBackgrounds* f = FormBackgrounds;
    if (!f) return;
    // Everything is read before a control changes, so a failed read leaves the editor as it was.
    atelier::BackgroundSlot slot = atelier::ReadBackgroundSlot(slotFile(), gameBackFile(), id);
    std::vector<std::string> itemRows;
    atelier::ProtoIndex index;
    for (const std::string& item : slot.items) {
        std::int32_t n = 0;
        std::string name;
        // The name is looked up 20 above the item's number, so item 5 asks for 25; an item whose
        // number cannot be read gets a blank name. The item's own text leads the row because
        // SaveToID recovers it from there with RowPrefix.
        if (atelier::RowNumber(item, n)) name = index.protoName(n + 20);
        itemRows.push_back(item + "- " + name);
    }

    f->Edit1->setText(qt(slot.title));
    f->Memo1->setPlainText(qt(slot.description));
    // atoi gives 0 for a text that does not start with a number, so such an effect is matched
    // against a row numbered 0.
    std::int32_t effect = std::atoi(slot.effect.c_str());
    int match = -1;
    for (int r = 0; r < f->ComboBox2->count(); ++r) {
        std::int32_t n = 0;
        std::string row = cp(f->ComboBox2->itemText(r));
        // Only the part before the colon is read as the row's number. The loop does not stop at a
        // match, so the last of several equal rows is chosen.
        if (atelier::RowNumber(row.substr(0, row.find(':')), n) && n == effect) match = r;
    }
    // Without a row of its own the effect stays the slot's: the selection is left as it was.
    if (match >= 0) f->ComboBox2->setCurrentIndex(match);
    // Called by hand because the combo box sends no change signal when the index stays the same or
    // no row matched.
    f->ComboBox2Change();
    // setChecked does not emit clicked, so neither race handler runs and the boxes show the slot's
    // flags as they are, "Everyone" included.
    for (std::size_t i = 0; i < atelier::kRaceBoxCount; ++i) f->RaceBoxes[i]->setChecked(slot.races[i]);
    f->ListBox1->clear();
    // Setting the text runs Edit2Change, which may rewrite it; the comparison below catches that
    // and makes the gold read-only.
    f->Edit2->setText(qt(slot.gold));
    for (const auto& row : itemRows) f->ListBox1->addItem(qt(row));

    // A box that cannot show a value as it stands (it drops or changes characters) would save it
    // changed: such a part is read-only like those the entries cannot give back.
    const std::string why = "the box cannot show it as it stands";
    // A reason already given by the reader is kept. The memo returns its line breaks as a single
    // LF, so CR LF is folded before comparing; otherwise each description of several lines would
    // count as changed.
    if (slot.readOnly.texts.empty() &&
        (f->Edit1->text() != qt(slot.title) ||
         f->Memo1->toPlainText() != qt(slot.description).replace("\r\n", "\n")))
        slot.readOnly.texts = "the title or description: " + why;
    if (slot.readOnly.gold.empty() && f->Edit2->text() != qt(slot.gold)) slot.readOnly.gold = "the gold: " + why;
    // Copied only now, so that Loaded includes the read-only reasons added above, which
    // showReadOnlyParts and SaveToID both go by.
    f->Loaded = slot;
    f->SlotLoaded = true;
    // A choice made for the previous slot must not count for this one, or saving would take the
    // effect from the list instead of from Loaded.
    f->EffectPicked = false;
    f->showReadOnlyParts();
}

// Collects each part from its controls or, when it has a read-only reason, from Loaded, then
// writes the slot and finally updates this record. Without a form it returns an empty result and
// writes nothing.
atelier::BackgroundSaveResult BackgroundStruct::SaveToID(std::int32_t id)
{
    TFormBackgrounds* f = FormBackgrounds;
    if (!f) return {};
    const atelier::BackgroundSlot& loaded = f->Loaded;
    const atelier::BackgroundReadOnly& kept = loaded.readOnly;
    atelier::BackgroundSave data;
    for (std::size_t i = 0; i < atelier::kRaceBoxCount; ++i) data.races[i] = f->RaceBoxes[i]->isChecked();
    if (!kept.races.empty()) data.races = loaded.races;
    // The slot's effect unless the user chose a row (it may have none in the list).
    std::int32_t effect = 0;
    std::string effectText = cp(f->ComboBox2->currentText()).substr(0, 4);
    // The selected row counts only if the user chose it or no slot was loaded, because LoadFromID
    // leaves an unrelated row selected when the slot's effect has none. Otherwise the loaded
    // effect is saved, or the default when there is no loaded slot.
    const bool fromRow = (f->EffectPicked || !f->SlotLoaded) && kept.effect.empty();
    if (fromRow && atelier::RowNumber(effectText, effect))
        data.effect = std::to_string(effect);
    else
        data.effect = f->SlotLoaded ? loaded.effect : atelier::kDefaultBackgroundEffect;
    // The typed texts first: one the game's code page cannot hold is refused before any file is touched.
    if (kept.texts.empty()) {
        data.title = platform::toGameText(f->Edit1->text());
        data.description = multiLineEntryText(f->Memo1);
    } else {
        data.title = loaded.title;
        data.description = loaded.description;
    }
    data.gold = kept.gold.empty() ? cp(f->Edit2->text()) : loaded.gold;
    // Rows are saved in the order they stand in the list, so dragging one changes the order
    // written.
    if (kept.items.empty()) {
        for (int i = 0; i < f->ListBox1->count(); ++i)
            data.items.push_back(atelier::RowPrefix(cp(f->ListBox1->item(i)->text())));
    } else {
        data.items = loaded.items;
    }

    atelier::BackgroundSaveResult result = atelier::WriteBackgroundSlot(slotFile(), gameBackFile(), id, data);
    // Reached only when the write did not throw, so after a failure the record still describes the
    // background saved before.
    Effect = data.effect;
    Description = data.title + "\r\n\r\n" + data.description;
    std::string items;
    // Items are joined by single spaces with none in front: "5" and "7" become "5 7".
    for (const auto& item : data.items) items += (items.empty() ? "" : " ") + item;
    MesLines = {atelier::GameBackForSlot(id, slotFile()), data.effect, atelier::RacesEntry(data.races), data.gold,
                items, std::string()};
    return result;
}

// An empty reason means the part can be edited. Each control is set both ways, so loading a
// writable slot after a read-only one unlocks it again.
void TFormBackgrounds::showReadOnlyParts()
{
    const atelier::BackgroundReadOnly& r = Loaded.readOnly;
    Edit1->setReadOnly(!r.texts.empty());
    Memo1->setReadOnly(!r.texts.empty());
    ComboBox2->setEnabled(r.effect.empty());
    for (QCheckBox* box : RaceBoxes) box->setEnabled(r.races.empty());
    Edit2->setReadOnly(!r.gold.empty());
    // The item combo box stays enabled: with "Add" disabled, choosing there changes nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, Button1, Button2, Button3})
        w->setEnabled(r.items.empty());
    QStringList parts;
    for (const std::string* why : {&r.texts, &r.effect, &r.races, &r.gold, &r.items})
        if (!why->empty()) parts << qt(*why);
    ReadOnlyLabel->setText(parts.isEmpty() ? QString()
                                           : "Shown read-only, and kept as the files hold them: " +
                                                 parts.join("; ") + ". Mend them in the files themselves.");
    ReadOnlyLabel->setVisible(!parts.isEmpty());
}

// Builds and connects the controls but leaves both combo boxes empty; FormActivate fills them when
// the window is first shown.
TFormBackgrounds::TFormBackgrounds(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("FormBackgrounds");
    setWindowTitle(kCaption);

    QMenu* menu = menuBar()->addMenu("Backgrounds");
    QAction* heading = menu->addAction("[ Backgrounds ]");
    heading->setEnabled(false);
    EditBackgrounds1 = menu->addAction("Edit Backgrounds ...", this, &TFormBackgrounds::EditBackgrounds1Click);
    Quit1 = menu->addAction("Quit", this, &TFormBackgrounds::Quit1Click);
    Quit1->setShortcut(QKeySequence("Ctrl+Q"));

    auto* central = new QWidget(this);
    auto* outer = new QGridLayout(central);
    // One filter, owned by the window, serves both combo boxes.
    auto* noTyping = new NoTypingFilter(this);

    GroupBox1 = new QGroupBox("  Details  ", central);
    auto* details = new QVBoxLayout(GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Memo1 = new QPlainTextEdit(GroupBox1);
    // The title is read back through the entry reader ("#" ends it, a quote in front is taken
    // for a quoted text); the description is read line by line and gives back all but braces.
    guardEntryText(Edit1, this, {.hash = true, .leadingQuote = true});
    guardEntryText(Memo1, this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    details->addWidget(Edit1);
    details->addWidget(Memo1);
    outer->addWidget(GroupBox1, 0, 0);

    GroupBox2 = new QGroupBox("  Usable By ", central);
    auto* races = new QGridLayout(GroupBox2);
    for (std::size_t i = 0; i < atelier::kRaceBoxCount; ++i) {
        RaceBoxes[i] = new QCheckBox(atelier::kRaceCaptions[i], GroupBox2);
        // Ten boxes to a column: box 13 goes to row 3 of column 1.
        races->addWidget(RaceBoxes[i], static_cast<int>(i % 10), static_cast<int>(i / 10));
        if (i == atelier::kEveryoneBox)
            connect(RaceBoxes[i], &QCheckBox::clicked, this, &TFormBackgrounds::CheckBoxEveryoneClick);
        else
            connect(RaceBoxes[i], &QCheckBox::clicked, this, &TFormBackgrounds::CheckBoxRaceClick);
    }
    outer->addWidget(GroupBox2, 0, 1);

    GroupBox3 = new QGroupBox("  Inventory  ", central);
    auto* inventory = new QGridLayout(GroupBox3);
    Edit2 = new QLineEdit("0", GroupBox3);
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit2));
    inventory->addWidget(new QLabel("Starting Gold :", GroupBox3), 0, 0);
    inventory->addWidget(Edit2, 0, 1);
    ComboBox1 = new QComboBox(GroupBox3);
    ComboBox1->setPlaceholderText("<Select item>");
    ComboBox1->setMinimumWidth(300);
    ComboBox1->installEventFilter(noTyping);
    inventory->addWidget(ComboBox1, 1, 0, 1, 2);
    Button1 = new QPushButton("Add", GroupBox3);
    Button2 = new QPushButton("Remove Selected", GroupBox3);
    Button3 = new QPushButton("Clear All", GroupBox3);
    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
    inventory->addLayout(buttons, 2, 0, 1, 2);
    ListBox1 = new DragListBox(GroupBox3);
    inventory->addWidget(ListBox1, 3, 0, 1, 2);
    inventory->addWidget(new QLabel("[Your items appear first in the list]", GroupBox3), 4, 0, 1, 2);
    outer->addWidget(GroupBox3, 1, 0);

    GroupBox4 = new QGroupBox("  Bonus  ", central);
    auto* bonus = new QHBoxLayout(GroupBox4);
    ComboBox2 = new QComboBox(GroupBox4);
    ComboBox2->setMinimumWidth(300);
    ComboBox2->installEventFilter(noTyping);
    bonus->addWidget(new QLabel("Effect ID :", GroupBox4));
    bonus->addWidget(ComboBox2);
    outer->addWidget(GroupBox4, 1, 1);
    ReadOnlyLabel = new QLabel(central);
    ReadOnlyLabel->setWordWrap(true);
    ReadOnlyLabel->setVisible(false);
    outer->addWidget(ReadOnlyLabel, 2, 0, 1, 2);
    setCentralWidget(central);

    // currentIndexChanged also follows changes made by code, so it only refreshes the tool tip.
    // activated comes from the user alone, which is why EffectPicked hangs on that signal.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TFormBackgrounds::ComboBox2Change);
    connect(ComboBox2, &QComboBox::activated, this, &TFormBackgrounds::ComboBox2Activated);
    connect(Button1, &QPushButton::clicked, this, &TFormBackgrounds::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormBackgrounds::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormBackgrounds::Button3Click);
    connect(Edit2, &QLineEdit::textChanged, this, &TFormBackgrounds::Edit2Change);
    connect(ListBox1, &DragListBox::rowDropped, this, &TFormBackgrounds::ListBox1DragDrop);
    focusFirstChild(GroupBox1);  // the first focus goes into the "  Details  " group
}

TFormBackgrounds::~TFormBackgrounds() = default;

QCheckBox* TFormBackgrounds::checkBox(const char* caption) const
{
    // Captions are compared exactly; an unknown one gives null.
    for (std::size_t i = 0; i < atelier::kRaceBoxCount; ++i)
        if (QString(atelier::kRaceCaptions[i]) == caption) return RaceBoxes[i];
    return nullptr;
}

void TFormBackgrounds::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Runs at each showing; the flag inside FormActivate keeps the work to the first.
    FormActivate();
}

void TFormBackgrounds::closeEvent(QCloseEvent* event)
{
    // The slot list works on this editor, so it is closed along with it.
    if (FormBackManager) FormBackManager->close();
    QMainWindow::closeEvent(event);
}

void TFormBackgrounds::FormActivate()
{
    if (!firstActivation_) return;
    // Cleared before the loading starts, so a failed load is reported once and not tried again at
    // the next showing.
    firstActivation_ = false;
    ComboBox1->clear();
    std::vector<std::string> effects;
    atelier::LoadEffectList(effects);
    {
        // Signals are held back while the list is refilled; the tool tip is then brought up to
        // date by the single call below.
        const QSignalBlocker block(ComboBox2);
        ComboBox2->clear();
        for (const auto& e : effects) ComboBox2->addItem(qt(e));
        ComboBox2->setCurrentIndex(ComboBox2->count() ? 0 : -1);
    }
    ComboBox2Change();
    std::vector<std::string> project, descriptions;
    try {
        atelier::LoadCustomProtoLists(project, descriptions);
    } catch (const std::exception& e) {
        // The progress display goes away before the error message opens. Activation then carries
        // on with whatever rows were read.
        atelier::closeProgress();
        platform::showError(this, kCaption, qt(e.what()));
    }
    QStringList rows;
    // Project rows go in first, as the label under the inventory promises.
    for (const auto& r : project) rows << qt(r);
    for (const auto& r : descriptions) rows << qt(r);
    ComboBox1->addItems(rows);
    // No selection brings up the placeholder and makes "Add" do nothing until an item is picked.
    ComboBox1->setCurrentIndex(-1);
    atelier::closeProgress();
    try {
        // Has to come after the effect list is filled, since LoadFromID looks for the slot's
        // effect among its rows.
        Background.LoadFromID(0);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, qt(e.what()));
    }
}

void TFormBackgrounds::CheckBoxEveryoneClick(bool checked)
{
    // setChecked emits no clicked signal, so ticking the races here does not run
    // CheckBoxRaceClick, which would clear "Everyone" again.
    for (std::size_t i = 0; i < atelier::kEveryoneBox; ++i) RaceBoxes[i]->setChecked(checked);
}

void TFormBackgrounds::CheckBoxRaceClick()
{
    // Clicking a single race clears "Everyone" whether the race was ticked or unticked, even if
    // all races end up ticked.
    RaceBoxes[atelier::kEveryoneBox]->setChecked(false);
}

void TFormBackgrounds::ComboBox2Change()
{
    ComboBox2->setToolTip(ComboBox2->currentText());
}

void TFormBackgrounds::ComboBox2Activated()
{
    EffectPicked = true;
}

void TFormBackgrounds::Button1Click()
{
    if (ComboBox1->currentIndex() < 0) return;
    // Duplicates are allowed: adding the same item twice gives two rows, and both are saved.
    ListBox1->addItem(ComboBox1->currentText());
}

void TFormBackgrounds::Button2Click()
{
    int row = ListBox1->currentRow();
    // A list can have a current row that is not selected, so both are checked before removing.
    if (row < 0 || !ListBox1->item(row)->isSelected()) return;
    // takeItem hands the item over to the caller, which must delete it.
    delete ListBox1->takeItem(row);
}

void TFormBackgrounds::Button3Click()
{
    ListBox1->clear();
}

void TFormBackgrounds::Edit2Change()
{
    QString normal = qt(atelier::NormalizeSignedNumber(cp(Edit2->text())));
    // Setting the text runs this handler again; the comparison ends that once the text is in its
    // normal form.
    if (normal != Edit2->text()) Edit2->setText(normal);
}

void TFormBackgrounds::ListBox1DragDrop(int from, int to)
{
    DragListBox::moveRow(ListBox1, from, to);
}

void TFormBackgrounds::EditBackgrounds1Click()
{
    if (!FormBackManager) return;
    FormBackManager->DoOnce = false;
    // A window already on screen gets no new show event from show(), so its activation is called
    // directly, after DoOnce is reset.
    if (FormBackManager->isVisible()) FormBackManager->FormActivate();
    FormBackManager->show();
    FormBackManager->raise();
}

void TFormBackgrounds::Quit1Click()
{
    // Goes through closeEvent, so the slot list closes too.
    close();
}
