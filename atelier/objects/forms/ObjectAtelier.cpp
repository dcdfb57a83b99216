// The shared part of the armor and weapon ateliers: their controls write into the record image at
// once; Load and Save move the image between the form and the prototype file.
#include "atelier/objects/forms/ObjectAtelier.h"

#include <cstdio>

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStringListModel>
#include <QVBoxLayout>

#include "atelier/art/core/GraphicScheme.h"
#include "atelier/objects/core/NameLists.h"
#include "atelier/objects/forms/ArrayGridForm.h"
#include "atelier/objects/forms/ChangesQuestion.h"
#include "atelier/objects/forms/EffectsForm.h"
#include "atelier/objects/forms/ErrorText.h"
#include "atelier/objects/forms/FormStart.h"
#include "atelier/objects/forms/NameListBoxes.h"
#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/objects/forms/ScriptsForm.h"
#include "atelier/objects/forms/SlotListForm.h"
#include "atelier/objects/forms/SpellsForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// Closes the progress window when Load or Save leaves, on every path.
struct ProgressGuard {
    // Set by show and cleared by close, so closing early before a message box leaves the
    // destructor nothing to do.
    bool shown = false;
    void show(const std::string& status)
    {
        atelier::showProgress(status);
        shown = true;
    }
    void close()
    {
        if (shown) atelier::closeProgress();
        shown = false;
    }
    ~ProgressGuard() { close(); }
};

} // namespace

// The two last names are a number range and a file. Button5Click accepts description numbers 8000
// to 8999, both ends included, and FormActivate loads the start template only if its name equals
// an entry of templateFiles letter for letter.
const ObjectAtelierTexts kArmorAtelierTexts = {
    "Armor Atelier", "Armors", "Edit Armors ...", "Save Armor ...", "Raw Save ...", "Resistances",
    "Loading Armor ...", "Saving Armor ...", "No armor prototype has been loaded without fault, so nothing was saved.",
    "This prototype is not an armor.", 8000, 8999, "Generic BronzePlate.pro"};
// Same order of entries as the armor table. Here Button5Click accepts 6000 to 6999, so 7000 gets
// the "not a weapon" warning.
const ObjectAtelierTexts kWeaponAtelierTexts = {
    "Weapon Atelier", "Weapons", "Edit Weapons ...", "Save Weapon ...", "Raw Save", "Damages",
    "Loading Weapon ...", "Saving Weapon ...", "No weapon prototype has been loaded without fault, so nothing was saved.",
    "This prototype is not a weapon.", 6000, 6999, "Generic Sword.pro"};

// Creates the models but no controls: buildForm has to run before anything reaches the boxes,
// buttons or menu actions. The models are children of the window, which deletes them.
ObjectAtelier::ObjectAtelier(const ObjectAtelierTexts& texts, const std::vector<atelier::ArmorFlag>& flags,
                             QWidget* parent)
    : AtelierWindow(parent), texts_(texts), flags_(flags)
{
    setWindowTitle(texts_.caption);
    descriptionModel_ = new QStringListModel(this);
    internalModel_ = new QStringListModel(this);
    effectModel_ = new QStringListModel(this);
}

ObjectAtelier::~ObjectAtelier() = default;

void ObjectAtelier::buildForm()
{
    buildMenu();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildFields());
    layout->addWidget(buildFlags());
    setCentralWidget(central);
    // Asking for the status bar creates it, so it is already there before the first hint or save
    // message.
    statusBar()->showMessage(QString());
}

void ObjectAtelier::buildMenu()
{
    QMenu* menu = menuBar()->addMenu(texts_.menu);
    addTemplates(menu->addMenu("Template"));
    OpenWeapon1 = menu->addAction(texts_.editList, this, &ObjectAtelier::OpenWeapon1Click);
    SaveWeapon1 = menu->addAction(texts_.saveList, this, &ObjectAtelier::SaveWeapon1Click);
    // Ctrl+S opens the list of slots to save into; writing straight back to the current file is
    // RawSave1, which gets no shortcut here.
    SaveWeapon1->setShortcut(QKeySequence("Ctrl+S"));
    menu->addSeparator();
    RawOpen1 = menu->addAction("Raw Open ... (*.pro)", this, &ObjectAtelier::RawOpen1Click);
    RawSave1 = menu->addAction(texts_.rawSave, this, &ObjectAtelier::Save1Click);
    menu->addSeparator();
    Quit1 = menu->addAction("Quit", this, &ObjectAtelier::Quit1Click);
}

QWidget* ObjectAtelier::buildFields()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    auto* noTyping = new NoTypingFilter(this);

    EditId = new QLineEdit(box);
    EditType = new QLineEdit(box);
    EditId->setReadOnly(true);
    EditType->setReadOnly(true);
    EditId->setProperty("hint", 53);
    EditType->setProperty("hint", 12);
    EditId->installEventFilter(this);
    EditType->installEventFilter(this);
    grid->addWidget(new QLabel("Id :", box), 0, 0);
    grid->addWidget(EditId, 0, 1);
    grid->addWidget(new QLabel("Type :", box), 0, 2);
    grid->addWidget(EditType, 0, 3);

    addNumericBoxes(box, grid, 1, numericRules());

    // Counts NumericEdits, so it must follow addNumericBoxes. One grid row is reserved for each
    // two boxes, with whole-number division: 8 boxes give 2 + 4 = 6, and 9 give 6 as well.
    int row = 2 + static_cast<int>(NumericEdits.size()) / 2;
    ComboBox1 = nameListBox(box, internalModel_);
    // ComboBox2 and ComboBox3 share one model, so both offer the same description rows while each
    // keeps its own shown text.
    ComboBox2 = nameListBox(box, descriptionModel_);
    ComboBox3 = nameListBox(box, descriptionModel_);
    ComboBox4 = nameListBox(box, effectModel_);
    ComboBox1->setEnabled(false);  // enabled at the first activation
    const char* labels[] = {"Internal :", "Name :", "Unidentified :", "Effect :"};
    QComboBox* lists[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    for (int i = 0; i < 4; ++i) {
        lists[i]->lineEdit()->installEventFilter(noTyping);
        grid->addWidget(new QLabel(labels[i], box), row + i, 0);
        grid->addWidget(lists[i], row + i, 1, 1, 3);
    }
    // The activated signal comes from the user's choice only. Filling the lists during a load
    // therefore does not write numbers back into the image.
    connect(ComboBox1, &QComboBox::activated, this, &ObjectAtelier::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &ObjectAtelier::ComboBox2Change);
    connect(ComboBox3, &QComboBox::activated, this, &ObjectAtelier::ComboBox3Change);
    connect(ComboBox4, &QComboBox::activated, this, &ObjectAtelier::ComboBox4Change);
    Button5 = new QPushButton("Load", box);
    connect(Button5, &QPushButton::clicked, this, &ObjectAtelier::Button5Click);
    // Placed beside "Name :" because Button5Click looks up the prototype from the text of
    // ComboBox2.
    grid->addWidget(Button5, row + 1, 4);

    auto* buttons = new QHBoxLayout();
    Button1 = new QPushButton(texts_.firstSubForm, box);
    Button2 = new QPushButton("Spells", box);
    Button3 = new QPushButton("Scripts", box);
    Button4 = new QPushButton("Effects", box);
    connect(Button1, &QPushButton::clicked, this, &ObjectAtelier::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ObjectAtelier::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &ObjectAtelier::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &ObjectAtelier::Button4Click);
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
    grid->addLayout(buttons, row + 4, 0, 1, 5);
    return box;
}

QWidget* ObjectAtelier::buildFlags()
{
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    std::vector<FlagBoxRule> rules;
    // One rule for each entry of flags_, in the same order. FlagClick and showValues use one index
    // for both FlagBoxes and flags_, so the two must stay parallel.
    for (const atelier::ArmorFlag& f : flags_) rules.push_back({f.caption, f.hint});
    row->addWidget(flagGroup(holder, rules));

    auto* art = new QGroupBox("  Art  ", holder);
    auto* artLayout = new QVBoxLayout(art);
    ComboBox5 = new QComboBox(art);
    ComboBox5->setMinimumWidth(200);
    ComboBox5->installEventFilter(new NoTypingFilter(this));  // a row is chosen, never typed
    connect(ComboBox5, &QComboBox::activated, this, &ObjectAtelier::ComboBox5Change);
    artLayout->addWidget(ComboBox5);
    addArtControls(art, artLayout);
    Image1 = new QLabel(art);
    Image2 = new QLabel(art);
    for (QLabel* l : {Image1, Image2}) {
        l->setMinimumSize(96, 96);
        l->setAlignment(Qt::AlignCenter);
        artLayout->addWidget(l);
    }
    row->addWidget(art);
    return holder;
}

// ---- activation, hints, keys ------------------------------------------------------------------

void ObjectAtelier::FormActivate()
{
    // The rest runs once; later activations must not load the start template over the user's work.
    if (!firstActivation_) return;
    ComboBox1->setEnabled(true);
    RawOpen1->setEnabled(true);
    RawSave1->setEnabled(true);
    OpenDialogFlag = true;
    setFocus();
    // Cleared before the template is loaded: the load can show message boxes, and an activation
    // that follows one of them must return at the top instead of starting a second load.
    firstActivation_ = false;
    std::vector<const char*> files = templateFiles();
    for (std::size_t i = 0; i < files.size(); ++i)
        if (std::string(files[i]) == texts_.startTemplate) TemplateClick(static_cast<int>(i));
}

void ObjectAtelier::showStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

// ---- lists, flags -----------------------------------------------------------------------------

void ObjectAtelier::FlagClick(int index)
{
    // Group 0 flags are independent; in another group at most one box stays checked. With groups
    // 0, 1, 1, checking the third box unchecks the second and leaves the first alone. Unchecking a
    // box changes no other, so a group may have none set. The image is not touched here: flags
    // reach it through saveImage.
    const atelier::ArmorFlag& f = flags_[static_cast<std::size_t>(index)];
    QCheckBox* box = FlagBoxes[static_cast<std::size_t>(index)];
    // Should the unchecking below call back in here, that box is no longer checked and the call
    // ends at this line.
    if (f.group == 0 || !box->isChecked()) return;
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i)
        if (static_cast<int>(i) != index && flags_[i].group == f.group) FlagBoxes[i]->setChecked(false);
}

// Reads the number back out of the shown row text and stores it in one of two places: inItem
// selects the item block at r, otherwise the common block at commonOffset. The argument for the
// other block is ignored, which is why callers pass 0 for it.
void ObjectAtelier::storeListNumber(QComboBox* box, std::size_t commonOffset, bool inItem, std::size_t r)
{
    std::int32_t n = 0;
    // Text without a number leaves the record as it was.
    if (!atelier::numberOfRow(platform::toCp1252(box->currentText()), n)) return;
    if (inItem) image().proto.setItemInt(r, n);
    else image().proto.setCommonInt(commonOffset, n);
}

void ObjectAtelier::ComboBox1Change(int) { storeListNumber(ComboBox1, atelier::common_at::InternalName, false, 0); }
void ObjectAtelier::ComboBox2Change(int) { storeListNumber(ComboBox2, atelier::common_at::Description, false, 0); }
void ObjectAtelier::ComboBox3Change(int) { storeListNumber(ComboBox3, 0, true, atelier::item_r::Unidentified); }
void ObjectAtelier::ComboBox4Change(int) { storeListNumber(ComboBox4, 0, true, atelier::item_r::Effect); }

// ---- sub-forms and slot lists ------------------------------------------------------------------

// Resistances or damages, spells, scripts and effects: one at a time. The effects sub-form is
// closed too, so its Apply cannot overwrite script numbers typed meanwhile.
// "Resistances" or "Damages" shows and focuses its form; "Spells" and "Scripts" only show theirs,
// the atelier keeping the focus.
void ObjectAtelier::showOnly(QWidget* shown, bool focus)
{
    ObjectSubForms s = subForms();
    // Any of the sub-forms may be null. The one to be shown is skipped, so it does not flicker or
    // lose its place by being hidden first.
    for (QWidget* w : std::initializer_list<QWidget*>{s.first, s.spells, s.scripts, s.effects})
        if (w && w != shown) w->hide();
    if (!shown) return;
    if (focus) {
        // The attribute stays on a widget once set; if it were still true from an earlier showing,
        // show would not give the form the focus.
        shown->setAttribute(Qt::WA_ShowWithoutActivating, false);
        shown->show();
        shown->raise();
        shown->activateWindow();
    } else {
        showWithoutFocus(shown);
    }
}

void ObjectAtelier::Button1Click() { showOnly(subForms().first, true); }
void ObjectAtelier::Button2Click() { showOnly(subForms().spells, false); }
void ObjectAtelier::Button3Click() { showOnly(subForms().scripts, false); }

void ObjectAtelier::Button4Click()
{
    ObjectSubForms s = subForms();
    // Null hides all four, the effects form included, so Prepare starts from a hidden form.
    showOnly(nullptr, false);
    if (s.effects) s.effects->Prepare();
}

void ObjectAtelier::OpenWeapon1Click()
{
    if (SlotListForm* list = subForms().editList) list->FillAndShow();
}

void ObjectAtelier::SaveWeapon1Click()
{
    // With no current file there is nothing to save into a slot, and the click does nothing.
    if (SlotListForm* list = subForms().saveList; list && !currentFile().empty()) list->FillAndShow();
}

void ObjectAtelier::closeEvent(QCloseEvent* event)
{
    // Asked before any sub-form is closed, so a refusal leaves the atelier and its open sub-forms
    // just as they were.
    if (!mayDropChanges(kCloseAllTheSame)) {
        event->ignore();
        return;
    }
    ObjectSubForms s = subForms();
    for (QWidget* w : std::initializer_list<QWidget*>{s.saveList, s.editList, s.spells, s.scripts, s.first, s.effects})
        if (w) w->close();
    QMainWindow::closeEvent(event);
}

void ObjectAtelier::Quit1Click() { close(); }

// ---- unsaved changes ---------------------------------------------------------------------------

std::vector<bool> ObjectAtelier::flagStates() const
{
    // One entry for each box in FlagBoxes order; savedFlags_ is compared with it as a whole.
    std::vector<bool> states;
    for (QCheckBox* c : FlagBoxes) states.push_back(c->isChecked());
    return states;
}

// Takes the image and the flag boxes as the new saved state. Both are needed because a clicked
// flag lives only in its box until Save, so comparing the image alone would miss it. Load1Click
// and Save1Click call this once the form and the file agree.
void ObjectAtelier::markSaved()
{
    keepImage();
    savedFlags_ = flagStates();
}

bool ObjectAtelier::hasUnsavedChanges()
{
    // A file that was refused holds nothing that could be saved.
    return loaded() && (imageChanged() || flagStates() != savedFlags_);
}

// True means the caller may go on, either because nothing has changed or because the user agreed.
// Call it before setting currentFile: the question names the file whose changes would be lost, and
// a refusal must leave that path alone.
bool ObjectAtelier::mayDropChanges(const QString& question)
{
    if (!hasUnsavedChanges()) return true;
    const QString file = platform::fileNameForDisplay(currentFile().filename().string());
    return askToDropChanges(this, QString("The changes to \"%1\"").arg(file), question);
}

// The resistance or damage, scripts and spells forms show the image just read (or reset). After a
// refused file an atelier that keeps its forms (the weapon atelier) changes only its scripts form.
void ObjectAtelier::fillSubForms()
{
    ObjectSubForms s = subForms();
    if (s.scripts) s.scripts->ShowStore();
    // The scripts form has been refreshed by now; the return keeps the other sub-forms on what
    // they showed before the refused file.
    if (!loaded() && refusedLoadKeepsSubForms()) return;
    if (s.first) s.first->ShowValues();
    if (s.spells) {
        try {
            // The spell lines come from a project file. If it can't be read, the user is told and
            // the load carries on.
            s.spells->FillSpells(projectSpellLines());
        } catch (const platform::IoError& e) {
            reportMissingFile(this, errorText(e));
        }
    }
}

// ---- art list ----------------------------------------------------------------------------------

// Each row shows its scheme's file name through the platform's file-name decoding and keeps the
// name's bytes beside it: the file chosen is the file listed, whatever letters its name holds.
void ObjectAtelier::setArtRows(const std::vector<std::string>& names)
{
    ComboBox5->clear();
    for (const auto& n : names) ComboBox5->addItem(platform::fileNameForDisplay(n), QByteArray::fromStdString(n));
    // Qt makes the first row added to an empty box the current one; this takes that choice back,
    // so no scheme appears chosen.
    ComboBox5->setCurrentIndex(-1);
}

// Returns nothing for a row out of range, a name that is not a bare file name, a file no longer
// there or one that can't be read. Only the last of these shows a warning.
std::optional<art::GraphicScheme> ObjectAtelier::chosenScheme(int row, const std::string& folder)
{
    if (row < 0 || row >= ComboBox5->count()) return std::nullopt;
    // Taken from the bytes stored with the row, not from its caption, because the caption has been
    // decoded for display and might not lead back to the same file.
    const std::string name = ComboBox5->itemData(row).toByteArray().toStdString();
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    // Only the folder's spelling is matched to the disk; the name is appended as it was listed.
    std::filesystem::path file = platform::resolveCase(atelier::projectPath(folder)) / name;
    std::error_code ec;
    // With the error code given, a failed check counts as "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;  // a scheme that went away is ignored
    try {
        return art::readGraphicScheme(file);
    } catch (const std::exception& e) {
        platform::showWarning(this, "Graphic Scheme", errorText(e));
        return std::nullopt;
    }
}

// ---- Load --------------------------------------------------------------------------------------

void ObjectAtelier::fillNameLists()
{
    const atelier::ItemProtoRecord& p = image().proto;
    // The leading :: is needed, since this method hides the free function of the same name. Both
    // description boxes belong to one source: filling their shared model a second time would reset
    // it under the box already done.
    QStringList failures = ::fillNameLists(
        {{"Conf\\description.mes", atelier::NameRowStyle::Names, descriptionModel_,
          {{ComboBox2, p.commonInt(atelier::common_at::Description)}, {ComboBox3, p.itemInt(atelier::item_r::Unidentified)}}},
         {"Conf\\oname.mes", atelier::NameRowStyle::Names, internalModel_,
          {{ComboBox1, p.commonInt(atelier::common_at::InternalName)}}},
         {"Conf\\item_effect.mes", atelier::NameRowStyle::Effects, effectModel_,
          {{ComboBox4, p.itemInt(atelier::item_r::Effect)}}}},
        ShownRow::First);
    if (!failures.isEmpty()) reportMissingFile(this, failures.join("\n"));
}

void ObjectAtelier::showValues()
{
    // Fields and flags come from the image, so the image must be read first. readFlags has to give
    // one value for each flag box, in the order of flags_.
    for (std::size_t i = 0; i < NumericEdits.size(); ++i) showField(i, fieldValue(i));
    std::vector<bool> set = readFlags();
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i)
        if (flags_[i].group != 2) FlagBoxes[i]->setChecked(set[i]);  // the size boxes are the armor's own
}

// Reads a prototype into the image and then into the form. With OpenDialogFlag true it asks for
// the file; with it false it takes currentFile as the caller set it. The flag serves one call: it
// is true again afterwards, so a caller that has a path must clear it each time. Unsaved changes
// are not asked about here, so callers check mayDropChanges first where changes could be lost.
void ObjectAtelier::Load1Click()
{
    ProgressGuard progress;
    bool chosen = true;
    // The open dialog, when asked for.
    if (OpenDialogFlag) {
        platform::FileDialogOptions o;
        o.title = "Open";
        o.filter = "Prototypes (*.pro);;All files (*)";
        if (!atelier::gameFolder().empty())
            o.initialDir = QString::fromStdString(atelier::gamePath("data\\proto").string());
        std::optional<QString> file = platform::dialogs().openFile(this, o);
        // After a cancel the path, image and loaded state stay untouched, and since markSaved is
        // skipped below, unsaved changes still count as unsaved.
        if (file) currentFile() = std::filesystem::path(platform::toFileName(*file));
        else chosen = false;
    } else {
        OpenDialogFlag = true;
    }

    if (chosen) {
        // Lists cleared, image reset, caption, flags unchecked.
        for (QStringListModel* m : {descriptionModel_, internalModel_, effectModel_}) m->setStringList({});
        progress.show(texts_.loading);
        // Image and loaded state are reset before the file is read. If reading throws, loaded
        // stays false, and Save1Click then refuses to write the reset image over the file.
        resetImage();
        loaded() = false;
        setWindowTitle(QString("%1 - '%2'").arg(texts_.caption, platform::fileNameForDisplay(currentFile().string())));
        for (QCheckBox* c : FlagBoxes) c->setChecked(false);

        // Header, common block, scripts, item block, kind block.
        try {
            platform::Bytes file = platform::readFile(currentFile());
            atelier::ProtoHeader h = atelier::readProtoHeader(file);
            // Shown before readImage, so a file whose header is good but whose contents are
            // refused still displays its own id and type.
            EditId->setText(QString::number(h.protoNumber));
            EditType->setText(QString::number(h.objectType));
            readImage(file);
            loaded() = true;
            afterRead(h.objectType);
        } catch (const platform::FormatError& e) {
            // Closed by hand because the message box waits for the user; the guard's destructor
            // would run only after that.
            progress.close();
            platform::showWarning(this, "Wrong Type", errorText(e) + "\nNothing will be saved into this file.");
        } catch (const std::exception& e) {
            progress.close();
            platform::showError(this, "Load", errorText(e));
        }

        // Runs after a refused file as well, when fillSubForms decides which forms still change.
        // The previews, lists and fields below are filled for a loaded file only.
        fillSubForms();
        if (loaded()) {
            showPreviews();
            fillNameLists();
            showValues();
            setFocus();
        }
        progress.close();
    }
    afterLoad(chosen);
    // Comes last, so values that filling the form or afterLoad may set count as loaded, not as
    // changes by the user.
    if (chosen) markSaved();
}

void ObjectAtelier::RawOpen1Click()
{
    if (!mayDropChanges(kOpenAnotherAllTheSame)) return;
    // Set explicitly because a save or a slot list may have left the flag false.
    OpenDialogFlag = true;
    Load1Click();
}

void ObjectAtelier::TemplateClick(int index)
{
    std::vector<const char*> files = templateFiles();
    if (index < 0 || static_cast<std::size_t>(index) >= files.size()) return;
    if (!mayDropChanges(kOpenAnotherAllTheSame)) return;
    // The path changes only once the user has agreed; with the flag cleared, Load1Click reads this
    // file without a dialog.
    currentFile() = atelier::projectPath(std::string("Template\\") + files[static_cast<std::size_t>(index)]);
    OpenDialogFlag = false;
    Load1Click();
}

// Finds the prototype file that belongs to the chosen name. The row's number must lie in this
// atelier's range, and the file is searched in the game's data\proto folder by that number plus
// 20.
void ObjectAtelier::Button5Click()
{
    std::string name = platform::toCp1252(ComboBox2->currentText());
    // Text of three characters or fewer is ignored without a warning, which covers an empty box.
    if (name.size() <= 3) return;
    std::int32_t n = 0;
    if (!atelier::numberOfRow(name, n) || n < texts_.firstName || n > texts_.lastName) {
        platform::showWarning(this, "Wrong Type", texts_.notThisKind);
        return;
    }
    if (atelier::gameFolder().empty()) return;  // no game configured: nothing to find
    char digits[16];
    // Pads to six digits: row 6005 gives 6025, so "006025", and the search pattern becomes
    // "006025*.pro". The highest range end, 8999, gives 9019, which fits the buffer with room to
    // spare.
    std::snprintf(digits, sizeof digits, "%.6d", n + 20);
    std::filesystem::path folder = atelier::gamePath("data\\proto");
    std::string found = atelier::FindLastFileName(folder / (std::string(digits) + "*.pro"));
    // No matching file ends the click quietly, and the question about unsaved changes comes only
    // when there is a file to open.
    if (found.empty()) return;
    if (!mayDropChanges(kOpenAnotherAllTheSame)) return;
    currentFile() = platform::join(folder, found);
    OpenDialogFlag = false;
    Load1Click();
}

// ---- Save --------------------------------------------------------------------------------------

void ObjectAtelier::Save1Click()
{
    // Writes the image to currentFile and then loads that file again. It needs a path and a
    // prototype that loaded without fault; without a path it does nothing, and without a good load
    // it warns.
    if (currentFile().empty()) return;
    if (!loaded()) {
        platform::showWarning(this, "Saving", texts_.notLoaded);
        return;
    }
    ProgressGuard progress;
    progress.show(texts_.saving);
    std::vector<bool> checked;
    // The boxes hold the only current state of the flags, so it is collected here and handed to
    // saveImage.
    for (QCheckBox* c : FlagBoxes) checked.push_back(c->isChecked());
    try {
        std::int64_t id = 0;
        // Takes the id shown in the form, which a slot list may have changed through setId. Text
        // that is no number, or one outside 0 to 4294967295, keeps the number the record already
        // has: "6025" is stored, "-1" is not.
        if (parseNumber(EditId->text().toStdString(), id) && id >= 0 && id <= UINT32_MAX)
            image().proto.protoNumber = static_cast<std::uint32_t>(id);
        saveImage(checked);
    } catch (const std::exception& e) {
        progress.close();
        platform::showError(this, "Saving", errorText(e));
        // Leaves before markSaved, so after a failed write the edits still count as unsaved.
        return;
    }
    markSaved();
    statusBar()->showMessage(" Your Prototype has been saved successfully !");
    // Makes the Load1Click at the end read back the file just written instead of opening the
    // dialog.
    OpenDialogFlag = false;
    progress.close();
    platform::showInfo(this, "Saving",
                       "File : " + platform::fileNameForDisplay(currentFile().string()) + "\nPrototype has been saved sucessfully!");
    Load1Click();
}

// Gives the slot lists their way into this atelier. Each function captures this pointer, so the
// result must not be called after the atelier is gone.
SlotAtelier ObjectAtelier::slotAtelier()
{
    SlotAtelier s;
    // Returns a reference, so a slot list can replace the path itself. To open a file without the
    // dialog it sets the path, calls clearOpenDialogFlag and then load.
    s.currentFile = [this]() -> std::filesystem::path& { return currentFile(); };
    s.canSave = [this] { return loaded(); };
    s.internalNameText = [this] { return platform::toCp1252(ComboBox1->currentText()); };
    s.mayOpenAnother = [this] { return mayDropChanges(kOpenAnotherAllTheSame); };
    // Changes only the text of the box; the number enters the record in Save1Click, so setId has
    // to come before save.
    s.setId = [this](const QString& id) { EditId->setText(id); };
    s.clearOpenDialogFlag = [this] { OpenDialogFlag = false; };
    s.load = [this] { Load1Click(); };
    s.save = [this] { Save1Click(); };
    return s;
}
