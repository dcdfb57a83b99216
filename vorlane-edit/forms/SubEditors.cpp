// Skills, magic and tech sub-editors and the about box.
#include "vorlane-edit/forms/SubEditors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "vorlane-edit/core/SaveImage.h"
#include "vorlane-edit/forms/UpDown.h"
#include "vorlane-edit/forms/MainWindow.h"

using namespace voredit;

namespace {

// Edits the shown character's skills, spell colleges and tech disciplines, and swaps found
// schematics; an about box is here too. In each editor Data sets the record position first, then
// the fill method reads the bytes through the main window into the boxes. The level boxes are
// read-only, so a stepper changes their text, and the change signal runs a handler that writes
// through Magicchange. Filling fires the same signals, so loadedFlag stays 0 until it ends: the
// skill handler then returns at once, and the other two pass a point change of 0. Back and closing
// both end in subEditorBack.
QLineEdit* levelBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setEnabled(false);
    box->setMaximumWidth(40);
    return box;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Skills

FrmSkills::FrmSkills(frmVorEdit* main) : QWidget(nullptr), main_(main)
{
    setObjectName("FrmSkills");
    setWindowTitle("Skills");
    auto* grid = new QGridLayout(this);
    const char* labels[kSkillRows] = {"Bow ",     "Dodge",      "Melee",     "Throwing", "Backstab",  "Pickpocket",
                                      "Prowling", "Spot Trap",  "Gambling",  "Haggle",   "Heal",      "Persuasion",
                                      "Repair",   "Firearms",   "Picklocks", "Disarm Traps"};
    const struct { int firstRow; const char* title; } groups[] = {
        {0, "Combat Skill Levels"}, {4, "Thief Skill Levels"}, {8, "Social Skills"}, {12, "Tech Skill Levels"}};
    int line = 0;
    for (int k = 0; k < kSkillRows; ++k) {
        for (const auto& g : groups) {
            if (g.firstRow != k) continue;
            grid->addWidget(new QLabel(QString("<b>%1</b>").arg(g.title), this), line, 0);
            grid->addWidget(new QLabel("Level", this), line, 1);
            grid->addWidget(new QLabel("Rank", this), line, 3);
            ++line;
        }
        Txtskill[k] = levelBox(this, QString("Txtskill%1").arg(k + 1));
        Steppers[k] = new ::UpDown(Txtskill[k], 0, 5, 1, this);
        // A blank row (a byte outside the bands) steps from the level this character has stored.
        Steppers[k]->setStoredValue([this, k]() -> std::optional<int> {
            // With no character shown there is no byte to start from, so a step over a blank row
            // does nothing.
            if (!main_->shownRecord()) return std::nullopt;
            return storedSkill(storedByte(k)).level;
        });
        Combo[k] = new QComboBox(this);
        Combo[k]->setObjectName(QString("Combo%1").arg(k + 1));
        for (auto r : kRankNames) Combo[k]->addItem(QString::fromUtf8(r.data(), r.size()));
        grid->addWidget(new QLabel(labels[k], this), line, 0);
        grid->addWidget(Txtskill[k], line, 1);
        grid->addWidget(Steppers[k], line, 2);
        grid->addWidget(Combo[k], line, 3);
        ++line;
        // Level and rank are stored together in one byte, so both signals run the same handler and
        // either change rewrites the whole byte.
        connect(Txtskill[k], &QLineEdit::textChanged, this, [this, k] { TxtskillChange(k); });
        connect(Combo[k], &QComboBox::currentIndexChanged, this, [this, k] { TxtskillChange(k); });
    }
    CmdBack = new QPushButton("Back", this);
    grid->addWidget(CmdBack, line, 3);
    connect(CmdBack, &QPushButton::clicked, this, &FrmSkills::CmdBackClick);
}

// Moves only the position. skills() must follow, or the boxes keep the former character's values
// while edits go to the new place.
void FrmSkills::Data(std::size_t p)
{
    p_ = p;
}

// The handler is off while rows fill, because SkillDecode sets the level before the rank: a run in
// between would pair the new level with the old rank and write that.
void FrmSkills::skills()
{
    loadedFlag = 0;
    for (int k = 0; k < kSkillRows; ++k) {
        // The result is not used here. SkillDecode takes the byte from lastRead, which Returnskill
        // sets, so each read must come directly before its decode.
        main_->Getskill(p_ + place::skill(k + 1));
        if (!SkillDecode(k)) {
            // A byte outside the four bands has no level and rank to show; it stays as it is
            // until the row is edited.
            Txtskill[k]->clear();
            Combo[k]->setCurrentIndex(-1);
        }
    }
    loadedFlag = 1;
}

// Leaves both boxes untouched and returns false when the byte does not decode, so that skills()
// can blank the row.
bool FrmSkills::SkillDecode(int row)
{
    auto v = decodeSkill(lastRead);
    if (!v) return false;
    Txtskill[row]->setText(QString::number(v->level));
    Combo[row]->setCurrentIndex(v->rank);
    return true;
}

// The rank goes in by its text, not its index, so the names in the box must be ones encodeSkill
// knows.
int FrmSkills::SkillEncode(int row) const
{
    return encodeSkill(Txtskill[row]->text().toInt(), Combo[row]->currentText().toStdString());
}

void FrmSkills::TxtskillChange(int row)
{
    if (loadedFlag != 1) return;
    bool ok = false;
    int level = Txtskill[row]->text().toInt(&ok);
    // A blank level ends here, so a rank picked on a blank row is written only once a step has
    // given the row a level.
    if (!ok) return;
    if (Combo[row]->currentIndex() < 0) {
        // A row that showed no rank gets the rank stored in its byte, which runs this handler
        // again and writes.
        Combo[row]->setCurrentIndex(storedSkill(storedByte(row)).rank);
        return;
    }
    // Stepping a ranked skill from 1 down to 0 also gets here. The reset relies on the first rank
    // being "None"; it fires currentIndexChanged, and that nested run writes the byte, so this run
    // returns.
    if (level == 0 && Combo[row]->currentText() != "None") {
        platform::showMessage(this, "You can't raise rank without raising level.");
        Combo[row]->setCurrentIndex(0);
        return;
    }
    // Mode 0 with a delta of 0: skill levels move neither the magick nor the tech points.
    main_->Magicchange(p_ + place::skill(row + 1), SkillEncode(row), 0, 0);
}

int FrmSkills::storedByte(int row) const
{
    return main_->byteAt(p_ + place::skill(row + 1));
}

void FrmSkills::CmdBackClick()
{
    main_->subEditorBack(this);
}

// Closing the window by its frame takes the same way back as the button, so the main window is
// shown again in both cases.
void FrmSkills::closeEvent(QCloseEvent* event)
{
    event->accept();
    main_->subEditorBack(this);
}

// ---------------------------------------------------------------------------------------------
// Magic

FrmMagicEdit::FrmMagicEdit(frmVorEdit* main) : QWidget(nullptr), main_(main)
{
    setObjectName("FrmMagicEdit");
    setWindowTitle("Magic Editor");
    auto* grid = new QGridLayout(this);
    const char* names[kColleges] = {"Txtmagic1", "Txtmagic2",  "Txtmagic3",  "TxtMagic4",  "TxtMagic5",  "TxtMagic6",
                                    "TxtMagic7", "TxtMagic8",  "Txtmagic9",  "TxtMagic10", "TxtMagic11", "TxtMagic12",
                                    "TxtMagic13", "TxtMagic14", "TxtMagic15", "TxtMagic16"};
    const char* labels[kColleges] = {
        "Conveyance Magic level", "Divination Magic Level", "Air Magic Level", "Earth Magic Level",
        "Fire Magic Level", "Water Magic level", "Force Magic Level", "Mental Magic Level",
        "Meta Magic Level", "Morph Magic Level", "Nature Magic level", "Necromatic Black Magic Level",
        "Necromatic White Magic Level", "Phantasm Magic Level", "Summoning Magic Level", "Temporal Magic Level"};
    for (int k = 0; k < kColleges; ++k) {
        Txtmagic[k] = levelBox(this, names[k]);
        Steppers[k] = new ::UpDown(Txtmagic[k], 0, 5, 1, this);
        // Two blocks of eight rows, each three columns wide for label, box and stepper. College
        // index 9 goes to row 1, column 3.
        int row = k % 8, col = (k / 8) * 3;
        grid->addWidget(new QLabel(labels[k], this), row, col);
        grid->addWidget(Txtmagic[k], row, col + 1);
        grid->addWidget(Steppers[k], row, col + 2);
        connect(Txtmagic[k], &QLineEdit::textChanged, this, [this, k] { TxtmagicChange(k); });
    }
    Command1 = new QPushButton("Back", this);
    Command1->setObjectName("Command1");
    grid->addWidget(Command1, 8, 4, 1, 2);
    connect(Command1, &QPushButton::clicked, this, &FrmMagicEdit::Command1Click);
}

// Clearing the flag makes any text change before the next Magicedit count as filling, so it moves
// no points.
void FrmMagicEdit::Data(std::size_t p)
{
    p_ = p;
    loadedFlag = 0;
}

void FrmMagicEdit::Magicedit()
{
    // Filling must never move the point counter, however often the window is opened.
    loadedFlag = 0;
    for (int k = 0; k < kColleges; ++k) {
        int level = main_->GetMagic(p_ + place::college(k + 1));
        // When the text differs from the former one, this runs TxtmagicChange at once, which
        // writes the level just read with a delta of 0.
        Txtmagic[k]->setText(QString::number(level));
        lastLevels[k] = level;
    }
    loadedFlag = 1;
}

// The change is measured from the last level handled, not from the level at opening. Steps from 2
// to 3 and on to 4 give 1 each time, so the points move once per step.
int FrmMagicEdit::Magicdelta(int k, int level) const
{
    return loadedFlag == 1 ? level - lastLevels[k] : 0;
}

void FrmMagicEdit::TxtmagicChange(int k)
{
    bool ok = false;
    int level = Txtmagic[k]->text().toInt(&ok);
    if (!ok) return;
    main_->Magicchange(p_ + place::college(k + 1), level, 1, Magicdelta(k, level));
    // Must come after the delta is taken, which needs the former level.
    lastLevels[k] = level;
}

void FrmMagicEdit::Command1Click()
{
    main_->subEditorBack(this);
}

void FrmMagicEdit::closeEvent(QCloseEvent* event)
{
    event->accept();
    main_->subEditorBack(this);
}

// ---------------------------------------------------------------------------------------------
// Tech

FrmTechEdit::FrmTechEdit(frmVorEdit* main) : QWidget(nullptr), main_(main)
{
    setObjectName("FrmTechEdit");
    setWindowTitle("Tech Editor");
    auto* grid = new QGridLayout(this);
    const char* labels[kDisciplines] = {"Herbology Tech Level", "Chemistry Tech Level", "Electric Tech Level",
                                        "Explosives Tech Level", "Gun Smithy Tech Level", "Mechanical Tech Level",
                                        "Smithy Tech Level", "Therapeutics Tech Level"};
    for (int k = 0; k < kDisciplines; ++k) {
        TxtTech[k] = levelBox(this, QString("TxtTech%1").arg(k + 1));
        // Disciplines step up to 7, while skills and colleges stop at 5.
        Steppers[k] = new ::UpDown(TxtTech[k], 0, 7, 1, this);
        grid->addWidget(new QLabel(labels[k], this), k, 0);
        grid->addWidget(TxtTech[k], k, 1);
        grid->addWidget(Steppers[k], k, 2);
        connect(TxtTech[k], &QLineEdit::textChanged, this, [this, k] { TxtTechChange(k); });
    }
    grid->addWidget(new QLabel("    Player's Current Found     Tech Schematics", this), 0, 3);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    grid->addWidget(List1, 1, 3, 7, 1);
    grid->addWidget(new QLabel("All Found Tech Schematics", this), 0, 4);
    LstFoundTech = new QListWidget(this);
    LstFoundTech->setObjectName("LstFoundTech");
    for (const auto& s : schematicNames()) LstFoundTech->addItem(QString::fromUtf8(s.name.data(), s.name.size()));
    // Sorting breaks any link between a row and its schematic number, so CmdChangeClick finds the
    // number by name.
    LstFoundTech->sortItems();
    grid->addWidget(LstFoundTech, 1, 4, 7, 1);
    CmdChange = new QPushButton("Change", this);
    CmdChange->setObjectName("CmdChange");
    CmdBack = new QPushButton("Back", this);
    CmdBack->setObjectName("CmdBack");
    grid->addWidget(CmdChange, 8, 3);
    grid->addWidget(CmdBack, 8, 4);
    connect(List1, &QListWidget::currentRowChanged, this, &FrmTechEdit::List1Click);
    connect(CmdChange, &QPushButton::clicked, this, &FrmTechEdit::CmdChangeClick);
    connect(CmdBack, &QPushButton::clicked, this, &FrmTechEdit::CmdBackClick);
}

void FrmTechEdit::Data(std::size_t p)
{
    p_ = p;
    loadedFlag = 0;
}

// Works as Magicedit does: each level becomes the base for the next delta, and the flag is raised
// only after the last row.
void FrmTechEdit::TechEdit()
{
    loadedFlag = 0;
    for (int k = 0; k < kDisciplines; ++k) {
        int level = main_->GetTech(p_ + place::discipline(k + 1));
        TxtTech[k]->setText(QString::number(level));
        lastLevels[k] = level;
    }
    loadedFlag = 1;
}

int FrmTechEdit::Techdelta(int k, int level) const
{
    return loadedFlag == 1 ? level - lastLevels[k] : 0;
}

// Mode 2 charges the difference to the tech points, where the college handler uses mode 1 for
// magick points.
void FrmTechEdit::TxtTechChange(int k)
{
    bool ok = false;
    int level = TxtTech[k]->text().toInt(&ok);
    if (!ok) return;
    main_->Magicchange(p_ + place::discipline(k + 1), level, 2, Techdelta(k, level));
    lastLevels[k] = level;
}

// Picks the same name in the full list, so pressing Change straight afterwards reports it as
// already learned until another name is chosen there. There is no current item when the list is
// empty, hence the null check.
void FrmTechEdit::List1Click()
{
    QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    const auto found = LstFoundTech->findItems(item->text(), Qt::MatchExactly);
    if (!found.isEmpty()) LstFoundTech->setCurrentItem(found.first());
}

void FrmTechEdit::CmdChangeClick()
{
    if (!CmdChange->isEnabled()) return;
    QListWidgetItem* target = List1->currentItem();
    QListWidgetItem* chosen = LstFoundTech->currentItem();
    // A list can have a current item that is not selected, so both are tested before anything is
    // replaced.
    if (!target || !chosen || !target->isSelected() || !chosen->isSelected()) {
        platform::showMessage(this, "One or both of the items in the lists are blank. You need to select an item "
                                    "from both lists before a change will occur.");
        return;
    }
    const QString name = chosen->text();
    // Keeps the found list free of duplicates: a name it already holds is refused, the target's
    // own name included.
    if (!List1->findItems(name, Qt::MatchExactly).isEmpty()) {
        platform::showMessage(this, "You already learned this schematic.");
        return;
    }
    auto id = schematicId(name.toStdString());
    if (!id) return;
    // The element comes from the row's stored data, not from its position in the list. The number
    // is passed as two bytes, low first: 300 becomes 44 and 1.
    main_->ftechange(target->data(Qt::UserRole).toInt(), *id & 0xFF, *id >> 8);
}

void FrmTechEdit::CmdBackClick()
{
    main_->subEditorBack(this);
}

void FrmTechEdit::closeEvent(QCloseEvent* event)
{
    event->accept();
    main_->subEditorBack(this);
}

// ---------------------------------------------------------------------------------------------
// About box

namespace {
// The about box builds its text from these numbers, while main() sets the application version as a
// separate string, so a new version has to be entered in both places.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 8;
constexpr int kVersionRevision = 0;
} // namespace

frmVorAbout::frmVorAbout(frmVorEdit* main) : QWidget(nullptr), main_(main)
{
    setObjectName("frmVorAbout");
    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    lblVersion = new QLabel(this);
    lblDescription = new QLabel(
        "Changes a character of a saved game: statistics, level, points, race, gender, age, health, fatigue, "
        "alignment, skills, spell colleges, tech disciplines and schematics.",
        this);
    lblDescription->setWordWrap(true);
    lblDisclaimer = new QLabel("Warning: back up your save games before editing them.", this);
    lblDisclaimer->setWordWrap(true);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setDefault(true);
    // The casts give the list one element type, which the loop needs because labels and button
    // differ. The order here is the order on screen.
    for (QWidget* w : {static_cast<QWidget*>(lblTitle), static_cast<QWidget*>(lblVersion),
                       static_cast<QWidget*>(lblDescription), static_cast<QWidget*>(lblDisclaimer),
                       static_cast<QWidget*>(cmdOK)})
        layout->addWidget(w);
    connect(cmdOK, &QPushButton::clicked, this, &frmVorAbout::cmdOKClick);
}

// Fills the title and version labels, which the constructor leaves empty. The name is read at this
// point, so it must have been set on the application before.
void frmVorAbout::FormLoad()
{
    const QString title = QApplication::applicationName();
    setWindowTitle("About " + title);
    lblTitle->setText(title);
    lblVersion->setText(QString("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
}

void frmVorAbout::cmdOKClick()
{
    main_->subEditorBack(this);
}

void frmVorAbout::closeEvent(QCloseEvent* event)
{
    event->accept();
    main_->subEditorBack(this);
}

// OK is also the cancel button: Escape closes the box.
void frmVorAbout::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are handled here because Qt's default button only answers them inside a
    // QDialog, and this is a plain widget.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOKClick();
        return;
    }
    QWidget::keyPressEvent(event);
}
