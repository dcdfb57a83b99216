// The thirteen armor templates made by our own code.
#include <gtest/gtest.h>

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"

using namespace atelier;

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
        EXPECT_EQ(image.proto.commonInt(common_at::Description) + 20, static_cast<std::int32_t>(image.proto.protoNumber));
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
