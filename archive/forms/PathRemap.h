// The "Path Remapping" dialog: gives the members of the open archive new folder parts. Each row
// keeps the index of the entry it shows.
#pragma once

#include <cstdint>

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TForm1;

class TfrmPathRemap : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPathRemap(TForm1* main);

    QTreeWidget* ListView1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button3 = nullptr;  // Apply to selected
    QPushButton* Button4 = nullptr;  // Apply to all
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // Cancel

    // One row per member entry of the open archive, in index order.
    void Fill();

public slots:
    void ListView1Click();
    void Button3Click();
    void Button4Click();
    void Button1Click();
    void Button2Click();

private:
    bool RowsStillMatch() const;
    TForm1* main_;
    std::uint64_t filledFor_ = 0;
};
