// The "Extract Files" dialog: extracts all entries, or the entries of the selected rows, of the
// open archive into a folder, with or without their paths.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class DirectoryListBox;
class DriveComboBox;
class TForm1;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(TForm1* main);

    QLineEdit* Edit1 = nullptr;
    DriveComboBox* DriveComboBox1 = nullptr;
    DirectoryListBox* DirectoryListBox1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QCheckBox* extractpathnames = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // Selected files
    QRadioButton* RadioButton2 = nullptr;  // All Files
    QPushButton* Button1 = nullptr;        // OK
    QPushButton* Button2 = nullptr;        // Cancel

    // Before showing: "Selected files" is offered only when rows are selected, and the path box
    // takes the folder list's folder.
    void prepare(bool rowsSelected);

public slots:
    void Button1Click();
    void Button2Click();
    void DirectoryListBox1Change(const QString& folder);

private:
    TForm1* main_;
};
