// The item atelier form: its controls write into the item record at once; Load reads a
// prototype into the record and Save writes the record into a copy of that prototype.
#include "atelier/objects/forms/ItemAtelierForm.h"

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
#include <QPixmap>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include "atelier/objects/core/ItemLists.h"
#include "atelier/objects/core/SpellsAndDamage.h"
#include "atelier/objects/core/NameLists.h"
#include "atelier/objects/forms/ChangesQuestion.h"
#include "atelier/objects/forms/ErrorText.h"
#include "atelier/objects/forms/FormStart.h"
#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/objects/forms/ItemScriptsForm.h"
#include "atelier/objects/forms/ItemManagerForm.h"
#include "atelier/objects/forms/NameListBoxes.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// Keeps one item record and its script entries in step with the boxes of the form. A pick in a
// name, spell or art list and a click on a plain flag box go straight into the record, while the
// light boxes and the item type wait for writeInto. A load runs in a fixed order: readPrototype
// fills the record, FillDescriptions and FillInterfaceInfos show it, and then a snapshot is taken.
// Later snapshots are compared with that one to find unsaved changes. Both kinds of save pass
// through writeInto and then load the written file again.
const char* const kCaption = "Item Atelier";
const char* const kFirstTemplate = "Template\\Generic Miracle Cure.pro";

// The .mes files and the list builders deliver text in code page 1252; platform::toCp1252 is the
// way back when a box is read.
QString text(const std::string& s) { return platform::fromCp1252(s); }

// Ties a number box to its record member through a pointer to member, so storeField and
// FillInterfaceInfos reach the member by index alone.
struct ItemField {
    const char* label;
    std::int32_t atelier::ItemEditRecord::*field;
    int hint;
    bool minusKey;
};

// The order counts: a row's position is the field number that storeField receives, and
// kCraftTypeField is counted from it.
const ItemField kItemFields[] = {
    {"Weight :", &atelier::ItemEditRecord::weight, 46, true},
    {"Worth :", &atelier::ItemEditRecord::worth, 48, true},
    {"Spell Mana :", &atelier::ItemEditRecord::spellMana, 14, true},
    {"Mag/Tech :", &atelier::ItemEditRecord::magTech, 50, true},
    {"Craft Type :", &atelier::ItemEditRecord::craftType, 90, false},
    {"Hit Points :", &atelier::ItemEditRecord::hitPoints, 15, false},
    {"Mana Store :", &atelier::ItemEditRecord::manaStore, 49, false},
};
// Position of "Craft Type :" in kItemFields, counted from 0 (Weight 0, Worth 1, Spell Mana 2,
// Mag/Tech 3); it has to move with the row.
constexpr int kCraftTypeField = 4;
// The longest 32-bit value, -2147483648, has eleven characters with its sign.
constexpr int kItemDigits = 11;  // the most a box takes

// Names the record byte a flag lives in: A, B and C are the three item flag bytes, Light is
// lightFlags.
enum class FlagByte { A, B, C, Light };

// One check box and the single bit it stands for, given as a byte and a mask.
struct ItemFlag {
    const char* caption;
    FlagByte byte;
    std::uint8_t mask;
    int hint;
    bool light;  // written at save time from the box, not on click
};

// buildFlags makes the boxes in this order, so FlagBoxes[i] and kItemFlags[i] belong together
// everywhere in this form.
const ItemFlag kItemFlags[] = {
    {"Identified", FlagByte::A, 0x01, 45, false},   {"Won't Sell", FlagByte::A, 0x02, 17, false},
    {"Magic", FlagByte::A, 0x04, 18, false},        {"No Drop", FlagByte::A, 0x20, 21, false},
    {"Hexed", FlagByte::A, 0x40, 22, false},        {"Can Use", FlagByte::A, 0x80, 23, false},
    {"Need Target", FlagByte::B, 0x01, 24, false},  {"Yellow Light", FlagByte::B, 0x04, 95, true},
    {"White Light", FlagByte::B, 0x08, 95, true},   {"Blue Light", FlagByte::B, 0x10, 95, true},
    {"Stolen", FlagByte::B, 0x80, 26, false},       {"No NPC Pickup", FlagByte::C, 0x08, 37, false},
    {"Lamp/Torch ", FlagByte::Light, 0x01, 94, true},
};
// Positions in kItemFlags counted from 0: "Identified" is 0, "Yellow Light" 7 and "Lamp/Torch "
// 12. A row added or removed before them shifts these numbers.
constexpr std::size_t kYellow = 7, kWhite = 8, kBlue = 9, kLamp = 12;

// Returns a reference, so FlagClick can change a bit in place with the same lookup that showFlags
// reads through.
std::uint8_t& flagByte(atelier::ItemEditRecord& r, FlagByte b)
{
    switch (b) {
    case FlagByte::A: return r.itemFlagsA;
    case FlagByte::B: return r.itemFlagsB;
    case FlagByte::C: return r.itemFlagsC;
    // Light leaves the switch for the return below it, which gives the function a result on every
    // path.
    case FlagByte::Light: break;
    }
    return r.lightFlags;
}

// lineEdit() is null for a combo box that is not editable, so this relies on nameListBox returning
// an editable one.
QComboBox* nameList(QWidget* parent, QStringListModel* model, QObject* filter)
{
    QComboBox* box = nameListBox(parent, model);
    box->lineEdit()->installEventFilter(filter);
    return box;
}

// Closes the progress window when a fill leaves, on every path.
struct ProgressGuard {
    ~ProgressGuard() { atelier::closeProgress(); }
};

} // namespace

TForm18::TForm18(QWidget* parent) : AtelierWindow(parent)
{
    setWindowTitle(kCaption);
    // The three models have to exist before buildFields, which hands them to the name lists.
    descriptionModel_ = new QStringListModel(this);
    internalModel_ = new QStringListModel(this);
    effectModel_ = new QStringListModel(this);
    buildMenu();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildFields());
    layout->addWidget(buildFlags());
    StatusBar1 = new QLineEdit(central);
    StatusBar1->setReadOnly(true);
    StatusBar1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(StatusBar1);
    setCentralWidget(central);
}

TForm18::~TForm18() = default;

void TForm18::buildMenu()
{
    QMenu* items = menuBar()->addMenu("Items");
    // A disabled entry serves as a heading inside the menu and cannot be chosen.
    items->addAction("[ Items ]")->setEnabled(false);
    EditItems1 = items->addAction("Edit Items ...", this, &TForm18::EditItems1Click);
    items->addSeparator();
    items->addAction("[ Template ]")->setEnabled(false);
    QMenu* templates = items->addMenu("Template");
    for (std::size_t i = 0; i < atelier::kItemTemplates.size(); ++i) {
        QAction* a = templates->addAction(atelier::kItemTemplates[i].menuCaption);
        // The index is captured by value, so each action keeps its own template number after the
        // loop has moved on.
        connect(a, &QAction::triggered, this, [this, i] { TemplateClick(static_cast<int>(i)); });
        TemplateActions.push_back(a);
    }
    items->addSeparator();
    RawOpen1 = items->addAction("Raw Open ... (*.pro)", this, &TForm18::RawOpen1Click);
    RawSave1 = items->addAction("Raw Save", this, &TForm18::RawSave1Click);
    items->addSeparator();
    Quit1 = items->addAction("Quit", this, &TForm18::Quit1Click);
    Quit1->setShortcut(QKeySequence("Ctrl+Q"));
}

QWidget* TForm18::buildFields()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    // One filter object serves the type box, the four name lists and the spell boxes; the form
    // owns it.
    auto* noTyping = new NoTypingFilter(this);

    ComboBox1 = new QComboBox(box);
    ComboBox1->addItems({"Consumable", "Generic"});
    ComboBox1->installEventFilter(noTyping);
    // activated is sent for a choice by the user and not for setCurrentIndex in code. Showing an
    // item therefore neither stores anything nor marks the type as chosen; the same holds for the
    // other lists.
    connect(ComboBox1, &QComboBox::activated, this, &TForm18::ComboBox1Change);
    grid->addWidget(new QLabel("Item Type :", box), 0, 0);
    grid->addWidget(ComboBox1, 0, 1);

    ComboBox2 = nameList(box, internalModel_, noTyping);
    // "Name :" and "Unknown :" share one model, so the descriptions are held once while each list
    // keeps its own current row.
    ComboBox3 = nameList(box, descriptionModel_, noTyping);
    ComboBox4 = nameList(box, descriptionModel_, noTyping);
    ComboBox5 = nameList(box, effectModel_, noTyping);
    const char* labels[] = {"Internal :", "Name :", "Unknown :", "Effect :"};
    QComboBox* lists[] = {ComboBox2, ComboBox3, ComboBox4, ComboBox5};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(labels[i], box), 1 + i, 0);
        grid->addWidget(lists[i], 1 + i, 1, 1, 3);
    }
    connect(ComboBox2, &QComboBox::activated, this, &TForm18::ComboBox2Change);
    connect(ComboBox3, &QComboBox::activated, this, &TForm18::ComboBox3Change);
    connect(ComboBox4, &QComboBox::activated, this, &TForm18::ComboBox4Change);
    connect(ComboBox5, &QComboBox::activated, this, &TForm18::ComboBox5Change);
    Button1 = new QPushButton("Load", box);
    connect(Button1, &QPushButton::clicked, this, &TForm18::Button1Click);
    grid->addWidget(Button1, 2, 4);

    int row = 5;
    std::vector<NumericBoxRule> rules;
    // The rules are collected in table order, which keeps each box at the index of its field.
    for (std::size_t i = 0; i < std::size(kItemFields); ++i) {
        const ItemField& f = kItemFields[i];
        rules.push_back({f.label, f.hint, static_cast<int>(i) == kCraftTypeField ? 1 : 4, kItemDigits, f.minusKey,
                         true, true});
    }
    addNumericBoxes(box, grid, row, rules);
    for (QLineEdit* e : NumericEdits) e->setAlignment(Qt::AlignRight);
    // Seven fields set in pairs need (7 + 1) / 2 = 4 grid rows; adding one before halving leaves
    // room for the odd box.
    row += static_cast<int>(std::size(kItemFields) + 1) / 2;
    for (std::size_t i = 0; i < SpellBoxes.size(); ++i) {
        auto* s = new QComboBox(box);
        s->installEventFilter(noTyping);
        s->setMaxVisibleItems(20);
        connect(s, &QComboBox::activated, this, [this, i] { SpellChange(static_cast<int>(i)); });
        SpellBoxes[i] = s;
        grid->addWidget(new QLabel(QString("Spell %1 :").arg(i + 1), box), row + static_cast<int>(i), 0);
        grid->addWidget(s, row + static_cast<int>(i), 1, 1, 3);
    }
    Button2 = new QPushButton("Scripts", box);
    connect(Button2, &QPushButton::clicked, this, &TForm18::Button2Click);
    // The five spell boxes take row to row + 4, so the button goes right below them; the 5 has to
    // follow the size of SpellBoxes.
    grid->addWidget(Button2, row + 5, 0);
    return box;
}

QWidget* TForm18::buildFlags()
{
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    std::vector<FlagBoxRule> rules;
    for (const ItemFlag& f : kItemFlags) rules.push_back({f.caption, f.hint});
    row->addWidget(flagGroup(holder, rules));

    auto* art = new QGroupBox("  Art  ", holder);
    auto* artLayout = new QVBoxLayout(art);
    // No shared model here: FillInterfaceInfos adds the art rows to the box itself.
    ComboBox6 = nameList(art, nullptr, new NoTypingFilter(this));
    ComboBox6->setMinimumWidth(200);
    connect(ComboBox6, &QComboBox::activated, this, &TForm18::ComboBox6Change);
    Image1 = new QLabel(art);
    Image1->setMinimumSize(96, 96);
    Image1->setAlignment(Qt::AlignCenter);
    artLayout->addWidget(ComboBox6);
    artLayout->addWidget(Image1);
    row->addWidget(art);
    return holder;
}

// ---- activation, hints, keys -------------------------------------------------------------------

void TForm18::FormActivate()
{
    // Only the first activation loads the template. Returning to the window later must not replace
    // the item being edited.
    if (!firstActivation_) return;
    firstActivation_ = false;
    // If the template is missing or refused, ItemLoaded stays false and saving is refused until
    // some prototype has been read.
    readPrototype(atelier::projectPath(kFirstTemplate));
    FillDescriptions();
    FillInterfaceInfos(true);  // the art list is built this once
    if (QWidget* f = focusWidget()) f->clearFocus();
    // Taken after the boxes are filled, because the flag boxes and the type row are part of the
    // snapshot; an earlier one would count the filling as a change.
    saved_ = snapshot();
}

void TForm18::showStatus(const QString& status)
{
    StatusBar1->setText(status);
}

// ---- controls ----------------------------------------------------------------------------------

void TForm18::storeField(std::size_t field, std::int64_t value)
{
    // The value is cut to 32 bits here, so the caller has to have kept it in that range.
    ItemEditRecord.*(kItemFields[field].field) = static_cast<std::int32_t>(value);
}

void TForm18::FlagClick(int index)
{
    const auto i = static_cast<std::size_t>(index);
    const ItemFlag& f = kItemFlags[i];
    bool on = FlagBoxes[i]->isChecked();
    // Plain flags go into the record at once. With itemFlagsA at 0x41, checking "No Drop" (0x20)
    // gives 0x61, and unchecking it gives 0x41 again; the other bits stay as they are.
    if (!f.light) {
        std::uint8_t& b = flagByte(ItemEditRecord, f.byte);
        b = static_cast<std::uint8_t>(on ? (b | f.mask) : (b & ~f.mask));
        return;
    }
    // The three lights exclude each other and each needs the lamp; no lamp, no light.
    if (i == kLamp) {
        // Switching the lamp off takes the three colours with it; switching it on picks no colour,
        // so a lamp may stand without one.
        if (!on)
            for (std::size_t l : {kYellow, kWhite, kBlue}) FlagBoxes[l]->setChecked(false);
        return;
    }
    // Checking "Blue Light" while "Yellow Light" is set clears yellow and sets the lamp.
    // Unchecking a colour leaves the lamp on.
    if (on) {
        for (std::size_t l : {kYellow, kWhite, kBlue})
            if (l != i) FlagBoxes[l]->setChecked(false);
        FlagBoxes[kLamp]->setChecked(true);
    }
}

void TForm18::updateLightBoxes()
{
    // Row 1 is "Generic", the one type whose light boxes can be clicked. Disabling a box keeps its
    // check mark, and writeInto reads the marks of disabled boxes too.
    bool generic = ComboBox1->currentIndex() == 1;
    for (std::size_t l : {kYellow, kWhite, kBlue, kLamp}) FlagBoxes[l]->setEnabled(generic);
}

void TForm18::ComboBox1Change(int)
{
    // The record's type is not touched here; the mark tells writeInto to take the type from the
    // box, and the next successful read clears it.
    typeChosen_ = true;
    updateLightBoxes();
}

void TForm18::storeName(QComboBox* box, std::int32_t& field)
{
    // The number is taken from the text of the row, not from its position, so the order of the
    // list does not matter. A text that yields no number leaves the field as it was.
    std::int32_t n = 0;
    if (atelier::numberOfRow(platform::toCp1252(box->currentText()), n)) field = n;
}

// Each of these four passes its own record member, which keeps "Name :" and "Unknown :" apart
// although they list the same rows.
void TForm18::ComboBox2Change(int) { storeName(ComboBox2, ItemEditRecord.internalName); }
void TForm18::ComboBox3Change(int) { storeName(ComboBox3, ItemEditRecord.description); }
void TForm18::ComboBox4Change(int) { storeName(ComboBox4, ItemEditRecord.unknownDescription); }
void TForm18::ComboBox5Change(int) { storeName(ComboBox5, ItemEditRecord.itemEffect); }

void TForm18::SpellChange(int index)
{
    QComboBox* box = SpellBoxes[static_cast<std::size_t>(index)];
    int row = box->currentIndex();
    // A row of -1 means no row is chosen, and the stored spell is kept.
    if (row < 0) return;
    // The conversion needs the length of the list as well as the row; spellRowFor in
    // FillInterfaceInfos goes the other way with the same two facts, so the two must agree.
    ItemEditRecord.spells[static_cast<std::size_t>(index)] = atelier::spellForRow(row, box->count());
    box->setToolTip(box->currentText());
}

void TForm18::ComboBox6Change(int row)
{
    if (row < 0) return;
    std::string chosen = platform::toCp1252(ComboBox6->itemText(row));
    ComboBox6->setToolTip(ComboBox6->itemText(row));
    // The art key is read from the row's text, as the names are, and not from the row's position.
    int key = atelier::artKeyOfRow(chosen);
    // Stays null when the file cannot be read, and the lookup below is then made without a list.
    std::shared_ptr<const atelier::MesFileData> inven;
    try {
        inven = atelier::loadMesFile(atelier::projectPath("Conf\\item_inven.mes"));
    } catch (const platform::IoError&) {
    }
    std::string base = atelier::inventoryArtBaseName(inven.get(), key);
    if (!base.empty()) {
        const std::filesystem::path pic = atelier::previewPicture("Conf\\Pics\\Inventory\\", base);
        if (!pic.empty()) Image1->setPixmap(QPixmap(platform::fromFileName(pic.string())));
    }
    // Stored whether or not a preview was found: the picture is only an aid, the key decides what
    // is saved.
    atelier::setItemArtForKey(ItemEditRecord, key);
}

// ---- reading and showing -----------------------------------------------------------------------

bool TForm18::LoadPotion(const std::filesystem::path& path)
{
    // Asked before anything is read, because readPrototype overwrites the record and the scripts.
    if (!mayDropChanges(kOpenAnotherAllTheSame)) return false;
    readPrototype(path);
    FillDescriptions();
    // The art rows do not depend on the item, so the list built at the first activation is kept.
    FillInterfaceInfos(false);
    if (QWidget* f = focusWidget()) f->clearFocus();
    saved_ = snapshot();
    return true;
}

// ---- unsaved changes ---------------------------------------------------------------------------

TForm18::Snapshot TForm18::snapshot() const
{
    // The flag boxes are recorded beside the record because the light boxes reach it only at save
    // time; without them a changed light would go unnoticed. The type row is kept for the same
    // reason.
    Snapshot s{ItemEditRecord, ItemScriptEntries, {}, ComboBox1->currentIndex()};
    for (QCheckBox* c : FlagBoxes) s.flags.push_back(c->isChecked());
    return s;
}

bool TForm18::hasUnsavedChanges() const
{
    // The contents are compared, not a mark set by editing, so a value changed and then put back
    // counts as unchanged. Before the first successful read there is nothing to lose.
    return ItemLoaded && !(snapshot() == saved_);
}

bool TForm18::mayDropChanges(const QString& question)
{
    if (!hasUnsavedChanges()) return true;
    const QString file = platform::fileNameForDisplay(CurrentItemFile.filename().string());
    return askToDropChanges(this, QString("The changes to \"%1\"").arg(file), question);
}

// A missing file leaves the record as it was; a damaged one or one of another kind is refused.
void TForm18::readPrototype(const std::filesystem::path& path)
{
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
        try {
            // The result goes into a local first: if the read throws, no member has been changed,
            // and the old item, its file and its title still belong together.
            atelier::ItemProtoRead read = atelier::ReadItemProto(path);
            ItemEditRecord = read.record;
            ItemScriptEntries = read.scripts;
            LoadedScriptsSize = read.loadedScriptsSize;
            CurrentItemFile = path;
            ItemLoaded = true;
            // A fresh item has had no type chosen for it, so a save keeps the type it came with.
            typeChosen_ = false;
            showScriptEntries();
            setWindowTitle(QString("%1 - %2").arg(kCaption, platform::fileNameForDisplay(atelier::FindLastFileName(path))));
        } catch (const std::exception& e) {
            platform::showWarning(this, "Wrong Type",
                                  errorText(e) + "\nThe prototype was not loaded; the item shown is kept.");
        }
    }
}

void TForm18::FillDescriptions()
{
    // This method does not close the progress window. The guard in FillInterfaceInfos does, and
    // both LoadPotion and FormActivate call that next.
    atelier::showProgress("Loading Descriptions ...");
    // Each file is named once with its model and the lists that show it. The description file
    // serves two lists, each set to the row of its own number in the record.
    QStringList failures = fillNameLists(
        {{"Conf\\description.mes", atelier::NameRowStyle::Names, descriptionModel_,
          {{ComboBox3, ItemEditRecord.description}, {ComboBox4, ItemEditRecord.unknownDescription}}},
         {"Conf\\oname.mes", atelier::NameRowStyle::Names, internalModel_, {{ComboBox2, ItemEditRecord.internalName}}},
         {"Conf\\item_effect.mes", atelier::NameRowStyle::Effects, effectModel_, {{ComboBox5, ItemEditRecord.itemEffect}}}},
        ShownRow::Last);
    // The failures are gathered, so several unreadable files give one message.
    if (!failures.isEmpty()) reportMissingFile(this, failures.join("\n"));
}

void TForm18::showFlags()
{
    for (std::size_t i = 0; i < std::size(kItemFlags); ++i) {
        const ItemFlag& f = kItemFlags[i];
        // With itemFlagsB at 0x05, "Need Target" (0x01) and "Yellow Light" (0x04) come out checked
        // and the other boxes of that byte unchecked.
        FlagBoxes[i]->setChecked((flagByte(ItemEditRecord, f.byte) & f.mask) != 0);
    }
}

void TForm18::showCurrentArt()
{
    atelier::ArtIdFields f{};
    // Only the returned key is used here; the decoded fields in f are not needed.
    int a = atelier::DecodeArtId(f, ItemEditRecord.inventoryArt.a, ItemEditRecord.inventoryArt.b);
    std::shared_ptr<const atelier::MesFileData> inven;
    try {
        inven = atelier::loadMesFile(atelier::projectPath("Conf\\item_inven.mes"));
    } catch (const platform::IoError&) {
    }
    std::string base = atelier::inventoryArtBaseName(inven.get(), a);
    if (base.empty()) return;
    const std::filesystem::path pic = atelier::previewPicture("Conf\\Pics\\Inventory\\", base);
    if (pic.empty()) return;
    Image1->setPixmap(QPixmap(platform::fromFileName(pic.string())));
    // Choosing no row also empties the edit line, so this has to come before the text is set.
    ComboBox6->setCurrentIndex(-1);
    // The text is the key, "- " and the name without its prefix, so key 12 starts with "12- ". It
    // is set as free text, with no search for the row.
    ComboBox6->setEditText(text(std::to_string(a) + "- " + atelier::withoutInventoryPrefix(base)));
}

void TForm18::FillInterfaceInfos(bool rebuildArtList)
{
    ProgressGuard closeAtEnd;
    atelier::showProgress("Loading ...");
    // 1. The number boxes, each showing its field whole (nothing is stored by showing it).
    for (std::size_t i = 0; i < std::size(kItemFields); ++i) showField(i, ItemEditRecord.*(kItemFields[i].field));

    // 2. The spell lists.
    std::vector<std::string> lines;
    // When the spell list cannot be read, lines stays empty and the rest of the form is still
    // filled.
    try {
        lines = platform::readLines(atelier::projectPath("Conf\\SpellList.mes"));
    } catch (const platform::IoError& e) {
        reportMissingFile(this, errorText(e));
    }
    std::vector<std::string> rows = atelier::itemSpellRows(lines);
    QStringList list;
    list.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows) list << text(r);
    for (std::size_t i = 0; i < SpellBoxes.size(); ++i) {
        QComboBox* s = SpellBoxes[i];
        s->clear();
        s->addItems(list);
        // Must follow addItems, since the row is worked out from the length of the filled list.
        s->setCurrentIndex(atelier::spellRowFor(ItemEditRecord.spells[i], s->count()));
        s->setToolTip(s->currentText());
    }

    // 3. The flags.
    showFlags();

    // 4. The art list, on the first activation only.
    if (rebuildArtList) {
        atelier::showProgress("Loading Art ...");
        std::shared_ptr<const atelier::MesFileData> inven;
        try {
            inven = atelier::loadMesFile(atelier::projectPath("Conf\\item_inven.mes"));
        } catch (const platform::IoError&) {
        }
        QStringList art;
        for (const auto& r : atelier::itemArtRows(inven.get())) art << text(r);
        ComboBox6->clear();
        ComboBox6->addItems(art);
        // Adding rows to an empty combo box selects the first one; this takes that choice back, so
        // the first picture does not pass for the item's own.
        ComboBox6->setCurrentIndex(-1);
    }

    // 5. The current art and its picture.
    showCurrentArt();

    // 6. The item type and the light boxes.
    int type = atelier::choiceForObjectType(ItemEditRecord.objectType);
    if (type >= 0) ComboBox1->setCurrentIndex(type);
    updateLightBoxes();
}

// ---- menu, buttons, saving ---------------------------------------------------------------------

void TForm18::TemplateClick(int index)
{
    // The negative test comes first: cast to size_t, -1 would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= atelier::kItemTemplates.size()) return;
    LoadPotion(atelier::projectPath(std::string("Template\\") + atelier::kItemTemplates[static_cast<std::size_t>(index)].fileName));
}

void TForm18::EditItems1Click()
{
    // FillList also shows and raises the manager, so no separate show() is needed.
    if (!FormPotionManager) return;
    FormPotionManager->FillList();
}

void TForm18::RawOpen1Click()
{
    platform::FileDialogOptions o;
    o.title = "Load Consumables (food - scroll)";
    o.filter = "Protos (*.pro)";
    if (!atelier::gameFolder().empty())
        o.initialDir = QString::fromStdString(atelier::gamePath("data\\proto").string());
    std::optional<QString> file = platform::dialogs().openFile(this, o);
    // No value means the dialog was cancelled, and the current item stays.
    if (!file) return;
    LoadPotion(std::filesystem::path(platform::toFileName(*file)));
}

bool TForm18::checkCanSave(QWidget* parent)
{
    // The warning belongs to the window that asked, because the item manager stays on top of this
    // form.
    if (!ItemLoaded)
        platform::showWarning(parent, "Saving", "No item prototype has been loaded without fault, so nothing was saved.");
    return ItemLoaded;
}

bool TForm18::writeInto(const std::filesystem::path& target)
{
    if (!checkCanSave(this)) return false;
    std::error_code ec;
    // The record is written into a copy of this file, so what the record does not hold comes from
    // here. If the file read has since gone, the first template takes its place.
    std::filesystem::path source = CurrentItemFile;
    if (source.empty() || !std::filesystem::is_regular_file(source, ec)) source = atelier::projectPath(kFirstTemplate);
    // The type the file holds is kept unless the user chose a row of "Item Type :" since it was
    // read: a scroll (10) shows as "Consumable", and a type without a row shows the row shown
    // before, but neither is changed by a save that did not choose.
    if (typeChosen_) ItemEditRecord.objectType = atelier::objectTypeForChoice(ComboBox1->currentIndex());
    // The light boxes enter the record only here, so this has to come before both the write and
    // the new snapshot.
    atelier::applyLightBoxes(ItemEditRecord, FlagBoxes[kYellow]->isChecked(), FlagBoxes[kWhite]->isChecked(),
                             FlagBoxes[kBlue]->isChecked(), FlagBoxes[kLamp]->isChecked());
    try {
        platform::ensureFolder(target.parent_path());
        // In a raw save source and target are normally the same file.
        atelier::WriteItemProto(ItemEditRecord, ItemScriptEntries, source, target);
    } catch (const std::exception& e) {
        // saved_ is left alone on this path, so the edits still count as unsaved.
        platform::showError(this, "Saving", errorText(e) + "\nNothing was saved.");
        return false;
    }
    // The record now matches the file, so the LoadPotion that follows a save asks no question.
    saved_ = snapshot();
    return true;
}

bool TForm18::SaveCurrentPotion(const std::filesystem::path& path, std::int32_t slot)
{
    // The number is part of the record, so it has to be set before writeInto runs.
    ItemEditRecord.protoNumber = static_cast<std::uint32_t>(slot);
    if (!writeInto(path)) return false;
    platform::showInfo(FormPotionManager ? static_cast<QWidget*>(FormPotionManager) : this, "Saved",
                       "Prototype has been saved.");
    // Reading the new file back makes it CurrentItemFile, so the next raw save goes to this slot's
    // file.
    LoadPotion(path);
    if (FormPotionManager) FormPotionManager->close();
    return true;
}

void TForm18::RawSave1Click()
{
    if (!writeInto(CurrentItemFile)) return;
    platform::showInfo(this, "Saved", "Prototype has been saved.");
    // The argument is CurrentItemFile itself, so readPrototype assigns the path to itself; its
    // value stays valid for the title set afterwards.
    LoadPotion(CurrentItemFile);
}

// close() leads to closeEvent, so quitting from the menu asks the same question as closing the
// window.
void TForm18::Quit1Click() { close(); }

void TForm18::closeEvent(QCloseEvent* event)
{
    if (!mayDropChanges(kCloseAllTheSame)) {
        // Ignoring the event keeps the window open with its edits.
        event->ignore();
        return;
    }
    // The manager is a window of its own and would otherwise stay behind.
    if (FormPotionManager) FormPotionManager->close();
    QMainWindow::closeEvent(event);
}

void TForm18::Button1Click()
{
    std::string name = platform::toCp1252(ComboBox3->currentText());
    // The smallest accepted number, 4000, has four digits, so a shorter text cannot name an item.
    if (name.size() < 4) return;
    std::int32_t d = 0;
    // A description number counts as an item only in these three ranges, ends included: 9050 and
    // 11999 pass, 12000 does not.
    bool item = atelier::numberOfRow(name, d) &&
                ((d >= 4000 && d <= 4999) || (d >= 9000 && d <= 11999) || (d >= 15000 && d <= 15999));
    if (!item) {
        platform::showWarning(this, "Wrong Type", "This prototype is not an item.");
        return;
    }
    if (atelier::gameFolder().empty()) return;
    std::filesystem::path folder = atelier::gamePath("data\\proto");
    // The file is searched under the description number plus 20: 4010 looks for names that begin
    // with the digits of 4030.
    std::string found = atelier::FindLastFileName(folder / (atelier::slotDigits(d + 20) + "*.pro"));
    if (found.empty()) return;
    LoadPotion(platform::join(folder, found));
}

// The item scripts form edits ItemScriptEntries in place; its boxes show the entries just read.
void TForm18::showScriptEntries()
{
    if (!Form7) return;
    Form7->bindTo(ItemScriptEntries);
    Form7->ShowStore();
}

void TForm18::Button2Click()
{
    if (!Form7) return;
    // The entries are bound and shown again first, so the window opens on what the form holds now.
    showScriptEntries();
    // Shown, not focused: the atelier keeps the focus, as with the other ateliers' "Scripts".
    showWithoutFocus(Form7);
}
