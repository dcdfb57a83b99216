// Synthetic game folders and files.
#include "tests/support/builders/GameBuilder.h"

#include "platform/Files.h"

namespace testsupport {

platform::Bytes makeGameExecutable(std::size_t size, std::uint32_t buildWord)
{
    platform::Bytes exe(size, 0);
    if (size >= 2) {
        exe[0] = 'M';
        exe[1] = 'Z';
    }
    if (size >= kBuildWordOffset + 4) platform::putU32(exe, kBuildWordOffset, buildWord, "build word");
    return exe;
}

GameFolder makeGameFolder(const fs::path& root, const GameFolderOptions& options)
{
    GameFolder g;
    g.root = root;
    for (const char* sub : {"data/mes", "data/oemes", "data/rules", "data/proto", "data/art/item",
                            "data/art/interface", "data/scr", "data/dlg", "data/portrait", "modules"})
        fs::create_directories(root / sub);
    g.exe = root / "Vorlane.exe";
    writeFile(g.exe, makeGameExecutable(options.exeSize, options.buildWord));
    if (options.worldEditor) {
        g.worldEditor = root / "WorldEd.exe";
        platform::Bytes ed(options.worldEditorSize, 0);
        if (ed.size() >= 2) {
            ed[0] = 'M';
            ed[1] = 'Z';
        }
        writeFile(g.worldEditor, ed);
    }
    return g;
}

std::string mesText(const MesEntries& entries)
{
    std::string out;
    for (const auto& [n, text] : entries) out += "{" + std::to_string(n) + "}{" + text + "}\r\n";
    return out;
}

void writeMesFile(const fs::path& path, const MesEntries& entries)
{
    writeFile(path, mesText(entries));
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    platform::writeFileAtomic(path, bytes);
}

void writeFile(const fs::path& path, const platform::Bytes& bytes)
{
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    platform::writeFileAtomic(path, bytes);
}

void writeDemoMessageFiles(const fs::path& root)
{
    writeMesFile(root / "data/mes/description.mes",
                 {{1, "Small Knife"}, {20, "Traveller's Cloak"}, {980, "Short Sword"}, {1500, "Leather Cap"},
                  {6180, "Hunting Bow"}, {8293, "Padded Jerkin"}, {10145, "Bread Loaf"}});
    writeMesFile(root / "data/oemes/oname.mes",
                 {{1, "knife_small"}, {980, "sword_short"}, {1500, "cap_leather"}, {8293, "jerkin_padded"}});
    writeMesFile(root / "data/mes/item_effect.mes",
                 {{1, "A plain blade for cutting rope."}, {980, "Well balanced, favoured by guards."}});
    writeMesFile(root / "data/rules/InvenSource.mes",
                 {{1, "Merchant Chest: 100,250 50,980 25,1500"}, {2, "Guard Locker: 80,40 75,980 25,1500"}});
    writeMesFile(root / "data/rules/schematic.mes", {{1000, "1 2 0 0 960 980"}});
    writeMesFile(root / "data/mes/schematic_text.mes", {{1000, "Sharpened Blade"}});
    // Art-name lists: a few game arts (the shipped skin schemes and previews name them) and a
    // placeholder line for every art-set slot, since saving a set only replaces existing lines.
    MesEntries interfaceArts{{1, "blank_scheme.art"}};
    MesEntries inven{{1, "knife_inv.art"}, {2, "sword_inv.art"}};
    MesEntries ground{{1, "knife_gnd.art"}, {2, "sword_gnd.art"}};
    MesEntries paper{{1, "knife_pd.art"}};
    for (auto [n, base] : {std::pair{20, "sword_short"}, {40, "bow_hunting"}, {2021, "coat_quilted"},
                           {2084, "plate_bronze"}, {2300, "shield_round"}, {2400, "helm_open"},
                           {2500, "gloves_work"}, {2600, "boots_soft"}, {2700, "ring_copper"},
                           {2800, "medallion_bone"}}) {
        inven.emplace_back(n, std::string(base) + "_inv.art");
        ground.emplace_back(n, std::string(base) + "_gnd.art");
        paper.emplace_back(n, std::string(base) + "_pd.art");
    }
    for (auto [first, last] : {std::pair{300, 499}, {2180, 2279}, {2320, 2399}, {2420, 2499}, {2520, 2599},
                               {2620, 2699}, {2720, 2799}, {2830, 2899}})
        for (int n = first; n <= last; ++n)
            for (MesEntries* list : {&inven, &ground, &paper}) list->emplace_back(n, "needart.art");
    for (auto [n, base] : {std::pair{4000, "potion_red"}, {4001, "bread_loaf"}}) {
        inven.emplace_back(n, std::string(base) + "_inv.art");
        ground.emplace_back(n, std::string(base) + "_gnd.ART");
    }
    for (int n = 4100; n <= 4199; ++n)
        for (MesEntries* list : {&inven, &ground}) list->emplace_back(n, "needart.art");
    for (int n = 850; n <= 949; ++n) interfaceArts.emplace_back(n, "blank_scheme.art");
    writeMesFile(root / "data/art/interface/interface.mes", interfaceArts);
    writeMesFile(root / "data/art/item/item_inven.mes", inven);
    writeMesFile(root / "data/art/item/item_ground.mes", ground);
    writeMesFile(root / "data/art/item/item_paper.mes", paper);
    // Backgrounds: slot 0 (the one the background atelier shows first) and slot 10; a gameback
    // entry is a title line, an empty line and the description ending in "}".
    writeFile(root / "data/mes/gameback.mes",
              std::string("{1000}{Farmhand\r\n\r\nRaised on a farm, used to long days and heavy loads.}\r\n"
                          "{1001}{Hedge Scholar\r\n\r\nTaught letters by a travelling priest.}\r\n"));
    writeMesFile(root / "data/rules/backgrnd.mes", {{0, "1000"}, {1, "50"}, {2, "HUM HUF"}, {3, "250"}, {4, "980"},
                                                    {10, "1001"}, {11, "86"}, {12, "ANY"}, {13, "400"}, {14, ""}});
    writeFile(root / "data/rules/effect.mes", std::string("// effects: number, text, then a comment naming it\r\n"
                                                          "{50}{\t1 1 0 0 0 0} // Strength +1\r\n"
                                                          "{51}{\t2 1 0 0 0 0} // Dexterity +1\r\n"
                                                          "{86}{\t0 0 0 0 0 0} // No effect\r\n"));
    writeFile(root / "data/mes/SpellList.mes", std::string("// 0 -- Disarm [Conveyance]\r\n"
                                                           "// 1 -- Unlocking Cantrip [Conveyance]\r\n"
                                                           "// 2 -- Harm [Necromantic Black]\r\n"));
}

platform::Bytes makePrototype(std::uint32_t descriptionNumber, std::size_t size)
{
    platform::Bytes b(size, 0);
    if (size >= 0x147) platform::putU32(b, 0x143, descriptionNumber, "description number");
    return b;
}

void writePrototype(const fs::path& path, std::uint32_t descriptionNumber, std::size_t size)
{
    writeFile(path, makePrototype(descriptionNumber, size));
}

} // namespace testsupport
