// The "Spells Editor" shared by the armor and weapon ateliers: five lists of the spells of
// "Conf\SpellList.mes", each choosing one spell field of the item block.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <QWidget>

#include "atelier/objects/core/ProtoRecord.h"
#include "atelier/objects/core/SpellsAndDamage.h"

class QComboBox;
class QPushButton;

class SpellsForm : public QWidget {
    Q_OBJECT
public:
    SpellsForm(atelier::SpellListOwner owner, QWidget* parent = nullptr);

    // The prototype record whose spell fields the lists write.
    void bindRecord(atelier::ItemProtoRecord& record) { record_ = &record; }

    // Rebuilds the five lists from the lines of the spell file and selects each stored spell.
    void FillSpells(const std::vector<std::string>& spellFileLines);

    std::array<QComboBox*, atelier::kSpellFields> ComboBoxes{};  // ComboBox1..ComboBox5
    QPushButton* Button1 = nullptr;                                // "OK"

public slots:
    void ComboBoxChange(int k);  // list k (1..5) chose a row
    void Button1Click();

private:
    atelier::SpellListOwner owner_;
    atelier::ItemProtoRecord* record_ = nullptr;
};

// The lines of the project's "Conf\SpellList.mes"; throws platform::IoError when it is missing.
std::vector<std::string> projectSpellLines();
