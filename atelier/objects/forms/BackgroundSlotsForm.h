// The background slot list ("Manage Backgrounds"): every slot of "Conf\backgrnd.mes" with its
// title; loads a slot into the editor, saves the editor into a slot or empties a slot.
#pragma once

#include <cstdint>

#include <QWidget>

class QGroupBox;
class QListWidget;
class QPushButton;

class TFormBackManager : public QWidget {
    Q_OBJECT
public:
    explicit TFormBackManager(QWidget* parent = nullptr);
    ~TFormBackManager() override;

    QGroupBox* GroupBox1 = nullptr;  // "  Backgrounds List  "
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Delete"
    QPushButton* Button2 = nullptr;  // "Load"
    QPushButton* Button3 = nullptr;  // "Save"
    QPushButton* Button4 = nullptr;  // "Exit"
    // Set once the rows are built; cleared by the editor's "Edit Backgrounds ...".
    bool DoOnce = false;

public slots:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool selectedSlot(std::int32_t& slot) const;
};
