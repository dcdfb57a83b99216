// The main window of Vorlane Edit: the save image, the character menus and the character sheet
// with its alignment and background. Every change handler writes its value straight into the
// image at the shown character's place; File, Save writes the image back whole.
#pragma once

#include <array>
#include <optional>

#include <QMainWindow>
#include <QString>

#include "vorlane-edit/core/SaveImage.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class UpDown;
class FrmSkills;
class FrmMagicEdit;
class FrmTechEdit;
class frmVorAbout;

class frmVorEdit : public QMainWindow {
    Q_OBJECT
public:
    explicit frmVorEdit(QWidget* parent = nullptr);
    ~frmVorEdit() override;

    // --- image and state ---
    const voredit::Bytes& image() const { return fileBytes; }
    // The byte at `pos` in the image; 0 past its end.
    int byteAt(std::size_t pos) const;
    bool isChanged() const { return changedFlag; }
    QString currentPath() const { return path_; }
    QString mainCharacterName() const { return mainName; }
    // P of the shown character; nothing when no character is shown.
    std::optional<std::size_t> shownRecord() const { return shownP_; }
    int loadedFlag = 0;
    std::array<int, voredit::kStatCount> backgroundModifiers{};

    // --- controls ---
    QLineEdit* TxtCName;
    QLineEdit *TxtStat1, *TxtStat2, *TxtStat3, *TxtStat4, *TxtStat5, *TxtStat6, *TxtStat7, *TxtStat8;
    QLineEdit *Txtstat1m, *Txtstat2m, *Txtstat3m, *TxtStat4m, *Txtstat5m, *Txtstat6m, *Txtstat7m, *Txtstat8m;
    QLineEdit *Txtlevel, *TxtCp, *Txtfp, *TxtAge, *Txthealth, *TxtFatigue;
    QComboBox *CmbRace, *CmbGender, *Combo1;
    QLineEdit* Txtbg;
    QLineEdit* Txtalign;   // hidden: the four alignment bytes as hexadecimal text
    QLineEdit* Txtalign2;  // the shown alignment
    UpDown *UpDown1, *UpDown2, *UpDown3, *UpDown4, *UpDown5, *UpDown6, *UpDown7, *UpDown8, *UpDown9,
        *UpDown10, *UpDown11, *UpDown12, *UpDown13, *UpDown14, *UpDown15;
    std::array<QLineEdit*, voredit::kStatCount> statBox{};
    std::array<QLineEdit*, voredit::kStatCount> modBox{};
    std::array<UpDown*, voredit::kStatCount> statUpDown{};

    QMenu *mnuFile, *mnuCharacter, *mnuCharacter2, *mnuSkillsMenu;
    QAction *mnuitmOpen, *mnuitmSave, *mnuitmSaveas, *mnuitmExit;
    QAction* mnuitmmc;
    std::array<QAction*, 27> companionItems{};  // in the order of the companion table
    QAction *mnuitmMagic, *mnuitmTech, *mnuitmSkills;
    QAction* mnuitemAbout;

    FrmSkills* skillsForm;
    FrmMagicEdit* magicForm;
    FrmTechEdit* techForm;
    frmVorAbout* aboutForm;

    // --- procedures used by the sub-editors ---
    int Getskill(std::size_t place);
    int GetMagic(std::size_t place);
    int GetTech(std::size_t place);
    // Writes value at the place; mt 1 moves the magick points, mt 2 the tech points by delta.
    void Magicchange(std::size_t place, int value, int mt, int delta);
    void Ftechlist();
    void ftechange(int element, int low, int high);
    void partychecker();
    void partychange();
    void Statchange(std::size_t p);
    void healchange();
    void fchange();
    void magicktech();
    void backg();
    void alignmentfix(int byte);
    void alichange(int b1, int b2, int b3, int b4);
    void Learntech(std::size_t namePos);

public slots:
    void mnuitmOpenClick();
    void mnuitmSaveClick();
    void mnuitmSaveasClick();
    void mnuitmExitClick();
    void mnuitmmcClick();
    void companionClick(int row);
    void mnuitmMagicClick();
    void mnuitmTechClick();
    void mnuitmSkillsClick();
    void mnuitemAboutClick();

    void statChange(int stat);
    void TxtlevelChange();
    void TxtCpChange();
    void TxtfpChange();
    void TxtAgeChange();
    void TxthealthChange();
    void TxtFatigueChange();
    void CmbRaceClick();
    void CmbGenderClick();
    void Combo1Click();
    void TxtalignChange();   // AlignRead
    void Txtalign2Change();  // AlignWrite

    // Shows the main window again when a sub-editor or the about box goes back.
    void subEditorBack(QWidget* form);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSheet();
    void buildMenus();
    void AskName();
    void FindName();
    void FindPartyMember(std::string_view pattern);
    void FindMemberStats(std::size_t patternPos);
    void ShowRace();
    void notFound();
    void clearSheet();
    void applyEnables();
    bool save(const QString& path);
    // Writes one byte of the shown character's record (nothing when no character is shown).
    void writeByte(std::size_t pos, int value);
    // Writes one byte anywhere in the image, within bounds; raises the changed flag on a change.
    void putByte(std::size_t pos, int value);
    int boxNumber(QLineEdit* box) const;

    voredit::Bytes fileBytes;
    bool imageLoaded = false;
    QString path_;
    QString mainName;
    QString previousName;
    bool changedFlag = false;
    bool inPartychange_ = false;

    std::optional<std::size_t> shownP_;
    std::optional<std::size_t> healthPlace_;
    std::optional<voredit::SchematicArray> schematics_;
    int loadedRace = 0;
    int genderValue = 1;
    int ageValue = 0;
    int backgroundId = 0;
    int baseHealth_ = 0, healthAdjustment = 0;
    int baseFatigue_ = 0, fatigueAdjustment = 0;
};
