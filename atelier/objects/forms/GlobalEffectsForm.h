// The global-effects editor ("Global Effects"): picks one effect of "Conf\effect.mes", edits
// its list of changes and its comment, and writes the entry line back.
#pragma once

#include <vector>

#include <QMainWindow>
#include <QStringList>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DragListBox;

class TFormArmorBonus : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormArmorBonus(QWidget* parent = nullptr);
    ~TFormArmorBonus() override;

    QGroupBox* GroupBox1 = nullptr;   // "  Effects List  "
    QComboBox* ComboBox1 = nullptr;   // the effects
    DragListBox* ListBox1 = nullptr;  // the changes of the shown effect
    QComboBox* ComboBox2 = nullptr;   // "Select Stat"
    QComboBox* ComboBox3 = nullptr;   // operator
    QLineEdit* Edit1 = nullptr;       // value
    QComboBox* ComboBox4 = nullptr;   // "Points" / "Percent"
    QPushButton* Button1 = nullptr;   // "Add"
    QPushButton* Button2 = nullptr;   // "Remove Selected"
    QPushButton* Button3 = nullptr;   // "Clear All"
    QPushButton* Button4 = nullptr;   // "Save"
    QLineEdit* Edit2 = nullptr;       // "Comment :"
    QLabel* NotWholeLabel = nullptr;  // shown, wrapped, under the effects while a read-only row is chosen
    QAction* Quit1 = nullptr;         // hidden menu "Effects", "Quit"
    // One comment per row of ComboBox1.
    QStringList EffectComments;
    // Per row: false for an entry the editor cannot show in its parts; it is shown whole and
    // left as it is in the file.
    std::vector<bool> EffectWhole;

public slots:
    void FormActivate();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Edit1Change();
    void ListBox1DragDrop(int from, int to);
    void Quit1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool rowIsWhole(int row) const;
    bool firstActivation_ = true;
};
