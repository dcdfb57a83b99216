// The armor and weapon templates made by our own code (the build writes the shipped ones with it).
#include <gtest/gtest.h>

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/core/WeaponTemplates.h"
#include "atelier/shell/core/Helpers.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"

using namespace atelier;

// Checks the generated armor and weapon prototypes as bytes in memory, as files in a folder, and
// by the arts they show. The first test makes each armor template from its index in
// kArmorTemplates, reads it into an image and writes that over a copy, so reader, writer and flag
// conversion have to agree on the whole file. The other two write the templates into a temporary
// folder and go on from the paths the writers return.
TEST(ArmorTemplates, EveryTemplateIsACanonicalArmorThatResavesUnchanged)
{
    ASSERT_EQ(kArmorTemplates.size(), 13u);
    for (std::size_t i = 0; i < kArmorTemplates.size(); ++i) {
        SCOPED_TRACE(kArmorTemplates[i].fileName);
        platform::Bytes file = makeArmorTemplate(i);
        EXPECT_EQ(file.size(), kArmorProtoEnd);
        ArmorRecordImage image = readArmorImage(file);
        EXPECT_EQ(image.proto.kindBlockOffset, kKindOffset);
        EXPECT_EQ(image.isBodyArmor(), kArmorTemplates[i].bodyArmor);
        EXPECT_EQ(image.kindByte(), kArmorTemplates[i].kind);
        // The description number lies 20 below the prototype number, so prototype 8314 would carry
        // description 8294.
        EXPECT_EQ(image.proto.commonInt(common_at::Description) + 20, static_cast<std::int32_t>(image.proto.protoNumber));
        // Reading the flags and applying them again must change nothing, or the rewritten file
        // would differ in the last comparison.
        applyArmorFlags(image, readArmorFlags(image));
        platform::Bytes out = file;
        writeArmorProto(out, image.mergedRecord(), image.kind);
        EXPECT_EQ(out, file);
    }
}

TEST(ArmorTemplates, WrittenUnderTheirMenuFileNames)
{
    testsupport::TempDir dir;
    auto files = writeArmorTemplates(dir / "Template");
    ASSERT_EQ(files.size(), 13u);
    EXPECT_TRUE(std::filesystem::exists(dir / "Template" / "Generic BronzePlate.pro"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Template" / "Generic Ring.pro"));
    EXPECT_EQ(platform::listFolder(dir / "Template", "*.pro").size(), 13u);
}

// The inventory and ground arts a template shows: weapon arts are numbered below 1000, armor arts
// from 2000 to 2999 in the art lists.
TEST(Templates, EveryTemplateShowsAnArtOfItsOwnKind)
{
    testsupport::TempDir dir;
    struct Kind {
        std::vector<std::filesystem::path> files;
        int first, last;
    };
    // Both writers fill the same folder, so a file is judged by the range of the writer that
    // returned it, not by where it lies.
    const Kind kinds[] = {{writeWeaponTemplates(dir / "Template"), 0, 999},
                          {writeArmorTemplates(dir / "Template"), 2000, 2999}};
    for (const Kind& k : kinds) {
        ASSERT_FALSE(k.files.empty());
        for (const auto& file : k.files) {
            SCOPED_TRACE(file.filename().string());
            platform::Bytes b = platform::readFile(file);
            // Weapons go through the armor reader too, as the test takes just the item and common
            // words from the result.
            ItemProtoRecord p = readArmorImage(b).proto;
            ArtIdFields f{};
            const int shown[] = {DecodeArtId(f, p.itemWord(item_r::ArtInv1), p.itemWord(item_r::ArtInv2)),
                                 DecodeArtId(f, p.commonWord(common_at::ArtGr1), p.commonWord(common_at::ArtGr2))};
            for (int art : shown) {
                EXPECT_GE(art, k.first);
                EXPECT_LE(art, k.last);
            }
        }
    }
}
