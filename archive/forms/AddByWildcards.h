// The "Add files by wildcards" dialog: a list of folder and wildcard rows whose files are added
// to the open archive, named relative to their row's folder.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class DirectoryListBox;
class DriveComboBox;
class TForm1;

class Twildcardadd : public QDialog {
    Q_OBJECT
public:
    explicit Twildcardadd(TForm1* main);

    QLineEdit* Edit1 = nullptr;  // Path
    QLineEdit* Edit2 = nullptr;  // Wildcard
    DriveComboBox* DriveComboBox1 = nullptr;
    DirectoryListBox* DirectoryListBox1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* Button1 = nullptr;  // Add
    QPushButton* Button2 = nullptr;  // Remove
    QPushButton* Button3 = nullptr;  // Clear List
    QCheckBox* CheckBox1 = nullptr;  // Recurse Subfolders
    QPushButton* Button4 = nullptr;  // OK
    QPushButton* Button5 = nullptr;  // Cancel

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void DirectoryListBox1Change(const QString& folder);

private:
    TForm1* main_;
};
