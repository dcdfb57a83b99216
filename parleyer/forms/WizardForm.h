// The line wizard: edits one dialog line through controls (line kind, texts with their
// generated-dialog kinds, the player's gender and intelligence conditions, the tests, the
// results and the response) and writes it back into the main grid with its bottom buttons.
// Every control writes straight into the wizard's own one-row grid; the row goes back into the
// main grid only through the apply buttons.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include <QDialog>

#include "parleyer/core/Config.h"
#include "parleyer/core/DialogFile.h"
#include "parleyer/core/WizardItems.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class QToolButton;

namespace parleyer {

class LongFieldEdit;
class TMainForm;

class TWizardForm : public QDialog {
    Q_OBJECT
public:
    explicit TWizardForm(TMainForm* main);

    // The one-row grid (row 1 of the line being edited).
    QTableWidget* SG;
    // Line kind.
    QGroupBox* GroupBox1;
    QRadioButton* PCRB;
    QRadioButton* NPCRB;
    // Texts.
    QGroupBox* GroupBox2;
    QLineEdit* LineEdit1;
    QLineEdit* LineEdit2;
    // In place of LineEdit1 and LineEdit2 for a text of megabytes.
    LongFieldEdit* LongEdit1;
    LongFieldEdit* LongEdit2;
    QToolButton* DiaBtn1;
    QToolButton* DiaBtn2;
    QComboBox* CBL1;
    QComboBox* CBL2;
    QPushButton* DiaParamsBtn1;
    QPushButton* DiaParamsBtn2;
    QToolButton* CopyLine21Btn;
    QToolButton* CopyLine12Btn;
    // Player conditions.
    QLabel* GenderLabel;
    QComboBox* GenderBox;
    QLabel* IntLabel;
    QPushButton* IntBtn;
    QLabel* IntBetweenLabel;
    QLineEdit* IntEdit;
    QSlider* IntTrack;
    QFrame* Shape1;
    QFrame* Shape2;
    QFrame* Shape3;
    // Tests.
    QGroupBox* GroupBox3;
    QListWidget* TestList;
    QLabel* TCodeLabel;
    QLabel* TOperandLabel;
    QLineEdit* TEdit;
    QLineEdit* TNumEdit1;
    QLineEdit* TNumEdit2;
    QComboBox* TCB1;
    QComboBox* TCB2;
    QPushButton* TDelBtn;
    QPushButton* SpeedButton3;
    // Results.
    QGroupBox* GroupBox4;
    QListWidget* ResultList;
    QLabel* RCodeLabel;
    QLabel* ROperandLabel;
    QLineEdit* REdit;
    QLineEdit* RNumEdit1;
    QLineEdit* RNumEdit2;
    QComboBox* RCB1;
    QComboBox* RCB2;
    QPushButton* RDelBtn;
    QPushButton* SpeedButton1;
    // Response.
    QLabel* ResLabel;
    QComboBox* ResLineBox;
    QLineEdit* ResLineEdit;
    // Bottom buttons.
    QToolButton* SpeedButton4;  // apply and previous
    QToolButton* SpeedButton7;  // reload
    QToolButton* SpeedButton6;  // apply
    QToolButton* SpeedButton2;  // apply and next
    QToolButton* SpeedButton5;  // OK
    // The shared skill menu: four submenus (Skill5 to Skill8) of four items each.
    QMenu* SkillMenu;
    std::array<QMenu*, 4> SkillKinds;
    std::array<QAction*, 16> SkillItems;

    // The tool buttons and menu items of the two tool bars, by name.
    QToolButton* toolButton(const std::string& name) const;
    QAction* menuItem(const std::string& name) const;

    // Row 1 of the wizard's grid.
    const std::string& field(Column column) const { return row_.cells[static_cast<std::size_t>(column)]; }
    // A change of a field made in the wizard: refused with a message (and the controls shown
    // again from the row) when the file could not read it back as shown.
    bool setField(Column column, const std::string& text);
    // Copies the main grid's current row into row 1 (no refill of the controls).
    void loadFromMain();

    // Captions, hints and lists from the language.
    void applyLanguage(const LanguageTables& language);
    // Copies the main grid's current row in and shows the wizard modally.
    int ShowFor();
    // The work of each showing: skill menu captions, Text2Form, UpdateLayout.
    void FormActivate();

    void Text2Form();
    void UpdateLayout();
    void FillDialogKinds();
    void AddItem(bool tests, const std::string& code, const std::string& op1, const std::string& op2);

    // Change handlers (each does nothing while the controls are being filled).
    void PCRBClick();
    void NPCRBClick();
    void IntBtnClick();
    void IntEditChange();
    void IntTrackChange();
    void Shape1MouseUp();
    void Shape2MouseUp();
    void Shape3MouseUp();
    void GenderBoxChange();
    void LineEdit1Change();
    void LineEdit2Change();
    void CBL1Change();
    void CBL2Change();
    void DiaBtn1Click();
    void DiaBtn2Click();
    void CopyLine21BtnClick();
    void CopyLine12BtnClick();
    void ResLineBoxChange();
    void SGSetEditText(int column, const QString& text);

    // Tests and results: a click or move in the list, Enter in an edit, a choice, add, delete.
    void TestListClick();
    void TEditEnter();
    void TCB1Change();
    void TCB2Change();
    void SpeedButton3Click();
    void TDelBtnClick();
    void ResultListClick();
    void REditEnter();
    void RCB1Change();
    void RCB2Change();
    void SpeedButton1Click();
    void RDelBtnClick();

    // The skill menu: a press on one of its six buttons sets what its items add.
    void SkillButtonDown(const std::string& button);
    void SkillItemClick(int skill);

    void SpeedButton4Click();
    void SpeedButton7Click();
    void SpeedButton6Click();
    void SpeedButton2Click();
    void SpeedButton5Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Side {
        bool tests;
        Column column;
        QListWidget* list;
        QLineEdit* code;
        QLineEdit* op1;
        QLineEdit* op2;
        QComboBox* cb1;
        QComboBox* cb2;
        OperandChoices choices1, choices2;
    };
    void createControls();
    void createToolBars(QWidget* testBar, QWidget* resultBar);
    Side& side(bool tests) { return tests ? tests_ : results_; }
    void listClick(Side& s);
    void fitColumn(int column);
    // Puts a field into row 1 and its cell, unchecked (the row comes from the main grid).
    void showField(Column column, const std::string& text);
    void refuse(const QString& why);
    // The bytes of a text typed into a control; nothing, after a message, for a text the dialog
    // file's code page cannot hold.
    std::optional<std::string> typed(const QString& text);
    // The item that the code and operand edits of a side make, typed.
    std::optional<std::string> typedItem(const Side& s);
    // Whether a copy button may put `copied` into a field; a message when not.
    bool copyAllowed(Column to, const QString& copied, int captionLine, const char* command);
    void itemEnter(Side& s);
    void choiceMade(Side& s, int which);
    void addClick(Side& s);
    void deleteClick(Side& s);
    void fillList(Side& s);
    void textEdited(int which);
    // The text of text box 1 (Text) or 2 (second text), from whichever editor shows it.
    QString editText(int which) const;
    // Puts a text into text box 1 or 2, in the editor that suits its length.
    void setEditText(int which, const QString& text);
    void kindChanged(int which);
    void setTrackPosition(int position);
    void writeIntelligence();
    bool atMost() const;
    void apply();
    // The next (+1) or previous (-1) line from the main grid's current row, comment rows passed
    // over; 0 when there is none.
    int stepLine(int direction) const;
    const LanguageTables& lang() const;

    TMainForm* main_;
    DialogRow row_;
    bool update_ = true;  // off while the controls are filled from the row
    std::array<bool, 2> longText_{};  // text box 1 or 2 shows its text in its LongFieldEdit
    Side tests_{};
    Side results_{};
    SkillPreset preset_;
    std::map<std::string, QToolButton*> buttons_;
    std::map<std::string, QAction*> items_;
    std::map<std::string, QMenu*> submenus_;
};

} // namespace parleyer
