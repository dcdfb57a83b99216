// The art-name entries an art set writes: each rewritten in place in its list, every other byte
// of the list kept; an entry that stands in no single place refuses the save or the delete
// before anything is copied, written or deleted.
#include <gtest/gtest.h>

#include "atelier/art/core/ArtSet.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace art;
namespace fs = std::filesystem;

namespace {

// Checks how SaveArtSet and DeleteArtSet treat the raw text of the name lists. Each test points
// the global atelier::AtelierFolder at its own temporary folder, writes the lists byte for byte,
// runs the operation on slot 4100 or 4101 and then compares the files. A good save must change
// just the art name inside the slot's entry. A refusal must leave the lists and the art folder as
// they were, even when only one of the lists is at fault.
class ArtSetEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is a process-wide global, so its earlier value is kept for TearDown; without
        // that, later tests would work in this test's folder.
        saved_ = atelier::AtelierFolder;
        atelier::AtelierFolder = dir_.path();
        fs::create_directories(dir_ / "Pack" / "Current" / "art" / "item");
    }
    void TearDown() override { atelier::AtelierFolder = saved_; }

    // Takes the text unformatted, so a test can pass a byte order mark, mixed line ends or broken
    // entries.
    void lists(const std::string& inven, const std::string& ground)
    {
        testsupport::writeFile(dir_ / "Conf" / "item_inven.mes", inven);
        testsupport::writeFile(dir_ / "Conf" / "item_ground.mes", ground);
        testsupport::writeFile(dir_ / "Conf" / "item_paper.mes", std::string("{4100}{needart.art}\r\n"));
    }
    ArtSetRequest item()
    {
        ArtSetRequest r;
        r.kind = ArtSetKind::Item;
        r.slot = 4100;
        // The order matters: the first view goes to the ground list, the second to the inventory
        // list.
        for (const char* base : {"pear_gr", "pear_inv"}) {
            ArtSetView v;
            v.picture = dir_ / "input" / (std::string(base) + ".bmp");
            v.artFile = dir_ / "input" / (std::string(base) + ".art");
            testsupport::writeFile(v.picture, std::string("BM"));
            testsupport::writeFile(v.artFile, std::string("ART"));
            r.views.push_back(v);
        }
        r.slotLine = "4100- needart.art";
        return r;
    }
    std::string read(const char* list) { return platform::readFileText(dir_ / "Conf" / list); }

    testsupport::TempDir dir_;
    fs::path saved_;
};

} // namespace

TEST_F(ArtSetEntries, ASaveRewritesTheSlotsEntryInPlaceAndKeepsEveryOtherByte)
{
    // The inventory text has a byte order mark, bare \n line ends, a comment behind the entry and
    // no final line end; rebuilding the list from parsed entries would lose some of these.
    lists("\xEF\xBB\xBF// inventory\n{4099}{a.art}\n{4100}{needart.art} // free\n{4101}{b.art}",
          "{4100}{needart.art}\r\n\r\n");
    ArtSetResult r = SaveArtSet(item());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(read("item_inven.mes"), "\xEF\xBB\xBF// inventory\n{4099}{a.art}\n{4100}{pear_inv.art} // free\n{4101}{b.art}");
    EXPECT_EQ(read("item_ground.mes"), "{4100}{pear_gr.art}\r\n\r\n");
}

TEST_F(ArtSetEntries, AnEntryInNoSinglePlaceRefusesTheSaveBeforeAnythingIsWritten)
{
    const std::string invens[] = {
        "{4100}{needart.art}\r\n{4100}{needart.art}\r\n",       // the key twice
        "{4099}{a.art}{4100}{needart.art}\r\n",                 // another entry on its line
        "{4100}{needart.art\r\n{4101}{b.art}\r\n",              // never closed
    };
    for (const std::string& inven : invens) {
        SCOPED_TRACE(inven);
        // The ground list is sound, so the save must check both lists before it writes either.
        lists(inven, "{4100}{needart.art}\r\n");
        ArtSetResult r = SaveArtSet(item());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.caption, "Wrong Entry");
        EXPECT_NE(r.message.find("item_inven.mes"), std::string::npos) << r.message;
        EXPECT_EQ(read("item_inven.mes"), inven);
        EXPECT_EQ(read("item_ground.mes"), "{4100}{needart.art}\r\n");
        // SetUp creates this folder empty, so a single file in it would mean art was copied before
        // the refusal.
        EXPECT_TRUE(platform::listFolder(dir_ / "Pack/Current/art/item").empty());
        EXPECT_FALSE(fs::exists(dir_ / "Conf/Pics"));
    }
}

TEST_F(ArtSetEntries, AnEntryInNoSinglePlaceRefusesTheDeleteBeforeAnythingIsDeleted)
{
    // Both lines hold the same name, yet the delete is still refused: a repeated key counts,
    // whatever its value.
    const std::string inven = "{4101}{apple.art}\r\n{4101}{apple.art}\r\n";
    lists(inven, "{4101}{apple_gr.art}\r\n");
    for (const char* art : {"apple.art", "apple_gr.art"})
        testsupport::writeFile(dir_ / "Pack/Current/art/item" / art, std::string("x"));
    ArtSetResult r = DeleteArtSet(ArtSetKind::Item, 4101, "4101- apple.art");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("more than one line"), std::string::npos) << r.message;
    EXPECT_EQ(read("item_inven.mes"), inven);
    EXPECT_EQ(read("item_ground.mes"), "{4101}{apple_gr.art}\r\n");
    EXPECT_TRUE(fs::exists(dir_ / "Pack/Current/art/item/apple.art"));
    EXPECT_TRUE(fs::exists(dir_ / "Pack/Current/art/item/apple_gr.art"));
}
