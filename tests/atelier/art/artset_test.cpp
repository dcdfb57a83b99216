// Saving and deleting art sets in a synthetic project folder.
#include <gtest/gtest.h>

#include "atelier/art/core/ArtSet.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace art;
namespace fs = std::filesystem;

namespace {

// Runs whole saves and deletes of art sets in a temporary project and checks what lands on disk.
// SetUp points the global atelier::AtelierFolder at that folder and fills the lists; the helpers
// then build requests whose stub files really exist. A save is followed through its results: list
// entries, copied art, preview pictures and, for armor and weapons, a scheme file. Deletes start
// from a saved set or from the entries of SetUp. Refused requests must leave the lists as they
// were.
class ArtSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = atelier::AtelierFolder;
        atelier::AtelierFolder = dir_.path();
        // The three item lists start out alike. Slots 300, 2185 and 4100 hold needart.art, the
        // name that marks a free slot, while 2186 is left out so that a test can ask for a slot
        // with no entry.
        for (const char* list : {"item_inven.mes", "item_ground.mes", "item_paper.mes"})
            testsupport::writeMesFile(dir_ / "Conf" / list,
                                      {{300, "needart.art"}, {301, "sword.art"}, {2180, "old.art"},
                                       {2185, "needart.art"}, {4100, "needart.art"}, {4101, "apple.art"}});
        testsupport::writeMesFile(dir_ / "Conf" / "interface.mes", {{850, "blank_scheme.art"}, {851, "plan.art"}});
        fs::create_directories(dir_ / "Conf" / "GraphicSchemes" / "Weapon");
        fs::create_directories(dir_ / "Pack" / "Current" / "art" / "item");
        fs::create_directories(dir_ / "Pack" / "Current" / "art" / "interface");
        skin_.kind = 1;
        // Words 1, 5 and 7 are rewritten on saving, according to the slot's distance from the
        // base; the others are expected back unchanged.
        skin_.words = {578, 24576, 579, 24577, 580, 24578, 581, 24579, 7, 8};  // base 2180
    }
    // Runs before dir_ is destroyed, so the global does not keep naming this test's folder.
    void TearDown() override { atelier::AtelierFolder = saved_; }

    // Creates both input files, because a save refuses a view whose picture or art is missing. The
    // contents are short stubs, not real images, and differ by base name.
    ArtSetView view(const std::string& base)
    {
        ArtSetView v;
        v.picture = dir_ / "input" / (base + ".bmp");
        v.artFile = dir_ / "input" / (base + ".art");
        testsupport::writeFile(v.picture, std::string("BM") + base);
        testsupport::writeFile(v.artFile, std::string("ART") + base);
        return v;
    }
    ArtSetRequest armor(const std::string& name)
    {
        ArtSetRequest r;
        r.kind = ArtSetKind::Armor;
        r.slot = 2185;
        r.setName = name;
        // Views are matched by position: ground, inventory, paper doll. The failure cases below
        // spoil them by these indexes.
        r.views = {view("blue_gr"), view("blue_inv"), view("blue_pd")};
        r.skin = skin_;
        r.slotLine = "2185- needart.art";
        return r;
    }
    std::string entry(const char* list, int n)
    {
        return atelier::ReadMesEntry(dir_ / "Conf" / list, n, false);
    }
    // Returns the whole text of a list, so that a comparison also catches changes outside the
    // slot's own entry.
    std::string conf(const char* list) { return platform::readFileText(dir_ / "Conf" / list); }

    testsupport::TempDir dir_;
    fs::path saved_;
    ArtSkin skin_;
};

} // namespace

TEST_F(ArtSets, SavingAnArmorSetWritesArtEntriesPreviewsAndScheme)
{
    ArtSetResult r = SaveArtSet(armor("Blue"));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.caption, "Art Saved");
    EXPECT_EQ(r.message, "Armor Art has been saved successfully!\n\rYour new art won't appear until you restart the Atelier.");
    // Armor and weapon slots are labelled with the set name; items and schematics show an art file
    // name instead.
    EXPECT_EQ(r.slotLine, "2185- Blue");
    EXPECT_EQ(entry("item_inven.mes", 2185), "blue_inv.art");
    EXPECT_EQ(entry("item_ground.mes", 2185), "blue_gr.art");
    EXPECT_EQ(entry("item_paper.mes", 2185), "blue_pd.art");
    // A neighbouring slot in the same list must keep its entry.
    EXPECT_EQ(entry("item_inven.mes", 2180), "old.art");
    EXPECT_TRUE(fs::exists(dir_ / "Pack/Current/art/item/blue_pd.art"));
    EXPECT_TRUE(fs::exists(dir_ / "Conf/Pics/Ground/blue_gr_0_0_0.bmp"));
    // The paper-doll preview goes to the Inventory folder, together with the inventory one.
    EXPECT_TRUE(fs::exists(dir_ / "Conf/Pics/Inventory/blue_pd_0_0_0.bmp"));
    EXPECT_TRUE(fs::exists(dir_ / "Conf/NewContent/Pics/Inventory/blue_inv_0_0_0.bmp"));
    GraphicScheme s = readGraphicScheme(dir_ / "Conf/GraphicSchemes/2185- Blue.gart");
    EXPECT_EQ(s.name, "Blue");
    EXPECT_EQ(s.kind, 1);
    // The slot lies 5 above base 2180, and each step adds 2, so words 1, 5 and 7 become 24576 + 2
    // * 5 = 24586. Word 3 stays at 24577.
    EXPECT_EQ(s.words, (std::array<std::uint16_t, 10>{578, 24586, 579, 24577, 580, 24586, 581, 24586, 7, 8}));
    EXPECT_TRUE(fs::exists(dir_ / "Conf/NewContent/Schemes/2185- Blue.gart"));
}

TEST_F(ArtSets, ResavingASlotLeavesOneScheme)
{
    ASSERT_TRUE(SaveArtSet(armor("Old")).ok);
    ASSERT_TRUE(SaveArtSet(armor("New")).ok);
    // The pattern matches on the slot number alone, so a scheme left under the old set name would
    // be counted too. The second copy under NewContent has to be replaced in the same way.
    auto schemes = platform::listFolder(dir_ / "Conf/GraphicSchemes", "2185-*.gart");
    ASSERT_EQ(schemes.size(), 1u);
    EXPECT_EQ(schemes[0].filename().string(), "2185- New.gart");
    EXPECT_EQ(platform::listFolder(dir_ / "Conf/NewContent/Schemes", "2185-*.gart").size(), 1u);
}

TEST_F(ArtSets, NothingIsWrittenWhenAnyCheckFails)
{
    // Read once before the loop: every case is compared with the same starting text, so a stray
    // write in one case would also fail those after it.
    std::string inven = conf("item_inven.mes");
    struct Case {
        const char* what;
        // Changes one fresh, valid armor request, so that the refusal comes from the spoiled part
        // alone.
        std::function<void(ArtSetRequest&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"missing ground picture", [](ArtSetRequest& r) { r.views[0].picture = "/nonexistent.bmp"; },
         "Please select a Ground Art ..."},
        {"missing paper-doll art", [](ArtSetRequest& r) { r.views[2].artFile = "/nonexistent.art"; },
         "Please select a PaperDoll Art ..."},
        {"empty set name", [](ArtSetRequest& r) { r.setName.clear(); }, "Please select a Name for your set."},
        {"set name with a separator", [](ArtSetRequest& r) { r.setName = "../evil"; }, "cannot be part of a file name"},
        {"game art outside its folder",
         [](ArtSetRequest& r) { r.views[1].useGameArt = true; r.views[1].gameArtName = "..\\..\\x"; },
         "not a plain art file name"},
        {"slot below the skin's base", [](ArtSetRequest& r) { r.slot = 2180; r.skin.words[0] = 579; },
         "outside the range of the chosen skin"},
        {"slot of no armor range", [](ArtSetRequest& r) { r.slot = 2300; }, "is not a slot"},
        {"slot without entry lines", [](ArtSetRequest& r) { r.slot = 2186; }, "holds no entry for slot 2186"},
    };
    for (const Case& c : cases) {
        ArtSetRequest r = armor("Blue");
        c.spoil(r);
        ArtSetResult res = SaveArtSet(r);
        EXPECT_FALSE(res.ok) << c.what;
        EXPECT_NE(res.message.find(c.message), std::string::npos) << c.what << ": " << res.message;
        // A refused save hands the caller's slot line back, so the slot keeps its label. This
        // holds even where the case changed r.slot.
        EXPECT_EQ(res.slotLine, r.slotLine);
        EXPECT_EQ(conf("item_inven.mes"), inven) << c.what;
        EXPECT_TRUE(platform::listFolder(dir_ / "Pack/Current/art/item").empty()) << c.what;
        EXPECT_TRUE(platform::listFolder(dir_ / "Conf/GraphicSchemes", "*.gart").empty()) << c.what;
        // SetUp never creates Conf/Pics, so its mere existence would show that previews were
        // written too early.
        EXPECT_FALSE(fs::exists(dir_ / "Conf/Pics")) << c.what;
    }
}

TEST_F(ArtSets, GameArtViewsCopyNothing)
{
    ArtSetRequest r = armor("Mixed");
    // With useGameArt set, the picture and art paths may stay empty. The name is given without its
    // extension, and the save adds .art for the list entry.
    r.views[0] = ArtSetView{true, {}, {}, "rock_ground"};
    ASSERT_TRUE(SaveArtSet(r).ok);
    EXPECT_EQ(entry("item_ground.mes", 2185), "rock_ground.art");
    // The art is in no project folder, yet the save succeeds: a game art is only named in the
    // list, neither looked for here nor copied.
    EXPECT_FALSE(fs::exists(dir_ / "Pack/Current/art/item/rock_ground.art"));
}

TEST_F(ArtSets, OtherKindsSaveTheirListsAndSlotLines)
{
    ArtSetRequest item;
    item.kind = ArtSetKind::Item;
    item.slot = 4100;
    // An item has just a ground and an inventory view, so the paper list must keep needart.art for
    // this slot.
    item.views = {view("pear_gr"), view("pear_inv")};
    item.slotLine = "4100- needart.art";
    ArtSetResult r = SaveArtSet(item);
    ASSERT_TRUE(r.ok) << r.message;
    // The label takes the inventory art, the second view, not the ground art.
    EXPECT_EQ(r.slotLine, "4100- pear_inv.art");
    EXPECT_EQ(entry("item_ground.mes", 4100), "pear_gr.art");
    EXPECT_EQ(entry("item_paper.mes", 4100), "needart.art");
    EXPECT_EQ(r.message.substr(0, 9), "Item Art ");

    ArtSetRequest plan;
    plan.kind = ArtSetKind::Schematic;
    plan.slot = 850;
    plan.views = {view("bridge")};
    plan.slotLine = "850- blank_scheme.art";
    r = SaveArtSet(plan);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.slotLine, "850- bridge.art");
    EXPECT_EQ(entry("interface.mes", 850), "bridge.art");
    EXPECT_TRUE(fs::exists(dir_ / "Pack/Current/art/interface/bridge.art"));
    EXPECT_TRUE(fs::exists(dir_ / "Conf/Pics/Interface/bridge_0_0_0.bmp"));

    ArtSetRequest weapon;
    weapon.kind = ArtSetKind::Weapon;
    weapon.slot = 300;
    weapon.setName = "Axe";
    weapon.views = {view("axe_gr"), view("axe_inv"), view("axe_pd")};
    weapon.skin.words[0] = static_cast<std::uint16_t>(4 << 6);  // base number 4 * 20 = 80
    weapon.slotLine = "300- needart.art";
    r = SaveArtSet(weapon);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.slotLine, "300- Axe");
    // Slot 300 is 220 above base 80, and 2 * 220 = 440 is added to 0x6000. This is the same rule
    // as for armor, but the scheme goes to the Weapon subfolder.
    EXPECT_EQ(readGraphicScheme(dir_ / "Conf/GraphicSchemes/Weapon/300- Axe.gart").words[1], 0x6000 + 440);
}

TEST_F(ArtSets, DeletingAnArmorSetRemovesOnlyItsScheme)
{
    ASSERT_TRUE(SaveArtSet(armor("Blue")).ok);
    EXPECT_EQ(deleteArtSetQuestion(ArtSetKind::Armor), "Delete this art set?\n\rYou may need to change items using this.");
    ArtSetResult r = DeleteArtSet(ArtSetKind::Armor, 2185, "2185- Blue");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.slotLine, "2185-");
    EXPECT_FALSE(fs::exists(dir_ / "Conf/GraphicSchemes/2185- Blue.gart"));
    EXPECT_FALSE(fs::exists(dir_ / "Conf/NewContent/Schemes/2185- Blue.gart"));
    // Deleting an armor set takes away both scheme copies but leaves the list entries and the art
    // files. Only the label is cut back to the bare slot number.
    EXPECT_EQ(entry("item_inven.mes", 2185), "blue_inv.art");
    EXPECT_TRUE(fs::exists(dir_ / "Pack/Current/art/item/blue_inv.art"));
}

TEST_F(ArtSets, DeletingKeepsArtThatAnotherEntryStillNames)
{
    // Slot 4101 and slot 301 both name "apple.art"/"sword.art" in some list.
    atelier::ReplaceMesLine(dir_ / "Conf/item_paper.mes", 300, "{300}{apple.art}");
    for (const char* art : {"apple.art", "sword.art", "needart.art"})
        testsupport::writeFile(dir_ / "Pack/Current/art/item" / art, std::string("x"));
    ArtSetResult r = DeleteArtSet(ArtSetKind::Item, 4101, "4101- apple.art");
    ASSERT_TRUE(r.ok);
    // A deleted item slot goes back to needart.art in its lists and its label, which marks it free
    // again.
    EXPECT_EQ(r.slotLine, "4101- needart.art");
    EXPECT_EQ(entry("item_inven.mes", 4101), "needart.art");
    EXPECT_EQ(entry("item_ground.mes", 4101), "needart.art");
    EXPECT_TRUE(fs::exists(dir_ / "Pack/Current/art/item/apple.art"));  // still named by 300's paper entry

    // No scheme was saved for slot 301, and the delete must still succeed. Unlike armor, a weapon
    // has its entries reset, the paper list included, and sword.art is removed because no other
    // slot names it.
    r = DeleteArtSet(ArtSetKind::Weapon, 301, "301- Sword");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.slotLine, "301-");
    EXPECT_FALSE(fs::exists(dir_ / "Pack/Current/art/item/sword.art"));
    // The placeholder art must outlive the delete, since the free slots still name it.
    EXPECT_TRUE(fs::exists(dir_ / "Pack/Current/art/item/needart.art"));
    EXPECT_EQ(entry("item_paper.mes", 301), "needart.art");
}

TEST_F(ArtSets, DeletingRefusesAnEntryPointingOutsideItsFolder)
{
    testsupport::writeFile(dir_ / "Pack/Current/victim.art", std::string("keep"));
    atelier::ReplaceMesLine(dir_ / "Conf/interface.mes", 851, "{851}{..\\victim.art}");
    // Taken after the bad entry is put in, so the comparison proves that the refused delete did
    // not even reset that entry.
    std::string before = conf("interface.mes");
    ArtSetResult r = DeleteArtSet(ArtSetKind::Schematic, 851, "851- ..\\victim.art");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("not a plain art file name"), std::string::npos);
    EXPECT_EQ(conf("interface.mes"), before);
    EXPECT_TRUE(fs::exists(dir_ / "Pack/Current/victim.art"));

    testsupport::writeFile(dir_ / "Pack/Current/art/interface/plan.art", std::string("x"));
    // The same slot with a plain file name is the counterpart: now the delete goes through and the
    // art file is removed. A schematic falls back to blank_scheme.art, not to needart.art.
    atelier::ReplaceMesLine(dir_ / "Conf/interface.mes", 851, "{851}{plan.art}");
    r = DeleteArtSet(ArtSetKind::Schematic, 851, "851- plan.art");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.slotLine, "851- blank_scheme.art");
    EXPECT_FALSE(fs::exists(dir_ / "Pack/Current/art/interface/plan.art"));
}
