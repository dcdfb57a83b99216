// A synthetic project with every object atelier created as the program creates it: the armor and
// weapon ateliers with their sub-forms and slot lists, the item atelier with its scripts form and
// item manager, the schematic atelier with its slot list. Each first activation has run.
#pragma once

#include <filesystem>
#include <string>

#include <QLineEdit>
#include <QListWidget>

#include "atelier/objects/core/ItemRecord.h"
#include "atelier/objects/core/Schematics.h"
#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/objects/forms/ItemManagerForm.h"
#include "atelier/objects/forms/ItemScriptsForm.h"
#include "atelier/objects/forms/SchematicAtelierForm.h"
#include "atelier/objects/forms/SchematicItemSlotsForm.h"
#include "platform/Files.h"
#include "tests/atelier/objects/subforms_project.h"

namespace ateliers {

class Project : public subforms::Project {
protected:
    void SetUp() override
    {
        subforms::Project::SetUp();
        atelier::writeItemTemplates(project_ / "Template");
        testsupport::MesEntries internal;
        for (int i = 0; i < 13; ++i) internal.push_back({2100 + i, "Armor " + std::to_string(i)});
        for (int i = 0; i < 13; ++i) internal.push_back({2000 + i, "Weapon " + std::to_string(i)});
        internal.push_back({5000, "junk"});
        internal.push_back({5001, "cure"});
        internal.push_back({5200, "Schematic"});
        testsupport::writeMesFile(project_ / "Conf" / "oname.mes", internal);
        testsupport::MesEntries names;
        for (int i = 0; i < 13; ++i) names.push_back({8000 + i, atelier::kArmorTemplates[i].menuCaption});
        for (int i = 0; i < 13; ++i) names.push_back({6000 + i, atelier::kWeaponTemplates[i].menuCaption});
        for (auto [n, text] : {std::pair{9000, "Junk"}, {9100, "Miracle Cure"}, {9200, "Lamp"},
                               {4100, "Fireball Scroll"}, {1234, "Rope"}, {5678, "Lamp Oil"},
                               {9300, "Rope schematic"}, {9301, "Old paper"}})
            names.push_back({n, text});
        testsupport::writeMesFile(project_ / "Conf" / "description.mes", names);
        testsupport::writeMesFile(project_ / "Conf" / "item_inven.mes", {{4010, "i_cure.art"}, {9100, "i_lamp.art"}});

        const std::filesystem::path conf = project_ / "Conf";
        testsupport::writeFile(conf / "schematic.mes",
                               std::string("{7000}{600} //title\r\n{7001}{601} //description\r\n"
                                           "{7002}{850} //Drawing\r\n{7003}{1234} //component 1\r\n"
                                           "{7004}{1234} //component 2\r\n{7005}{5678} //result\r\n"
                                           "{7006}{2} //amount\r\n"
                                           "{7010}{610} //title\r\n{7011}{611} //description\r\n"
                                           "{7012}{850} //Drawing\r\n{7013}{1234} //component 1\r\n"
                                           "{7014}{1234} //component 2\r\n{7015}{5678} //result\r\n"
                                           "{7016}{1} //amount\r\n"));
        testsupport::writeFile(conf / "schematic_text.mes",
                               std::string("{600}{Rope lamp}\r\n{601}{Line one\r\nline two}\r\n"
                                           "{610}{Oil lamp}\r\n{611}{Pour the oil}\r\n"));
        testsupport::writeMesFile(conf / "interface.mes", {{850, "schem_rope.art"}});
        atelier::SchematicRecord r;
        r.protoNumber = 14062;
        r.objectType = 13;
        r.kindValue = 5;
        r.formulaSlot = 7000;
        r.internalName = 5200;
        r.unknownDesc = 9301;
        r.nameDesc = 9300;
        r.worth = 100;
        r.weight = 5;
        platform::Bytes t = atelier::MakeSchematicTemplate();
        atelier::WriteSchematicProtoBytes(r, t);
        testsupport::writeFile(project_ / "Template" / "Generic Schematic.pro", t);
        std::filesystem::create_directories(project_ / "Items");
        std::filesystem::create_directories(project_ / "Schematics");
    }

    // Every atelier and its forms in the start-up order, each first activation run.
    void createAll()
    {
        createForms();
        Form18 = new TForm18();
        Form7 = new TForm7();
        FormPotionManager = new TFormPotionManager();
        Form17 = new TForm17();
        Form19 = new TForm19();
        Form18->FormActivate();
        Form17->FormActivate();
    }

    void TearDown() override
    {
        auto drop = [](auto*& f) {
            delete f;
            f = nullptr;
        };
        drop(Form19);
        drop(Form17);
        drop(FormPotionManager);
        drop(Form7);
        drop(Form18);
        subforms::Project::TearDown();
    }

    // The row of a slot list for slot `n` of a range starting at `first`, selected.
    static void pickRow(QListWidget* list, int n, int first) { list->setCurrentRow(n - first); }
    // The row of a slot list whose slot is `n` (the edit lists hold the used slots only).
    static bool pickSlot(QListWidget* list, int n)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(QString::number(n))) {
                list->setCurrentRow(i);
                return true;
            }
        return false;
    }

    // The names of the files in a folder, as their bytes.
    static std::vector<std::string> filesIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace ateliers
