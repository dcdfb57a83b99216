// The containers editor "Modify Vorlane Containers": one inventory of "Conf\InvenSource.mes" at
// a time as a list of items with their chances, the gold amount and its probability, the title.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

class TForm13;

// The inventory list: rows dragged within it are moved by the form's rule.
class InventoryListBox : public QListWidget {
    Q_OBJECT
public:
    InventoryListBox(TForm13* form, QWidget* parent);

protected:
    void dropEvent(QDropEvent* event) override;

private:
    TForm13* form_;
};

class TForm13 : public QWidget {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);

    QComboBox* ComboBox2 = nullptr;      // the inventories
    InventoryListBox* ListBox1 = nullptr;  // "Inventories"
    QComboBox* ComboBox1 = nullptr;      // "My Items :"
    QLineEdit* Edit1 = nullptr;          // percent
    QPushButton* SpeedButton1 = nullptr;  // "Add Item"
    QComboBox* ComboBox3 = nullptr;      // "Vorlane Items :"
    QLineEdit* Edit2 = nullptr;          // percent
    QPushButton* SpeedButton7 = nullptr;  // "Add Item"
    QLineEdit* Edit3 = nullptr;          // "Gold Amount :"
    QLineEdit* Edit4 = nullptr;          // "Probability :"
    QPushButton* SpeedButton3 = nullptr;  // "Set Gold"
    QPushButton* SpeedButton4 = nullptr;  // "Set Title"
    QPushButton* SpeedButton6 = nullptr;  // "Remove Selected Item"
    QPushButton* SpeedButton8 = nullptr;  // "Save Current Container"
    QPushButton* SpeedButton2 = nullptr;  // "Reset All Containers"
    QPushButton* SpeedButton5 = nullptr;  // "Exit"
    QLabel* Label7 = nullptr;             // the note on the shop for new characters
    // Says why the inventory shown is read-only (wrapped, so it is read whole); hidden otherwise.
    QLabel* ReadOnlyLabel = nullptr;

    // Filled and shown by the main window's "Containers" button: the inventories, the project's
    // items, the described items, then the first inventory loaded.
    void ShowContainers();

public slots:
    void ComboBox2Change();
    void SpeedButton1Click();
    void SpeedButton7Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton8Click();
    void SpeedButton2Click();
    void SpeedButton5Click();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();

public:
    // A row dragged from one place of the inventory list to another.
    void ListBox1DragDrop(int fromRow, int toRow);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addItem(QComboBox* list, QLineEdit* percent, bool fullChanceForFirst);
    // An inventory that cannot be saved back as it stands is shown with its editing controls off.
    void showReadOnly(const QString& why);
};
