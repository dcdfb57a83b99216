// The sprite-art reader and writer, run-length decoding and the anim-info file.
#include <gtest/gtest.h>

#include "atelier/art/core/ArtFile.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/atelier/art/art_fixtures.h"

using namespace art;
using platform::Bytes;

TEST(ArtFormat, DirectionCountFollowsFlags)
{
    const struct { std::uint32_t flags; std::uint32_t frameCount; std::size_t records; } cases[] = {
        {0, 3, 24}, {2, 3, 24}, {1, 3, 3}, {3, 3, 3}, {0xFFFFFFFF, 2, 2},
    };
    for (const auto& c : cases) {
        arttest::ArtRecipe recipe;
        recipe.header.flags = c.flags;
        recipe.header.frame_count = c.frameCount;
        for (std::size_t k = 0; k < c.records; ++k) recipe.frames.push_back(arttest::rawFrame(2, 2, int(k)));
        const ArtFile a = parseArt(arttest::buildArt(recipe));
        EXPECT_EQ(a.records.size(), c.records) << "flags " << c.flags;
        EXPECT_EQ(a.frameIndices(c.records - 1), recipe.frames.back().stored);
    }
}

TEST(ArtFormat, PalettesOfSlotsZeroAndTwoAreOneAndTwo)
{
    arttest::ArtRecipe recipe;
    recipe.header.palettes = {1, 0, 0xF8F91200, 0};
    recipe.header.frame_count = 1;
    recipe.palettes = {arttest::palette(5), arttest::palette(99)};
    recipe.frames = {arttest::rawFrame(3, 2)};
    const ArtFile a = parseArt(arttest::buildArt(recipe));
    ASSERT_EQ(a.palettes.size(), 2u);
    EXPECT_EQ(a.palettes[1], arttest::palette(99));
    EXPECT_EQ(a.frameIndices(0), recipe.frames[0].stored);
}

TEST(ArtFormat, RunLengthDecoding)
{
    const struct { Bytes stored; std::uint32_t w, h; std::vector<std::uint8_t> pixels; } cases[] = {
        // repeat run then literal run
        {{0x03, 0x05, 0x82, 0x07, 0x08}, 5, 2, {5, 5, 5, 7, 8, 0, 0, 0, 0, 0}},
        // a 0x00 control byte eats its value; 0x81 copies one byte; the rest stays 0
        {{0x00, 0x09, 0x81, 0x04}, 3, 1, {4, 0, 0}},
        // 0x80 copies nothing
        {{0x80, 0x02, 0x06}, 2, 2, {6, 6, 0, 0}},
        // runs past Width x Height are cut, never written beyond the frame
        {{0x7F, 0x01, 0x85, 1, 2, 3, 4, 5}, 2, 2, {1, 1, 1, 1}},
        // a literal run whose bytes lie past the data ends the decoding
        {{0x02, 0x03, 0x85, 0x09, 0x09}, 3, 2, {3, 3, 0, 0, 0, 0}},
        // a repeat run without its value byte ends the decoding
        {{0x81, 0x07, 0x04}, 4, 1, {7, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeArtFrame(c.stored, c.w, c.h), c.pixels);
}

TEST(ArtFormat, FrameOfWidthTimesHeightBytesIsRawEvenWhenItLooksCoded)
{
    const Bytes stored{0x82, 0x07, 0x08, 0x03};
    EXPECT_EQ(DecodeArtFrame(stored, 2, 2), (std::vector<std::uint8_t>{0x82, 0x07, 0x08, 0x03}));
}

TEST(ArtFormat, CodedFrameInFileIsFoundByTheSizesBeforeIt)
{
    arttest::ArtRecipe recipe = arttest::simpleArt(3, 1, 4, 2);
    recipe.frames[1].stored = {0x88, 1, 2, 3, 4, 5, 6, 7, 8};  // 9 bytes for 8 pixels: coded
    recipe.frames[2].stored = {0x08, 0x2A};
    const ArtFile a = parseArt(arttest::buildArt(recipe));
    EXPECT_EQ(a.frameIndices(1), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(a.frameIndices(2), std::vector<std::uint8_t>(8, 0x2A));
    EXPECT_EQ(a.frameIndices(0), recipe.frames[0].stored);
}

TEST(ArtFormat, DamagedFilesAreRefusedWithAMessage)
{
    const Bytes good = arttest::buildArt(arttest::simpleArt(2, 1));
    struct Case { const char* what; Bytes data; const char* message; };
    std::vector<Case> cases;
    cases.push_back({"short header", Bytes(good.begin(), good.begin() + 100), "too short"});
    cases.push_back({"cut in the pixels", Bytes(good.begin(), good.end() - 1), "truncated"});
    cases.push_back({"cut in the table", Bytes(good.begin(), good.begin() + 132 + 1024 + 30), "does not fit"});
    Bytes pastTheFile = good;
    platform::putU32(pastTheFile, 32, 300, "frame_count");
    platform::putU32(pastTheFile, 0, 0, "flags");
    cases.push_back({"frame count past the file", pastTheFile, "does not fit"});
    // A palette word set for a fourth palette the file does not hold.
    {
        arttest::ArtRecipe recipe = arttest::simpleArt(1, 3);
        recipe.header.palettes[3] = kPresentPaletteWord;
        cases.push_back({"palette word without its palette", arttest::buildArt(recipe),
                         "names 4 palettes (a non-zero palette word for each), but the file holds only 3 whole "
                         "palettes"});
    }
    Bytes hugeSize = good;
    platform::putU32(hugeSize, 132 + 1024 + 8, 0xFFFFFFF0, "size");
    cases.push_back({"frame size past the file", hugeSize, "131070"});
    Bytes hugeFrame = good;
    platform::putU32(hugeFrame, 132 + 1024, 0x10000, "Width");
    platform::putU32(hugeFrame, 132 + 1024 + 4, 0x10000, "Height");
    cases.push_back({"frame larger than the buffers", hugeFrame, "131070"});
    // One zero dimension passes a product check but leaves the other as long as it likes.
    const struct { std::uint32_t w, h; } oneZero[] = {{0xFFFFFFFF, 0}, {0, 0xFFFFFFFF}, {0, 7}, {131071, 0}};
    for (const auto& z : oneZero) {
        arttest::ArtRecipe recipe = arttest::simpleArt(2, 1);
        recipe.frames[1].record.Width = z.w;
        recipe.frames[1].record.Height = z.h;
        recipe.frames[1].stored.clear();
        cases.push_back({"one zero dimension", arttest::buildArt(recipe), "Frame 2"});
    }
    // Many frames each taking no bytes in the file but decoding to a full buffer: 16 KB that
    // would unfold into gigabytes once every palette holds every frame.
    {
        arttest::ArtRecipe recipe = arttest::simpleArt(600, 1, 256, 511);
        for (auto& f : recipe.frames) f.stored.clear();
        cases.push_back({"frames unfolding past the editor's memory", arttest::buildArt(recipe), "pixels in all"});
    }
    for (const auto& c : cases) {
        try {
            parseArt(c.data);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const platform::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(ArtFormat, ArtsOfMoreFramesThanTheEditorHoldsAreRefusedFromTheHeader)
{
    // Empty records cost no data in the file: only their number bounds what the editor builds.
    const struct { std::uint32_t flags, perDirection; int palettes; const char* refusal; } cases[] = {
        {1, 4096, 1, nullptr},         {1, 4097, 1, "4097 frames: an art may have at most 4096"},
        {0, 512, 1, nullptr},          {2, 513, 1, "4104 frames"},  // eight directions
        {1, 2048, 4, nullptr},         {1, 2049, 4, "2049 frames in 4 palettes: an art may have at most 8192"},
        {1, 2730, 3, nullptr},         {1, 2731, 3, "at most 8192 frames in all its palettes"},
        {1, 100000, 4, "at most 4096"}, {1, 300000, 4, "at most 4096"},  // files of 2.8 and 8.4 MB
    };
    for (const auto& c : cases) {
        const std::uint64_t records = std::uint64_t(c.flags == 1 ? 1 : 8) * c.perDirection;
        const Bytes art = arttest::emptyFramesArt(c.flags, c.perDirection, c.palettes, records);
        if (!c.refusal) {
            const ArtFile a = parseArt(art);
            EXPECT_EQ(a.records.size(), records);
            EXPECT_NO_THROW(encodeArt(a.header, a.palettes, a.records,
                                      std::vector<ArtFramePixels>(a.records.size(), ArtFramePixels{})));
            continue;
        }
        for (const std::uint64_t written : {records, std::uint64_t(0)}) {
            // Refused from the header alone, before the table is read: a file cut after its
            // palettes gets the same answer.
            try {
                parseArt(arttest::emptyFramesArt(c.flags, c.perDirection, c.palettes, written));
                ADD_FAILURE() << c.perDirection << " x " << c.palettes << " was accepted";
            } catch (const platform::FormatError& e) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            }
        }
        ArtHeader h;
        h.flags = c.flags;
        h.frame_count = c.perDirection;
        for (int i = 0; i < c.palettes; ++i) h.palettes[std::size_t(i)] = kPresentPaletteWord;
        EXPECT_THROW(encodeArt(h, std::vector<ArtPalette>(std::size_t(c.palettes)),
                               std::vector<ARTBmpHeader>(records), std::vector<ArtFramePixels>(records)),
                     platform::FormatError)
            << "the writers make no art the reader refuses";
    }
}

TEST(ArtFormat, WrittenArtReadsBackIdentically)
{
    const arttest::ArtRecipe recipe = arttest::simpleArt(3, 2, 5, 3);
    const Bytes original = arttest::buildArt(recipe);
    const ArtFile a = parseArt(original);
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<ArtFramePixels> pixels;
    for (std::size_t k = 0; k < a.records.size(); ++k) frames.push_back(a.frameIndices(k));
    for (std::size_t k = 0; k < frames.size(); ++k) pixels.push_back({a.records[k].Width, a.records[k].Height, frames[k].data()});
    EXPECT_EQ(encodeArt(a.header, a.palettes, a.records, pixels), original);
}

TEST(ArtFormat, WriterRefusesFramesOverTheBufferSize)
{
    ArtHeader h;
    h.frame_count = 1;
    h.palettes[0] = kPresentPaletteWord;
    const struct { std::uint32_t w, h; bool fits; } cases[] = {
        {256, 511, true},     // 130816 bytes
        {256, 512, false},    // 131072 bytes: over the 131070 limit
        {1, 32767, true},     // rows padded to 4 bytes: 131068
        {1, 32768, false},    // 32768 pixels, but padded rows take 131072 bytes
        {30, 4369, false},    // 131070 pixels, but rows padded to 32 bytes take 139808
        {0, 0, true},         // an empty frame
        {0xFFFFFFFF, 0, false}, {0, 0xFFFFFFFF, false}, {0, 1, false}, {1, 0, false},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> px(std::size_t(c.w) * c.h, 1);
        const bool fits = frameFitsBuffers(c.w, c.h);
        EXPECT_EQ(fits, c.fits) << c.w << "x" << c.h;
        if (c.fits) {
            EXPECT_NO_THROW(encodeArt(h, {arttest::palette(0)}, {ARTBmpHeader{}}, {{c.w, c.h, px.data()}}));
        } else {
            EXPECT_THROW(encodeArt(h, {arttest::palette(0)}, {ARTBmpHeader{}}, {{c.w, c.h, px.data()}}),
                         platform::FormatError);
        }
    }
}

TEST(ArtFormat, AnimInfosRoundTripAndSizeCheck)
{
    AnimInfos infos{4, 11, {ARTBmpHeader::forNewFrame(7, 9), ARTBmpHeader::forNewFrame(30, 2)}};
    infos.records[1].offset_x = 0xFFFFFFFE;
    const Bytes data = encodeAnimInfos(infos);
    ASSERT_EQ(data.size(), 8u + 2 * 28);
    const auto back = parseAnimInfos(data, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->action_frame, 4u);
    EXPECT_EQ(back->frame_rate, 11u);
    EXPECT_EQ(back->records, infos.records);

    Bytes longer = data;
    longer.push_back(0);
    EXPECT_FALSE(parseAnimInfos(longer, 2));
    EXPECT_FALSE(parseAnimInfos(data, 3));
    EXPECT_FALSE(parseAnimInfos(Bytes(data.begin(), data.end() - 1), 2));
}

// A tail after the last frame is counted and never read: the reader takes from the file only what
// the header and the frame table declare (the rest of a huge file stays on disk).
TEST(ArtFormat, ATailAfterTheLastFrameIsCountedAndNotRead)
{
    const platform::Bytes art = arttest::buildArt(arttest::simpleArt(2, 2, 6, 4));
    platform::Bytes tailed = art;
    tailed.resize(art.size() + (std::size_t(1) << 20), 0xA5);
    testsupport::TempDir dir;
    platform::writeFileAtomic(dir / "tailed.art", tailed);
    for (const art::ArtFile& a : {art::readArtFile(dir / "tailed.art"), art::parseArt(tailed)}) {
        EXPECT_EQ(a.tailBytes, std::uint64_t(1) << 20);
        EXPECT_EQ(a.data, art);  // what the file declares, and nothing after it
        EXPECT_EQ(a.frameIndices(1), arttest::simpleArt(2, 2, 6, 4).frames[1].stored);
    }
    EXPECT_EQ(art::readArtFile(dir / "tailed.art").records.size(), 2u);
    platform::writeFileAtomic(dir / "plain.art", art);
    EXPECT_EQ(art::readArtFile(dir / "plain.art").tailBytes, 0u);
}

// Coded frames may take any number of bytes up to a frame's buffer: all of them together are
// bounded, checked from the frame table before any frame's bytes are read.
TEST(ArtFormat, FramesThatDeclareMoreBytesThanAnyArtTakesAreRefusedFromTheTable)
{
    arttest::ArtRecipe recipe;
    recipe.header.flags = 1;
    recipe.header.frame_count = 600;
    recipe.header.palettes[0] = art::kPresentPaletteWord;
    recipe.palettes.push_back(arttest::palette(3));
    platform::ByteWriter out;
    recipe.header.save(out);
    out.bytes(std::string_view(reinterpret_cast<const char*>(recipe.palettes[0].data()), art::kArtPaletteBytes));
    art::ARTBmpHeader coded{1, 1, 131070, 0, 0, 0, 0};  // one pixel in 131070 coded bytes
    for (int k = 0; k < 600; ++k) coded.save(out);
    try {
        art::parseArt(out.take());
        ADD_FAILURE() << "600 frames of 131070 bytes were taken";
    } catch (const platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("bytes in all (frame 513 goes past it)"), std::string::npos) << e.what();
    }
}
