// The weapon atelier form: its controls write into the weapon image at once; Load and Save move
// the image between the form and the prototype file.
#include "atelier/objects/forms/TFormWeapon1.h"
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
#include "atelier/objects/core/WeaponTemplates.h"
#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/objects/forms/SpellsForm.h"
#include "atelier/objects/forms/TFormWeapon11.h"
#include "atelier/objects/forms/TForm21.h"
#include "atelier/objects/forms/TFormWeapon12.h"
#include "atelier/objects/forms/TFormWeapon3.h"
#include "atelier/objects/forms/TFormWeapon6.h"
#include "atelier/objects/forms/TFormWeapon7.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// Builds the weapon window and keeps its controls, one weapon image in memory and one current file
// in step. The menu, the templates and the Load button either choose a file or leave
// OpenDialogFlag set so that one is asked for, and end in Load1Click, which reads the file and
// refills previews, lists, boxes and sub-forms. Number boxes, name lists and art schemes write to
// the image as they change, while the flag boxes are collected at save time. Save1Click refuses to
// write unless the last load succeeded, and afterwards loads the file again.
const char* const kCaption = "Weapon Atelier";

QString text(const std::string& s) { return platform::fromCp1252(s); }

// Closes the progress window when Load or Save leaves, on every path.
struct ProgressGuard {
    // Keeps close() from closing a window this guard did not open.
    bool shown = false;
    void show(const std::string& status)
    {
        atelier::showProgress(status);
        shown = true;
    }
    // Can be called early, so that the progress window is gone before a message box opens; the
    // cleared flag then turns the destructor's call into a no-op.
    void close()
    {
        if (shown) atelier::closeProgress();
        shown = false;
    }
    ~ProgressGuard() { close(); }
};

// Accepts a string only if the whole of it is one decimal number. Empty text, a leading "+" and
// values beyond 64 bits fail. "12a" also fails, although v already holds 12 by then, so callers
// must test the result before using v.
bool parseNumber(const std::string& s, std::int64_t& v)
{
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

// The box is editable so that setEditText can show a text that is no row of the list, such as a
// bare number, while the read-only line edit keeps the user from typing one. Boxes given the same
// model share its rows but keep their own text.
QComboBox* nameList(QWidget* parent, QStringListModel* model)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setModel(model);
    box->setMaxVisibleItems(20);
    box->setMinimumWidth(260);
    return box;
}

} // namespace

TFormWeapon1::TFormWeapon1(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(kCaption);
    // The models must exist before buildFields, which hands them to the combo boxes.
    descriptionModel_ = new QStringListModel(this);
    internalModel_ = new QStringListModel(this);
    effectModel_ = new QStringListModel(this);
    buildMenu();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildFields());
    layout->addWidget(buildFlags());
    setCentralWidget(central);
    // The first statusBar() call creates the bar, so it has its place in the layout before any
    // hint is shown.
    statusBar()->showMessage(QString());
}

TFormWeapon1::~TFormWeapon1() = default;

void TFormWeapon1::buildMenu()
{
    QMenu* weapons = menuBar()->addMenu("Weapons");
    QMenu* templates = weapons->addMenu("Template");
    for (std::size_t i = 0; i < atelier::kWeaponTemplates.size(); ++i) {
        if (i == 11) templates->addSeparator();  // the two curiosities after the real weapons
        QAction* a = templates->addAction(atelier::kWeaponTemplates[i].menuCaption);
        // The index is captured by value and is the template's position in kWeaponTemplates, which
        // TemplateClick uses to find the file name.
        connect(a, &QAction::triggered, this, [this, i] { TemplateClick(static_cast<int>(i)); });
        TemplateActions.push_back(a);
    }
    OpenWeapon1 = weapons->addAction("Edit Weapons ...", this, &TFormWeapon1::OpenWeapon1Click);
    SaveWeapon1 = weapons->addAction("Save Weapon ...", this, &TFormWeapon1::SaveWeapon1Click);
    SaveWeapon1->setShortcut(QKeySequence("Ctrl+S"));
    weapons->addSeparator();
    RawOpen1 = weapons->addAction("Raw Open ... (*.pro)", this, &TFormWeapon1::RawOpen1Click);
    RawSave1 = weapons->addAction("Raw Save", this, &TFormWeapon1::Save1Click);
    RawOpen1->setEnabled(false);  // enabled at the first activation
    RawSave1->setEnabled(false);
    weapons->addSeparator();
    Quit1 = weapons->addAction("Quit", this, &TFormWeapon1::Quit1Click);
}

QWidget* TFormWeapon1::buildFields()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    // One filter serves all four name lists; the form owns it as its parent.
    auto* noTyping = new NoTypingFilter(this);

    EditId = new QLineEdit(box);
    EditType = new QLineEdit(box);
    EditId->setReadOnly(true);
    EditType->setReadOnly(true);
    // eventFilter reads this property when the box gains focus and passes it to showHint as an
    // index into LanguageTable. These two boxes get no "field" property, so their keys do not go
    // through numericKey.
    EditId->setProperty("hint", 53);
    EditType->setProperty("hint", 12);
    EditId->installEventFilter(this);
    EditType->installEventFilter(this);
    grid->addWidget(new QLabel("Id :", box), 0, 0);
    grid->addWidget(EditId, 0, 1);
    grid->addWidget(new QLabel("Type :", box), 0, 2);
    grid->addWidget(EditType, 0, 3);

    const auto& fields = atelier::kWeaponFields;
    // Matches the "0" each box starts with, so EditChange has a valid text to put back even before
    // the first good entry.
    lastGoodText_.assign(fields.size(), "0");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* e = new QLineEdit("0", box);
        e->setProperty("hint", fields[i].hint);
        // Marks the box for numericKey. The same index addresses kWeaponFields, NumericEdits and
        // lastGoodText_, so the three must keep one order.
        e->setProperty("field", static_cast<int>(i));
        e->installEventFilter(this);
        // Connected after the box got its "0", so building the form does not write to the image.
        connect(e, &QLineEdit::textChanged, this, [this, i] { EditChange(static_cast<int>(i)); });
        NumericEdits.push_back(e);
        // Two fields share a grid row, each taking a label and a box column. Field 5 lands in row
        // 1 + 5 / 2 = 3, with its label in column 2 and its box in column 3.
        int row = 1 + static_cast<int>(i) / 2, col = (static_cast<int>(i) % 2) * 2;
        grid->addWidget(new QLabel(fields[i].label, box), row, col);
        grid->addWidget(e, row, col + 1);
    }

    // Lies below the last number box for odd and even counts: 7 fields end in row 4 and the lists
    // start at 5, 8 fields also end in row 4 and the lists start at 6.
    int row = 2 + static_cast<int>(fields.size()) / 2;
    ComboBox1 = nameList(box, internalModel_);
    ComboBox2 = nameList(box, descriptionModel_);
    ComboBox3 = nameList(box, descriptionModel_);
    ComboBox4 = nameList(box, effectModel_);
    ComboBox1->setEnabled(false);  // enabled at the first activation
    const char* labels[] = {"Internal :", "Name :", "Unidentified :", "Effect :"};
    QComboBox* lists[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    for (int i = 0; i < 4; ++i) {
        lists[i]->lineEdit()->installEventFilter(noTyping);
        grid->addWidget(new QLabel(labels[i], box), row + i, 0);
        grid->addWidget(lists[i], row + i, 1, 1, 3);
    }
    // activated is sent for a choice by the user, not for setCurrentIndex or setEditText, so
    // filling the lists during a load does not write back into the image.
    connect(ComboBox1, &QComboBox::activated, this, &TFormWeapon1::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TFormWeapon1::ComboBox2Change);
    connect(ComboBox3, &QComboBox::activated, this, &TFormWeapon1::ComboBox3Change);
    connect(ComboBox4, &QComboBox::activated, this, &TFormWeapon1::ComboBox4Change);
    Button5 = new QPushButton("Load", box);
    connect(Button5, &QPushButton::clicked, this, &TFormWeapon1::Button5Click);
    // Sits beside ComboBox2, the "Name :" list, because Button5Click looks for the prototype by
    // that list's text.
    grid->addWidget(Button5, row + 1, 4);

    auto* buttons = new QHBoxLayout();
    Button1 = new QPushButton("Damages", box);
    Button2 = new QPushButton("Spells", box);
    Button3 = new QPushButton("Scripts", box);
    Button4 = new QPushButton("Effects", box);
    connect(Button1, &QPushButton::clicked, this, &TFormWeapon1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormWeapon1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormWeapon1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormWeapon1::Button4Click);
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
    grid->addLayout(buttons, row + 4, 0, 1, 5);
    return box;
}

QWidget* TFormWeapon1::buildFlags()
{
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    auto* flags = new QGroupBox("  Flags  ", holder);
    auto* grid = new QGridLayout(flags);
    const auto& all = atelier::kWeaponFlags;
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto* c = new QCheckBox(all[i].caption, flags);
        c->setProperty("hint", all[i].hint);
        c->installEventFilter(this);
        // clicked, unlike toggled, stays silent when code calls setChecked. Load can therefore set
        // the boxes, and FlagClick can clear others, without running FlagClick again.
        connect(c, &QCheckBox::clicked, this, [this, i] { FlagClick(static_cast<int>(i)); });
        // Pushed in table order, since FlagClick, checkBox, showValues and Save1Click match boxes
        // to flags by index.
        FlagBoxes.push_back(c);
        // Three boxes to a row: flag 7 goes to row 2, column 1.
        grid->addWidget(c, static_cast<int>(i) / 3, static_cast<int>(i) % 3);
    }
    row->addWidget(flags);

    auto* art = new QGroupBox("  Art  ", holder);
    auto* artLayout = new QVBoxLayout(art);
    ComboBox5 = new QComboBox(art);
    ComboBox5->setMinimumWidth(200);
    connect(ComboBox5, &QComboBox::activated, this, &TFormWeapon1::ComboBox5Change);
    Image1 = new QLabel(art);
    Image2 = new QLabel(art);
    for (QLabel* l : {Image1, Image2}) {
        l->setMinimumSize(96, 96);
        l->setAlignment(Qt::AlignCenter);
    }
    artLayout->addWidget(ComboBox5);
    artLayout->addWidget(Image1);
    artLayout->addWidget(Image2);
    row->addWidget(art);
    return holder;
}

// Finds a number box by its exact label text in kWeaponFields. An unknown label gives null.
QLineEdit* TFormWeapon1::edit(const char* label) const
{
    const auto& fields = atelier::kWeaponFields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (QString(fields[i].label) == label) return NumericEdits[i];
    return nullptr;
}

// Finds a flag box by its exact caption. An unknown caption gives null, and Load1Click uses the
// result untested, so the captions it asks for must stay in kWeaponFlags.
QCheckBox* TFormWeapon1::checkBox(const char* caption) const
{
    for (std::size_t i = 0; i < atelier::kWeaponFlags.size(); ++i)
        if (QString(atelier::kWeaponFlags[i].caption) == caption) return FlagBoxes[i];
    return nullptr;
}

// ---- activation, hints, keys ------------------------------------------------------------------

void TFormWeapon1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Being hidden and shown again does not load the starting template over the user's work.
    if (firstActivation_) FormActivate();
}

void TFormWeapon1::FormActivate()
{
    if (!firstActivation_) return;
    ComboBox1->setEnabled(true);
    RawOpen1->setEnabled(true);
    RawSave1->setEnabled(true);
    OpenDialogFlag = true;
    setFocus();
    // Cleared before the template is loaded, so another activation during that load, for instance
    // while a message box is open, returns at the top.
    firstActivation_ = false;
    // The starting weapon is found by file name rather than by position, so the template table can
    // be reordered. Without a match the form opens with nothing loaded.
    for (std::size_t i = 0; i < atelier::kWeaponTemplates.size(); ++i)
        if (std::string(atelier::kWeaponTemplates[i].fileName) == "Generic Sword.pro") TemplateClick(static_cast<int>(i));
}

// The sub-forms and slot lists are windows of their own, so they are closed along with the
// atelier. Each pointer may still be null.
void TFormWeapon1::closeEvent(QCloseEvent* event)
{
    for (QWidget* w : std::initializer_list<QWidget*>{FormWeapon11, FormWeapon12, FormWeapon6, FormWeapon7, FormWeapon3, Form21})
        if (w) w->close();
    QMainWindow::closeEvent(event);
}

// Shows the hint for a LanguageTable index; -1 selects a fixed text that is not in the table. Any
// other index outside the table leaves the present message standing.
void TFormWeapon1::showHint(int entry)
{
    if (entry == -1) {
        statusBar()->showMessage(atelier::kMagToHitHint);
        return;
    }
    if (entry < 0 || static_cast<std::size_t>(entry) >= atelier::kLanguageEntries) return;
    statusBar()->showMessage(text(atelier::LanguageTable[static_cast<std::size_t>(entry)]));
}

bool TFormWeapon1::eventFilter(QObject* watched, QEvent* event)
{
    // The properties set in buildFields and buildFlags decide what is done here, so one filter
    // serves boxes of both kinds.
    QVariant hint = watched->property("hint");
    if (hint.isValid() && event->type() == QEvent::FocusIn) {
        bool isCheck = qobject_cast<QCheckBox*>(watched) != nullptr;
        if (!(isCheck && hint.toInt() == -1)) showHint(hint.toInt());  // "No NPC Pickup" has no hint
    }
    QVariant field = watched->property("field");
    if (field.isValid() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The cast relies on "field" being set on line edits alone. Returning true keeps the key
        // from reaching the box.
        return numericKey(static_cast<QLineEdit*>(watched), field.toInt(), key->key(), key->text());
    }
    return QMainWindow::eventFilter(watched, event);
}

// Digits only (where the field says so), at most the field's digits; "-" puts a sign in front
// where the field allows it. Returns true when the key is consumed.
bool TFormWeapon1::numericKey(QLineEdit* box, int field, int key, const QString& typed)
{
    const atelier::WeaponField& f = atelier::kWeaponFields[static_cast<std::size_t>(field)];
    // Backspace, arrows and other keys without a printable character go through to the line edit.
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
    if (key == Qt::Key_Minus && f.minusKey) {
        // The sign goes in front wherever the cursor stands. setText runs EditChange at once, so a
        // second minus, giving "--5", is settled there by NormalizeSignedNumber.
        box->setText("-" + box->text());
        return true;
    }
    bool digit = typed.size() == 1 && typed.at(0).isDigit();
    // For fields that are not digits-only, other characters pass and EditChange judges the
    // resulting text.
    if (!digit && f.digitsOnly) return true;
    int digits = 0;
    for (QChar c : box->text())
        if (c.isDigit()) ++digits;
    // The sign does not count: with a limit of 3, "-123" is full and a fourth digit is consumed.
    // With text selected the digit passes, because it replaces the selection instead of
    // lengthening the number.
    return digit && digits >= f.digits && !box->hasSelectedText();
}

// ---- numeric boxes, lists, flags --------------------------------------------------------------

void TFormWeapon1::EditChange(int index)
{
    const atelier::WeaponField& f = atelier::kWeaponFields[static_cast<std::size_t>(index)];
    QLineEdit* box = NumericEdits[static_cast<std::size_t>(index)];
    std::string t = box->text().toStdString();
    std::string n = atelier::NormalizeSignedNumber(t);
    if (n != t) {
        box->setText(QString::fromStdString(n));  // runs this handler again with the normal form
        // The nested run has already checked and stored the value, so nothing is left to do. This
        // ends only because normalizing a normal form gives the same text back.
        return;
    }
    std::int64_t v = 0;
    // The image takes 32-bit numbers, so 3000000000 is refused although it parses. Putting back
    // the last good text runs this handler again, with a value that passes.
    if (!parseNumber(n, v) || v < INT32_MIN || v > INT32_MAX) {
        box->setText(lastGoodText_[static_cast<std::size_t>(index)]);
        return;
    }
    if (f.width == 1 && (v < 0 || v > 7)) {  // "Craft Type :" takes 0..7
        // Typing 9 gives 0, not 7; the nested run stores that 0 in the image.
        box->setText("0");
        return;
    }
    // Reached only by a text that passed every check, which is what makes it fit to be restored
    // later.
    lastGoodText_[static_cast<std::size_t>(index)] = box->text();
    atelier::setFieldValue(WeaponRecordImage, f, v);
}

// Flags with the same non-zero group exclude each other: checking one clears the rest. Group 0
// flags are independent, and unchecking a flag changes no other, so a group may end up with none
// set. The image is not touched here; Save1Click collects the boxes.
void TFormWeapon1::FlagClick(int index)
{
    const atelier::ArmorFlag& f = atelier::kWeaponFlags[static_cast<std::size_t>(index)];
    QCheckBox* box = FlagBoxes[static_cast<std::size_t>(index)];
    if (f.group == 0 || !box->isChecked()) return;
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i)
        if (static_cast<int>(i) != index && atelier::kWeaponFlags[i].group == f.group) FlagBoxes[i]->setChecked(false);
}

// Takes the number out of the chosen row's text and stores it in the image. inItem selects the
// target: r is used for an item field and commonOffset for a common one, and the other argument is
// ignored. A row without a number leaves the image as it was.
void TFormWeapon1::storeListNumber(QComboBox* box, std::size_t commonOffset, bool inItem, std::size_t r)
{
    std::int32_t n = 0;
    if (!atelier::numberOfRow(platform::toCp1252(box->currentText()), n)) return;
    if (inItem) WeaponRecordImage.proto.setItemInt(r, n);
    else WeaponRecordImage.proto.setCommonInt(commonOffset, n);
}

void TFormWeapon1::ComboBox1Change(int) { storeListNumber(ComboBox1, atelier::common_at::InternalName, false, 0); }
void TFormWeapon1::ComboBox2Change(int) { storeListNumber(ComboBox2, atelier::common_at::Description, false, 0); }
void TFormWeapon1::ComboBox3Change(int) { storeListNumber(ComboBox3, 0, true, atelier::item_r::Unidentified); }
void TFormWeapon1::ComboBox4Change(int) { storeListNumber(ComboBox4, 0, true, atelier::item_r::Effect); }

// ---- sub-forms and slot lists ------------------------------------------------------------------

void TFormWeapon1::Button1Click()
{
    // The sub-forms take turns on screen, so the others are hidden first. Each is a global pointer
    // that may still be null.
    for (QWidget* w : std::initializer_list<QWidget*>{FormWeapon6, FormWeapon7, Form21})
        if (w) w->hide();
    if (!FormWeapon3) return;
    FormWeapon3->show();
    // show() alone does not bring an already open window to the front.
    FormWeapon3->raise();
    FormWeapon3->activateWindow();
}

void TFormWeapon1::Button2Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{FormWeapon3, FormWeapon7, Form21})
        if (w) w->hide();
    // The spells were filled by fillSubForms at the last load, so showing the form is enough.
    if (FormWeapon6) FormWeapon6->show();
}

void TFormWeapon1::Button3Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{FormWeapon6, FormWeapon3, Form21})
        if (w) w->hide();
    // Its contents were set by fillSubForms at the last load.
    if (FormWeapon7) FormWeapon7->show();
}

// The weapon effects form is opened here once it exists; the other sub-forms make way for it.
void TFormWeapon1::Button4Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{FormWeapon6, FormWeapon3, FormWeapon7})
        if (w) w->hide();
    if (Form21) Form21->Prepare();
}

void TFormWeapon1::OpenWeapon1Click()
{
    if (FormWeapon12) FormWeapon12->FillAndShow();
}

void TFormWeapon1::SaveWeapon1Click()
{
    // Without a current file there is nothing to copy into a slot, so the menu entry does nothing.
    if (!CurrentWeaponFile.empty() && FormWeapon11) FormWeapon11->FillAndShow();
}

void TFormWeapon1::Quit1Click() { close(); }

// ---- art list and previews --------------------------------------------------------------------

void TFormWeapon1::rebuildArtList()
{
    // The list is read from the folder anew after each successful load, so scheme files added
    // meanwhile appear.
    ComboBox5->clear();
    QStringList rows;
    for (const auto& n : atelier::weaponSchemeList(atelier::projectPath("Conf\\GraphicSchemes\\Weapon\\"))) rows << text(n);
    ComboBox5->addItems(rows);
    // addItems on an empty combo box selects the first row; -1 undoes that, since the loaded
    // weapon's art need not come from any scheme.
    ComboBox5->setCurrentIndex(-1);
}

void TFormWeapon1::ComboBox5Change(int row)
{
    if (row < 0) return;
    std::string name = platform::toCp1252(ComboBox5->itemText(row));
    // The name becomes part of a path, so anything but a plain file name is dropped here.
    if (!platform::isPlainName(name)) return;
    std::filesystem::path file = atelier::projectPath("Conf\\GraphicSchemes\\Weapon\\" + name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;  // a scheme that went away is ignored
    art::GraphicScheme scheme;
    try {
        // The scheme is read completely before the image is touched, so a faulty file leaves the
        // weapon's art words unchanged.
        scheme = art::readGraphicScheme(file);
    } catch (const std::exception& e) {
        platform::showWarning(this, "Graphic Scheme", text(e.what()));
        return;
    }
    atelier::ItemProtoRecord& p = WeaponRecordImage.proto;
    const auto& w = scheme.words;
    // The order of the words is fixed by the scheme: 0 to 5 go to item fields, 6 to 9 to common
    // fields. They come in pairs that together make up one art number.
    p.setItemWord(atelier::item_r::ArtInv1, w[0]);
    p.setItemWord(atelier::item_r::ArtInv2, w[1]);
    p.setItemWord(atelier::item_r::ArtWld1, w[2]);
    p.setItemWord(atelier::item_r::ArtWld2, w[3]);
    p.setItemWord(atelier::item_r::ArtEq1, w[4]);
    p.setItemWord(atelier::item_r::ArtEq2, w[5]);
    p.setCommonWord(atelier::common_at::ArtGr1, w[6]);
    p.setCommonWord(atelier::common_at::ArtGr2, w[7]);
    p.setCommonWord(atelier::common_at::ArtFifth1, w[8]);
    p.setCommonWord(atelier::common_at::ArtFifth2, w[9]);
    p.setItemByte(atelier::item_r::Kind, static_cast<std::uint8_t>(scheme.kind));
    // Only the inventory pair (words 0 and 1) and the ground pair (words 6 and 7) have a preview.
    showPreview(Image1, w[0], w[1], "Conf\\item_inven.mes", "Conf\\Pics\\Inventory\\", true);
    showPreview(Image2, w[6], w[7], "Conf\\item_ground.mes", "Conf\\Pics\\Ground\\", true);
}

// The art name of the decoded art number, without its extension: after choosing a scheme the last
// four characters are dropped, after a load the text up to the first "." or blank is taken.
void TFormWeapon1::showPreview(QLabel* label, std::uint16_t a, std::uint16_t b, const char* list, const char* folder,
                               bool dropExtension)
{
    atelier::ArtIdFields f{};
    std::uint16_t art = atelier::DecodeArtId(f, a, b);
    // The decoded art number is the key under which the .mes list holds the picture's file name.
    std::string entry = atelier::ReadMesEntry(atelier::projectPath(list), art, false);
    std::string name;
    if (dropExtension) {
        // "sword.art" becomes "sword"; an entry of four characters or fewer gives no name and so
        // no picture.
        name = entry.size() > 4 ? entry.substr(0, entry.size() - 4) : std::string();
    } else {
        std::vector<std::string> parts;
        atelier::SplitDelimited('.', entry, parts);
        // "sword.art" and "sword big.art" both give "sword": the text is cut at the first dot,
        // then at the first blank. Without a blank, find returns npos and the whole part is kept.
        if (!parts.empty()) name = parts[0].substr(0, parts[0].find(' '));
    }
    QPixmap picture;
    if (!name.empty() && platform::isPlainName(name)) {
        // The name "sword" leads to "sword_0_0_0.bmp" in the given folder.
        std::filesystem::path file = atelier::projectPath(std::string(folder) + name + "_0_0_0.bmp");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) picture.load(QString::fromStdString(file.string()));
    }
    // Set even when no picture was found: the empty pixmap clears the one left by the previous
    // weapon.
    label->setPixmap(picture);
}

// ---- Load --------------------------------------------------------------------------------------

void TFormWeapon1::fillNameLists()
{
    // One .mes file with the model it fills and the boxes that show it, each box paired with its
    // number from the image.
    struct Source {
        const char* file;
        atelier::NameRowStyle style;
        QStringListModel* model;
        std::vector<std::pair<QComboBox*, std::int32_t>> boxes;
    };
    const atelier::ItemProtoRecord& p = WeaponRecordImage.proto;
    // The numbers are copied from the image here, so the image must have been read before this is
    // called.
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
        // Shown first, so that if the file cannot be read the box still holds this weapon's number
        // instead of the previous weapon's name.
        for (auto [box, n] : s.boxes) box->setEditText(QString::number(n));
        std::shared_ptr<const atelier::MesFileData> data;
        try {
            data = atelier::requireMesFile(atelier::projectPath(s.file));
        } catch (const platform::IoError& e) {
            // Failures are gathered, so one missing file does not stop the other lists and the
            // user gets a single message.
            failures << text(e.what());
            continue;
        }
        atelier::NameRows rows = atelier::buildNameRows(data->lines, s.style);
        QStringList list;
        list.reserve(static_cast<qsizetype>(rows.rows.size()));
        for (const auto& r : rows.rows) list << text(r);
        s.model->setStringList(list);
        for (auto [box, n] : s.boxes) {
            // The new rows may leave some row selected. Clearing the index first lets the edit
            // text show this weapon's entry, also when its number has no row.
            box->setCurrentIndex(-1);
            box->setEditText(text(rows.textFor(n)));
        }
    }
    if (!failures.isEmpty()) platform::showError(this, "Missing File", failures.join("\n"));
}

// The damage, spells and scripts forms show the image just read.
void TFormWeapon1::fillSubForms()
{
    // Each form may not exist yet. They read the image, so this must run after Load1Click has
    // replaced or reset it.
    if (FormWeapon7) FormWeapon7->ShowStore();
    if (FormWeapon3) FormWeapon3->ShowValues();
    if (FormWeapon6) {
        try {
            FormWeapon6->FillSpells(projectSpellLines());
        } catch (const platform::IoError& e) {
            // A missing spell file is reported but does not stop the load.
            platform::showError(this, "Missing File", text(e.what()));
        }
    }
}

// Each setText that changes a box runs EditChange, which writes the value back into the image. The
// image must therefore hold the new weapon already, and a value EditChange refuses is altered
// there too: a width 1 field read as 9 becomes 0 in both box and image.
void TFormWeapon1::showValues()
{
    const auto& fields = atelier::kWeaponFields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        NumericEdits[i]->setText(QString::number(atelier::fieldValue(WeaponRecordImage, fields[i])));
    std::vector<bool> set = atelier::readWeaponFlags(WeaponRecordImage);
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i) FlagBoxes[i]->setChecked(set[i]);
}

void TFormWeapon1::Load1Click()
{
    ProgressGuard progress;
    // OpenDialogFlag set means the user is asked for a file. Callers that have already put a path
    // in CurrentWeaponFile clear it first.
    if (OpenDialogFlag) {
        platform::FileDialogOptions o;
        o.title = "Open";
        o.filter = "Prototypes (*.pro);;All files (*)";
        if (!atelier::gameFolder().empty())
            o.initialDir = QString::fromStdString(atelier::gamePath("data\\proto").string());
        std::optional<QString> file = platform::dialogs().openFile(this, o);
        if (!file) return;  // a cancelled dialog changes nothing
        CurrentWeaponFile = std::filesystem::path(file->toStdString());
    } else {
        // The cleared flag counts for one load; the next one asks again unless its caller clears
        // it too.
        OpenDialogFlag = true;
    }

    for (QStringListModel* m : {descriptionModel_, internalModel_, effectModel_}) m->setStringList({});
    progress.show("Loading Weapon ...");
    for (QCheckBox* c : FlagBoxes) c->setChecked(false);
    // Image and WeaponLoaded are reset before the read, so a failed load leaves a blank image that
    // Save1Click refuses to write over the file.
    WeaponRecordImage.reset();
    WeaponLoaded = false;
    setWindowTitle(QString("%1 - '%2'").arg(kCaption, QString::fromStdString(CurrentWeaponFile.string())));
    try {
        platform::Bytes file = platform::readFile(CurrentWeaponFile);
        atelier::ProtoHeader h = atelier::readProtoHeader(file);
        // Shown before the full read, so a prototype of the wrong type still displays its id and
        // type.
        EditId->setText(QString::number(h.protoNumber));
        EditType->setText(QString::number(h.objectType));
        WeaponRecordImage = atelier::readWeaponImage(file);
        // Set only after readWeaponImage returned without throwing.
        WeaponLoaded = true;
        if (h.objectType == 5) {  // and they stay disabled for later loads
            checkBox("Can Use Box")->setEnabled(false);
            checkBox("Need Target")->setEnabled(false);
        }
    } catch (const platform::FormatError& e) {
        // Closed by hand, as the guard would act only after the message box was dismissed.
        progress.close();
        platform::showWarning(this, "Wrong Type", text(e.what()) + "\nNothing will be saved into this file.");
    } catch (const std::exception& e) {
        progress.close();
        platform::showError(this, "Load", text(e.what()));
    }
    // Runs after a failed read too, so the sub-forms show the blank image and not the previous
    // weapon.
    fillSubForms();
    if (!WeaponLoaded) return;

    const atelier::ItemProtoRecord& p = WeaponRecordImage.proto;
    showPreview(Image1, p.itemWord(atelier::item_r::ArtInv1), p.itemWord(atelier::item_r::ArtInv2),
                "Conf\\item_inven.mes", "Conf\\Pics\\Inventory\\", false);
    showPreview(Image2, p.commonWord(atelier::common_at::ArtGr1), p.commonWord(atelier::common_at::ArtGr2),
                "Conf\\item_ground.mes", "Conf\\Pics\\Ground\\", false);
    // The name lists and number boxes are filled from the image, so they come after the check that
    // it was read.
    fillNameLists();
    showValues();
    setFocus();
    progress.close();
    rebuildArtList();
}

void TFormWeapon1::RawOpen1Click()
{
    // Asks for a file even if an earlier action left the flag cleared.
    OpenDialogFlag = true;
    Load1Click();
}

void TFormWeapon1::TemplateClick(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= atelier::kWeaponTemplates.size()) return;
    CurrentWeaponFile =
        atelier::projectPath(std::string("Template\\") + atelier::kWeaponTemplates[static_cast<std::size_t>(index)].fileName);
    // Must be cleared before the load, or the user would be asked for a file and the template path
    // replaced.
    OpenDialogFlag = false;
    Load1Click();
}

void TFormWeapon1::Button5Click()
{
    std::string name = platform::toCp1252(ComboBox2->currentText());
    // Texts of three characters or fewer, including an empty box, are ignored without a message.
    if (name.size() <= 3) return;
    std::int32_t n = 0;
    // The description number doubles as the weapon test: 6000 to 6999 counts as a weapon.
    if (!atelier::numberOfRow(name, n) || n < 6000 || n > 6999) {
        platform::showWarning(this, "Wrong Type", "This prototype is not a weapon.");
        return;
    }
    if (atelier::gameFolder().empty()) return;
    char digits[16];
    // Prototype files are numbered 20 above the description and padded to six digits: description
    // 6005 looks for "006025*.pro".
    std::snprintf(digits, sizeof digits, "%.6d", n + 20);
    std::filesystem::path folder = atelier::gamePath("data\\proto");
    std::string found = atelier::FindLastFileName(folder / (std::string(digits) + "*.pro"));
    // With no matching file the present weapon stays loaded.
    if (found.empty()) return;
    CurrentWeaponFile = platform::join(folder, found);
    OpenDialogFlag = false;
    Load1Click();
}

// ---- Save --------------------------------------------------------------------------------------

void TFormWeapon1::Save1Click()
{
    if (CurrentWeaponFile.empty()) return;
    // A path can be set although its read failed. Saving then would replace the file with a blank
    // image.
    if (!WeaponLoaded) {
        platform::showWarning(this, "Saving", "No weapon prototype has been loaded without fault, so nothing was saved.");
        return;
    }
    ProgressGuard progress;
    progress.show("Saving Weapon ...");
    std::vector<bool> checked;
    // Collected in table order, which applyWeaponFlags needs to match each state to its flag.
    for (QCheckBox* c : FlagBoxes) checked.push_back(c->isChecked());
    try {
        atelier::applyWeaponFlags(WeaponRecordImage, checked);
        std::int64_t id = 0;
        // EditId is read-only for the user, but a slot list can change it through setId, which is
        // how a weapon gets the number of its slot. A text that is no unsigned 32-bit number
        // leaves the loaded number in place.
        if (parseNumber(EditId->text().toStdString(), id) && id >= 0 && id <= UINT32_MAX)
            WeaponRecordImage.proto.protoNumber = static_cast<std::uint32_t>(id);
        atelier::saveWeaponImage(CurrentWeaponFile, WeaponRecordImage);
    } catch (const std::exception& e) {
        progress.close();
        platform::showError(this, "Saving", text(e.what()));
        return;
    }
    statusBar()->showMessage(" Your Prototype has been saved successfully !");
    // Lets the load at the end read the saved file again without asking for one.
    OpenDialogFlag = false;
    progress.close();
    platform::showInfo(this, "Saving",
                       "File : " + QString::fromStdString(CurrentWeaponFile.string()) + "\nPrototype has been saved sucessfully!");
    // Reading the file back makes the form show what was really written. The progress window is
    // closed by now, since Load1Click opens its own.
    Load1Click();
}

// Packs the access a slot list needs into callbacks, so it can work without knowing this form's
// type. They capture this, so the result must not be used after the form is gone.
SlotAtelier TFormWeapon1::slotAtelier()
{
    SlotAtelier s;
    // A reference, so the slot list can point the atelier at a slot's file before loading or
    // saving.
    s.currentFile = [this]() -> std::filesystem::path& { return CurrentWeaponFile; };
    s.canSave = [this] { return WeaponLoaded; };
    s.internalNameText = [this] { return platform::toCp1252(ComboBox1->currentText()); };
    s.setId = [this](const QString& id) { EditId->setText(id); };
    // To be called before load; otherwise Load1Click opens the file dialog instead of reading the
    // slot's file.
    s.clearOpenDialogFlag = [this] { OpenDialogFlag = false; };
    s.load = [this] { Load1Click(); };
    s.save = [this] { Save1Click(); };
    return s;
}
