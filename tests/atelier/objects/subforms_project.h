// A synthetic project with the armor and weapon ateliers and their sub-forms and slot lists
// created as the program creates them (the atelier first, its sub-forms bound to it).
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/core/WeaponTemplates.h"
#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/objects/forms/ArmorSaveSlotsForm.h"
#include "atelier/objects/forms/ArmorEditSlotsForm.h"
#include "atelier/objects/forms/ResistanceEditorForm.h"
#include "atelier/objects/forms/ArmorSpellsForm.h"
#include "atelier/objects/forms/ArmorScriptsForm.h"
#include "atelier/objects/forms/WeaponAtelierForm.h"
#include "atelier/objects/forms/WeaponSaveSlotsForm.h"
#include "atelier/objects/forms/WeaponEditSlotsForm.h"
#include "atelier/objects/forms/DamageEditorForm.h"
#include "atelier/objects/forms/WeaponSpellsForm.h"
#include "atelier/objects/forms/WeaponScriptsForm.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace subforms {

// "// Name -- what it does" lines as the spell file holds them, `count` spells in all.
inline std::string spellFile(int count)
{
    // The heading has no " -- " separator, so it makes no row: `count` spells give `count` rows
    // plus the "NONE" row.
    std::string text = "// spell list\r\n";
    for (int i = 0; i < count; ++i) text += "// Spell" + std::to_string(i) + " -- effect " + std::to_string(i) + "\r\n";
    return text;
}

// Base fixture for tests that drive the forms through the global form pointers. SetUp only
// prepares files and global settings; a test calls createForms itself, so it can first change a
// file that the forms read when they are created or activated.
class Project : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three globals are saved before they are overwritten, so that TearDown can put them
        // back for the next test.
        savedFolder_ = atelier::AtelierFolder;
        savedExe_ = atelier::GameExePath;
        savedLanguage_ = atelier::LanguageTable;
        project_ = dir_ / "Atelier";
        atelier::AtelierFolder = project_;
        game_ = testsupport::makeGameFolder(dir_ / "Game");
        atelier::GameExePath = game_.exe.string();
        for (std::size_t i = 0; i < 100; ++i) atelier::LanguageTable[i] = "hint " + std::to_string(i);

        // The templates must be on disk before createForms, because the first activation of each
        // atelier loads one of them.
        atelier::writeArmorTemplates(project_ / "Template");
        atelier::writeWeaponTemplates(project_ / "Template");
        testsupport::MesEntries names;
        // Each caption gets the number of its template's index: armor template 1 is message 8001,
        // weapon template 1 is message 6001. The weapon list shows the latter as "6001- Sword".
        for (int i = 0; i < 13; ++i) names.push_back({8000 + i, atelier::kArmorTemplates[i].menuCaption});
        for (int i = 0; i < 13; ++i) names.push_back({6000 + i, atelier::kWeaponTemplates[i].menuCaption});
        testsupport::writeMesFile(project_ / "Conf" / "description.mes", names);
        testsupport::MesEntries internal;
        for (int i = 0; i < 13; ++i) internal.push_back({2100 + i, "Armor " + std::to_string(i)});
        for (int i = 0; i < 13; ++i) internal.push_back({2000 + i, "Weapon " + std::to_string(i)});
        testsupport::writeMesFile(project_ / "Conf" / "oname.mes", internal);
        testsupport::writeMesFile(project_ / "Conf" / "item_effect.mes", {{0, "No effect"}});
        // With 223 spells the list has 224 rows, the spells at rows 0 to 222 and "NONE" at row
        // 223.
        testsupport::writeFile(project_ / "Conf" / "SpellList.mes", spellFile(223));
        std::filesystem::create_directories(project_ / "Armors");
        std::filesystem::create_directories(project_ / "Weapons");
    }

    // The ateliers and their forms in the start-up order; the ateliers' first activation runs.
    void createForms()
    {
        Form1 = new TForm1();
        Form3 = new TForm3();
        Form6 = new TForm6();
        Form7b = new TForm7b();
        Form11 = new TForm11();
        Form12 = new TForm12();
        FormWeapon1 = new TFormWeapon1();
        FormWeapon3 = new TFormWeapon3();
        FormWeapon6 = new TFormWeapon6();
        FormWeapon7 = new TFormWeapon7();
        FormWeapon11 = new TFormWeapon11();
        FormWeapon12 = new TFormWeapon12();
        // Activation comes after every form exists, because loading a template also fills the
        // boxes of the sub-forms, such as the spell lists of Form6.
        Form1->FormActivate();
        FormWeapon1->FormActivate();
    }

    void TearDown() override
    {
        // The pointer is taken by reference, so the global itself becomes null and no later test
        // sees a deleted form. Deleting a null pointer does nothing, so a form that was not
        // created needs no check.
        auto drop = [](auto*& f) {
            delete f;
            f = nullptr;
        };
        // The forms go in the reverse of their creation order, so each sub-form is gone before the
        // atelier it is bound to.
        drop(FormWeapon12);
        drop(FormWeapon11);
        drop(FormWeapon7);
        drop(FormWeapon6);
        drop(FormWeapon3);
        drop(FormWeapon1);
        drop(Form12);
        drop(Form11);
        drop(Form7b);
        drop(Form6);
        drop(Form3);
        drop(Form1);
        atelier::AtelierFolder = savedFolder_;
        atelier::GameExePath = savedExe_;
        atelier::LanguageTable = savedLanguage_;
    }

    testsupport::TempDir dir_;
    // Answers are queued here before the step that asks: a handler that opens a file dialog takes
    // the path given by answerFile.
    testsupport::ScriptedDialogs dialogs_;
    testsupport::GameFolder game_;
    std::filesystem::path project_;

private:
    std::filesystem::path savedFolder_;
    std::string savedExe_;
    std::array<std::string, atelier::kLanguageEntries> savedLanguage_;
};

} // namespace subforms
