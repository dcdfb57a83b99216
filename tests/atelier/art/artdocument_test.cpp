// The art editor's core: palette images, Load then Save, the transparent swap, new art from a
// picture and from GIFs, frame exports, extraction and anim infos.
#include <gtest/gtest.h>

#include <QImageReader>

#include <functional>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/Bmp.h"
#include "atelier/art/core/GifCodec.h"
#include "atelier/art/core/Pictures.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/atelier/art/art_fixtures.h"
#include "tests/support/TempDir.h"

using namespace art;
using platform::Bytes;

namespace {

// Puts the bytes on disk and reads them back through the file loader, so a test's document comes
// in the way a real file does. The tests build bytes from a recipe, load them here, change or
// export the document, then parse the saved bytes again and compare them with the recipe. The
// caller gives a path inside its own temporary folder, which must outlive the call.
ArtDocument docOf(const Bytes& data, const std::filesystem::path& path)
{
    platform::writeFileAtomic(path, data);
    return loadArtDocument(path);
}

// A GIF of `frames` frames of w x h on one table of `colors` colours; frame k's pixels are
// (x + y + k) mod colors.
IndexedImage gifOf(int frames, int w, int h, int colors = 16, int seed = 0)
{
    IndexedImage g;
    g.width = w;
    g.height = h;
    // A loop count of 0 stands for playing without end: the extraction test below sees Qt report
    // -1 for a GIF written from such a count.
    g.loopCount = 0;
    for (int k = 0; k < frames; ++k) {
        IndexedFrame f;
        f.width = w;
        f.height = h;
        // Each frame carries its own copy of the same table. The seed moves only the red part, so
        // with seed 77 entry 1 is (87, 1, 254), a value the extra palette test relies on.
        for (int i = 0; i < colors; ++i) f.colors.push_back(qRgb(i * 10 + seed, i, 255 - i));
        // Adding k shifts the pattern by one per frame, so neighbouring frames differ and a
        // mixed-up frame order shows. The remainder keeps each index inside the table.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) f.indices.push_back(std::uint8_t((x + y + k) % colors));
        g.frames.push_back(f);
    }
    return g;
}

} // namespace

TEST(ArtDocument, PaletteImagesHoldEveryFrameInEveryPalette)
{
    testsupport::TempDir dir;
    // 300 frames are more than one byte can count. The pixel seed wraps, though: frame 299 starts
    // at 299 - 256 = 43 just as frame 43 does, so the frame count is checked on its own as well.
    const arttest::ArtRecipe recipe = arttest::simpleArt(300, 4, 3, 2);
    const ArtDocument doc = docOf(arttest::buildArt(recipe), dir / "big.art");
    ASSERT_EQ(doc.PaletteImages.size(), 4u);
    for (std::size_t p = 0; p < 4; ++p) {
        const auto& image = doc.PaletteImages[p];
        ASSERT_EQ(image.frames.size(), 300u);
        EXPECT_EQ(image.loopCount, 0);
        EXPECT_EQ(image.frames[299].indices, recipe.frames[299].stored);
        EXPECT_EQ(image.frames[7].indices, recipe.frames[7].stored);
        // The recipe's frame_rate is 12, which would give about 8 hundredths of a second a frame.
        // The 30 expected here is therefore not worked out as 100 / frame_rate.
        EXPECT_EQ(image.frames[7].delayCs, 30);
        EXPECT_EQ(image.frames[7].disposal, Disposal::RestoreBackground);
        // Turning the colours back into stored bytes can only match because the fixture's fourth
        // byte of each entry is 0; a QRgb made from the palette is not compared on anything else.
        EXPECT_EQ(artPaletteFromColors(image.frames[0].colors), recipe.palettes[p]);
    }
}

TEST(ArtDocument, LoadThenSaveKeepsTheFileByteForByte)
{
    testsupport::TempDir dir;
    // A width of 30 is not a multiple of 4, so row padding that slipped in from a bitmap layout
    // would change the saved bytes.
    arttest::ArtRecipe recipe = arttest::simpleArt(8, 3, 30, 5);
    // The builder writes the header as it stands and does not check it against the records. Eight
    // directions of one frame need exactly the eight frames made above, so these numbers must
    // change together.
    recipe.header.flags = 0;  // eight directions of one frame
    recipe.header.frame_count = 1;
    // A slot counts as present when its word is not zero, so slots 0, 2 and 3 take the recipe's
    // three palettes in that order and slot 1 stays empty. The words 7 and 1 must come back
    // unchanged, not as kPresentPaletteWord.
    recipe.header.palettes = {kPresentPaletteWord, 0, 7, 1};  // three palettes, words kept as they are
    const Bytes original = arttest::buildArt(recipe);
    EXPECT_EQ(SaveArtFile(docOf(original, dir / "a.art")), original);
}

TEST(ArtDocument, SaveWritesCodedFramesRaw)
{
    testsupport::TempDir dir;
    arttest::ArtRecipe recipe = arttest::simpleArt(2, 1, 4, 2);
    // Run-length data for 4 x 2 pixels: 0x04 repeats the next byte, 9, four times, and 0x84, with
    // its high bit set, copies the next four bytes. That is 7 stored bytes for 8 pixels, so the
    // size differs from width times height.
    recipe.frames[0].stored = {0x04, 0x09, 0x84, 1, 2, 3, 4};
    const ArtDocument doc = docOf(arttest::buildArt(recipe), dir / "c.art");
    const ArtFile saved = parseArt(SaveArtFile(doc));
    // The size must be worked out anew when saving: the loaded record said 7, while the raw frame
    // takes 4 x 2 = 8 bytes.
    EXPECT_EQ(saved.records[0].size, 8u);
    EXPECT_EQ(saved.records[0].center_x, recipe.frames[0].record.center_x);
    EXPECT_EQ(saved.frameIndices(0), (std::vector<std::uint8_t>{9, 9, 9, 9, 1, 2, 3, 4}));
    EXPECT_EQ(saved.frameIndices(1), recipe.frames[1].stored);
}

TEST(ArtDocument, TransparentSwapUsesOneIndexForEveryPalette)
{
    testsupport::TempDir dir;
    const arttest::ArtRecipe recipe = arttest::simpleArt(2, 2, 6, 4);
    const ArtDocument loaded = docOf(arttest::buildArt(recipe), dir / "t.art");
    // Entry 5 is (5, 250, 5) in palette 0 but (5, 250, 45) in palette 1, whose seed is 40. The
    // colour is thus found in the first palette only, and its index must still be applied to both.
    const QRgb colour = loaded.PaletteImages[0].frames[0].colors[5];

    // The swap changes the images in place, so it works on a copy and the loaded document stays as
    // it was for the cases further down.
    ArtDocument doc = loaded;
    EXPECT_EQ(SwapTransparentToIndexZero(doc.PaletteImages, colour), 5);
    const ArtFile saved = parseArt(SaveArtFile(doc));
    for (std::size_t p = 0; p < 2; ++p) {
        const auto before = paletteColors(recipe.palettes[p]);
        const auto after = paletteColors(saved.palettes[p]);
        EXPECT_EQ(after[0], before[5]);
        EXPECT_EQ(after[5], before[0]);
    }
    // Swapping table entries alone would recolour the picture, so the pixels must trade 0 and 5
    // too. Frame 0 holds both values; frame 1 starts at 1 and has only the 5 to change.
    for (std::size_t k = 0; k < 2; ++k) {
        const auto px = saved.frameIndices(k);
        for (std::size_t i = 0; i < px.size(); ++i) {
            const std::uint8_t old = recipe.frames[k].stored[i];
            EXPECT_EQ(px[i], old == 5 ? 0 : old == 0 ? 5 : old);
        }
    }

    // A colour in no table, or already at index 0, changes nothing.
    for (QRgb unchanged : {qRgb(1, 2, 3), loaded.PaletteImages[0].frames[0].colors[0]}) {
        ArtDocument same = loaded;
        // The result 0 covers both cases, a colour that was not found and one already in place, so
        // a caller cannot tell them apart by it.
        EXPECT_EQ(SwapTransparentToIndexZero(same.PaletteImages, unchanged), 0);
        EXPECT_EQ(SaveArtFile(same), arttest::buildArt(recipe));
    }
}

TEST(ArtDocument, SaveAfterImportWritesImportedValuesAndFrameSizes)
{
    testsupport::TempDir dir;
    ArtDocument doc = docOf(arttest::buildArt(arttest::simpleArt(2, 1, 6, 4)), dir / "i.art");
    // The record sizes 99 x 99 and 1 x 1 are wrong on purpose: the frames are 6 x 4, so a size
    // taken from the infos would show up in the saved file.
    AnimInfos infos{3, 15, {ARTBmpHeader::forNewFrame(99, 99), ARTBmpHeader::forNewFrame(1, 1)}};
    // As a signed number this is -5; the record keeps the 32 bits unchanged.
    infos.records[0].center_x = 0xFFFFFFFB;
    infos.records[1].offset_y = 17;
    // These are 8 leading bytes and one 28-byte record, but the document has two frames and needs
    // 8 + 56 = 64. The import must refuse the data and leave the document alone, which the
    // unchanged frame_rate shows.
    EXPECT_FALSE(importAnimInfos(doc, Bytes(8 + 28, 0)));
    EXPECT_EQ(doc.header.frame_rate, 12u);
    ASSERT_TRUE(importAnimInfos(doc, encodeAnimInfos(infos)));
    const ArtFile saved = parseArt(SaveArtFile(doc));
    EXPECT_EQ(saved.header.action_frame, 3u);
    EXPECT_EQ(saved.header.frame_rate, 15u);
    EXPECT_EQ(saved.records[0].center_x, 0xFFFFFFFBu);
    EXPECT_EQ(saved.records[1].offset_y, 17u);
    for (const auto& r : saved.records) {
        EXPECT_EQ(r.Width, 6u);
        EXPECT_EQ(r.Height, 4u);
        EXPECT_EQ(r.size, 24u);
    }
    // The document still holds the imported records, 99 x 99 included. The true frame sizes are
    // put in only while saving, not at import.
    EXPECT_EQ(animInfosOf(doc).records, infos.records);
}

TEST(ArtDocument, NewArtFromOnePicture)
{
    const std::vector<QRgb> colours = {qRgb(0, 0, 0), qRgb(250, 10, 10), qRgb(5, 6, 7)};
    const ArtFile a = parseArt(WriteArtFromImage(arttest::stripes(9, 4, colours)));
    EXPECT_EQ(a.header.flags, 1u);
    EXPECT_EQ(a.header.frame_rate, 8u);
    EXPECT_EQ(a.header.word8, 8u);
    EXPECT_EQ(a.header.palettes, (std::array<std::uint32_t, 4>{kPresentPaletteWord, 0, 0, 0}));
    EXPECT_EQ(a.header.frame_count, 1u);
    EXPECT_EQ(a.header.reserved, (std::array<std::uint8_t, 96>{}));
    ASSERT_EQ(a.records.size(), 1u);
    // The size is 9 x 4 = 36. The next two values fit half the width rounded down, 9 / 2 = 4, and
    // the height less one, 4 - 1 = 3; the 5 x 3 frames in the GIF layout test give 2 and 2 the
    // same way.
    const ARTBmpHeader want{9, 4, 36, 4, 3, 0, 0};
    EXPECT_EQ(a.records[0], want);
    const auto colors = paletteColors(a.palettes[0]);
    const auto px = a.frameIndices(0);
    // Pixels are compared by colour and not by index, since the order in which the new palette
    // lists the colours is not fixed here. One running index is enough because the stripes run on
    // from row to row.
    for (std::size_t i = 0; i < px.size(); ++i) EXPECT_EQ(colors[px[i]], colours[i % 3]);

    // 400 x 400 is 160000 bytes, over the 131070 a frame may take.
    EXPECT_THROW(WriteArtFromImage(arttest::stripes(400, 400, colours)), platform::FormatError);
}

TEST(ArtDocument, NewArtFromAPictureFileChecksItsSizeBeforeDecodingIt)
{
    testsupport::TempDir dir;
    // The header says 4500 x 4500; the pixels are cut off: refused for its size, from the header.
    const auto large = dir / "large.png";
    platform::writeFileAtomic(large, arttest::pngHeadOnly(4500, 4500));
    // A plain check for the exception would not do: a failed decode could throw the same type.
    // Only the text shows that the size was the reason, and the failure line reports the case
    // where nothing is thrown.
    try {
        WriteArtFromImageFile(large);
        ADD_FAILURE() << "a 4500 x 4500 picture made an art";
    } catch (const platform::FormatError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("large.png\" is 4500 x 4500 pixels: a frame may take at most 131070 bytes"),
                  std::string::npos) << text;
    }
    const auto small = dir / "small.png";
    ASSERT_TRUE(arttest::stripes(9, 4, {qRgb(1, 2, 3), qRgb(200, 0, 0)}).save(QString::fromStdString(small.string())));
    EXPECT_EQ(parseArt(WriteArtFromImageFile(small)).records[0].Width, 9u);
    // The size is checked before the colours are reduced for a picture in memory too.
    try {
        // The pixels are left unset, which does not matter as long as the size alone decides the
        // result.
        WriteArtFromImage(QImage(4500, 4500, QImage::Format_RGB32));
        ADD_FAILURE() << "a 4500 x 4500 picture made an art";
    } catch (const platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("4500 x 4500 pixels"), std::string::npos) << e.what();
    }
}

// A picture file is measured from its header and read only as far as its picture goes: a file far
// larger than the picture it declares is refused unread; a small tail is left unread.
TEST(ArtDocument, APictureFileFarLargerThanItsPictureIsRefusedUnread)
{
    testsupport::TempDir dir;
    const auto path = dir / "small.png";
    ASSERT_TRUE(arttest::stripes(4, 4, {qRgb(1, 2, 3), qRgb(200, 0, 0)}).save(QString::fromStdString(path.string())));
    platform::Bytes png = platform::readFile(path);
    const std::size_t size = png.size();
    // The tail of 1024 bytes lies behind the end of the picture, so both readers must still accept
    // the file.
    png.resize(size + 1024, 0x11);
    platform::writeFileAtomic(dir / "short_tail.png", png);
    EXPECT_EQ(loadPicture(dir / "short_tail.png").size(), QSize(4, 4));
    EXPECT_EQ(parseArt(WriteArtFromImageFile(dir / "short_tail.png")).records[0].Width, 4u);

    // The new length counts from the original size, so it replaces the short tail and does not add
    // to it. The file ends up larger than maxPictureFileBytes gives for 4 x 4 by the whole length
    // of the real picture.
    png.resize(size + maxPictureFileBytes(QSize(4, 4)), 0x11);
    platform::writeFileAtomic(dir / "long_tail.png", png);
    // Both ways in, loading a picture and making an art from one, must refuse the file. They are
    // wrapped in std::function because two lambdas have different types and could not share one
    // list.
    for (const auto& read : {std::function<void()>([&] { loadPicture(dir / "long_tail.png"); }),
                             std::function<void()>([&] { WriteArtFromImageFile(dir / "long_tail.png"); })}) {
        try {
            read();
            ADD_FAILURE() << "a file of " << png.size() << " bytes was read as a 4 x 4 picture";
        } catch (const platform::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("far more than a picture of 4 x 4 pixels needs"), std::string::npos)
                << e.what();
        }
    }
}

TEST(ArtDocument, PictureOverThePicturePlatformsLimitIsCalledTooLarge)
{
    testsupport::TempDir dir;
    const auto path = dir / "wide.png";
    ASSERT_TRUE(arttest::stripes(1200, 600, {qRgb(1, 2, 3), qRgb(200, 0, 0), qRgb(0, 9, 250)})
                    .save(QString::fromStdString(path.string())));
    // Qt keeps this limit for the whole process, so the old value is saved here and put back
    // before anything else is read.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);  // megabytes: the picture needs about 2.7
    try {
        loadPicture(path);
        ADD_FAILURE() << "a picture over the limit was read";
    } catch (const platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("wide.png\" is a picture of 1200 x 600 pixels: too large to be read"),
                  std::string::npos) << e.what();
    }
    QImageReader::setAllocationLimit(limit);
    // The same file loads once the limit is restored, which proves that the refusal came from the
    // limit and not from a damaged picture.
    EXPECT_EQ(loadPicture(path).size(), QSize(1200, 600));
    // A file of no picture is still called so.
    const auto text = dir / "text.png";
    platform::writeFileAtomic(text, std::string_view("not a picture"));
    EXPECT_THROW(loadPicture(text), platform::FormatError);
}

TEST(ArtDocument, NewArtFromGifsLayoutFollowsTheAnswers)
{
    // Sixteen frames in eight directions leave 16 / 8 = 2 per direction, and that is what the
    // header counts. With one direction it counts them all. The number of records is the number of
    // GIF frames in each case.
    const struct { int frames; GifArtLayout layout; std::uint32_t flags; std::uint32_t count; } cases[] = {
        {16, GifArtLayout::OneDirection, 1, 16},
        {16, GifArtLayout::EightStatic, 0, 2},
        {16, GifArtLayout::EightMoving, 2, 2},
        {12, GifArtLayout::OneDirection, 1, 12},
        {1, GifArtLayout::OneDirection, 1, 1},
    };
    for (const auto& c : cases) {
        const ArtFile a = parseArt(CreateArtFromGifs(gifOf(c.frames, 5, 3), {}, c.layout));
        EXPECT_EQ(a.header.flags, c.flags) << c.frames;
        EXPECT_EQ(a.header.frame_count, c.count) << c.frames;
        EXPECT_EQ(a.records.size(), std::size_t(c.frames));
        EXPECT_EQ(a.records.back(), (ARTBmpHeader{5, 3, 15, 2, 2, 0, 0}));
    }
    // Directions are worth asking about when the frames divide by eight: 16 does and 12 does not.
    // 0 divides too, but there is nothing to share out, so the answer is no.
    EXPECT_TRUE(asksForDirections(16));
    EXPECT_FALSE(asksForDirections(12));
    EXPECT_FALSE(asksForDirections(0));
}

TEST(ArtDocument, NewArtFromGifsKeepsIndicesAndAddsExtraPalettes)
{
    const IndexedImage main = decodeGif(encodeGif(gifOf(3, 4, 2, 16)));
    // Only the extra GIFs' first colour tables are read.
    const std::vector<QRgb> extra = gifPalette(encodeGif(gifOf(1, 2, 2, 2, 77)));  // a 2-colour table
    const std::vector<QRgb> mainTable = gifPalette(encodeGif(gifOf(3, 4, 2, 16)));
    // The main GIF's table takes slot 0 and the extra ones follow in the order given, so two
    // extras make three palettes and leave the last slot empty.
    const ArtFile a = parseArt(CreateArtFromGifs(main, {extra, mainTable}, GifArtLayout::OneDirection));
    EXPECT_EQ(a.header.palettes, (std::array<std::uint32_t, 4>{kPresentPaletteWord, kPresentPaletteWord,
                                                                kPresentPaletteWord, 0}));
    ASSERT_EQ(a.palettes.size(), 3u);
    const auto p2 = paletteColors(a.palettes[1]);
    EXPECT_EQ(p2[1], qRgb(87, 1, 254));
    EXPECT_EQ(p2[2], qRgb(0, 0, 0));  // padded, not read past the table
    EXPECT_EQ(a.frameIndices(2), main.frames[2].indices);
    EXPECT_EQ(paletteColors(a.palettes[0])[15], main.frames[0].colors[15]);
    // The main table and four extras would make five palettes, and the header has four slots.
    EXPECT_THROW(CreateArtFromGifs(main, {extra, extra, extra, extra}, GifArtLayout::OneDirection),
                 platform::FormatError);
    EXPECT_THROW(CreateArtFromGifs(gifOf(1, 400, 400), {}, GifArtLayout::OneDirection), platform::FormatError);

    // Frames in all palettes together: 2731 frames in 3 palettes are more than an art may have.
    const IndexedImage many = decodeGif(arttest::tinyFramesGif(2731));
    // Two palettes give 2731 x 2 = 5462 frames, which pass; a third gives 8193, which do not. The
    // tiny GIF keeps this cheap, and the check runs without building an art.
    EXPECT_NO_THROW(checkGifsMakeAnArt(many, {extra}));
    try {
        checkGifsMakeAnArt(many, {extra, extra});
        ADD_FAILURE() << "2731 frames in 3 palettes were taken";
    } catch (const platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("2731 frames in 3 palettes"), std::string::npos) << e.what();
    }
}

TEST(ArtDocument, NewArtFromGifsHonoursFrameOffsetsAndLocalTables)
{
    IndexedImage gif = gifOf(2, 4, 4, 4);
    gif.frames[1].width = 2;
    gif.frames[1].height = 2;
    gif.frames[1].left = 2;
    gif.frames[1].top = 2;
    gif.frames[1].colors = {qRgb(1, 1, 1), qRgb(2, 2, 2)};  // its own table
    // Row by row this sets (2,2), (3,2) and (2,3) to colour (2, 2, 2) and only (3,3) to (1, 1, 1),
    // so a patch that is shifted or turned is noticed.
    gif.frames[1].indices = {1, 1, 1, 0};
    const ArtFile a = parseArt(CreateArtFromGifs(decodeGif(encodeGif(gif)), {}, GifArtLayout::OneDirection));
    ASSERT_EQ(a.records.size(), 2u);
    // An art frame has no place for a GIF frame's offset, so the 2 x 2 patch must be drawn onto
    // the full 4 x 4 picture first.
    EXPECT_EQ(a.records[1].Width, 4u);
    const auto colors = paletteColors(a.palettes[0]);
    const auto px0 = a.frameIndices(0);
    const auto px1 = a.frameIndices(1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::size_t i = std::size_t(y * 4 + x);
            EXPECT_EQ(colors[px0[i]], gif.frames[0].colors[gif.frames[0].indices[i]]);
            // Outside the patch the earlier frame shows through. Colours are compared because one
            // palette now has to serve both tables, so the indices may differ from the GIF's.
            const QRgb want = x >= 2 && y >= 2 ? (x == 3 && y == 3 ? qRgb(1, 1, 1) : qRgb(2, 2, 2))
                                               : gif.frames[0].colors[gif.frames[0].indices[i]];
            EXPECT_EQ(colors[px1[i]], want) << x << "," << y;
        }
}

TEST(ArtDocument, FrameExportsByExtensionInAnyCase)
{
    // Only the last extension counts, so "f.png.txt" is no picture, and a bare "png" without a dot
    // has no extension at all.
    const struct { const char* name; ExportKind kind; } cases[] = {
        {"f.png", ExportKind::Png}, {"f.gif", ExportKind::Gif}, {"f.bmp", ExportKind::Bmp},
        {"f.PNG", ExportKind::Png}, {"f.Gif", ExportKind::Gif}, {"F.BMP", ExportKind::Bmp},
        {"f.jpg", ExportKind::None}, {"png", ExportKind::None}, {"f.png.txt", ExportKind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(exportKindForName(c.name), c.kind) << c.name;

    testsupport::TempDir dir;
    const arttest::ArtRecipe recipe = arttest::simpleArt(2, 2, 30, 3);
    const ArtDocument doc = docOf(arttest::buildArt(recipe), dir / "e.art");

    // BMP: rows of 32 bytes for a 30-pixel frame, width field 30, palette 2, bottom row first.
    const Bytes bmp = exportFrame(doc, 1, 1, ExportKind::Bmp);
    // 1078 is 14 bytes of file header, 40 of info header and 256 x 4 of colour table; the pixels
    // start there.
    ASSERT_EQ(bmp.size(), 1078u + 32 * 3);
    EXPECT_EQ(platform::getU32(bmp, 2, "size"), 1078u + 32 * 3);
    EXPECT_EQ(platform::getU32(bmp, 10, "offset"), 1078u);
    EXPECT_EQ(platform::getU32(bmp, 18, "width"), 30u);
    EXPECT_EQ(platform::getU32(bmp, 22, "height"), 3u);
    EXPECT_EQ(platform::getU16(bmp, 28, "bits"), 8u);
    EXPECT_EQ(platform::getU32(bmp, 46, "colours used"), 256u);
    // The palette can be copied as it is, since the art and the BMP both store b, g, r, 0. It
    // starts behind the two headers, at 14 + 40 = 54.
    EXPECT_TRUE(std::equal(recipe.palettes[1].begin(), recipe.palettes[1].end(), bmp.begin() + 54));
    // The frame's last row starts at 2 x 30 = 60 and comes first in the file. The byte after its
    // 30 pixels is padding and must be 0.
    EXPECT_TRUE(std::equal(recipe.frames[1].stored.begin() + 60, recipe.frames[1].stored.end(), bmp.begin() + 1078));
    EXPECT_EQ(bmp[1078 + 30], 0);
    QImage viaQt;
    ASSERT_TRUE(viaQt.loadFromData(bmp.data(), int(bmp.size()), "BMP"));
    // Qt turns the rows the right way up again, so the top row must match the start of the stored
    // frame.
    EXPECT_EQ(viaQt.pixelIndex(4, 0), recipe.frames[1].stored[4]);

    const Bytes gif = exportFrame(doc, 0, 1, ExportKind::Gif);
    const IndexedImage g = decodeGif(gif);
    ASSERT_EQ(g.frames.size(), 1u);
    EXPECT_EQ(g.frames[0].indices, recipe.frames[1].stored);

    QImage png;
    // The palette index comes before the frame index: this is palette 1 with frame 0.
    const Bytes pngBytes = exportFrame(doc, 1, 0, ExportKind::Png);
    ASSERT_TRUE(png.loadFromData(pngBytes.data(), int(pngBytes.size()), "PNG"));
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(png.pixel(7, 2) & 0xFFFFFF,
              paletteColors(recipe.palettes[1])[recipe.frames[0].stored[2 * 30 + 7]] & 0xFFFFFF);
    EXPECT_TRUE(exportFrame(doc, 0, 0, ExportKind::None).empty());
}

TEST(ArtDocument, WritersRefuseFrameSizesNoArtFrameHasAtOnce)
{
    // 256 x 512 is 131072 bytes, just over the limit of 131070. 1 x 32768 has far fewer pixels,
    // but with rows padded to 4 bytes it comes to 131072 as well.
    const struct { int w, h; } cases[] = {{-1, 0}, {0, -1}, {0, 5}, {5, 0}, {256, 512}, {1, 32768}};
    for (const auto& c : cases) {
        // What an art frame record of these sizes would leave in a palette image.
        ArtDocument doc;
        IndexedImage image;
        IndexedFrame f;
        f.width = c.w;
        f.height = c.h;
        // A full table of 256 colours leaves the frame size as the only thing to object to.
        f.colors = std::vector<QRgb>(256, qRgb(1, 2, 3));
        // A negative size turned into an unsigned one would ask for a huge buffer, so those cases
        // and the zero ones keep an empty pixel list.
        if (c.w > 0 && c.h > 0) f.indices.resize(std::size_t(c.w) * std::size_t(c.h));
        image.frames.push_back(f);
        doc.PaletteImages.push_back(image);
        EXPECT_THROW(encodeBmp8(std::uint32_t(c.w), std::uint32_t(c.h), f.indices, f.colors), platform::FormatError)
            << c.w << "x" << c.h;
        for (ExportKind kind : {ExportKind::Bmp, ExportKind::Png, ExportKind::Gif})
            EXPECT_THROW(exportFrame(doc, 0, 0, kind), platform::FormatError) << c.w << "x" << c.h;
    }
}

TEST(ArtDocument, ExtractWritesOneGifPerPaletteAndTheInfos)
{
    testsupport::TempDir dir;
    const ArtDocument doc = docOf(arttest::buildArt(arttest::simpleArt(3, 2)), dir / "x.art");
    // With both switches on, each palette gets its GIF, numbered from 1, and the infos are written
    // beside them. With both off, only the first palette's GIF appears, in a separate folder so
    // that earlier files cannot be mistaken for new ones.
    extractToFolder(doc, dir / "x", true, true);
    EXPECT_EQ(decodeGif(platform::readFile(dir / "x" / "anim_pal_2.gif")).frames.size(), 3u);
    EXPECT_EQ(platform::readFile(dir / "x" / "anim_infos.info"), encodeAnimInfos(animInfosOf(doc)));

    extractToFolder(doc, dir / "y", false, false);
    EXPECT_TRUE(std::filesystem::exists(dir / "y" / "anim_pal_1.gif"));
    EXPECT_FALSE(std::filesystem::exists(dir / "y" / "anim_pal_2.gif"));
    EXPECT_FALSE(std::filesystem::exists(dir / "y" / "anim_infos.info"));

    // Qt reads GIFs through a plugin that may be absent, so this second opinion is asked for only
    // when it is there. Its -1 means that the animation repeats forever.
    if (QImageReader::supportedImageFormats().contains("gif")) {
        QImageReader reader(QString::fromStdString((dir / "x" / "anim_pal_1.gif").string()));
        EXPECT_EQ(reader.imageCount(), 3);
        EXPECT_EQ(reader.loopCount(), -1);
    }
}
