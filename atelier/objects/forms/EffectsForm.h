// The effects sub-form shared by "Armor Effects" and "Weapon Effects": four effect lists and
// "Activate Effects", packed into the WieldOn and WieldOff entries of the owner's script store
// through its scripts form.
#pragma once

#include <array>

#include <QWidget>

#include "atelier/objects/core/WieldEffects.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class ScriptsForm;

class EffectsForm : public QWidget {
    Q_OBJECT
public:
    EffectsForm(const QString& caption, QWidget* parent = nullptr);
    ~EffectsForm() override;

    // "Effect 1 :" .. "Effect 4 :", "Activate Effects" and "Apply".
    std::array<QComboBox*, 4> EffectBoxes{};
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    // The effect shown in each list (an effect number; 86 for none).
    atelier::WieldEffects Selections{};
    bool ActiveState = false;

    // The owner atelier's "Effects" button: decodes the WieldOn entry into the four selections
    // and the "Activate Effects" state, then shows and focuses the form.
    void Prepare();

public slots:
    void FormActivate();
    void Button1Click();

protected:
    // The scripts form of the owner atelier (its store and its WieldOn and WieldOff boxes).
    virtual ScriptsForm* scriptsForm() const = 0;
    void showEvent(QShowEvent* event) override;

private:
    void selectAll();

    bool firstActivation_ = true;
    bool shownBefore_ = false;
};
