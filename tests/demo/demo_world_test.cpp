// The demo world's files, read with the suite's own readers as each program reads them: the
// message files the first start gathers from its archives, in the layouts of the ateliers.
#include <algorithm>

#include <gtest/gtest.h>

#include "atelier/art/core/ArtFile.h"
#include "atelier/art/core/Portraits.h"
#include "atelier/objects/core/Backgrounds.h"
#include "atelier/objects/core/GlobalEffects.h"
#include "atelier/objects/core/ProtoRecord.h"
#include "atelier/objects/core/Schematics.h"
#include "atelier/objects/core/SpellsAndDamage.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/tools/MesGather.h"
#include "platform/Files.h"
#include "tests/support/DatReader.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/DemoWorld.h"

namespace {

namespace fs = std::filesystem;

class DemoWorldFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = testsupport::makeDemoWorld(tmp / "game");
        conf = tmp / "Conf";
        atelier::AtelierFolder = tmp.path();  // the names of items are looked up in its Conf
        ASSERT_EQ(mesgather::Gather(world.game.root, conf, mesgather::ProjectMesFiles(), {}), 0);
    }
    void TearDown() override { atelier::AtelierFolder.clear(); }
    std::string entry(const char* file, int n) { return atelier::ReadMesEntry(conf / file, n, false); }

    testsupport::TempDir tmp;
    testsupport::DemoWorld world;
    fs::path conf;
};

TEST_F(DemoWorldFiles, EveryTemplateAndGamePrototypeHasItsNames)
{
    std::vector<fs::path> protos = platform::listFolder(fs::path(VORLANE_DIST_DIR) / "Atelier" / "Template", "*.pro");
    ASSERT_FALSE(protos.empty());
    for (const testsupport::DemoPrototype& p : world.prototypes) {
        protos.push_back(platform::join(world.game.root / "data", p.file));
        EXPECT_EQ(entry("description.mes", static_cast<int>(p.description)), p.name);
    }
    for (const fs::path& file : protos) {
        platform::Bytes b = platform::readFile(file);
        if (atelier::readProtoHeader(b).objectType == 13) continue;  // the schematic template: its names are checked with the formulas
        atelier::ItemProtoRecord r = atelier::readItemProto(b);
        EXPECT_FALSE(entry("description.mes", r.commonInt(0x143)).empty()) << file.filename();
        EXPECT_FALSE(entry("description.mes", r.itemInt(0x33)).empty()) << file.filename();
        EXPECT_FALSE(entry("oname.mes", r.commonInt(0x13F)).empty()) << file.filename();
    }
}

TEST_F(DemoWorldFiles, ArtsNamedByTheArtListsOpen)
{
    ASSERT_FALSE(world.arts.empty());
    for (const fs::path& art : world.arts) {
        art::ArtFile a = art::readArtFile(art);
        ASSERT_EQ(a.records.size(), 1u) << art.filename();
        std::vector<std::uint8_t> px = a.frameIndices(0);
        EXPECT_NE(std::count(px.begin(), px.end(), 0), static_cast<long>(px.size())) << art.filename();
        std::vector<const char*> lists{"interface.mes"};
        if (art.parent_path().filename() != "interface") lists = {"item_inven.mes", "item_ground.mes", "item_paper.mes"};
        bool named = false;
        for (const char* list : lists)
            for (const std::string& line : platform::readLines(conf / list))
                named = named || line.find("}{" + art.filename().string() + "}") != std::string::npos;
        EXPECT_TRUE(named) << art.filename();
    }
}

// The inventory and ground arts that every shipped template and every prototype of the demo
// game shows, and the paper-doll art of the game's armor and weapon: each number has a line in
// its art-name list, that line names an art of the demo game's archive with a figure in it (not
// the placeholder), and the Atelier holds the preview picture it shows for it. The game's own
// prototypes name one art in every view, the world view included.
TEST_F(DemoWorldFiles, EveryArtATemplateOrPrototypeShowsIsAPictureOfTheGame)
{
    const fs::path dist = fs::path(VORLANE_DIST_DIR) / "Atelier";
    std::vector<fs::path> protos = platform::listFolder(dist / "Template", "*.pro");
    ASSERT_FALSE(protos.empty());
    const std::size_t templates = protos.size();
    for (const testsupport::DemoPrototype& p : world.prototypes) protos.push_back(platform::join(world.game.root / "data", p.file));
    const dattest::ReadArchive archive = dattest::readArchive(world.game.root / "vorlane1.dat");
    const std::vector<std::string> members = archive.names();

    for (std::size_t i = 0; i < protos.size(); ++i) {
        const fs::path& file = protos[i];
        SCOPED_TRACE(file.filename().string());
        platform::Bytes b = platform::readFile(file);
        auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8); };
        const std::uint32_t type = platform::getU32(b, 0x34, "type");
        if (type == 13) continue;  // the schematic shows its formula's drawing
        // The item block lies behind the script array: 12 bytes a stored entry and 24 more.
        std::size_t scripts = b.at(0x164) == 1 ? 12 * platform::getU32(b, 0x165 + 4, "count") + 24 : 0;
        const std::size_t item = 0x165 + scripts;
        struct View {
            std::uint16_t a, b;
            const char* list;
            const char* pics;
        };
        std::vector<View> views{{u16(item + 0x1F), u16(item + 0x21), "item_inven.mes", "Inventory"},
                                {u16(0x48), u16(0x4A), "item_ground.mes", "Ground"}};
        const bool gamePrototype = i >= templates;
        atelier::ArtIdFields f{};
        if (gamePrototype && (type == 5 || type == 6)) {  // a weapon or an armor: worn on the paper doll
            views.push_back({u16(item + 0x61), u16(item + 0x63), "item_paper.mes", "Inventory"});
            EXPECT_EQ(atelier::DecodeArtId(f, u16(item + 0x27), u16(item + 0x29)),
                      atelier::DecodeArtId(f, u16(item + 0x1F), u16(item + 0x21)));  // the world view
        }
        for (const View& v : views) {
            const int number = atelier::DecodeArtId(f, v.a, v.b);
            SCOPED_TRACE(std::string(v.list) + " " + std::to_string(number));
            const std::string art = entry(v.list, number);
            ASSERT_GT(art.size(), 4u);
            EXPECT_NE(art, "needart.art");
            const std::string member = "art\\item\\" + art;
            ASSERT_NE(std::find(members.begin(), members.end(), member), members.end());
            const std::string bytes = archive.member(member);
            art::ArtFile a = art::parseArt(platform::Bytes(bytes.begin(), bytes.end()));
            std::vector<std::uint8_t> px = a.frameIndices(0);
            EXPECT_GT(std::count_if(px.begin(), px.end(), [](std::uint8_t i) { return i != 0; }), 0);
            // The preview: the art's name up to its first "." and "_0_0_0.bmp".
            const fs::path preview = dist / "Conf" / "Pics" / v.pics / (art.substr(0, art.find('.')) + "_0_0_0.bmp");
            EXPECT_FALSE(QImage(QString::fromStdString(preview.string())).isNull()) << preview;
        }
    }
}

TEST_F(DemoWorldFiles, PortraitsLoadAtTheirSizes)
{
    ASSERT_FALSE(world.portraits.empty());
    for (const fs::path& p : world.portraits) {
        QImage picture = art::loadPortraitPicture(p);
        int size = p.filename().string().find("_b.bmp") != std::string::npos ? 128 : 64;
        EXPECT_EQ(picture.width(), size) << p.filename();
        EXPECT_EQ(picture.height(), size) << p.filename();
    }
}

TEST_F(DemoWorldFiles, IsMadeAnewOnlyOverAnEarlierDemoWorld)
{
    testsupport::writeFile(world.game.root / "data" / "mes" / "stale.mes", std::string("{1}{old}\r\n"));
    testsupport::makeDemoWorld(world.game.root);
    EXPECT_FALSE(fs::exists(world.game.root / "data" / "mes" / "stale.mes"));

    fs::path mine = tmp / "my files";
    testsupport::writeFile(mine / "notes.txt", std::string("keep me"));
    EXPECT_THROW(testsupport::makeDemoWorld(mine), platform::IoError);
    EXPECT_EQ(platform::readFileText(mine / "notes.txt"), "keep me");
    EXPECT_EQ(platform::listFolder(mine, "*", platform::ListKind::Both).size(), 1u);
}

TEST_F(DemoWorldFiles, TheSpellListEndsInNoneAtItsRow)
{
    for (auto owner : {atelier::SpellListOwner::Armor, atelier::SpellListOwner::Weapon}) {
        std::vector<std::string> rows = atelier::buildSpellList(platform::readLines(conf / "SpellList.mes"), owner);
        // 223 spells, then the NONE row.
        ASSERT_EQ(rows.size(), 224u);
        EXPECT_EQ(rows.back(), atelier::noSpellRow(owner));
        EXPECT_EQ(atelier::spellRowFor(atelier::kNoSpell, static_cast<int>(rows.size())), 223);
    }
}

TEST_F(DemoWorldFiles, EffectsReadAsChangesAndSaveInPlace)
{
    std::vector<atelier::EffectListRow> rows = atelier::LoadEffectRows(conf / "effect.mes", 2000);
    ASSERT_GT(rows.size(), 10u);
    EXPECT_EQ(atelier::EffectRowChanges(rows[0].row), std::vector<std::string>{"st +1"});
    EXPECT_EQ(rows[0].comment, "Blessing of st 1");
    for (const auto& r : rows) {
        if (r.row.rfind("0086:", 0) == 0) {
            EXPECT_TRUE(atelier::EffectRowChanges(r.row).empty());
        }
    }
    EXPECT_TRUE(atelier::SaveEffectEntry(conf / "effect.mes", 51, {"dx +2", "pe -1"}, "Nimble"));
    EXPECT_EQ(atelier::MakeEffectRow(51, entry("effect.mes", 51)).row, "0051: dx +2, pe -1");
}

TEST_F(DemoWorldFiles, EveryProjectFormulaSlotIsListedAndSaves)
{
    atelier::FormulaLists lists = atelier::LoadFormulaLists(conf, false);
    ASSERT_EQ(lists.slotRows.size(), 91u);
    EXPECT_EQ(lists.slotRows.front(), "7000- Free formula 7000");
    EXPECT_EQ(atelier::LoadFormulaLists(conf, true).slotRows.front(), "2000- Oiled Rope");
    atelier::FormulaView view = atelier::ReadFormulaView(conf, 2000);
    EXPECT_EQ(view.components[0].rows[0], "1010- Coil of Rope");
    // Every item a free slot names has its name, so Save Formula has all it needs.
    for (const auto& c : atelier::ReadFormulaView(conf, 7000).components) EXPECT_FALSE(c.rows[0].empty());

    atelier::FormulaSave save;
    save.title = "Rope Ladder";
    save.description = "Two ropes and a loaf for the climb.";
    save.drawing = "851";
    save.items = {{{"1010", "", ""}, {"1010", "", ""}, {"1030", "", ""}}};
    save.amount = "2";
    EXPECT_TRUE(atelier::SaveFormula(conf, 7010, save).complete());
    EXPECT_EQ(atelier::ReadFormulaView(conf, 7010).title, "Rope Ladder");
}

TEST_F(DemoWorldFiles, GameBackgroundsShowAndEverySlotOfTheListSaves)
{
    const fs::path slotFile = conf / "backgrnd.mes", textFile = conf / "gameback.mes";
    atelier::BackgroundSlot farm = atelier::ReadBackgroundSlot(slotFile, textFile, 0);
    EXPECT_EQ(farm.title, "Farmhand");
    std::vector<std::string> rows = atelier::BackgroundSlotRows(slotFile, textFile);
    ASSERT_EQ(rows.size(), 179u);
    EXPECT_EQ(rows[3], "30- Free background");
    EXPECT_EQ(rows[79], "790- ");
    atelier::BackgroundSave save;
    save.description = "Kept the lamp lit through every storm.";
    save.effect = "52";
    save.gold = "90";
    save.items = {"1020"};
    // Every slot the list offers, the game's (0 to 780) and the project's (790 on), saves whole
    // and reads back as it was saved.
    for (const std::string& row : rows) {
        std::int32_t slot = 0;
        ASSERT_TRUE(atelier::RowNumber(row, slot)) << row;
        save.title = "Keeper " + std::to_string(slot);
        atelier::BackgroundSaveResult result = atelier::WriteBackgroundSlot(slotFile, textFile, slot, save);
        EXPECT_TRUE(result.complete()) << slot;
        atelier::BackgroundSlot back = atelier::ReadBackgroundSlot(slotFile, textFile, slot);
        EXPECT_EQ(back.title, save.title) << slot;
        EXPECT_EQ(back.description, save.description) << slot;
        EXPECT_EQ(back.effect, "52") << slot;
    }
    // Each slot kept a text entry of its own: the first slot saved still reads its own title.
    EXPECT_EQ(atelier::ReadBackgroundSlot(slotFile, textFile, 0).title, "Keeper 0");
    EXPECT_EQ(atelier::ReadBackgroundSlot(slotFile, textFile, 30).title, "Keeper 30");
}

} // namespace
