// The schematic atelier form.
#include "atelier/objects/forms/SchematicAtelierForm.h"
#include "atelier/objects/forms/BraceGuard.h"

#include <functional>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include "atelier/objects/forms/ChangesQuestion.h"
#include "atelier/objects/forms/ErrorText.h"
#include "atelier/objects/forms/FormStart.h"
#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/objects/forms/SchematicItemSlotsForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"

// Edits one schematic item together with the crafting formula that its formulaSlot points to. The
// item lives in this global record, while the formula is read from and written to the message
// files under Conf, so the two are tracked and saved apart. Opening a schematic file replaces the
// record, then FillDescriptions shows the names and FillInterfaceInfos the formula. Snapshots of
// the box texts, savedFormula_ and savedItem_, decide whether closing, changing the formula or
// opening another file must ask first.
atelier::SchematicRecord SchematicEditRecord;

namespace {

const char* const kCaption = "Schematic Atelier";
const char* const kShowAnotherFormula = "They are lost if another formula is shown. Show it all the same?";
constexpr int kTitleLimit = 64;
constexpr int kDescriptionLimit = 128;

QString qt(const std::string& s) { return platform::fromCp1252(s); }
std::string cp(const QString& s) { return platform::toCp1252(s); }

std::filesystem::path conf() { return atelier::projectPath("Conf\\"); }

// Runs a handler's work; an error of the message files is shown instead of ending the program.
bool guarded(QWidget* parent, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        // The work may have thrown between showProgress and closeProgress, so the progress display
        // is closed here before the message appears.
        atelier::closeProgress();
        platform::showError(parent, kCaption, errorText(e));
        // False tells the caller that the work stopped halfway and the message was already shown;
        // callers that need the result return at once.
        return false;
    }
}

// A drop-down whose text is set by the atelier and whose rows are chosen, never typed.
QComboBox* textList(QWidget* parent, QObject* noTyping)
{
    auto* box = new QComboBox(parent);
    // Editable only so that setEditText can show a text that is not among the rows; the read-only
    // line and the filter keep typing out.
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->lineEdit()->installEventFilter(noTyping);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(220);
    box->setMaxVisibleItems(20);
    return box;
}

// A number box taking at most `length` typed or pasted characters, a sign included where it has
// one; a value loaded from a file is shown whole.
QLineEdit* numberBox(QWidget* parent, int length, bool sign)
{
    auto* e = new QLineEdit("0", parent);
    // The limit sits on typing and not on QLineEdit's maxLength, which would cut a longer value
    // when it is set from a file.
    limitTyping(e, numberRule(length, sign, true, true));
    return e;
}

// Reads the leading number of a text: "0012" gives 12, and parsing stops at the first character
// that is no digit. A text without a leading number gives 0. The 64-bit step lets values above
// 2147483647 through, up to 4294967295.
std::uint32_t numberOf(const QString& text)
{
    return static_cast<std::uint32_t>(std::atoll(cp(text).c_str()));
}

} // namespace

// Builds the four groups and wires their signals. No file is read here; the record and the lists
// are filled at the first showing, by FormActivate.
TForm17::TForm17(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Form17");
    setWindowTitle(kCaption);
    itemModel_ = new QStringListModel(this);
    descriptionModel_ = new QStringListModel(this);

    QMenu* menu = menuBar()->addMenu("Schematics");
    menu->addAction("[ Schematics ]")->setEnabled(false);
    EditSchematics1 = menu->addAction("Edit Schematics ...", this, &TForm17::EditSchematics1Click);
    Quit1 = menu->addAction("Quit", this, &TForm17::Quit1Click);
    Quit1->setShortcut(QKeySequence("Ctrl+Q"));

    auto* noTyping = new NoTypingFilter(this);
    auto* central = new QWidget(this);
    auto* outer = new QGridLayout(central);

    auto* schematic = new QGroupBox("   SCHEMATIC   ", central);
    auto* g1 = new QGridLayout(schematic);
    ComboBox1 = textList(schematic, noTyping);
    CheckBox1 = new QCheckBox("Show/Edit Game Formulas", schematic);
    Button1 = new QPushButton("Save Formula", schematic);
    Edit1 = new QLineEdit(schematic);
    Memo1 = new QPlainTextEdit(schematic);
    // The title is read back through the entry reader ("#" ends it, a quote in front is taken
    // for a quoted text); the description through the multi-line reader, which ends it at "//".
    // The limits hold for what is typed or pasted: a longer text loaded is shown and kept whole.
    guardEntryText(Edit1, this, {.hash = true, .leadingQuote = true, .length = kTitleLimit});
    guardEntryText(Memo1, this, {.doubleSlash = true, .leadingQuote = true, .length = kDescriptionLimit});
    CheckBox2 = new QCheckBox("Sized Item (First field will be for Medium) ", schematic);
    g1->addWidget(new QLabel("Formula Slot :", schematic), 0, 0);
    g1->addWidget(ComboBox1, 0, 1);
    g1->addWidget(CheckBox1, 1, 1);
    g1->addWidget(Button1, 0, 2);
    g1->addWidget(Edit1, 2, 0, 1, 3);
    g1->addWidget(Memo1, 3, 0, 1, 3);
    g1->addWidget(CheckBox2, 4, 0, 1, 3);
    outer->addWidget(schematic, 0, 0);

    auto* formula = new QGroupBox("   FORMULA  ", central);
    auto* g2 = new QGridLayout(formula);
    const char* labels[] = {"Source Item 1 :", "Source Item 2 :", "Result / Qty :"};
    for (int c = 0; c < 3; ++c) {
        g2->addWidget(new QLabel(labels[c], formula), c * 2, 0);
        for (int s = 0; s < 3; ++s) {
            QComboBox* box = textList(formula, noTyping);
            box->setModel(itemModel_);
            box->setEditText(QString());
            // Three boxes per component, in the order source 1, source 2, result, and within each
            // the main item, size S, size L. The size L box of the result is 2 * 3 + 2 = 8.
            // Reading, saving and enabling all rely on this index.
            ItemBoxes[static_cast<std::size_t>(c * 3 + s)] = box;
            if (s == 0) {
                g2->addWidget(box, c * 2, 1, 1, 4);
            } else {
                // Closed until CheckBox2Click finds the formula sized. On the row below the main
                // box, size S takes columns 1 and 2 and size L columns 3 and 4.
                box->setEnabled(false);
                g2->addWidget(new QLabel(s == 1 ? "Size S :" : "Size L :", formula), c * 2 + 1, s * 2 - 1);
                g2->addWidget(box, c * 2 + 1, s * 2);
            }
        }
    }
    // The quantity stands beside the result item, whose row is 2 * 2 = 4.
    Edit2 = numberBox(formula, 3, false);
    g2->addWidget(Edit2, 4, 5);
    outer->addWidget(formula, 1, 0);

    auto* art = new QGroupBox("   ART  ", central);
    auto* g3 = new QVBoxLayout(art);
    ComboBox11 = textList(art, noTyping);
    Image1 = new QLabel(art);
    Image1->setMinimumSize(128, 128);
    g3->addWidget(new QLabel("Schematic Art :", art));
    g3->addWidget(ComboBox11);
    g3->addWidget(Image1);
    outer->addWidget(art, 0, 1);

    auto* item = new QGroupBox("   INVENTORY ITEM   ", central);
    auto* g4 = new QGridLayout(item);
    ComboBox12 = textList(item, noTyping);
    // The internal name is shown but cannot be chosen, so itemState leaves it out.
    ComboBox12->setEnabled(false);
    ComboBox13 = textList(item, noTyping);
    ComboBox14 = textList(item, noTyping);
    ComboBox15 = textList(item, noTyping);
    // Both boxes draw on one model, so the long description list is held once and a single
    // setStringList refills both.
    ComboBox14->setModel(descriptionModel_);
    ComboBox15->setModel(descriptionModel_);
    Edit3 = numberBox(item, 4, false);
    Edit4 = numberBox(item, 4, false);
    Edit5 = numberBox(item, 4, true);
    // Lets eventFilter catch the minus key before the box handles it.
    Edit5->installEventFilter(this);
    const std::pair<const char*, QWidget*> rows[] = {{"Internal :", ComboBox12}, {"Effect :", ComboBox13},
                                                     {"Name :", ComboBox14},     {"Unknown :", ComboBox15},
                                                     {"Worth :", Edit3},         {"Weight :", Edit4},
                                                     {"MagTech :", Edit5}};
    int r = 0;
    for (const auto& [label, w] : rows) {
        g4->addWidget(new QLabel(label, item), r, 0);
        g4->addWidget(w, r++, 1);
    }
    outer->addWidget(item, 1, 1);
    setCentralWidget(central);

    // "activated" and "clicked" come only from the user, so setCurrentIndex and setChecked in the
    // handlers below do not call them again. "textChanged" also fires when the program sets a
    // text, and Edit5Change depends on that.
    connect(ComboBox1, &QComboBox::activated, this, &TForm17::ComboBox1Change);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm17::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TForm17::CheckBox2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm17::Button1Click);
    connect(ComboBox11, &QComboBox::activated, this, &TForm17::ComboBox11Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm17::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm17::Edit3Change);
    connect(Edit4, &QLineEdit::textChanged, this, &TForm17::Edit4Change);
    connect(Edit5, &QLineEdit::textChanged, this, &TForm17::Edit5Change);
    // Taken last, when every box exists, so that a fresh atelier counts as unchanged.
    savedFormula_ = formulaState();
    savedItem_ = itemState();
}

TForm17::~TForm17() = default;

void TForm17::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Runs at each showing, but does its work only at the first.
    FormActivate();
    // Its first showing puts the atelier, filled, in the middle of the screen and wholly on it.
    if (!placed_) {
        placed_ = true;
        placeOnScreen(this);
    }
}

void TForm17::closeEvent(QCloseEvent* event)
{
    if (!mayDropChanges(false, kCloseAllTheSame)) {
        // Ignoring the event keeps the window open when the user wants to keep the changes.
        event->ignore();
        return;
    }
    if (Form19) Form19->close();
    QMainWindow::closeEvent(event);
}

bool TForm17::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit5 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == "-") {
        // A minus typed at any cursor position goes through putSignInFront, and returning true
        // keeps the box from inserting it a second time.
        putSignInFront(Edit5);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Loads the generic template once and fills the form. The slot rows must be there before
// FillInterfaceInfos looks for the current one, and CopyComboBoxNames must come before it too,
// because it blanks the item boxes.
void TForm17::FormActivate()
{
    if (!firstActivation_) return;
    firstActivation_ = false;
    atelier::ReadSchematicProto(SchematicEditRecord, atelier::projectPath(atelier::kSchematicTemplate));
    setWindowTitle(QString(kCaption) + " - Generic Template");
    // itemState reads magTech from the record and not from a box, so reading the template already
    // changed it. Without new snapshots an untouched form would ask about unsaved changes, also
    // when the template proves invalid and filling stops below.
    savedFormula_ = formulaState();
    savedItem_ = itemState();
    if (!atelier::IsValidSchematic(SchematicEditRecord)) return;
    LoadFormulaSlots();
    FillDescriptions();
    CopyComboBoxNames();
    FillInterfaceInfos();
}

// Fills the drawing list and appends the slot rows. ComboBox1 is not emptied here: a caller that
// loads again must clear it first, as CheckBox1Click does, or the rows would appear twice.
void TForm17::LoadFormulaSlots()
{
    atelier::showProgress("Loading Schematics ...");
    ComboBox11->clear();
    atelier::FormulaLists lists;
    // On an error the lists stay empty and both loops below add nothing.
    guarded(this, [&] { lists = atelier::LoadFormulaLists(conf(), CheckBox1->isChecked()); });
    for (const auto& d : lists.drawingRows) ComboBox11->addItem(qt(d));
    for (const auto& s : lists.slotRows) ComboBox1->addItem(qt(s));
    // Qt selects the first row added to an empty box; -1 takes that back, so no drawing seems
    // chosen.
    ComboBox11->setCurrentIndex(-1);
    atelier::closeProgress();
}

void TForm17::FillDescriptions()
{
    atelier::showProgress("Loading Descriptions ...");
    // The four lists are emptied first: rows and texts.
    descriptionModel_->setStringList({});
    for (QComboBox* box : {ComboBox12, ComboBox13}) box->clear();
    for (QComboBox* box : {ComboBox12, ComboBox13, ComboBox14, ComboBox15}) box->setEditText(QString());
    // The lists are already empty at this point, so an invalid record leaves no names of the
    // schematic shown before.
    if (!atelier::IsValidSchematic(SchematicEditRecord)) {
        atelier::closeProgress();
        platform::showWarning(this, "Invalid Schematic", "The Schematic doesn't appear to be valid!");
        return;
    }
    guarded(this, [&] {
        atelier::SchematicNames names = atelier::BuildSchematicNames(conf(), SchematicEditRecord);
        auto list = [](const std::vector<std::string>& rows) {
            QStringList out;
            out.reserve(static_cast<qsizetype>(rows.size()));
            for (const auto& r : rows) out << qt(r);
            return out;
        };
        descriptionModel_->setStringList(list(names.descriptions));
        ComboBox12->clear();
        ComboBox12->addItems(list(names.internals));
        ComboBox13->clear();
        ComboBox13->addItems(list(names.effects));
        // The texts come after the rows, because refilling a list can select a row or reset the
        // text shown. They need not match a row.
        ComboBox14->setEditText(qt(names.name));
        ComboBox15->setEditText(qt(names.unknown));
        ComboBox12->setEditText(qt(names.internal));
        ComboBox13->setEditText(qt(names.effect));
    });
    showText(Edit3, QString::number(SchematicEditRecord.worth));
    showText(Edit4, QString::number(SchematicEditRecord.weight));
    atelier::closeProgress();
    // The item boxes now show the record, so this is the unchanged state. It holds magTech too,
    // although Edit5 itself is filled later by showFormula.
    savedItem_ = itemState();
}

// ---- unsaved changes ---------------------------------------------------------------------------

QStringList TForm17::formulaState() const
{
    // Compares what the boxes show, not what is stored, so a text changed and then typed back
    // counts as unchanged.
    QStringList state{Edit1->text(), Memo1->toPlainText(), ComboBox11->currentText(), Edit2->text(),
                      CheckBox2->isChecked() ? "sized" : "single"};
    for (QComboBox* box : ItemBoxes) state << box->currentText();
    return state;
}

QStringList TForm17::itemState() const
{
    // Edits of worth and weight stay in their boxes, while Edit5Change writes magTech to the
    // record at once; hence the two sources.
    return {ComboBox14->currentText(), ComboBox15->currentText(), Edit3->text(), Edit4->text(),
            QString::number(SchematicEditRecord.magTech)};
}

bool TForm17::hasUnsavedChanges() const
{
    return formulaState() != savedFormula_ || itemState() != savedItem_;
}

void TForm17::markItemSaved()
{
    // Leaves savedFormula_ alone: the formula has its own Save button, and its unsaved changes
    // must still be asked about.
    savedItem_ = itemState();
}

// With formulaOnly the item's changes are not counted, since showing another formula leaves the
// item's values in place. Returns true without asking when nothing relevant changed.
bool TForm17::mayDropChanges(bool formulaOnly, const QString& question)
{
    const bool formula = formulaState() != savedFormula_;
    const bool item = !formulaOnly && itemState() != savedItem_;
    if (!formula && !item) return true;
    const QString what = formula && item ? "The changes to the formula and to the schematic item"
                         : formula       ? "The changes to the formula"
                                         : "The changes to the schematic item";
    return askToDropChanges(this, what, question);
}

void TForm17::CopyComboBoxNames()
{
    std::vector<std::string> project, descriptions;
    guarded(this, [&] { atelier::LoadCustomProtoLists(project, descriptions); });
    atelier::closeProgress();
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(project.size() + descriptions.size()));
    for (const auto& r : project) rows << qt(r);
    for (const auto& r : descriptions) rows << qt(r);
    // One model feeds all nine item boxes, project prototypes first and descriptions after them.
    // Their texts are blanked next, so the formula has to be shown again afterwards.
    itemModel_->setStringList(rows);
    for (QComboBox* box : ItemBoxes) box->setEditText(QString());
}

void TForm17::showPicture(const std::string& name)
{
    // A name taken from a message file stays inside the pictures folder.
    const std::filesystem::path path = atelier::previewPicture("Conf\\Pics\\Interface\\", name);
    // With no usable path, or a picture that cannot be loaded, Image1 keeps what it showed.
    if (path.empty()) return;
    QPixmap picture(platform::fromFileName(path.string()));
    if (!picture.isNull()) Image1->setPixmap(picture);
}

void TForm17::FillInterfaceInfos()
{
    showFormula();
    // What is shown now is the formula as the files hold it.
    savedFormula_ = formulaState();
    // Remembered so that ComboBox1Change can put the slot list back when the user refuses to leave
    // the formula.
    shownSlotRow_ = ComboBox1->currentIndex();
    shownSlotText_ = ComboBox1->currentText();
}

void TForm17::showFormula()
{
    // Blanked before reading, so that a failed read does not leave the items of the previous
    // formula standing.
    for (QComboBox* box : ItemBoxes) box->setEditText(QString());
    const std::int32_t n = static_cast<std::int32_t>(SchematicEditRecord.formulaSlot);
    atelier::FormulaView v;
    if (!guarded(this, [&] { v = atelier::ReadFormulaView(conf(), n); })) return;
    showText(Edit1, qt(v.title));
    showText(Memo1, qt(v.description));
    // A text the box cannot show as it stands would be saved changed: it is kept read-only, like
    // one its entry cannot give back.
    if (v.titleReadOnly.empty() && Edit1->text() != qt(v.title)) v.titleReadOnly = "the title box cannot show it";
    // QPlainTextEdit gives line breaks back as "\n". The file's "\r\n" is therefore converted
    // first, or every text of several lines would count as impossible to show.
    if (v.descriptionReadOnly.empty() && Memo1->toPlainText() != qt(v.description).replace("\r\n", "\n"))
        v.descriptionReadOnly = "the description box cannot show it";
    Edit1->setReadOnly(!v.titleReadOnly.empty());
    Memo1->setReadOnly(!v.descriptionReadOnly.empty());
    Edit1->setToolTip(qt(v.titleReadOnly));
    Memo1->setToolTip(qt(v.descriptionReadOnly));
    // Kept after the read-only reasons are completed: Button1Click takes a read-only title or
    // description from here and not from the box.
    ShownFormula = v;
    ComboBox11->setEditText(qt(v.drawingRow));
    showPicture(v.pictureName);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t s = 0; s < 3; ++s) ItemBoxes[c * 3 + s]->setEditText(qt(v.components[c].rows[s]));
    CheckBox2->setChecked(v.sized);
    // setChecked does not emit "clicked", so the size boxes are switched by a direct call.
    CheckBox2Click();
    showText(Edit2, qt(v.amount));
    for (int r = 0; r < ComboBox1->count(); ++r) {
        // The second test compares numbers, so a row starting with "0012" matches slot 12 even
        // where the texts "0012" and "12" differ. The first match wins.
        if (atelier::RowNumberText(cp(ComboBox1->itemText(r))) == std::to_string(n) ||
            std::atoi(cp(ComboBox1->itemText(r)).c_str()) == n) {
            ComboBox1->setCurrentIndex(r);
            break;
        }
    }
    // Set after the index, which would overwrite it. A slot without a row in the list, such as a
    // formula that is not listed, still shows its own text.
    ComboBox1->setEditText(qt(v.slotRow));
    // The record holds magTech unsigned; the cast shows 4294967246 as -50.
    showText(Edit5, QString::number(static_cast<std::int32_t>(SchematicEditRecord.magTech)));
}

void TForm17::ComboBox1Change(int row)
{
    if (row < 0) return;
    if (!mayDropChanges(true, kShowAnotherFormula)) {
        // The box already shows the new row when this handler runs. The index goes back first and
        // the text second, because setting an index replaces the text.
        ComboBox1->setCurrentIndex(shownSlotRow_);
        ComboBox1->setEditText(shownSlotText_);
        return;
    }
    // The slot number is taken from the first four characters of the row, so "0012" selects slot
    // 12.
    SchematicEditRecord.formulaSlot = numberOf(ComboBox1->itemText(row).left(4));
    FillInterfaceInfos();
}

void TForm17::CheckBox1Click()
{
    if (!mayDropChanges(true, kShowAnotherFormula)) {
        // The box has already flipped when "clicked" arrives, so a refusal flips it back; this
        // does not call the handler again.
        CheckBox1->setChecked(!CheckBox1->isChecked());
        return;
    }
    ComboBox1->clear();
    LoadFormulaSlots();
    if (ComboBox1->count() == 0) return;
    ComboBox1->setCurrentIndex(0);
    // The former slot may be missing from the new list, so the record moves to the first slot
    // listed.
    SchematicEditRecord.formulaSlot = numberOf(ComboBox1->itemText(0).left(4));
    FillInterfaceInfos();
}

void TForm17::CheckBox2Click()
{
    // The size lists can be chosen exactly while the formula is sized.
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t s = 1; s < 3; ++s) ItemBoxes[c * 3 + s]->setEnabled(CheckBox2->isChecked());
}

// Writes the formula boxes to the slot the record names, not to the row selected in the list. All
// input is checked before SaveFormula is called, and the item's own fields are not part of this
// save.
void TForm17::Button1Click()
{
    const std::int32_t n = static_cast<std::int32_t>(SchematicEditRecord.formulaSlot);
    if (Edit1->text().isEmpty() || Memo1->toPlainText().isEmpty()) {
        platform::showInfo(this, "Empty Text Field",
                           "One of the formula's text is empty, please use a proper title and description.");
        return;
    }
    atelier::FormulaSave data;
    // The typed texts in the game's code page: one it cannot hold is refused before any file is touched.
    if (!guarded(this, [&] {
            // A title the box could not show faithfully is written back as it was read; taking it
            // from the box would change it.
            data.title = ShownFormula.titleReadOnly.empty() ? platform::toGameText(Edit1->text()) : ShownFormula.title;
            data.description =
                ShownFormula.descriptionReadOnly.empty() ? multiLineEntryText(Memo1) : ShownFormula.description;
        }))
        return;
    data.drawing = atelier::RowNumberText(cp(ComboBox11->currentText()));
    // The items keep the index order of ItemBoxes. The size entries may be empty; only the main
    // item of each component is required below.
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t s = 0; s < 3; ++s)
            data.items[c][s] = atelier::RowNumberText(cp(ItemBoxes[c * 3 + s]->currentText()));
    data.sized = CheckBox2->isChecked();
    data.amount = cp(Edit2->text());
    // A formula without its drawing, sources or result would be written with empty entries.
    if (data.drawing.empty() || data.items[0][0].empty() || data.items[1][0].empty() || data.items[2][0].empty()) {
        platform::showInfo(this, "Empty Item Field",
                           "Please choose the drawing, both source items and the result of the formula.");
        return;
    }
    int selected = ComboBox1->currentIndex();
    atelier::FormulaSaveResult result;
    if (!guarded(this, [&] { result = atelier::SaveFormula(conf(), n, data); })) return;
    // After a partial save the formula still counts as changed, so leaving it asks again.
    if (result.complete()) savedFormula_ = formulaState();
    // Rewrites the list row only if it really belongs to slot n, because showFormula leaves the
    // selection alone when it finds no matching row. The first six characters stay and the new
    // title follows them.
    if (result.textsFound && selected >= 0 && selected < ComboBox1->count() &&
        numberOf(ComboBox1->itemText(selected).left(4)) == static_cast<std::uint32_t>(n))
        ComboBox1->setItemText(selected, ComboBox1->itemText(selected).left(6) + Edit1->text());
    ComboBox1->setCurrentIndex(selected >= 0 && selected < ComboBox1->count() ? selected
                                                                              : (ComboBox1->count() ? 0 : -1));
    if (!result.complete())
        platform::showWarning(this, "Saving",
                              QString("Formula slot %1 could not be saved whole: its entries were not all found in "
                                      "\"Conf\\schematic.mes\" and \"Conf\\schematic_text.mes\".")
                                  .arg(n));
}

void TForm17::ComboBox11Change(int row)
{
    if (row < 0) return;
    std::string text = cp(ComboBox11->itemText(row));
    std::size_t dash = text.find('-');
    // Only the first dash becomes a separator, so a picture name with dashes of its own stays
    // whole: "5-a-b" turns into "5*a-b", and the second field is the name.
    if (dash != std::string::npos) text[dash] = '*';
    std::vector<std::string> fields;
    atelier::SplitDelimited('*', text, fields);
    if (fields.size() > 1) showPicture(fields[1]);
}

void TForm17::Edit2Change()
{
    // An emptied box turns to "0", so a number is there to save. setText fires this handler once
    // more, which then finds text and stops.
    if (Edit2->text().isEmpty()) Edit2->setText("0");
}

void TForm17::Edit3Change()
{
    if (Edit3->text().isEmpty()) Edit3->setText("0");
}

void TForm17::Edit4Change()
{
    if (Edit4->text().isEmpty()) Edit4->setText("0");
}

void TForm17::Edit5Change()
{
    QString normal = qt(atelier::NormalizeSignedNumber(cp(Edit5->text())));
    if (normal != Edit5->text()) {
        // setText calls this handler again with the normalised text, and that inner call stores
        // the value. It ends only because normalising a normalised text changes nothing.
        Edit5->setText(normal);
        return;
    }
    // A negative value is stored as its unsigned 32-bit pattern, -50 as 4294967246; showFormula
    // casts it back.
    SchematicEditRecord.magTech = static_cast<std::uint32_t>(std::atoi(cp(normal).c_str()));
}

void TForm17::EditSchematics1Click()
{
    if (!Form19) return;
    // Filled anew at each opening, before the list is shown.
    Form19->FillList();
    Form19->show();
    Form19->raise();
    Form19->setFocus();
}

void TForm17::Quit1Click()
{
    // Goes through closeEvent, so unsaved changes are asked about here too.
    close();
}

void LoadSchematicSlot(std::int32_t n)
{
    std::string file = atelier::SchematicSlotFile(atelier::projectPath("Schematics\\"), n);
    // A slot number without a file name does nothing.
    if (file.empty()) return;
    LoadSchematicFile(file);
}

void LoadSchematicFile(const std::string& fileName)
{
    if (!Form17 || fileName.empty()) return;
    std::filesystem::path path = atelier::slotFilePath(atelier::projectPath("Schematics\\"), fileName);
    // Read into a copy: a refused file leaves the record, the caption and every box as they were.
    atelier::SchematicRecord read = SchematicEditRecord;
    switch (atelier::ReadSchematicProto(read, path)) {
    case atelier::SchematicOk:
        break;
    case atelier::SchematicMissing:
        // A missing or unreadable file is reported by throwing, so callers must be ready to catch;
        // an invalid schematic only brings a warning and a return.
        throw platform::FormatError("\"" + fileName + "\" is not a schematic file (it is gone, or a folder). "
                                    "The schematic shown was kept.");
    case atelier::SchematicUnreadable:
        throw platform::FormatError("The file \"" + fileName + "\" cannot be read as a schematic: it is too short or "
                                    "unreadable. The schematic shown was kept.");
    default:
        platform::showWarning(Form17, "Invalid Schematic", "The Schematic doesn't appear to be valid!");
        return;
    }
    // Asked only once the file has proved readable and valid, so nobody gives up changes for a
    // file that cannot be opened.
    if (!Form17->mayDropChanges(false, "They are lost if another schematic is opened. Open it all the same?")) return;
    SchematicEditRecord = read;
    Form17->setWindowTitle(QString(kCaption) + " - " + platform::fileNameForDisplay(fileName));
    // Both read the record, so they run after it is replaced. Each takes its own snapshot, and the
    // newly opened schematic then counts as unchanged.
    Form17->FillDescriptions();
    Form17->FillInterfaceInfos();
    if (Form19) Form19->close();
}
