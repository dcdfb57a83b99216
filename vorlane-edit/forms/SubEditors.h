// The three sub-editors of Vorlane Edit: skills with their ranks, spell colleges, and tech
// disciplines with the main character's found schematics. Each reads and writes the image
// through the main window at the places of the character the sheet shows.
#pragma once

#include <array>
#include <cstddef>

#include <QWidget>

#include "vorlane-edit/core/Skills.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class UpDown;
class frmVorEdit;

class FrmSkills : public QWidget {
    Q_OBJECT
public:
    explicit FrmSkills(frmVorEdit* main);
    void Data(std::size_t p);
    void skills();
    void Returnskill(int value) { lastRead = value; }

    std::array<QLineEdit*, voredit::kSkillRows> Txtskill{};
    std::array<QComboBox*, voredit::kSkillRows> Combo{};
    std::array<::UpDown*, voredit::kSkillRows> Steppers{};
    QPushButton* CmdBack;
    int loadedFlag = 0;

public slots:
    void TxtskillChange(int row);  // row 0..15; also run by a click of the row's rank box
    void CmdBackClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool SkillDecode(int row);
    int SkillEncode(int row) const;
    int storedByte(int row) const;  // the row's skill byte in the image

    frmVorEdit* main_;
    std::size_t p_ = 0;
    int lastRead = 0;
};

class FrmMagicEdit : public QWidget {
    Q_OBJECT
public:
    explicit FrmMagicEdit(frmVorEdit* main);
    void Data(std::size_t p);
    void Magicedit();
    void Returnmag(int value) { lastRead = value; }

    std::array<QLineEdit*, voredit::kColleges> Txtmagic{};  // Txtmagic1, Txtmagic2, Txtmagic3, TxtMagic4, ...
    std::array<::UpDown*, voredit::kColleges> Steppers{};
    QPushButton* Command1;
    int loadedFlag = 0;
    std::array<int, voredit::kColleges> lastLevels{};

public slots:
    void TxtmagicChange(int k);
    void Command1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int Magicdelta(int k, int level) const;

    frmVorEdit* main_;
    std::size_t p_ = 0;
    int lastRead = 0;
};

class FrmTechEdit : public QWidget {
    Q_OBJECT
public:
    explicit FrmTechEdit(frmVorEdit* main);
    void Data(std::size_t p);
    void TechEdit();
    void Returntech(int value) { lastRead = value; }

    std::array<QLineEdit*, voredit::kDisciplines> TxtTech{};
    std::array<::UpDown*, voredit::kDisciplines> Steppers{};
    QListWidget* List1;         // the main character's found schematics; rows remember their element
    QListWidget* LstFoundTech;  // every tech schematic, sorted
    QPushButton* CmdChange;
    QPushButton* CmdBack;
    int loadedFlag = 0;
    std::array<int, voredit::kDisciplines> lastLevels{};

public slots:
    void TxtTechChange(int k);
    void List1Click();
    void CmdChangeClick();
    void CmdBackClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int Techdelta(int k, int level) const;

    frmVorEdit* main_;
    std::size_t p_ = 0;
    int lastRead = 0;
};

// The about box.
class frmVorAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmVorAbout(frmVorEdit* main);
    void FormLoad();

    class QLabel *lblTitle, *lblVersion, *lblDescription, *lblDisclaimer;
    QPushButton* cmdOK;

public slots:
    void cmdOKClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(class QKeyEvent* event) override;

private:
    frmVorEdit* main_;
};
