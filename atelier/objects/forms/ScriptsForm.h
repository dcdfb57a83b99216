// The scripts sub-form shared by "Armor Scripts", "Weapon Scripts" and "Item Scripts": the 36
// script numbers side by side and, for the current attach point, its four counters and 32 flags.
// It works straight on its owner's script store; nothing is copied in or handed back.
#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "atelier/objects/core/ScriptStore.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ScriptsForm : public QWidget {
    Q_OBJECT
public:
    ScriptsForm(const QString& caption, QWidget* parent = nullptr);
    ~ScriptsForm() override;

    // The store the form edits (owned by the owner atelier; the form keeps only the adapter).
    void bindStore(std::unique_ptr<atelier::ScriptStore> store);
    atelier::ScriptStore* store() const { return store_.get(); }

    // Edit1..Edit36 the script numbers, Edit37..Edit40 the counters C0..C3 (by number, 1-based).
    QLineEdit* edit(int n) const { return Edits.at(static_cast<std::size_t>(n - 1)); }
    // CheckBox1..CheckBox32: check box K shows bit K - 1 of the current flag word.
    QCheckBox* checkBox(int k) const { return CheckBoxes.at(static_cast<std::size_t>(k - 1)); }

    std::array<QLineEdit*, 40> Edits{};
    std::array<QCheckBox*, 32> CheckBoxes{};
    // The boxes of "WieldOn" and "WieldOff", which the effects sub-forms write and read.
    QLineEdit* Edit25 = nullptr;
    QLineEdit* Edit26 = nullptr;
    QLabel* Label45 = nullptr;        // the current attach point's text
    QPushButton* SpeedButton2 = nullptr;  // "OK"
    QLineEdit* StatusBar1 = nullptr;  // the current attach point's hint
    int CurrentAttachPoint = 0;

    // The owner calls this after it has read a prototype into the store: every number box shows
    // its script number and the counters and flags of the current attach point are shown.
    void ShowStore();

public slots:
    void FormActivate();
    void EditEnter(int point);       // a number box got the focus
    void EditChange(int point);      // a number box's text changed
    void CounterChange(int j);       // C0..C3
    void CheckBoxClick(int k);       // 1..32
    void FillFlags();
    void SpeedButton2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<atelier::ScriptStore> store_;
};
