// The armor atelier form: its controls write into the armor image at once; Load and Save move
// the image between the form and the prototype file.
#include "atelier/objects/forms/TForm1.h"
#include "atelier/objects/forms/SlotListForm.h"

#include <charconv>
#include <cstdio>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QStringListModel>
#include <QVBoxLayout>

#include "atelier/art/core/GraphicScheme.h"
#include "atelier/objects/core/NameLists.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/forms/SpellsForm.h"
#include "atelier/objects/forms/TForm11.h"
#include "atelier/objects/forms/TForm12.h"
#include "atelier/objects/forms/TForm21b.h"
#include "atelier/objects/forms/TForm3.h"
#include "atelier/objects/forms/TForm6.h"
#include "atelier/objects/forms/TForm7b.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// Edits one armor prototype held in ArmorRecordImage. Number boxes and name lists write into that
// image as they change, while the flag check boxes are collected only in Save1Click. Loading goes
// through Load1Click: a caller that already knows the file sets CurrentArmorFile and clears
// OpenDialogFlag first, otherwise the dialog asks for one. ArmorLoaded becomes true only after a
// complete read, and Save1Click refuses to write without it. A successful save ends by loading the
// file again.
const char* const kCaption = "Armor Atelier";

QString text(const std::string& s) { return platform::fromCp1252(s); }

// Closes the progress window when Load or Save leaves, on every path.
struct ProgressGuard {
    bool shown = false;
    void show(const std::string& status)
    {
        atelier::showProgress(status);
        shown = true;
    }
    // May run twice: Load and Save call it early so that the progress window is gone before a
    // message box opens, and the destructor calls it again. Clearing shown makes the second call
    // do nothing.
    void close()
    {
        if (shown) atelier::closeProgress();
        shown = false;
    }
    ~ProgressGuard() { close(); }
};

// Accepts a string only when the whole of it is a decimal number with an optional leading minus.
// "12a" stops at the "a" and is refused by the end check, though v already holds 12 by then, so
// callers may use v only after a true result. A number too large for 64 bits fails through ec.
bool parseNumber(const std::string& s, std::int64_t& v)
{
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

// Swallows every typed key of a drop-down list (its text comes only from choosing a row).
class SwallowKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::KeyPress; }
};

QComboBox* nameList(QWidget* parent, QStringListModel* model)
{
    auto* box = new QComboBox(parent);
    // Editable but read-only: setEditText can then show a text that is not a row of the list, such
    // as the bare number fillNameLists puts there, while the user can still only choose rows.
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setModel(model);
    box->setMaxVisibleItems(20);
    box->setMinimumWidth(260);
    return box;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(kCaption);
    // buildFields hands these models to the name lists, so they have to exist before it runs. The
    // form owns them as their parent.
    descriptionModel_ = new QStringListModel(this);
    internalModel_ = new QStringListModel(this);
    effectModel_ = new QStringListModel(this);
    buildMenu();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildFields());
    layout->addWidget(buildFlags());
    setCentralWidget(central);
    statusBar()->showMessage(QString());
}

TForm1::~TForm1() = default;

void TForm1::buildMenu()
{
    QMenu* armors = menuBar()->addMenu("Armors");
    QMenu* templates = armors->addMenu("Template");
    QMenu* bodyArmor = templates->addMenu("Armor");
    for (std::size_t i = 0; i < atelier::kArmorTemplates.size(); ++i) {
        const auto& t = atelier::kArmorTemplates[i];
        QAction* a = (t.bodyArmor ? bodyArmor : templates)->addAction(t.menuCaption);
        // The index is captured by value and selects the entry of kArmorTemplates in
        // TemplateClick, so menu position and submenu play no part.
        connect(a, &QAction::triggered, this, [this, i] { TemplateClick(static_cast<int>(i)); });
        TemplateActions.push_back(a);
    }
    OpenWeapon1 = armors->addAction("Edit Armors ...", this, &TForm1::OpenWeapon1Click);
    SaveWeapon1 = armors->addAction("Save Armor ...", this, &TForm1::SaveWeapon1Click);
    SaveWeapon1->setShortcut(QKeySequence("Ctrl+S"));
    armors->addSeparator();
    RawOpen1 = armors->addAction("Raw Open ... (*.pro)", this, &TForm1::RawOpen1Click);
    RawSave1 = armors->addAction("Raw Save ...", this, &TForm1::Save1Click);
    armors->addSeparator();
    Quit1 = armors->addAction("Quit", this, &TForm1::Quit1Click);
    Quit1->setShortcut(QKeySequence("Ctrl+Q"));
}

QWidget* TForm1::buildFields()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    auto* swallow = new SwallowKeys(this);

    EditId = new QLineEdit(box);
    EditType = new QLineEdit(box);
    EditId->setReadOnly(true);
    EditType->setReadOnly(true);
    // The "hint" property is an index into LanguageTable; eventFilter reads it and showHint puts
    // that entry in the status bar. A widget needs both the property and the installed filter to
    // show a hint.
    EditId->setProperty("hint", 53);
    EditType->setProperty("hint", 12);
    EditId->installEventFilter(this);
    EditType->installEventFilter(this);
    grid->addWidget(new QLabel("Id :", box), 0, 0);
    grid->addWidget(EditId, 0, 1);
    grid->addWidget(new QLabel("Type :", box), 0, 2);
    grid->addWidget(EditType, 0, 3);

    const auto& fields = atelier::kArmorFields;
    // Runs parallel to kArmorFields and starts with the same "0" as the boxes, so input refused
    // before the first load goes back to "0".
    lastGoodText_.assign(fields.size(), "0");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* e = new QLineEdit("0", box);
        e->setProperty("hint", fields[i].hint);
        // This property makes eventFilter pass key presses to numericKey, which uses it as the
        // index into kArmorFields.
        e->setProperty("field", static_cast<int>(i));
        e->installEventFilter(this);
        if (!fields[i].normalised) e->setEnabled(false);  // art ids wait for "Unlock"
        // Connected after the box got its initial "0", so that text does not run EditChange, which
        // looks the box up in NumericEdits before it has been added there.
        connect(e, &QLineEdit::textChanged, this, [this, i] { EditChange(static_cast<int>(i)); });
        NumericEdits.push_back(e);
        // Two fields share a row below the Id and Type row, with label and box side by side. Field
        // 3 lands on row 2 with its label in column 2 and its box in column 3.
        int row = 1 + static_cast<int>(i) / 2, col = (static_cast<int>(i) % 2) * 2;
        grid->addWidget(new QLabel(fields[i].label, box), row, col);
        grid->addWidget(e, row, col + 1);
    }

    // Lies below the last number row for odd and even counts: 5 fields end on row 3 and give row
    // 4, 6 fields also end on row 3 and give row 5.
    int row = 2 + static_cast<int>(fields.size()) / 2;
    ComboBox1 = nameList(box, internalModel_);
    ComboBox2 = nameList(box, descriptionModel_);
    ComboBox3 = nameList(box, descriptionModel_);
    ComboBox4 = nameList(box, effectModel_);
    ComboBox1->setEnabled(false);  // enabled at the first activation
    const char* labels[] = {"Internal :", "Name :", "Unidentified :", "Effect :"};
    QComboBox* lists[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    for (int i = 0; i < 4; ++i) {
        lists[i]->lineEdit()->installEventFilter(swallow);
        grid->addWidget(new QLabel(labels[i], box), row + i, 0);
        grid->addWidget(lists[i], row + i, 1, 1, 3);
    }
    // activated reports only choices made by the user. Filling the lists in fillNameLists
    // therefore does not write numbers back into the image.
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TForm1::ComboBox2Change);
    connect(ComboBox3, &QComboBox::activated, this, &TForm1::ComboBox3Change);
    connect(ComboBox4, &QComboBox::activated, this, &TForm1::ComboBox4Change);
    Button5 = new QPushButton("Load", box);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    grid->addWidget(Button5, row + 1, 4);

    auto* buttons = new QHBoxLayout();
    Button1 = new QPushButton("Resistances", box);
    Button2 = new QPushButton("Spells", box);
    Button3 = new QPushButton("Scripts", box);
    Button4 = new QPushButton("Effects", box);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
    grid->addLayout(buttons, row + 4, 0, 1, 5);
    return box;
}

QWidget* TForm1::buildFlags()
{
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);

    auto* flags = new QGroupBox("  Flags  ", holder);
    auto* grid = new QGridLayout(flags);
    const auto& all = atelier::kArmorFlags;
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto* c = new QCheckBox(all[i].caption, flags);
        c->setProperty("hint", all[i].hint);
        c->installEventFilter(this);
        // clicked is not sent by setChecked, so showFlags, showSizeBoxes and FlagClick itself can
        // change boxes without running FlagClick again.
        connect(c, &QCheckBox::clicked, this, [this, i] { FlagClick(static_cast<int>(i)); });
        FlagBoxes.push_back(c);
        grid->addWidget(c, static_cast<int>(i) / 3, static_cast<int>(i) % 3);
    }
    row->addWidget(flags);

    auto* art = new QGroupBox("  Art  ", holder);
    auto* artLayout = new QVBoxLayout(art);
    ComboBox5 = new QComboBox(art);
    ComboBox5->setMinimumWidth(200);
    connect(ComboBox5, &QComboBox::activated, this, &TForm1::ComboBox5Change);
    CheckBoxUnlock = new QCheckBox("Unlock", art);
    connect(CheckBoxUnlock, &QCheckBox::clicked, this, &TForm1::CheckBoxUnlockClick);
    Image1 = new QLabel(art);
    Image2 = new QLabel(art);
    for (QLabel* l : {Image1, Image2}) {
        l->setMinimumSize(96, 96);
        l->setAlignment(Qt::AlignCenter);
    }
    artLayout->addWidget(ComboBox5);
    artLayout->addWidget(CheckBoxUnlock);
    artLayout->addWidget(Image1);
    artLayout->addWidget(Image2);
    row->addWidget(art);
    return holder;
}

QLineEdit* TForm1::edit(const char* label) const
{
    // NumericEdits has the order of kArmorFields, so the index of the matching label is the index
    // of the box. Callers use the result without a null check, so their label must equal the
    // table's exactly, including the space and the colon.
    const auto& fields = atelier::kArmorFields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (QString(fields[i].label) == label) return NumericEdits[i];
    return nullptr;
}

QCheckBox* TForm1::checkBox(const char* caption) const
{
    for (std::size_t i = 0; i < atelier::kArmorFlags.size(); ++i)
        if (QString(atelier::kArmorFlags[i].caption) == caption) return FlagBoxes[i];
    return nullptr;
}

// ---- activation, hints, keys ------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window can be shown many times, for instance after being hidden; only the first showing
    // loads the starting template.
    if (firstActivation_) FormActivate();
}

void TForm1::FormActivate()
{
    if (!firstActivation_) return;
    ComboBox1->setEnabled(true);
    OpenDialogFlag = true;
    setFocus();
    // Cleared before the template is loaded, so that a show event arriving during the load cannot
    // start a second one.
    firstActivation_ = false;
    for (std::size_t i = 0; i < atelier::kArmorTemplates.size(); ++i)
        if (std::string(atelier::kArmorTemplates[i].fileName) == "Generic BronzePlate.pro")
            TemplateClick(static_cast<int>(i));
}

void TForm1::showHint(int entry)
{
    // The negative test comes first because the cast would turn -1 into a huge index. An entry
    // outside the table leaves the status bar as it is.
    if (entry < 0 || static_cast<std::size_t>(entry) >= atelier::kLanguageEntries) return;
    statusBar()->showMessage(text(atelier::LanguageTable[static_cast<std::size_t>(entry)]));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // property gives an invalid QVariant for a widget that has no such property, so widgets
    // without a hint or field pass straight through.
    QVariant hint = watched->property("hint");
    if (hint.isValid()) {
        bool isCheck = qobject_cast<QCheckBox*>(watched) != nullptr;
        // Check boxes show their hint when the mouse enters, edit boxes when they get the focus.
        // The event is not consumed here and goes on to the widget.
        if ((isCheck && event->type() == QEvent::Enter) || (!isCheck && event->type() == QEvent::FocusIn))
            showHint(hint.toInt());
    }
    QVariant field = watched->property("field");
    if (field.isValid() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The cast holds because buildFields sets "field" on QLineEdit objects only; a new widget
        // of another type must not carry that property. A true result ends the key press here.
        return numericKey(static_cast<QLineEdit*>(watched), field.toInt(), key->key(), key->text());
    }
    return QMainWindow::eventFilter(watched, event);
}

// Digits only, at most the field's digits; "-" puts a sign in front where the field allows it.
// Returns true when the key is consumed.
bool TForm1::numericKey(QLineEdit* box, int field, int key, const QString& typed)
{
    const atelier::ArmorField& f = atelier::kArmorFields[static_cast<std::size_t>(field)];
    // Backspace, the arrow keys and Ctrl combinations give no text or an unprintable character, so
    // they are left to the edit box.
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;  // editing and moving keys
    if (key == Qt::Key_Minus) {
        // The sign goes in front of the whole text wherever the cursor stands: "12" becomes "-12".
        // setText then runs EditChange, which brings normalised fields into their normal form. The
        // key is consumed either way, so the box never inserts a "-" itself.
        if (f.minusKey) box->setText("-" + box->text());
        return true;
    }
    if (typed.size() != 1 || !typed.at(0).isDigit()) return true;
    QString t = box->text();
    int digits = 0;
    for (QChar c : t)
        if (c.isDigit()) ++digits;
    // Only digits count towards the limit, not the sign: with a limit of 3, "-123" takes no
    // further digit. With text selected the digit is let through, because it replaces the
    // selection.
    return digits >= f.digits && !box->hasSelectedText();
}

// ---- numeric boxes, lists, flags --------------------------------------------------------------

void TForm1::EditChange(int index)
{
    const atelier::ArmorField& f = atelier::kArmorFields[static_cast<std::size_t>(index)];
    QLineEdit* box = NumericEdits[static_cast<std::size_t>(index)];
    std::string t = box->text().toStdString();
    std::int64_t v = 0;
    if (f.normalised) {
        // Comparing with the normal form ends the recursion: once setText has put the normal form
        // in the box, the next run finds it equal, provided normalising it again changes nothing.
        std::string n = atelier::NormalizeSignedNumber(t);
        if (n != t) {
            box->setText(QString::fromStdString(n));  // runs this handler again with the normal form
            return;
        }
        // The number is parsed as 64 bits so that values beyond 32 bits can be recognised:
        // 2147483648 parses but is refused, and the box returns to its last accepted text.
        if (!parseNumber(n, v) || v < INT32_MIN || v > INT32_MAX) {
            box->setText(lastGoodText_[static_cast<std::size_t>(index)]);
            return;
        }
        // Typing 8 puts "0" in the box, and the run started by that setText stores the 0 in the
        // image.
        if (f.width == 1 && (v < 0 || v > 7)) {  // "Craft Type :" takes 0..7
            box->setText("0");
            return;
        }
    } else {
        // Art ids are 16-bit words: anything else goes back to the last accepted value.
        if (t.empty()) return;
        // An empty box was let through above so that it can be cleared and retyped; the image
        // keeps its old number meanwhile. 65535 is the largest value accepted, 65536 brings the
        // last accepted text back.
        if (!parseNumber(t, v) || v < 0 || v > 65535) {
            box->setText(lastGoodText_[static_cast<std::size_t>(index)]);
            return;
        }
    }
    // Reached only with an accepted value. Each correction above returns right after its setText,
    // and the run which that starts arrives here with the corrected text, so the remembered text
    // and the image stay in step.
    lastGoodText_[static_cast<std::size_t>(index)] = box->text();
    atelier::setFieldValue(ArmorRecordImage, f, v);
}

void TForm1::FlagClick(int index)
{
    const atelier::ArmorFlag& f = atelier::kArmorFlags[static_cast<std::size_t>(index)];
    QCheckBox* box = FlagBoxes[static_cast<std::size_t>(index)];
    // Group 0 boxes are independent. Within another group, checking a box clears the rest, but
    // unchecking one leaves the others alone, so a group may end up with none checked. The image
    // is not touched here; Save1Click collects the boxes.
    if (f.group == 0 || !box->isChecked()) return;
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i)
        if (static_cast<int>(i) != index && atelier::kArmorFlags[i].group == f.group) FlagBoxes[i]->setChecked(false);
}

void TForm1::CheckBoxUnlockClick()
{
    // Flips the current state of the art id boxes instead of reading the check box. They start
    // disabled and it starts unchecked, so the two agree only as long as no other code changes
    // either of them.
    for (std::size_t i = 0; i < NumericEdits.size(); ++i)
        if (!atelier::kArmorFields[i].normalised) NumericEdits[i]->setEnabled(!NumericEdits[i]->isEnabled());
}

void TForm1::storeListNumber(QComboBox* box, std::size_t commonOffset, bool inItem, std::size_t r)
{
    std::int32_t n = 0;
    // The number comes from the shown text, converted back to the code page the row text came
    // from. A text without a number leaves the image unchanged.
    if (!atelier::numberOfRow(platform::toCp1252(box->currentText()), n)) return;
    // inItem decides which offset counts: r within the item block, or commonOffset within the
    // common block. The callers pass 0 for the one that is not used.
    if (inItem) ArmorRecordImage.proto.setItemInt(r, n);
    else ArmorRecordImage.proto.setCommonInt(commonOffset, n);
}

void TForm1::ComboBox1Change(int) { storeListNumber(ComboBox1, atelier::common_at::InternalName, false, 0); }
void TForm1::ComboBox2Change(int) { storeListNumber(ComboBox2, atelier::common_at::Description, false, 0); }
void TForm1::ComboBox3Change(int) { storeListNumber(ComboBox3, 0, true, atelier::item_r::Unidentified); }
void TForm1::ComboBox4Change(int) { storeListNumber(ComboBox4, 0, true, atelier::item_r::Effect); }

// "Resistances", "Spells" and "Scripts" each show their sub-form and hide the other two.
void TForm1::Button1Click()
{
    // The sub-form pointers may be null, so they are tested before each use, here and in the other
    // button handlers.
    for (QWidget* w : std::initializer_list<QWidget*>{Form6, Form7b, Form21b})
        if (w) w->hide();
    if (!Form3) return;
    Form3->show();
    Form3->raise();
    Form3->activateWindow();
}

void TForm1::Button2Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Form3, Form7b, Form21b})
        if (w) w->hide();
    if (Form6) Form6->show();
}

void TForm1::Button3Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Form6, Form3, Form21b})
        if (w) w->hide();
    if (Form7b) Form7b->show();
}

// The other sub-forms make way for the effects sub-form.
void TForm1::Button4Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Form3, Form6, Form7b})
        if (w) w->hide();
    // Prepare is called in place of show, unlike for the other sub-forms.
    if (Form21b) Form21b->Prepare();
}

void TForm1::OpenWeapon1Click()
{
    if (Form12) Form12->FillAndShow();
}

void TForm1::SaveWeapon1Click()
{
    // Does nothing until a load has set CurrentArmorFile, or when the slot form is not there.
    if (!CurrentArmorFile.empty() && Form11) Form11->FillAndShow();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The sub-forms can be windows of their own, so they are closed along with the main one and
    // none stays on screen alone.
    for (QWidget* w : std::initializer_list<QWidget*>{Form11, Form12, Form6, Form7b, Form3, Form21b})
        if (w) w->close();
    QMainWindow::closeEvent(event);
}

// The resistance, scripts and spells forms show the image just read (or reset).
void TForm1::fillSubForms()
{
    if (Form3) Form3->ShowValues();
    if (Form7b) Form7b->ShowStore();
    if (Form6) {
        // A missing spell file is reported here and goes no further, so Load1Click still fills the
        // rest of the form.
        try {
            Form6->FillSpells(projectSpellLines());
        } catch (const platform::IoError& e) {
            platform::showError(this, "Missing File", text(e.what()));
        }
    }
}

void TForm1::Quit1Click() { close(); }

// ---- art list and previews --------------------------------------------------------------------

void TForm1::rebuildArtList()
{
    ComboBox5->clear();
    // The choice of schemes depends on the kind byte of the current image, so the list has to be
    // rebuilt after the image has been read or reset.
    std::vector<std::string> names = art::armorSchemeList(
        atelier::projectPath("Conf\\GraphicSchemes\\"), atelier::ProtoRanges.armor.last - 20, ArmorRecordImage.kindByte());
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(names.size()));
    for (const auto& n : names) rows << text(n);
    ComboBox5->addItems(rows);
    // Adding rows to an empty list selects the first one. Taking that back keeps the box from
    // showing a scheme that was not applied.
    ComboBox5->setCurrentIndex(-1);
}

void TForm1::ComboBox5Change(int row)
{
    if (row < 0) return;
    std::string name = platform::toCp1252(ComboBox5->itemText(row));
    // The name becomes part of a path, so one that is not a plain file name is dropped before the
    // path is built.
    if (!platform::isPlainName(name)) return;
    std::filesystem::path file = atelier::projectPath("Conf\\GraphicSchemes\\" + name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;  // a scheme that went away is ignored
    art::GraphicScheme scheme;
    try {
        scheme = art::readGraphicScheme(file);
    } catch (const std::exception& e) {
        // The image has not been changed at this point, so a scheme that cannot be read leaves the
        // armor as it was.
        platform::showWarning(this, "Graphic Scheme", text(e.what()));
        return;
    }
    static const char* const order[] = {"ArtInv1 :", "ArtInv2 :", "ArtWld1 :", "ArtWld2 :", "ArtEq1 :",
                                        "ArtEq2 :",  "ArtGr1 :",  "ArtGr2 :",  "Art??1 :",  "Art??2 :"};
    // The order of the labels is the order of scheme.words. setText also works on the locked boxes
    // and runs EditChange, which puts the words into the image; refreshPreviews reads them from
    // there and so has to come last.
    for (int i = 0; i < 10; ++i) edit(order[i])->setText(QString::number(scheme.words[static_cast<std::size_t>(i)]));
    ArmorRecordImage.proto.setItemByte(atelier::item_r::Kind, static_cast<std::uint8_t>(scheme.kind));
    refreshPreviews();
}

void TForm1::refreshPreviews()
{
    struct Preview {
        QLabel* label;
        std::uint16_t a, b;
        const char* list;
        const char* folder;
    };
    const atelier::ItemProtoRecord& p = ArmorRecordImage.proto;
    // The inventory picture takes its two art words from the item block, the ground picture from
    // the common block.
    const Preview previews[] = {
        {Image1, p.itemWord(atelier::item_r::ArtInv1), p.itemWord(atelier::item_r::ArtInv2), "Conf\\item_inven.mes",
         "Conf\\Pics\\Inventory\\"},
        {Image2, p.commonWord(atelier::common_at::ArtGr1), p.commonWord(atelier::common_at::ArtGr2),
         "Conf\\item_ground.mes", "Conf\\Pics\\Ground\\"},
    };
    for (const Preview& v : previews) {
        atelier::ArtIdFields f{};
        std::uint16_t art = atelier::DecodeArtId(f, v.a, v.b);
        std::string entry = atelier::ReadMesEntry(atelier::projectPath(v.list), art, false);
        std::vector<std::string> parts;
        atelier::SplitDelimited('.', entry, parts);
        QPixmap picture;
        if (!parts.empty() && platform::isPlainName(parts[0])) {
            // The entry's text up to its first dot names the picture: "plate.art" gives
            // "plate_0_0_0.bmp" in the preview's folder.
            std::filesystem::path file = atelier::projectPath(std::string(v.folder) + parts[0] + "_0_0_0.bmp");
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) picture.load(QString::fromStdString(file.string()));
        }
        // Without an entry, a plain name or a file the pixmap is still null, and setting it
        // removes the previous armor's picture.
        v.label->setPixmap(picture);
    }
}

// ---- Load --------------------------------------------------------------------------------------

void TForm1::fillNameLists()
{
    struct Source {
        const char* file;
        atelier::NameRowStyle style;
        QStringListModel* model;
        std::vector<std::pair<QComboBox*, std::int32_t>> boxes;
    };
    const atelier::ItemProtoRecord& p = ArmorRecordImage.proto;
    const Source sources[] = {
        {"Conf\\description.mes", atelier::NameRowStyle::Names, descriptionModel_,
         {{ComboBox2, p.commonInt(atelier::common_at::Description)}, {ComboBox3, p.itemInt(atelier::item_r::Unidentified)}}},
        {"Conf\\oname.mes", atelier::NameRowStyle::Names, internalModel_,
         {{ComboBox1, p.commonInt(atelier::common_at::InternalName)}}},
        {"Conf\\item_effect.mes", atelier::NameRowStyle::Effects, effectModel_,
         {{ComboBox4, p.itemInt(atelier::item_r::Effect)}}},
    };
    QStringList failures;
    for (const Source& s : sources) {
        // The bare number is shown first, so it stays visible when the message file below is
        // missing.
        for (auto [box, n] : s.boxes) box->setEditText(QString::number(n));
        std::shared_ptr<const atelier::MesFileData> data;
        try {
            data = atelier::requireMesFile(atelier::projectPath(s.file));
        } catch (const platform::IoError& e) {
            // A missing file does not stop the other lists. The messages are gathered and shown in
            // one box after the loop.
            failures << text(e.what());
            continue;
        }
        atelier::NameRows rows = atelier::buildNameRows(data->lines, s.style);
        QStringList list;
        list.reserve(static_cast<qsizetype>(rows.rows.size()));
        for (const auto& r : rows.rows) list << text(r);
        // ComboBox2 and ComboBox3 share one model, and replacing its rows affects both, so their
        // texts are set only afterwards.
        s.model->setStringList(list);
        for (auto [box, n] : s.boxes) {
            box->setCurrentIndex(-1);
            box->setEditText(text(rows.textFor(n)));
        }
    }
    if (!failures.isEmpty()) platform::showError(this, "Missing File", failures.join("\n"));
}

void TForm1::showValues()
{
    const auto& fields = atelier::kArmorFields;
    // A changed text runs EditChange, which stores the number in the image again and updates
    // lastGoodText_, so input refused later goes back to a value of this armor.
    for (std::size_t i = 0; i < fields.size(); ++i)
        NumericEdits[i]->setText(QString::number(atelier::fieldValue(ArmorRecordImage, fields[i])));
}

void TForm1::showFlags()
{
    // The result, FlagBoxes and kArmorFlags share one index order. Group 2, the size boxes, is
    // left to showSizeBoxes because it also depends on whether the image is body armor.
    std::vector<bool> set = atelier::readArmorFlags(ArmorRecordImage);
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i)
        if (atelier::kArmorFlags[i].group != 2) FlagBoxes[i]->setChecked(set[i]);
}

void TForm1::showSizeBoxes()
{
    std::uint8_t size = ArmorRecordImage.proto.itemByte(atelier::item_r::KindFlags);
    bool body = ArmorRecordImage.isBodyArmor();
    bool checkedOne = false;
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i) {
        const atelier::ArmorFlag& f = atelier::kArmorFlags[i];
        if (f.group != 2) continue;
        FlagBoxes[i]->setChecked(false);
        FlagBoxes[i]->setEnabled(body);
        // Only the first box whose mask matches is checked, even if the byte has bits of several
        // masks, which keeps the group to one choice. For anything but body armor the boxes stay
        // unchecked and disabled.
        if (body && !checkedOne && (size & f.mask)) {
            FlagBoxes[i]->setChecked(true);
            checkedOne = true;
        }
    }
}

void TForm1::Load1Click()
{
    ProgressGuard progress;
    bool chosen = true;
    // 1. The open dialog, when asked for.
    if (OpenDialogFlag) {
        platform::FileDialogOptions o;
        o.title = "Open";
        o.filter = "Prototypes (*.pro);;All files (*)";
        if (!atelier::gameFolder().empty())
            o.initialDir = QString::fromStdString(atelier::gamePath("data\\proto").string());
        std::optional<QString> file = platform::dialogs().openFile(this, o);
        if (file) CurrentArmorFile = std::filesystem::path(file->toStdString());
        else chosen = false;
    } else {
        // A cleared flag counts for one load only: it is set again here, so the next load asks for
        // a file unless its caller clears the flag too.
        OpenDialogFlag = true;
    }

    if (chosen) {
        // 2.-4. Lists cleared, image reset, caption, flags unchecked.
        for (QStringListModel* m : {descriptionModel_, internalModel_, effectModel_}) m->setStringList({});
        progress.show("Loading Armor ...");
        // Reset before reading: if the read fails, readArmorImage has assigned nothing and the
        // image stays empty, with ArmorLoaded false so that it cannot be saved over the file.
        ArmorRecordImage.reset();
        ArmorLoaded = false;
        setWindowTitle(QString("%1 - '%2'").arg(kCaption, QString::fromStdString(CurrentArmorFile.string())));
        for (QCheckBox* c : FlagBoxes) c->setChecked(false);

        // 5.-8. Header, common block, scripts, item block, kind block.
        try {
            platform::Bytes file = platform::readFile(CurrentArmorFile);
            // The header is read on its own first, so Id and Type can already be shown when
            // readArmorImage then refuses the file.
            atelier::ProtoHeader h = atelier::readProtoHeader(file);
            EditId->setText(QString::number(h.protoNumber));
            EditType->setText(QString::number(h.objectType));
            ArmorRecordImage = atelier::readArmorImage(file);
            // Stands last in the try block, so an exception from any step before it leaves the
            // flag false.
            ArmorLoaded = true;
        } catch (const platform::FormatError& e) {
            progress.close();
            platform::showWarning(this, "Wrong Type", text(e.what()) + "\nNothing will be saved into this file.");
        } catch (const std::exception& e) {
            progress.close();
            platform::showError(this, "Load", text(e.what()));
        }

        // Also runs after a failed read: the image is then the reset one, and the sub-forms drop
        // the previous armor's values.
        fillSubForms();
        if (ArmorLoaded) {
            refreshPreviews();
            // 9. Name lists from the project's message files.
            fillNameLists();
            // 11. The numbers and the flags.
            showValues();
            showFlags();
            setFocus();
        }
        progress.close();
    }

    // 12. Always: material and craft type, the size boxes, the art list.
    for (const char* label : {"Material :", "Craft Type :"})
        edit(label)->setText(QString::number(atelier::fieldValue(ArmorRecordImage, atelier::armorField(label))));
    // These two depend on the image alone, so they follow it after a failed read as well, when it
    // has been reset.
    showSizeBoxes();
    rebuildArtList();
}

void TForm1::RawOpen1Click()
{
    OpenDialogFlag = true;
    Load1Click();
}

void TForm1::TemplateClick(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= atelier::kArmorTemplates.size()) return;
    // From here on the template is the current file, so Save1Click writes to it until
    // CurrentArmorFile is changed.
    CurrentArmorFile = atelier::projectPath(std::string("Template\\") + atelier::kArmorTemplates[static_cast<std::size_t>(index)].fileName);
    OpenDialogFlag = false;
    Load1Click();
}

void TForm1::Button5Click()
{
    std::string name = platform::toCp1252(ComboBox2->currentText());
    if (name.size() <= 3) return;
    std::int32_t n = 0;
    // The number in front of the chosen description decides: only 8000 to 8999 is taken as armor.
    if (!atelier::numberOfRow(name, n) || n < 8000 || n > 8999) {
        platform::showWarning(this, "Wrong Type", "This prototype is not an armor.");
        return;
    }
    if (atelier::gameFolder().empty()) return;  // no game configured: nothing to find
    char digits[16];
    // The file name starts with the number plus 20, padded to six digits: 8000 gives "008020" and
    // the pattern "008020*.pro". The range check above keeps the result well within the buffer.
    std::snprintf(digits, sizeof digits, "%.6d", n + 20);
    std::filesystem::path folder = atelier::gamePath("data\\proto");
    std::string found = atelier::FindLastFileName(folder / (std::string(digits) + "*.pro"));
    if (found.empty()) return;
    CurrentArmorFile = platform::join(folder, found);
    OpenDialogFlag = false;
    Load1Click();
}

// ---- Save --------------------------------------------------------------------------------------

void TForm1::Save1Click()
{
    if (CurrentArmorFile.empty()) return;
    if (!ArmorLoaded) {
        platform::showWarning(this, "Saving", "No armor prototype has been loaded without fault, so nothing was saved.");
        return;
    }
    ProgressGuard progress;
    progress.show("Saving Armor ...");
    std::vector<bool> checked;
    for (QCheckBox* c : FlagBoxes) checked.push_back(c->isChecked());
    try {
        // The flag boxes reach the image only here. checked must keep the order of kArmorFlags,
        // which FlagBoxes has from buildFlags.
        atelier::applyArmorFlags(ArmorRecordImage, checked);
        std::int64_t id = 0;
        // Typing in EditId is blocked, but slotAtelier's setId can change it before a save. A text
        // that is not a number from 0 to 4294967295 leaves the image's own prototype number in
        // place.
        if (parseNumber(EditId->text().toStdString(), id) && id >= 0 && id <= UINT32_MAX)
            ArmorRecordImage.proto.protoNumber = static_cast<std::uint32_t>(id);
        atelier::saveArmorImage(CurrentArmorFile, ArmorRecordImage);
    } catch (const std::exception& e) {
        progress.close();
        platform::showError(this, "Saving", text(e.what()));
        return;
    }
    statusBar()->showMessage(" Your Prototype has been saved successfully !");
    // Lets the load at the end read the file just written without opening the dialog, so the form
    // shows what is now on disk.
    OpenDialogFlag = false;
    progress.close();
    platform::showInfo(this, "Saving",
                       "File : " + QString::fromStdString(CurrentArmorFile.string()) + "\nPrototype has been saved sucessfully!");
    Load1Click();
}

// Gives the slot forms access to this form through callbacks. They capture this, so the form must
// outlive the returned object. currentFile returns a reference, so a slot form can replace the
// path itself; it then has to call clearOpenDialogFlag before load, or the open dialog appears and
// may change the path again.
SlotAtelier TForm1::slotAtelier()
{
    SlotAtelier s;
    s.currentFile = [this]() -> std::filesystem::path& { return CurrentArmorFile; };
    s.canSave = [this] { return ArmorLoaded; };
    s.internalNameText = [this] { return platform::toCp1252(ComboBox1->currentText()); };
    s.setId = [this](const QString& id) { EditId->setText(id); };
    s.clearOpenDialogFlag = [this] { OpenDialogFlag = false; };
    s.load = [this] { Load1Click(); };
    s.save = [this] { Save1Click(); };
    return s;
}
