// Preferences: the data folder, archive mode, the official list at start, the external
// editors, the opcode macros and the Add statement list size; written to "Runeslate.ini".
#pragma once

#include <string>

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "runeslate/forms/ZRControls.h"

class TForm1;

class TForm9 : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(TForm1& main, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    TZRDirectoryBox* ZRDirectoryBox1;   // "Path to the data files"
    QCheckBox* CheckBox1;               // "Read opcodes from the DAT files"
    QCheckBox* CheckBox2;               // "Build list of official scripts during startup"
    TZRFileNameBox* ZRFileNameBox1;     // dialogue editor
    TZRFileNameBox* ZRFileNameBox2;     // message-file editor
    QCheckBox* CheckBox3;               // debug mode, hidden
    QTreeWidget* ListView1;             // the macros
    QPushButton* Button3;               // Add
    QPushButton* Button4;               // Edit
    QPushButton* Button5;               // Delete
    QCheckBox* CheckBox4;               // "Generate a dialogue template ..."
    QSpinBox* UpDown1;                  // "Max items shown in the opcode listboxes at one time"
    QPushButton* Button1;               // OK
    QPushButton* Button2;               // Cancel

    // Fills the controls from the settings (opened from the menu, and at the first start, where
    // the number box keeps its own 25).
    void loadControls(bool firstStart = false);

public slots:
    // Each showing: the macro list, and the game folder from the registry when none is set.
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    // After an in-place edit of a shortcut: asks for its replacement.
    void ListView1Edited(QTreeWidgetItem* item);
    void UpDown1Change(int value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A path as the settings hold it (bytes) and as its box showed it.
    struct ShownPath {
        std::string bytes;
        QString text;
    };
    void showPath(ShownPath& shown, TZRCustomBox* box, const std::string& bytes);
    std::string takePath(const ShownPath& shown, const TZRCustomBox* box) const;

    TForm1& main_;
    bool editing_ = false;
    int committedRow_ = -1;   // the row whose in-place edit was committed, asked about once it closed
    ShownPath dataPath_, dlgEditor_, mesEditor_;
    int shownMaxItems_ = 24;   // the stored number, and the box's value showing it
    int shownBox_ = 25;
};
