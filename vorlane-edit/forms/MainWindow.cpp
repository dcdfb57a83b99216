// Main window of Vorlane Edit: opening and saving the image, selecting a character, and the
// character sheet with alignment and background.
#include "vorlane-edit/forms/MainWindow.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/StartFolders.h"
#include "vorlane-edit/core/Alignment.h"
#include "vorlane-edit/core/Backgrounds.h"
#include "vorlane-edit/core/Companions.h"
#include "vorlane-edit/core/SheetRules.h"
#include "vorlane-edit/core/Skills.h"
#include "vorlane-edit/forms/SubEditors.h"
#include "vorlane-edit/forms/UpDown.h"

using namespace voredit;

namespace {

const char* const kCaption = "Vorlane Editor";
const char* const kChangedQuestion = "Byte(s) changed; save to file";

// The path goes over as UTF-16, so letters outside the narrow code page survive the change from
// QString to a filesystem path.
std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// The user cannot type into such a box, but setText still emits textChanged on it. The write
// handlers of the sheet depend on that signal.
QLineEdit* displayBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setEnabled(false);
    box->setMaximumWidth(70);
    return box;
}

platform::FileDialogOptions saveFileOptions(const QString& title)
{
    platform::FileDialogOptions o;
    o.title = title;
    o.filter = "TFAF Files (*.tfaf)";
    // The save folder of the game's main campaign: the Windows one where it exists, else the
    // configured game's.
    o.initialDir = platform::dialogStartFolder("C:\\Pellard\\Vorlane\\Modules\\Vorlane\\Save",
                                               platform::configuredGameFolder(), {"Modules\\Vorlane\\Save"});
    o.defaultSuffix = "tfaf";
    return o;
}

} // namespace

// The order matters: clearSheet empties the boxes, and the applyEnables it ends with touches the
// menu actions and techForm->CmdChange. The sheet, the menus and the sub-editors must therefore
// exist before it runs.
frmVorEdit::frmVorEdit(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmVorEdit");
    setWindowTitle(kCaption);
    buildSheet();
    buildMenus();
    skillsForm = new FrmSkills(this);
    magicForm = new FrmMagicEdit(this);
    techForm = new FrmTechEdit(this);
    aboutForm = new frmVorAbout(this);
    clearSheet();
}

frmVorEdit::~frmVorEdit()
{
    // The sub-editors go here, while the members of the window still exist. Deleting a widget also
    // takes it out of its parent's child list, so Qt does not delete it a second time.
    delete skillsForm;
    delete magicForm;
    delete techForm;
    delete aboutForm;
}

// ---------------------------------------------------------------------------------------------
// Building the window

void frmVorEdit::buildSheet()
{
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    setCentralWidget(central);

    auto addRow = [&](int row, int col, const char* label, QLineEdit* box, UpDown* updown) {
        grid->addWidget(new QLabel(label, central), row, col);
        grid->addWidget(box, row, col + 1);
        if (updown) grid->addWidget(updown, row, col + 2);
    };

    grid->addWidget(new QLabel("Name", central), 0, 0);
    TxtCName = new QLineEdit(central);
    TxtCName->setObjectName("TxtCName");
    TxtCName->setReadOnly(true);
    TxtCName->setEnabled(false);
    grid->addWidget(TxtCName, 0, 1, 1, 7);

    // These object names repeat the member names assigned below, mixed case included, so a lookup
    // by object name and the member lead to the same box.
    const char* statNames[kStatCount] = {"TxtStat1", "TxtStat2", "TxtStat3", "TxtStat4",
                                         "TxtStat5", "TxtStat6", "TxtStat7", "TxtStat8"};
    const char* modNames[kStatCount] = {"Txtstat1m", "Txtstat2m", "Txtstat3m", "TxtStat4m",
                                        "Txtstat5m", "Txtstat6m", "Txtstat7m", "Txtstat8m"};
    const char* labels[kStatCount] = {"Strength", "Constitution", "Dexterity", "Beauty",
                                      "Intelligence", "Perception", "Willpower", "Charisma"};
    grid->addWidget(new QLabel("Modified", central), 1, 3);
    for (int k = 0; k < kStatCount; ++k) {
        statBox[k] = displayBox(central);
        statBox[k]->setObjectName(statNames[k]);
        modBox[k] = displayBox(central);
        modBox[k]->setObjectName(modNames[k]);
        // Dexterity alone may step down to 0.
        statUpDown[k] = new UpDown(statBox[k], k == Dexterity ? 0 : 1, 20, 1, central);
        addRow(2 + k, 0, labels[k], statBox[k], statUpDown[k]);
        grid->addWidget(modBox[k], 2 + k, 3);
        connect(statBox[k], &QLineEdit::textChanged, this, [this, k] { statChange(k); });
    }
    // The numbered members are second names for the array entries, not further widgets: TxtStat7
    // is statBox[6]. The stepper numbers jump, with UpDown2 to UpDown5 for the first four stats
    // and UpDown8 to UpDown11 for the last four.
    TxtStat1 = statBox[0]; TxtStat2 = statBox[1]; TxtStat3 = statBox[2]; TxtStat4 = statBox[3];
    TxtStat5 = statBox[4]; TxtStat6 = statBox[5]; TxtStat7 = statBox[6]; TxtStat8 = statBox[7];
    Txtstat1m = modBox[0]; Txtstat2m = modBox[1]; Txtstat3m = modBox[2]; TxtStat4m = modBox[3];
    Txtstat5m = modBox[4]; Txtstat6m = modBox[5]; Txtstat7m = modBox[6]; Txtstat8m = modBox[7];
    UpDown2 = statUpDown[0]; UpDown3 = statUpDown[1]; UpDown4 = statUpDown[2]; UpDown5 = statUpDown[3];
    UpDown8 = statUpDown[4]; UpDown9 = statUpDown[5]; UpDown10 = statUpDown[6]; UpDown11 = statUpDown[7];

    auto named = [](QLineEdit* box, const char* name) {
        box->setObjectName(name);
        return box;
    };
    Txtlevel = named(displayBox(central), "Txtlevel");
    TxtCp = named(displayBox(central), "TxtCp");
    Txtfp = named(displayBox(central), "Txtfp");
    TxtAge = named(displayBox(central), "TxtAge");
    Txthealth = named(displayBox(central), "Txthealth");
    TxtFatigue = named(displayBox(central), "TxtFatigue");
    Txtbg = named(displayBox(central), "Txtbg");
    // Lifts the 70 pixel limit set by displayBox, since this box holds a name rather than a
    // number.
    Txtbg->setMaximumWidth(QWIDGETSIZE_MAX);
    // The hidden box collects the four raw alignment bytes as text. Its change handler turns that
    // text into the number shown in Txtalign2.
    Txtalign = named(new QLineEdit(central), "Txtalign");
    Txtalign->setVisible(false);
    Txtalign2 = named(displayBox(central), "Txtalign2");

    UpDown7 = new UpDown(Txtlevel, 1, 50, 1, central);
    UpDown1 = new UpDown(TxtCp, 0, 50, 1, central);
    UpDown14 = new UpDown(Txtfp, 0, 10, 1, central);
    UpDown6 = new UpDown(TxtAge, 20, 40, 1, central);
    // Health steps like fatigue: whole 4-point adjustments.
    UpDown15 = new UpDown(Txthealth, 0, 1000, 4, central);
    UpDown13 = new UpDown(TxtFatigue, 0, 1000, 4, central);
    UpDown12 = new UpDown(Txtalign2, kAlignmentMin, kAlignmentMax, 1, central);
    // A raw alignment outside the shown band leaves the box blank; a step starts from it.
    UpDown12->setStoredValue([this]() -> std::optional<int> {
        // With no record shown there is no stored value to step from.
        if (!shownP_) return std::nullopt;
        const std::size_t a = *shownP_ + place::alignment;
        std::array<std::uint8_t, 4> bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(byteAt(a + i));
        return alignmentStoredValue(bytes);
    });

    addRow(1, 5, "Level", Txtlevel, UpDown7);
    addRow(2, 5, "Character Points", TxtCp, UpDown1);
    addRow(3, 5, "Fate Points", Txtfp, UpDown14);
    addRow(4, 5, "Age", TxtAge, UpDown6);
    addRow(5, 5, "Health", Txthealth, UpDown15);
    addRow(6, 5, "Fatigue", TxtFatigue, UpDown13);
    addRow(7, 5, "Alignment", Txtalign2, UpDown12);

    CmbRace = new QComboBox(central);
    CmbRace->setObjectName("CmbRace");
    // The entries stand in raceTable order because the row index itself is the race byte: ShowRace
    // selects by it and CmbRaceClick writes it.
    for (const auto& r : raceTable()) CmbRace->addItem(r.name);
    CmbGender = new QComboBox(central);
    CmbGender->setObjectName("CmbGender");
    // The row index is the reverse of the gender byte: row 0, Male, is stored as 1 and row 1,
    // Female, as 0.
    CmbGender->addItems({"Male", "Female"});
    Combo1 = new QComboBox(central);
    Combo1->setObjectName("Combo1");
    // The rows must stay in the order of magicTechMeter, because Combo1Click uses the chosen row
    // as an index into that table.
    for (const auto& e : magicTechMeter()) Combo1->addItem(QString::fromStdString(e.text));
    grid->addWidget(new QLabel("Race", central), 8, 5);
    grid->addWidget(CmbRace, 8, 6, 1, 2);
    grid->addWidget(new QLabel("Gender", central), 9, 5);
    grid->addWidget(CmbGender, 9, 6, 1, 2);
    grid->addWidget(new QLabel("Magick / Tech Meter", central), 10, 0, 1, 2);
    grid->addWidget(Combo1, 10, 2, 1, 2);
    grid->addWidget(new QLabel("Background", central), 11, 0);
    grid->addWidget(Txtbg, 11, 1, 1, 7);
    grid->addWidget(Txtalign, 12, 0);

    // Room for every text in full: the drop-down lists fit their longest entry, the background box
    // the longest background name, and the name box a long character name.
    for (QComboBox* c : {CmbRace, CmbGender, Combo1}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The size hint depends on the entries, so this has to come after the lists are filled.
        c->setMinimumWidth(c->sizeHint().width());
    }
    int longestBackground = 0;
    for (const BackgroundRow& row : backgroundTable())
        longestBackground = std::max(longestBackground, Txtbg->fontMetrics().horizontalAdvance(
                                                            QString::fromUtf8(row.name.data(), row.name.size())));
    const int boxMargins = 16;
    Txtbg->setMinimumWidth(longestBackground + boxMargins);
    TxtCName->setMinimumWidth(TxtCName->fontMetrics().averageCharWidth() * 40 + boxMargins);
    grid->setHorizontalSpacing(10);

    connect(Txtlevel, &QLineEdit::textChanged, this, &frmVorEdit::TxtlevelChange);
    connect(TxtCp, &QLineEdit::textChanged, this, &frmVorEdit::TxtCpChange);
    connect(Txtfp, &QLineEdit::textChanged, this, &frmVorEdit::TxtfpChange);
    connect(TxtAge, &QLineEdit::textChanged, this, &frmVorEdit::TxtAgeChange);
    connect(Txthealth, &QLineEdit::textChanged, this, &frmVorEdit::TxthealthChange);
    connect(TxtFatigue, &QLineEdit::textChanged, this, &frmVorEdit::TxtFatigueChange);
    connect(Txtalign, &QLineEdit::textChanged, this, &frmVorEdit::TxtalignChange);
    connect(Txtalign2, &QLineEdit::textChanged, this, &frmVorEdit::Txtalign2Change);
    // Every choice the user makes writes, also the choice of the entry already shown (the
    // shown entry may no longer match the bytes after a sub-editor moved the points).
    connect(CmbRace, &QComboBox::activated, this, &frmVorEdit::CmbRaceClick);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so showing a
    // character in these lists writes nothing.
    connect(CmbGender, &QComboBox::activated, this, &frmVorEdit::CmbGenderClick);
    connect(Combo1, &QComboBox::activated, this, &frmVorEdit::Combo1Click);
}

void frmVorEdit::buildMenus()
{
    mnuFile = menuBar()->addMenu("&File");
    mnuitmOpen = mnuFile->addAction("&Open", QKeySequence("Ctrl+O"), this, &frmVorEdit::mnuitmOpenClick);
    mnuitmSave = mnuFile->addAction("&Save", QKeySequence("Ctrl+S"), this, &frmVorEdit::mnuitmSaveClick);
    mnuitmSaveas = mnuFile->addAction("Save &As", QKeySequence("Ctrl+A"), this, &frmVorEdit::mnuitmSaveasClick);
    mnuitmExit = mnuFile->addAction("E&xit", QKeySequence("Ctrl+X"), this, &frmVorEdit::mnuitmExitClick);

    mnuCharacter = menuBar()->addMenu("Character");
    mnuCharacter2 = menuBar()->addMenu("Character 2");
    mnuitmmc = mnuCharacter->addAction("Main Character", this, &frmVorEdit::mnuitmmcClick);
    mnuitmmc->setObjectName("mnuitmmc");
    mnuitmmc->setCheckable(true);
    const auto& table = companions();
    // Row i of the companion table, companionItems[i] and the argument of companionClick belong
    // together. partychecker and backg rely on this shared index.
    for (int i = 0; i < kCompanionCount; ++i) {
        QMenu* menu = table[i].menu == 1 ? mnuCharacter : mnuCharacter2;
        QAction* a = menu->addAction(QString::fromUtf8(table[i].caption.data(), table[i].caption.size()));
        a->setObjectName(QString::fromUtf8(table[i].menuItem.data(), table[i].menuItem.size()));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { companionClick(i); });
        companionItems[i] = a;
    }

    mnuSkillsMenu = menuBar()->addMenu("Skills");
    mnuitmMagic = mnuSkillsMenu->addAction("Magic Editor", QKeySequence("F1"), this, &frmVorEdit::mnuitmMagicClick);
    mnuitmTech = mnuSkillsMenu->addAction("Tech Editor", QKeySequence("F2"), this, &frmVorEdit::mnuitmTechClick);
    mnuitmSkills = mnuSkillsMenu->addAction("Skills", QKeySequence("F3"), this, &frmVorEdit::mnuitmSkillsClick);
    mnuitemAbout = menuBar()->addAction("About", this, &frmVorEdit::mnuitemAboutClick);

    // These need a loaded image; mnuitmOpenClick enables them after the first successful read.
    for (QAction* a : {mnuitmSave, mnuitmSaveas, mnuCharacter->menuAction(), mnuCharacter2->menuAction()})
        a->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Bytes of the image

int frmVorEdit::byteAt(std::size_t pos) const
{
    // A position past the end of the image reads as 0 instead of running out of the vector.
    return pos < fileBytes.size() ? fileBytes[pos] : 0;
}

void frmVorEdit::putByte(std::size_t pos, int value)
{
    // A write past the end is dropped; the image does not grow.
    if (pos >= fileBytes.size()) return;
    // A byte never wraps: values beyond its range are held at its ends.
    auto b = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    // The flag is raised just for a real difference. Filling the sheet runs the same handlers as
    // an edit, and they write back the value just read, so showing a character should not by
    // itself lead to the question about saving.
    if (fileBytes[pos] != b) {
        fileBytes[pos] = b;
        changedFlag = true;
    }
}

// The gate for edits to the character: with no record shown the write is dropped. The schematic
// list has its own position and goes straight to putByte.
void frmVorEdit::writeByte(std::size_t pos, int value)
{
    if (!shownP_) return;
    putByte(pos, value);
}

int frmVorEdit::boxNumber(QLineEdit* box) const
{
    // Blank or non-numeric text counts as 0, because toInt returns 0 when it fails.
    return box->text().toInt();
}

// ---------------------------------------------------------------------------------------------
// File menu

bool frmVorEdit::save(const QString& path)
{
    try {
        writeSaveFile(toPath(path), fileBytes);
    } catch (const std::exception& e) {
        // The image and the changed flag stay: nothing of the edits is lost.
        platform::showError(this, kCaption,
                            "The save file \"" + path + "\" could not be written.\n\n" + QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Cleared after the write has succeeded. mnuitmOpenClick recognises a failed save by the flag
    // still being set, while closeEvent and Save As look at the returned value.
    changedFlag = false;
    return true;
}

void frmVorEdit::mnuitmOpenClick()
{
    partychecker();
    if (changedFlag) {
        auto r = platform::askQuestion(this, kCaption, kChangedQuestion, platform::MsgButtons::YesNoCancel);
        if (r == platform::MsgResult::Cancel) return;
        if (r == platform::MsgResult::Yes) {
            mnuitmSaveClick();
            if (changedFlag) return;  // the save failed: keep the changes
        }
    }
    // Answering No to the question above has discarded nothing yet. If the file dialog is then
    // cancelled, the edited image and its changed flag are still in place.
    auto chosen = platform::dialogs().openFile(this, saveFileOptions("Open"));
    if (!chosen || chosen->isEmpty()) return;

    // Read into a new image; the current one stays until the whole read has succeeded.
    Bytes image;
    try {
        image = readSaveFile(toPath(*chosen));
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, "The file could not be read.\n\n" + QString::fromLocal8Bit(e.what()));
        return;
    }
    // An empty file is refused before the sheet or the current image is touched, so the earlier
    // save stays open.
    if (image.empty()) {
        platform::showMessage(this, "Empty file");
        return;
    }
    // The sheet is emptied before the images are swapped, because shownP_ and healthPlace_ are
    // positions in the old image and would point at unrelated bytes in the new one.
    clearSheet();
    fileBytes = std::move(image);
    imageLoaded = true;
    path_ = *chosen;
    changedFlag = false;
    mnuitmSave->setEnabled(true);
    mnuitmSaveas->setEnabled(true);
    mnuCharacter->menuAction()->setEnabled(true);
    mnuCharacter2->menuAction()->setEnabled(true);
    // The schematic position also belongs to the old image, so it is dropped together with the
    // list drawn from it.
    schematics_.reset();
    techForm->List1->clear();
    AskName();
}

void frmVorEdit::mnuitmSaveClick()
{
    if (!imageLoaded) return;
    // The confirmation appears after a successful write; on failure save has already shown its own
    // message.
    if (save(path_)) platform::dialogs().message(this, kCaption, "Gave Saved", platform::MsgIcon::None,
                                                 platform::MsgButtons::Ok);
}

void frmVorEdit::mnuitmSaveasClick()
{
    if (!imageLoaded) return;
    auto chosen = platform::dialogs().saveFile(this, saveFileOptions("Save As"));
    if (!chosen || chosen->isEmpty()) return;
    // The path moves to the new file once that file has been written. After a failed Save As, a
    // later Save still goes to the previous path.
    if (save(*chosen)) path_ = *chosen;
}

void frmVorEdit::mnuitmExitClick()
{
    // Closing runs through closeEvent, so Exit asks the same question about unsaved changes as the
    // window's close button.
    close();
}

void frmVorEdit::closeEvent(QCloseEvent* event)
{
    if (changedFlag) {
        auto r = platform::askQuestion(this, kCaption, kChangedQuestion, platform::MsgButtons::YesNoCancel);
        // The save runs for the answer Yes alone, and a failed save keeps the window open. With No
        // the close goes ahead and the edits are dropped.
        if (r == platform::MsgResult::Cancel || (r == platform::MsgResult::Yes && !save(path_))) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Selecting a character

void frmVorEdit::AskName()
{
    auto answer = platform::dialogs().inputText(
        this, "Input", "Enter character Name exactly as it appears in the game.(Case Specific)", "");
    // A cancelled prompt gives an empty name, so the name entered for an earlier file is not
    // carried over.
    mainName = answer.value_or(QString());
    TxtCName->setText(mainName);
    mnuitmmcClick();
}

void frmVorEdit::mnuitmmcClick()
{
    if (!imageLoaded) return;
    // Fate points can be stepped for the main character, while companionClick turns the stepper
    // off. Statchange leaves UpDown14 alone so that this choice survives the loading.
    UpDown14->setEnabled(true);
    // The old name is kept before the box is overwritten, because partychange may return to it.
    // partychecker reads the new name from the box, and the ticks it sets must be in place before
    // FindName, since backg uses them to tell a companion from the main character.
    previousName = TxtCName->text();
    TxtCName->setText(mainName);
    partychecker();
    FindName();
}

void frmVorEdit::FindName()
{
    const QString name = TxtCName->text();
    // The save holds names in the game's code page. A name it cannot hold is in no save: it is
    // not found, rather than searched for with "?" in place of its letters.
    std::optional<std::size_t> n;
    try {
        n = findName(fileBytes, platform::toGameText(name));
    } catch (const platform::UnrepresentableText&) {
    }
    // A missing main character leaves a blank sheet. There is no return to the previous character
    // here, unlike in notFound.
    if (!n) {
        clearSheet();
        platform::showMessage(this, name + "\r\n\r\nSearched to end.");
        return;
    }
    // The schematics are looked up from the position of the name, not from the stat record, so
    // their list is filled even when no usable record turns up below.
    Learntech(*n);
    auto p = findStatsBefore(fileBytes, *n);
    if (!p || !recordFits(fileBytes, *p)) {
        // No whole record before the name: nothing may be read or written for it. The name was
        // found, so no "not found" message; the sheet stays blank under the chosen name.
        clearSheet();
        return;
    }
    Statchange(*p);
}

void frmVorEdit::Learntech(std::size_t namePos)
{
    // Without a schematic array the result is empty, and Ftechlist then leaves the list blank.
    schematics_ = findSchematicArray(fileBytes, namePos);
    Ftechlist();
}

void frmVorEdit::companionClick(int row)
{
    if (!imageLoaded || row < 0 || row >= kCompanionCount) return;
    const Companion& c = companions()[row];
    UpDown14->setEnabled(false);
    previousName = TxtCName->text();
    TxtCName->setText(QString::fromUtf8(c.name.data(), c.name.size()));
    partychecker();
    FindPartyMember(c.pattern);
}

void frmVorEdit::FindPartyMember(std::string_view pattern)
{
    // A companion is located by the byte pattern of its table row; the name in the box serves for
    // display, ticks and messages.
    auto i = findPattern(fileBytes, patternBytes(pattern));
    if (!i) {
        notFound();
        return;
    }
    FindMemberStats(*i);
}

void frmVorEdit::FindMemberStats(std::size_t patternPos)
{
    auto j = findMemberStats(fileBytes, patternPos);
    if (!j || !recordFits(fileBytes, *j)) {
        notFound();
        return;
    }
    // The fit test has to come first, because this indexes the image without the range check of
    // byteAt. A strength of 0 or 21, for example, is outside 1 to 20, so the record is not shown
    // and the user gets the message below.
    int strength = fileBytes[*j + place::stat[Strength]];
    if (strength < 1 || strength > 20) {
        clearSheet();
        platform::showMessage(this, TxtCName->text() +
                                        " is either not in your party or they just joined and you did not "
                                        "raise their level at least once.");
        return;
    }
    Statchange(*j);
}

void frmVorEdit::notFound()
{
    clearSheet();
    // The message comes before partychange, which replaces the missing companion's name in the
    // box. clearSheet leaves that name standing.
    platform::showMessage(this, TxtCName->text() + " was not found in your savefile.");
    // The flag stops an endless exchange. Suppose companions A and B are both absent, A is in the
    // box and B is clicked: the return to A fails too, and by then previousName is B, so without
    // the flag the two would call each other back for ever.
    if (!inPartychange_) partychange();
}

void frmVorEdit::partychange()
{
    inPartychange_ = true;
    if (previousName == mainName) {
        mnuitmmcClick();
    } else {
        // A previous name that is neither the main one nor in the companion table gives a negative
        // row, and the sheet stays blank.
        int row = companionIndex(previousName.toStdString());
        if (row >= 0) companionClick(row);
    }
    inPartychange_ = false;
}

void frmVorEdit::partychecker()
{
    // Qt toggles a checkable item by itself when it is clicked, and these items are not in an
    // exclusive group. Clearing the ticks first and setting one from the name box keeps at most
    // one item ticked.
    mnuitmmc->setChecked(false);
    for (QAction* a : companionItems) a->setChecked(false);
    const QString name = TxtCName->text();
    if (name == mainName) {
        mnuitmmc->setChecked(true);
    } else {
        int row = companionIndex(name.toStdString());
        if (row >= 0) companionItems[row]->setChecked(true);
    }
    applyEnables();
}

// Sub-editors need a shown character; race, gender and schematic changes belong to the main
// character; Waromon has no skills window and the dog none of the three.
void frmVorEdit::applyEnables()
{
    const bool shown = imageLoaded && shownP_.has_value();
    const QString name = TxtCName->text();
    const bool main = shown && name == mainName;
    mnuitmMagic->setEnabled(shown);
    mnuitmTech->setEnabled(shown);
    mnuitmSkills->setEnabled(shown);
    // The name alone is not enough: the main character must also have a record on show, or these
    // lists would be open over a blank sheet.
    CmbRace->setEnabled(main);
    CmbGender->setEnabled(main);
    techForm->CmdChange->setEnabled(main);
    if (name == "Waromon") {
        mnuitmSkills->setEnabled(false);
    } else if (name == "Dog") {
        mnuitmSkills->setEnabled(false);
        mnuitmMagic->setEnabled(false);
        mnuitmTech->setEnabled(false);
    }
}

// Empties and disables the sheet so that nothing is written into a record that is not shown.
void frmVorEdit::clearSheet()
{
    // The positions go first, because emptying the boxes below fires their change handlers. With
    // no record shown, and with blank text failing to parse as a number, those handlers write
    // nothing.
    shownP_.reset();
    healthPlace_.reset();
    loadedFlag = 0;
    for (QLineEdit* box : statBox) box->clear();
    for (QLineEdit* box : modBox) box->clear();
    for (QLineEdit* box : {Txtlevel, TxtCp, Txtfp, TxtAge, Txthealth, TxtFatigue, Txtbg, Txtalign, Txtalign2})
        box->clear();
    for (QComboBox* c : {CmbRace, CmbGender, Combo1}) c->setCurrentIndex(-1);
    for (UpDown* u : {UpDown1, UpDown2, UpDown3, UpDown4, UpDown5, UpDown6, UpDown7, UpDown8, UpDown9, UpDown10,
                      UpDown11, UpDown12, UpDown13, UpDown14, UpDown15})
        u->setEnabled(false);
    // applyEnables does not cover this list, so it is switched off here and on again in
    // Statchange.
    Combo1->setEnabled(false);
    applyEnables();
}

// ---------------------------------------------------------------------------------------------
// The character sheet

void frmVorEdit::Statchange(std::size_t p)
{
    // While the flag is 0, the stat and level handlers skip the health and fatigue totals.
    // Otherwise they would combine half-filled boxes with the previous character's adjustments,
    // and the change handlers of the totals would write those adjustments into the new record.
    loadedFlag = 0;
    // backg sets entries just for the stats it shifts, so the previous character's shifts have to
    // be cleared here.
    backgroundModifiers.fill(0);
    shownP_ = p;
    // alignmentfix appends to this box, so it must start empty.
    Txtalign->clear();

    // UpDown14 is missing because the choice of character has already set it, and UpDown15 because
    // it depends on the health marker looked up below.
    for (UpDown* u : {UpDown1, UpDown2, UpDown3, UpDown4, UpDown5, UpDown6, UpDown7, UpDown8, UpDown9, UpDown10,
                      UpDown11, UpDown12, UpDown13})
        u->setEnabled(true);
    Combo1->setEnabled(true);

    // A character with no health marker before its record has no health place to write.
    healthPlace_.reset();
    if (auto h = findHealthMarker(fileBytes, p)) healthPlace_ = *h + kHealthAdjustmentOffset;
    UpDown15->setEnabled(healthPlace_.has_value());

    skillsForm->Data(p);
    magicForm->Data(p);
    techForm->Data(p);

    for (int k = 0; k < kStatCount; ++k) {
        const QString value = QString::number(byteAt(p + place::stat[k]));
        statBox[k]->setText(value);
        // If the stat box changed, statChange has just filled this box with the race of the
        // previous character. The plain value replaces that, and ShowRace and backg then put this
        // character's modifiers on top.
        modBox[k]->setText(value);
    }
    TxtCp->setText(QString::number(byteAt(p + place::characterPoints)));
    Txtfp->setText(QString::number(byteAt(p + place::fatePoints)));
    Txtlevel->setText(QString::number(byteAt(p + place::level)));
    magicktech();

    // The alignment maximum is the background's to lower; every character starts from the full range.
    UpDown12->setMaximum(kAlignmentMax);
    // The bytes are appended one by one, and the handler of Txtalign reads the whole text again
    // after a change, so Txtalign2 ends with the reading of all four.
    for (int i = 0; i < 4; ++i) alignmentfix(byteAt(p + place::alignment + i));

    // The race must be known before ShowRace fills the age box, because TxtAgeChange subtracts the
    // offset of loadedRace. A leftover race could write a different age into the record.
    loadedRace = byteAt(p + place::race);
    genderValue = byteAt(p + place::gender);
    ageValue = byteAt(p + place::age);
    ShowRace();

    // The place of the background depends on the gender list, which ShowRace has just set, so this
    // cannot move above that call.
    const std::size_t bg = CmbGender->currentText() == "Male" ? place::backgroundMale : place::backgroundFemale;
    // The id is two bytes, low byte first: 44 followed by 1 gives 44 + 256 = 300.
    backgroundId = byteAt(p + bg) + 256 * byteAt(p + bg + 1);
    // This has to follow ShowRace, which rebuilds modified values from the plain stats and would
    // overwrite background shifts applied earlier.
    backg();

    // The totals come last because their bases use the modified stats, which are complete once
    // backg has run.
    fatigueAdjustment = byteAt(p + place::fatigueAdjustment);
    fchange();
    // With no health place the old adjustment stays in the member, but healchange blanks the box
    // and returns before using it.
    if (healthPlace_) healthAdjustment = byteAt(*healthPlace_);
    healchange();
    // From here on, a change to a stat or the level also refreshes the totals that depend on it.
    loadedFlag = 1;
    applyEnables();
}

void frmVorEdit::ShowRace()
{
    CmbGender->setCurrentIndex(0);
    // Byte 0 selects Female; other values stay on Male, chosen just above.
    if (genderValue == 0) {
        CmbGender->setCurrentIndex(1);
        Txtstat1m->setText(QString::number(boxNumber(Txtstat1m) - 1));
        Txtstat2m->setText(QString::number(boxNumber(Txtstat2m) + 1));
    }
    const RaceInfo* race = raceInfo(loadedRace);
    if (!race) {
        // An unknown race: show the stored age as it is; age edits need the race's offset.
        CmbRace->setCurrentIndex(-1);
        TxtAge->setText(QString::number(ageValue));
        UpDown6->setEnabled(false);
        return;
    }
    CmbRace->setCurrentIndex(loadedRace);
    UpDown6->setRange(race->ageMin, race->ageMax);
    // The box shows the stored age plus the offset of the race, and TxtAgeChange takes the offset
    // off again. With an offset of 15, a stored 10 is shown as 25, and stepping to 26 stores 11.
    TxtAge->setText(QString::number(ageValue + race->ageOffset));
    for (int k = 0; k < kStatCount; ++k)
        if (race->loadMods[k] != 0) modBox[k]->setText(QString::number(boxNumber(statBox[k]) + race->loadMods[k]));
}

void frmVorEdit::backg()
{
    // The shift goes into the modified box and is also remembered, because statChange rebuilds
    // that box from the plain value after a step and needs the shift again.
    auto apply = [this](const std::vector<Shift>& shifts) {
        for (const Shift& s : shifts) {
            modBox[s.stat]->setText(QString::number(boxNumber(modBox[s.stat]) + s.delta));
            backgroundModifiers[s.stat] = s.delta;
        }
    };
    // For a ticked companion the box shows the companion's own name, and the shifts come from the
    // companion's table; the stored background id is not looked at.
    for (int i = 0; i < kCompanionCount; ++i) {
        if (!companionItems[i]->isChecked()) continue;
        const auto& name = companions()[i].name;
        Txtbg->setText(QString::fromUtf8(name.data(), name.size()));
        if (const auto* shifts = companionShifts(name)) apply(*shifts);
        return;
    }
    const BackgroundRow* row = findBackground(backgroundId);
    if (!row) {
        // An unknown id has no name to show; the previous character's must not stay.
        Txtbg->clear();
        return;
    }
    Txtbg->setText(QString::fromUtf8(row->name.data(), row->name.size()));
    apply(row->shifts);
    // The lower ceiling lasts until another character is loaded, when Statchange puts the full
    // maximum back before calling backg.
    if (row->soldSoul) UpDown12->setMaximum(kSoldSoulAlignmentMax);
}

void frmVorEdit::statChange(int k)
{
    bool ok = false;
    int value = statBox[k]->text().toInt(&ok);
    if (!ok || !shownP_) return;
    writeByte(*shownP_ + place::stat[k], value);
    const RaceInfo* race = raceInfo(loadedRace);
    if (race || k == Perception) {
        int raceMod = race ? race->changeMods[k] : 0;
        // For example, a stat of 12 with a background shift of 2 and a race modifier of -1 shows
        // 13. This must come before the totals below, which read the modified boxes.
        modBox[k]->setText(QString::number(backgroundModifiers[k] + value + raceMod));
    }
    if (loadedFlag != 1) return;
    // These cases mirror the inputs of the two bases: health uses modified Strength and Willpower,
    // fatigue modified Constitution and Willpower. A new input to either base needs its trigger
    // here.
    if (k == Strength) healchange();
    if (k == Constitution) fchange();
    if (k == Willpower) {
        healchange();
        fchange();
    }
}

void frmVorEdit::TxtlevelChange()
{
    bool ok = false;
    int value = Txtlevel->text().toInt(&ok);
    if (!ok || !shownP_) return;
    writeByte(*shownP_ + place::level, value);
    // The level enters both bases, so both totals follow it.
    if (loadedFlag == 1) {
        healchange();
        fchange();
    }
}

void frmVorEdit::TxtCpChange()
{
    bool ok = false;
    int value = TxtCp->text().toInt(&ok);
    if (ok && shownP_) writeByte(*shownP_ + place::characterPoints, value);
}

void frmVorEdit::TxtfpChange()
{
    bool ok = false;
    int value = Txtfp->text().toInt(&ok);
    if (ok && shownP_) writeByte(*shownP_ + place::fatePoints, value);
}

void frmVorEdit::TxtAgeChange()
{
    bool ok = false;
    int value = TxtAge->text().toInt(&ok);
    const RaceInfo* race = raceInfo(loadedRace);
    // Without a known race there is no offset to take off, so the age byte is left as it is.
    if (ok && shownP_ && race) writeByte(*shownP_ + place::age, value - race->ageOffset);
}

void frmVorEdit::CmbRaceClick()
{
    int index = CmbRace->currentIndex();
    if (loadedFlag == 1 && shownP_ && index >= 0 && index < kRaceCount) writeByte(*shownP_ + place::race, index);
}

void frmVorEdit::CmbGenderClick()
{
    int index = CmbGender->currentIndex();
    // Turns the row back into the stored byte, the reverse of the test in ShowRace.
    if (loadedFlag == 1 && shownP_ && index >= 0) writeByte(*shownP_ + place::gender, index == 0 ? 1 : 0);
}

void frmVorEdit::healchange()
{
    // The base is stored before the box is set, because setText runs TxthealthChange at once and
    // that handler subtracts baseHealth_ from the shown total.
    baseHealth_ = voredit::baseHealth(boxNumber(Txtstat1m), boxNumber(Txtstat7m), boxNumber(Txtlevel));
    if (!healthPlace_) {
        Txthealth->clear();
        return;
    }
    // With a base of 40 and an adjustment of 5 the box shows 60. If the base then rises to 44, the
    // adjustment is kept and the box shows 64.
    Txthealth->setText(QString::number(baseHealth_ + 4 * healthAdjustment));
}

void frmVorEdit::fchange()
{
    // As with health, the new base must be in place before the text changes, since
    // TxtFatigueChange works the adjustment out from it.
    baseFatigue_ = voredit::baseFatigue(boxNumber(Txtstat2m), boxNumber(Txtstat7m), boxNumber(Txtlevel));
    TxtFatigue->setText(QString::number(baseFatigue_ + 4 * fatigueAdjustment));
}

void frmVorEdit::TxthealthChange()
{
    bool ok = false;
    int shown = Txthealth->text().toInt(&ok);
    if (!ok || !shownP_ || !healthPlace_) return;
    if (shown < baseHealth_) {
        // The adjustment cannot be negative, so a total under the base is set back to it. This
        // setText calls the handler again with shown equal to the base, and that inner call stores
        // the adjustment of 0, so the outer one just returns.
        Txthealth->setText(QString::number(baseHealth_));
        return;
    }
    // The reverse of healchange: a shown 60 over a base of 40 gives 5 steps of 4 points. The cap
    // keeps the member equal to what fits in its byte, so later totals agree with the image.
    healthAdjustment = std::min(quarterSteps(shown - baseHealth_), 255);
    writeByte(*healthPlace_, healthAdjustment);
}

void frmVorEdit::TxtFatigueChange()
{
    bool ok = false;
    int shown = TxtFatigue->text().toInt(&ok);
    if (!ok || !shownP_) return;
    if (shown < baseFatigue_) {
        TxtFatigue->setText(QString::number(baseFatigue_));
        return;
    }
    // Same rule as for health, except that this adjustment lies inside the character record and
    // needs no separate place.
    fatigueAdjustment = std::min(quarterSteps(shown - baseFatigue_), 255);
    writeByte(*shownP_ + place::fatigueAdjustment, fatigueAdjustment);
}

void frmVorEdit::magicktech()
{
    if (!shownP_) return;
    auto index = meterIndex(byteAt(*shownP_ + place::magickPoints), byteAt(*shownP_ + place::techPoints));
    // A pair the meter does not hold shows no entry rather than another character's.
    Combo1->setCurrentIndex(index ? *index : -1);
}

void frmVorEdit::Combo1Click()
{
    int index = Combo1->currentIndex();
    if (!shownP_ || index < 0) return;
    const MeterEntry& e = magicTechMeter()[index];
    // Both counters are written together, so the record then holds exactly the pair of the chosen
    // entry.
    writeByte(*shownP_ + place::magickPoints, e.magick);
    writeByte(*shownP_ + place::techPoints, e.tech);
}

// ---------------------------------------------------------------------------------------------
// Alignment

void frmVorEdit::alignmentfix(int byte)
{
    Txtalign->setText(Txtalign->text() + QString::fromStdString(alignmentByteText(static_cast<std::uint8_t>(byte))));
}

void frmVorEdit::TxtalignChange()
{
    // Cleared first, so raw text with no shown value leaves the box blank instead of keeping an
    // earlier number.
    Txtalign2->clear();
    if (auto shown = alignmentFromRawText(Txtalign->text().toStdString())) Txtalign2->setText(QString::number(*shown));
}

void frmVorEdit::Txtalign2Change()
{
    auto shown = parseShownAlignment(Txtalign2->text().toStdString());
    // Text that does not parse, such as a blank box, writes nothing, so a raw alignment that
    // cannot be shown keeps its bytes until the user steps it.
    if (!shown) return;
    auto b = alignmentBytes(*shown);
    alichange(b[0], b[1], b[2], b[3]);
}

void frmVorEdit::alichange(int b1, int b2, int b3, int b4)
{
    if (!shownP_) return;
    const std::size_t a = *shownP_ + place::alignment;
    writeByte(a, b1);
    writeByte(a + 1, b2);
    writeByte(a + 2, b3);
    writeByte(a + 3, b4);
}

// ---------------------------------------------------------------------------------------------
// Sub-editors

int frmVorEdit::Getskill(std::size_t place)
{
    // The place is a position in the whole image, not an offset in the record. The byte reaches
    // the form through Returnskill and the caller as the result; GetMagic and GetTech work the
    // same way.
    int v = byteAt(place);
    skillsForm->Returnskill(v);
    return v;
}

int frmVorEdit::GetMagic(std::size_t place)
{
    int v = byteAt(place);
    magicForm->Returnmag(v);
    return v;
}

int frmVorEdit::GetTech(std::size_t place)
{
    int v = byteAt(place);
    techForm->Returntech(v);
    return v;
}

void frmVorEdit::Magicchange(std::size_t place, int value, int mt, int delta)
{
    if (!shownP_) return;
    writeByte(place, value);
    // A value of 1 moves the magick counter and 2 the tech counter; with other values the byte is
    // written and no counter moves.
    if (mt != 1 && mt != 2) return;
    const std::size_t counter = *shownP_ + (mt == 1 ? place::magickPoints : place::techPoints);
    // With a delta of 2, a counter at 5 becomes 7, while a counter at 0 stays at 0. The meter list
    // on the sheet is not refreshed here.
    writeByte(counter, moveCounter(byteAt(counter), delta));
}

void frmVorEdit::Ftechlist()
{
    QListWidget* list = techForm->List1;
    list->clear();
    if (!schematics_) return;
    for (std::size_t i = 0; i < schematics_->count; ++i) {
        auto name = schematicName(schematicIdAt(fileBytes, *schematics_, i));
        if (!name) continue;
        auto* item = new QListWidgetItem(QString::fromUtf8(name->data(), name->size()), list);
        // Elements with an unknown id are skipped, so a list row can differ from the element
        // number: if element 1 is unknown, row 1 holds element 2. The stored number is what
        // ftechange expects.
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
}

void frmVorEdit::ftechange(int element, int low, int high)
{
    if (!schematics_ || element < 0 || static_cast<std::size_t>(element) >= schematics_->count) return;
    // Elements are 4 bytes apart, so element 3 starts at s + 25. The two lower bytes are replaced
    // and the other two stay as they are.
    const std::size_t at = schematics_->s + 13 + 4 * static_cast<std::size_t>(element);
    putByte(at, low);
    putByte(at + 1, high);
    // The list is drawn anew from the image, so the row shows the name that belongs to the bytes
    // now stored.
    Ftechlist();
}

void frmVorEdit::subEditorBack(QWidget* form)
{
    // The way back for a sub-editor: the main window was hidden when the editor opened, so it has
    // to be shown again here.
    form->hide();
    show();
}

void frmVorEdit::mnuitmMagicClick()
{
    // The enabled state set by applyEnables is checked again, so a direct call to this slot does
    // not open the editor without a shown character.
    if (!mnuitmMagic->isEnabled()) return;
    hide();
    magicForm->show();
    magicForm->Magicedit();
}

void frmVorEdit::mnuitmTechClick()
{
    if (!mnuitmTech->isEnabled()) return;
    hide();
    techForm->show();
    techForm->TechEdit();
}

void frmVorEdit::mnuitmSkillsClick()
{
    if (!mnuitmSkills->isEnabled()) return;
    hide();
    skillsForm->show();
    skillsForm->skills();
}

void frmVorEdit::mnuitemAboutClick()
{
    hide();
    // Unlike the three editors, this window needs no character, so there is no check before it
    // opens.
    aboutForm->FormLoad();
    aboutForm->show();
}
