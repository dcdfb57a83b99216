// What the line wizard does to a line without its controls: test and result items added,
// replaced and removed, the item lists described with the vocabulary's templates, the choice
// lists offered for an item's operands, and the table of the wizard's ready-made menu items.
#pragma once

#include <string>
#include <vector>

#include "parleyer/core/Config.h"
#include "parleyer/core/Describe.h"

namespace parleyer {

// code + operand 1 + " " + operand 2 ("gf", "1", "1" gives "gf1 1"; "lv" alone gives "lv ").
std::string MakeItem(const std::string& code, const std::string& op1, const std::string& op2);
// The field with the item appended, after a "," when the field is not empty.
std::string AppendItem(const std::string& field, const std::string& item);
// The field with item `index` (from 0) replaced or removed, the items joined with ",".
std::string ReplaceItem(const std::string& field, std::size_t index, const std::string& item);
std::string RemoveItem(const std::string& field, std::size_t index);

// One list entry per item: "n)  " and the expansion of every vocabulary entry of its code.
std::vector<std::string> DescribeItems(const std::string& field, bool tests, const LineDescriber& describer,
                                       const LanguageTables& language);

// The choices offered for an operand of an item with that code (none: the plain edit).
struct OperandChoices {
    std::vector<std::string> entries;
    int first = 0;          // the value of the first entry (0, or 1 where entries count from 1)
    bool keepsSign = false; // a negative operand stays negative when a choice is made
    bool empty() const { return entries.empty(); }
    // The entry that shows an operand's text (-1: none).
    int indexFor(const std::string& operand) const;
    // The operand text for a chosen entry, given the operand's current text.
    std::string valueFor(int index, const std::string& current) const;
};
// Operand 1 or 2 of a test (`tests`) or result item.
OperandChoices ChoicesFor(bool tests, const std::string& code, int operand, const LanguageTables& language);

// The wizard's intelligence condition: the track position, negative for "at most".
std::string IntelligenceText(int position, bool atMost);

// One ready-made item of the wizard's tool-bar menus.
struct WizardMenuItem {
    std::string button;       // the tool button whose menu holds it
    std::string submenu;      // the submenu holding it (empty: directly in the button's menu)
    char submenuSource = 0;   // 'T' / 'R': caption from TESTBUTTONS / RESULTBUTTONS line submenuLine
    int submenuLine = 0;
    std::string name;         // the menu item (empty: the tool button itself adds the item)
    char captionSource = 0;   // 'T', 'R' as above, 'A' RACES entry, 'F' fixed text
    int captionLine = 0;
    std::string fixedCaption;
    bool tests = true;        // the Test field, else the Result field
    std::string code, op1, op2;
};
const std::vector<WizardMenuItem>& WizardMenuItems();

// The six tool buttons that open the shared skill menu and what its items then add.
struct SkillPreset {
    std::string button;
    bool tests = true;
    std::string code;
    std::string op2;
};
const std::vector<SkillPreset>& SkillPresets();

// The tool buttons in the order of their hint lines.
const std::vector<std::string>& TestToolButtons();
const std::vector<std::string>& ResultToolButtons();

} // namespace parleyer
