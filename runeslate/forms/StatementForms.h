// Script Properties (TForm7), the Prototype finder (TForm8) and Add statement (TForm13).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include "runeslate/core/Settings.h"

class TForm1;

// Script Properties: description, counters, script flags and the 32 attached-variable bits.
class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(TForm1& main, QWidget* parent = nullptr);

    QLineEdit* Edit1;                       // description
    std::vector<QSpinBox*> Counters;        // counters 0 to 3
    std::vector<QCheckBox*> FlagBoxes;      // bit 1, 2, 4, ... 256
    std::vector<QCheckBox*> AttachedBoxes;  // box k (from 1) is bit 32 - k
    QPushButton* Button1;                   // OK
    QPushButton* Button2;                   // Cancel

public slots:
    // Fills the boxes from the script record without changing it.
    void FormShow();
    // Another script took the record's place (new, loaded): an open window shows its values, so
    // that OK never writes the previous script's into it.
    void scriptReplaced();
    // A compile took the description and flags from the view: an open window shows them, except
    // a description typed into its box and not yet confirmed.
    void headerChanged();
    void FlagBoxClick(int index);
    void AttachedBoxClick(int box);
    void Button1Click();
    void Button2Click();

private:
    TForm1& main_;
    std::array<int, 4> shownCounters_{};   // the stored counters the boxes were filled with
    QString shownDescription_;             // the description the box was filled with
    // Ticks the flag boxes of the script's flags.
    void showFlags();
    // Puts header line `index` (whose first word is `keyword`) of the view in place.
    void putHeaderLine(int index, const std::string& text, const char* keyword);
};

// Prototype finder: categories and names of "protoenum.ini" and the chosen number.
class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(TForm1& main, QWidget* parent = nullptr);

    QComboBox* ComboBox1;   // categories
    QComboBox* ComboBox2;   // names
    QLineEdit* Edit1;       // the number
    QPushButton* Button1;   // OK

    // Reads "protoenum.ini"; a file that cannot be read is reported and leaves the finder empty.
    void loadFile(const std::filesystem::path& path);

public slots:
    void ComboBox1Change();
    void ComboBox2Change();
    void Button1Click();

private:
    std::vector<runeslate::ProtoCategory> categories_;
};

// Add statement: IF, THEN and ELSE lists of the wording templates.
class TForm13 : public QWidget {
    Q_OBJECT
public:
    explicit TForm13(TForm1& main, QWidget* parent = nullptr);

    QLabel* Label1;          // "IF"
    QLabel* Label2;          // "THEN"
    QLabel* Label3;          // "ELSE"
    QComboBox* ComboBox1;    // conditions
    QComboBox* ComboBox2;    // actions (THEN)
    QComboBox* ComboBox3;    // actions (ELSE)
    QPushButton* Button1;    // OK
    QPushButton* Button2;    // Cancel
    QString AddStatementMode;

    // Fills the lists from the opcode tables, sorted alphabetically.
    void fill();
    void setMaxItems(int rows);
    void ShowAction();
    void ShowCondition();

public slots:
    void Button1Click();
    void Button2Click();

private:
    TForm1& main_;
};
