// Graphic scheme files, the art word of a new set and the armor atelier's scheme list.
#include <gtest/gtest.h>

#include "atelier/art/core/GraphicScheme.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace art;

namespace {
// Checks the text form of a graphic scheme and what is built on it: loading a skin, computing a
// set's art word and listing schemes for armor. One sample scheme supplies the valid text, and the
// cases damage it or change its name and kind. Cases that need files write them to a temporary
// folder of their own, so no test depends on another.
GraphicScheme sample()
{
    GraphicScheme s;
    s.name = "Blue Plate";
    s.kind = 4;
    s.words = {578, 24576, 579, 24577, 580, 24578, 581, 24579, 0, 65535};
    return s;
}

// The kind is narrowed to 16 bits, so pass 0 to 65535; a larger value would wrap silently.
void writeScheme(const std::filesystem::path& file, const std::string& name, int kind)
{
    GraphicScheme s = sample();
    s.name = name;
    s.kind = static_cast<std::uint16_t>(kind);
    testsupport::writeFile(file, graphicSchemeText(s));
}
} // namespace

TEST(GraphicScheme, TwelveLinesRoundTrip)
{
    std::string text = graphicSchemeText(sample());
    EXPECT_EQ(text.substr(0, 16), "Blue Plate\r\n4\r\n5");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
    EXPECT_EQ(parseGraphicScheme(text), sample());
    // LF line ends and blanks around numbers are read too.
    EXPECT_EQ(parseGraphicScheme("Blue Plate\n4\n 578\n24576\n579\n24577\n580\n24578\n581\n24579\n0\n65535\n"), sample());
}

TEST(GraphicScheme, MissingOrNonNumericLinesAreRefused)
{
    std::string good = graphicSchemeText(sample());
    std::vector<std::string> lines = platform::splitLines(good);
    struct Case {
        const char* what;
        // Zero-based: 0 is the name, 1 the kind and 2 to 11 the words, so 11 hits the last word.
        std::size_t line;
        const char* replacement;
    };
    for (const Case& c : {Case{"kind", 1, "four"}, Case{"word", 5, "12a"}, Case{"empty word", 11, ""},
                          Case{"sign only", 3, "-"}}) {
        // A fresh copy each round leaves exactly one bad line, so the throw can only come from
        // that replacement.
        std::vector<std::string> bad = lines;
        bad[c.line] = c.replacement;
        std::string text;
        for (const auto& l : bad) text += l + "\r\n";
        EXPECT_THROW(parseGraphicScheme(text), platform::FormatError) << c.what;
    }
    EXPECT_THROW(parseGraphicScheme("Name\r\n4\r\n1\r\n2\r\n"), platform::FormatError);
    EXPECT_THROW(parseGraphicScheme(""), platform::FormatError);
}

TEST(GraphicScheme, SkinFromAMissingOrBrokenFileStaysAsItWas)
{
    testsupport::TempDir dir;
    ArtSkin skin;
    skin.kind = 7;
    EXPECT_FALSE(ReadArmorArtScheme(dir / "none.gart", skin));
    // The kind line here is valid and only the words are absent, so a reader that filled the skin
    // while parsing would leave 1 instead of 7.
    testsupport::writeFile(dir / "bad.gart", std::string("x\r\n1\r\n"));
    EXPECT_FALSE(ReadWeaponArtScheme(dir / "bad.gart", skin));
    EXPECT_EQ(skin.kind, 7);
    writeGraphicScheme(dir / "8000 - Plate.gart", sample());
    EXPECT_TRUE(ReadArmorArtScheme(dir / "8000 - Plate.gart", skin));
    EXPECT_EQ(skin.kind, 4);
    EXPECT_EQ(skin.words[9], 65535);
    EXPECT_EQ(skinBaseNumber(skin), 2180);  // 578 = 2 | 9 << 6
}

TEST(GraphicScheme, SetArtWordCountsTheSlotFromTheSkinBase)
{
    struct Case {
        std::int32_t slot, kind;
        std::uint16_t word;
    };
    // Slot 2185 lies 5 past base 2180, giving 0x6000 + 2 * 5 = 24586; kinds 9, 10 and 11 take the
    // odd word after it, 24587.
    for (const Case& c : {Case{2185, 1, 24586}, Case{2185, 10, 24587}, Case{2185, 8, 24586}, Case{2185, 12, 24586},
                          Case{2185, 9, 24587}, Case{2185, 11, 24587}, Case{2180, 0, 0x6000}}) {
        EXPECT_EQ(EncodeSetArtWord(c.slot, 2180, c.kind), c.word) << c.slot << " kind " << c.kind;
    }
    EXPECT_TRUE(slotFitsSkin(2185, 2180));
    EXPECT_FALSE(slotFitsSkin(2179, 2180));
    // Offsets from the base must stay below 2048, and the slot before the base is refused too.
    EXPECT_FALSE(slotFitsSkin(2180 + 2048, 2180));
}

TEST(GraphicScheme, ArmorListKeepsTheLastSchemePerNumberAndFiltersByKind)
{
    testsupport::TempDir dir;
    auto folder = dir / "GraphicSchemes";
    writeScheme(folder / "8000 - Robe.gart", "Robe", 0);
    writeScheme(folder / "8001 - Helm A.gart", "Helm A", 9);
    writeScheme(folder / "8001 - Helm B.gart", "Helm B", 9);  // the last match for 8001
    writeScheme(folder / "8002 - Shield.gart", "Shield", 8);
    writeScheme(folder / "2185- Blue.gart", "Blue", 3);
    writeScheme(folder / "2420- Cap.gart", "Cap", 9);
    writeScheme(folder / "8900 - Late.gart", "Late", 3);      // past the last description number
    testsupport::writeFile(folder / "8003 - Broken.gart", std::string("Broken\r\nnine\r\n"));

    // Filter 4 is no plain equality test: it admits kinds 0 and 3 here. The 8000 entry comes
    // before 2185, and the unreadable 8003 file is skipped without failing the list.
    EXPECT_EQ(armorSchemeList(folder, 8793, 4),
              (std::vector<std::string>{"8000 - Robe.gart", "2185- Blue.gart"}));
    EXPECT_EQ(armorSchemeList(folder, 8793, 9),
              (std::vector<std::string>{"8001 - Helm B.gart", "2420- Cap.gart"}));
    EXPECT_TRUE(armorSchemeList(dir / "missing", 8793, 4).empty());
}
