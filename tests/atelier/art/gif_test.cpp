// The picture layer: GIF writing and reading (checked with giflib and with Qt's own GIF reader),
// frame positions, colour reduction and the GIF maker's frames.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <QBuffer>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "atelier/art/core/GifCodec.h"
#include "atelier/art/core/GifMaker.h"
#include "atelier/art/core/Quantize.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/atelier/art/art_fixtures.h"
#include "tests/atelier/art/quantize_pictures.h"
#include "tests/support/TempDir.h"

using namespace art;
using platform::Bytes;

namespace {

IndexedFrame frameOf(int w, int h, int colorCount, int seed)
{
    IndexedFrame f;
    f.width = w;
    f.height = h;
    for (int i = 0; i < colorCount; ++i) f.colors.push_back(qRgb(i * 3 + seed, 200 - i / 2, (i * 7) & 255));
    for (int i = 0; i < w * h; ++i) f.indices.push_back(std::uint8_t((i + seed) % colorCount));
    return f;
}

// Reads with Qt's own GIF plugin: composed frames, delays and loop count.
struct QtRead {
    std::vector<QImage> frames;
    std::vector<int> delays;
    int loopCount = 0;
};
QtRead readWithQt(const Bytes& gif)
{
    QByteArray bytes(reinterpret_cast<const char*>(gif.data()), qsizetype(gif.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QtRead r;
    r.loopCount = reader.loopCount();
    QImage frame;
    while (reader.read(&frame)) {
        r.frames.push_back(frame);
        r.delays.push_back(reader.nextImageDelay());
    }
    return r;
}

// Each frame's colour-map size as giflib's own slurping reader sees it.
std::vector<int> colorMapSizes(const Bytes& gif)
{
    struct Src { const Bytes* d; std::size_t pos; } src{&gif, 0};
    int error = 0;
    GifFileType* g = DGifOpen(&src, [](GifFileType* f, GifByteType* buf, int n) {
        auto* s = static_cast<Src*>(f->UserData);
        const int k = int(std::min<std::size_t>(std::size_t(n), s->d->size() - s->pos));
        std::memcpy(buf, s->d->data() + s->pos, std::size_t(k));
        s->pos += std::size_t(k);
        return k;
    }, &error);
    EXPECT_TRUE(g);
    std::vector<int> sizes;
    if (!g) return sizes;
    EXPECT_EQ(DGifSlurp(g), GIF_OK);
    for (int i = 0; i < g->ImageCount; ++i)
        sizes.push_back(g->SavedImages[i].ImageDesc.ColorMap ? g->SavedImages[i].ImageDesc.ColorMap->ColorCount : 0);
    DGifCloseFile(g, &error);
    return sizes;
}

std::size_t find(const Bytes& data, std::string_view what)
{
    auto it = std::search(data.begin(), data.end(), what.begin(), what.end());
    return std::size_t(it - data.begin());
}

} // namespace

TEST(GifCodec, FramesWithOwnTablesRoundTripInGiflibAndQt)
{
    IndexedImage image;
    image.loopCount = 0;
    image.frames = {frameOf(5, 3, 5, 0), frameOf(5, 3, 200, 1), frameOf(5, 3, 256, 2)};
    for (auto& f : image.frames) {
        f.delayCs = 30;
        f.disposal = Disposal::RestoreBackground;
    }
    const Bytes gif = encodeGif(image);

    EXPECT_EQ(colorMapSizes(gif), (std::vector<int>{8, 256, 256}));
    // The looping block comes before the first frame's control block.
    EXPECT_LT(find(gif, "NETSCAPE2.0"), find(gif, "\x21\xF9"));

    const IndexedImage back = decodeGif(gif);
    ASSERT_EQ(back.frames.size(), 3u);
    EXPECT_EQ(back.loopCount, 0);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(back.frames[k].indices, image.frames[k].indices);
        EXPECT_EQ(back.frames[k].delayCs, 30);
        EXPECT_EQ(back.frames[k].disposal, Disposal::RestoreBackground);
        EXPECT_EQ(back.frames[k].transparentIndex, -1);
        for (std::size_t i = 0; i < image.frames[k].colors.size(); ++i)
            EXPECT_EQ(back.frames[k].colors[i], image.frames[k].colors[i]);
    }

    const QtRead qt = readWithQt(gif);
    if (!QImageReader::supportedImageFormats().contains("gif")) GTEST_SKIP() << "no Qt GIF plugin";
    ASSERT_EQ(qt.frames.size(), 3u);
    EXPECT_EQ(qt.delays, (std::vector<int>{300, 300, 300}));
    EXPECT_EQ(qt.loopCount, -1);  // Qt's word for "for ever"
    for (std::size_t k = 0; k < 3; ++k)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(qt.frames[k].pixel(x, y) & 0xFFFFFF,
                          image.frames[k].color(image.frames[k].index(x, y)) & 0xFFFFFF);
}

TEST(GifCodec, NoLoopingBlockWhenNotAsked)
{
    IndexedImage image;
    image.frames = {frameOf(2, 2, 2, 0)};
    const Bytes gif = encodeGif(image);
    EXPECT_EQ(find(gif, "NETSCAPE"), gif.size());
    EXPECT_EQ(decodeGif(gif).loopCount, -1);
    EXPECT_THROW(encodeGif(IndexedImage{}), platform::FormatError);
}

TEST(GifCodec, FlattenDrawsFramesAtTheirPositionsWithDisposal)
{
    IndexedImage gif;
    gif.width = 4;
    gif.height = 3;
    gif.backgroundIndex = 0;
    IndexedFrame first = frameOf(4, 3, 4, 0);
    std::fill(first.indices.begin(), first.indices.end(), 1);
    first.disposal = Disposal::Keep;
    IndexedFrame second = frameOf(2, 1, 4, 0);
    second.left = 2;
    second.top = 1;
    second.indices = {2, 3};
    second.transparentIndex = 3;  // the second pixel lets the first frame show through
    second.disposal = Disposal::RestoreBackground;
    IndexedFrame third = frameOf(1, 1, 4, 0);
    third.indices = {3};
    gif.frames = {first, second, third};

    const IndexedImage flat = flattenFrames(decodeGif(encodeGif(gif)));
    ASSERT_EQ(flat.frames.size(), 3u);
    EXPECT_EQ(flat.frames[1].indices, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1}));
    // The second frame's rectangle went back to the background before the third was drawn.
    EXPECT_EQ(flat.frames[2].indices, (std::vector<std::uint8_t>{3, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(flat.frames[2].colors.size(), 256u);
    EXPECT_EQ(flat.frames[0].colors[1], first.colors[1]);
}

TEST(GifCodec, FlattenMapsFramesWithDifferentTablesToOnePalette)
{
    IndexedImage gif;
    gif.width = 2;
    gif.height = 1;
    IndexedFrame a;
    a.width = 2;
    a.height = 1;
    a.colors = {qRgb(255, 0, 0), qRgb(0, 255, 0)};
    a.indices = {0, 1};
    IndexedFrame b = a;
    b.colors = {qRgb(0, 0, 255), qRgb(255, 0, 0)};
    b.indices = {1, 0};  // red, blue
    gif.frames = {a, b};
    const IndexedImage flat = flattenFrames(gif);
    ASSERT_EQ(flat.frames.size(), 2u);
    EXPECT_EQ(flat.frames[0].colors, flat.frames[1].colors);
    EXPECT_EQ(flat.frames[0].color(flat.frames[0].indices[0]), qRgb(255, 0, 0));
    EXPECT_EQ(flat.frames[0].color(flat.frames[0].indices[1]), qRgb(0, 255, 0));
    EXPECT_EQ(flat.frames[1].color(flat.frames[1].indices[0]), qRgb(255, 0, 0));
    EXPECT_EQ(flat.frames[1].color(flat.frames[1].indices[1]), qRgb(0, 0, 255));
}

TEST(GifCodec, FlatteningMoreThanAnArtCanHoldIsRefusedBeforeAnyWork)
{
    // A few tiny frames on a huge logical screen: a GIF of a few hundred bytes whose flattened
    // frames would be tens of millions of pixels each.
    IndexedImage gif;
    gif.width = 14854;
    gif.height = 1798;
    IndexedFrame a;
    a.width = 2;
    a.height = 1;
    a.colors = {qRgb(255, 0, 0), qRgb(0, 255, 0)};
    a.indices = {0, 1};
    IndexedFrame b = a;
    b.colors = {qRgb(0, 0, 255), qRgb(255, 0, 0)};
    gif.frames = {a, b, a};
    EXPECT_THROW(flattenFrames(gif), platform::FormatError);
    gif.width = 4000;
    gif.height = 2000;
    EXPECT_NO_THROW(flattenFrames(gif)) << "within what an art can hold";
}

TEST(GifCodec, DamagedGifsAreRefusedWithAMessage)
{
    IndexedImage image;
    image.frames = {frameOf(40, 30, 256, 0), frameOf(40, 30, 256, 3)};
    const Bytes gif = encodeGif(image);
    const std::vector<Bytes> damaged = {
        Bytes{},
        Bytes{'G', 'I', 'F', '8', '9', 'a'},
        Bytes(gif.begin(), gif.begin() + std::ptrdiff_t(gif.size() / 3)),  // cut inside the first frame
        Bytes(40, 0xFF),
    };
    for (const auto& d : damaged) EXPECT_THROW(decodeGif(d), platform::FormatError) << d.size();
    // Cut after the whole frames (the trailer missing): read, and said to have ended early.
    const IndexedImage cut = decodeGif(Bytes(gif.begin(), gif.end() - 1));
    EXPECT_EQ(cut.frames.size(), 2u);
    EXPECT_TRUE(cut.endedEarly);
    EXPECT_FALSE(decodeGif(gif).endedEarly);
}

// A GIF cut short keeps the whole frames before the cut, each as it was, and says that it ended
// early; a tail after the GIF's end is counted and not read.
TEST(GifCodec, AGifCutShortKeepsItsWholeFramesAndSaysSo)
{
    IndexedImage image;
    for (int k = 0; k < 16; ++k) image.frames.push_back(frameOf(9, 7, 16, k));
    const Bytes gif = encodeGif(image);
    testsupport::TempDir dir;
    for (std::size_t cut : {gif.size() / 2, gif.size() / 3, gif.size() - 2}) {
        SCOPED_TRACE(cut);
        const Bytes part(gif.begin(), gif.begin() + std::ptrdiff_t(cut));
        platform::writeFileAtomic(dir / "cut.gif", part);
        for (const IndexedImage& read : {decodeGif(part), readGifFile(dir / "cut.gif")}) {
            EXPECT_TRUE(read.endedEarly);
            ASSERT_GE(read.frames.size(), 1u);
            ASSERT_LT(read.frames.size(), 16u);
            for (std::size_t k = 0; k < read.frames.size(); ++k)
                EXPECT_EQ(read.frames[k].indices, image.frames[k].indices) << k;
        }
    }
    Bytes tailed = gif;
    tailed.resize(gif.size() + 1000, 0x55);
    platform::writeFileAtomic(dir / "tailed.gif", tailed);
    const IndexedImage read = readGifFile(dir / "tailed.gif");
    EXPECT_FALSE(read.endedEarly);
    EXPECT_EQ(read.frames.size(), 16u);
    EXPECT_EQ(read.bytesAfterEnd, 1000u);
}

// The reader's work is bounded by what an art can hold, checked from the headers before any pixel
// is decoded: a frame or a screen larger than an art frame is refused at once, however few bytes
// name it. Only the colour table of a GIF used as an extra palette is read.
TEST(GifCodec, AGifIsMeasuredFromItsHeadersBeforeItsPixelsAreDecoded)
{
    const Bytes huge = arttest::hugeFramesGif(16384, 2441, 10);
    try {
        decodeGif(huge);
        ADD_FAILURE() << "a frame of 16384 x 2441 was read";
    } catch (const platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("frame of 16384 x 2441 pixels: larger than an art frame"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(gifPalette(huge), (std::vector<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0)}));
    testsupport::TempDir dir;
    platform::writeFileAtomic(dir / "huge.gif", huge);
    EXPECT_EQ(readGifPalette(dir / "huge.gif"), (std::vector<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0)}));

    // A screen no art frame can be, with small frames on it.
    IndexedImage wide;
    wide.width = 400;
    wide.height = 400;
    wide.frames = {frameOf(2, 2, 2, 0)};
    try {
        decodeGif(encodeGif(wide));
        ADD_FAILURE() << "a screen of 400 x 400 was read";
    } catch (const platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("screen of 400 x 400 pixels"), std::string::npos) << e.what();
    }
    // No screen width: the frames' reach is the screen, and it too is bounded.
    Bytes far = arttest::hugeFramesGif(6, 4, 1);
    far[6] = far[7] = 0;                     // screen width 0
    far[8] = 0x06, far[9] = 0x07;            // screen height 1798
    far[19 + 1] = 0x00, far[19 + 2] = 0x3A;  // the frame's left: 14848
    try {
        decodeGif(far);
        ADD_FAILURE() << "frames reaching 14854 x 1798 were read";
    } catch (const platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("reach over 14854 x 1798 pixels"), std::string::npos) << e.what();
    }
    // The largest frame an art may have is read.
    IndexedImage most;
    most.frames = {frameOf(360, 364, 256, 1)};
    EXPECT_EQ(decodeGif(encodeGif(most)).frames[0].indices, most.frames[0].indices);
    // A GIF without a frame gives no palette.
    EXPECT_THROW(gifPalette(Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}), platform::FormatError);
}

TEST(GifCodec, GifsOfMoreFramesThanAnArtMayHaveAreRefusedWhileReading)
{
    const IndexedImage most = decodeGif(arttest::tinyFramesGif(4096));
    EXPECT_EQ(most.frames.size(), 4096u);
    EXPECT_EQ(most.frames[4095].colors, (std::vector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    for (std::size_t frames : {std::size_t(4097), std::size_t(100000)}) {
        try {
            decodeGif(arttest::tinyFramesGif(frames));
            ADD_FAILURE() << frames << " frames were read";
        } catch (const platform::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("more than 4096 frames"), std::string::npos) << e.what();
        }
    }
}

TEST(Quantize, FewColoursAreExactAndManyAreMappedToTheNearest)
{
    const std::vector<QRgb> three = {qRgb(10, 20, 30), qRgb(200, 0, 0), qRgb(0, 0, 255)};
    const IndexedFrame exact = quantizeImage(arttest::stripes(7, 5, three));
    ASSERT_EQ(exact.colors.size(), 3u);
    for (int i = 0; i < 35; ++i) EXPECT_EQ(exact.color(exact.indices[std::size_t(i)]), three[std::size_t(i) % 3]);

    // 4096 colours, with a flat block of one colour that must stay one index (no dithering).
    QImage many(64, 80, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) many.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
    for (int y = 64; y < 80; ++y)
        for (int x = 0; x < 64; ++x) many.setPixel(x, y, qRgb(123, 45, 67));
    const IndexedFrame reduced = quantizeImage(many);
    ASSERT_LE(reduced.colors.size(), 256u);
    ASSERT_GT(reduced.colors.size(), 64u);
    for (int y = 0; y < 80; y += 3)
        for (int x = 0; x < 64; x += 5)
            EXPECT_EQ(reduced.index(x, y), nearestColorIndex(reduced.colors, many.pixel(x, y)));
    QSet<int> flat;
    for (int y = 64; y < 80; ++y)
        for (int x = 0; x < 64; ++x) flat.insert(reduced.index(x, y));
    EXPECT_EQ(flat.size(), 1);
}

namespace {

// The picture as a reducer that reads only 5 bits of each channel sees it: every channel at
// the middle of its 5-bit step.
QImage fiveBitChannels(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            out.setPixel(x, y, qRgb((qRed(c) & 0xF8) | 4, (qGreen(c) & 0xF8) | 4, (qBlue(c) & 0xF8) | 4));
        }
    return out;
}

} // namespace

TEST(Quantize, ReducedPicturesStayCloseToTheirColours)
{
    // Mean squared error per channel of the reduction to 256 colours: bounded with room above
    // what the quantizer reaches, and below what it reaches when it reads only 5 bits of each
    // channel, so a coarser reducer fails here.
    const struct { const char* what; QImage picture; double bound; } cases[] = {
        {"photo", arttest::photoPicture(), 7.3},  // reaches 5.66; 5 bits: 8.94
        {"gradient", arttest::gradientPicture(), 19.75},  // reaches 18.23; 5 bits: 21.27
    };
    for (const auto& c : cases) {
        const double error = arttest::meanSquaredError(c.picture, quantizeImage(c.picture).toQImage());
        const double coarse = arttest::meanSquaredError(c.picture, quantizeImage(fiveBitChannels(c.picture)).toQImage());
        EXPECT_LT(error, c.bound) << c.what;
        EXPECT_LT(c.bound, coarse) << c.what << ": a reducer of 5-bit channels would pass the bound";
    }
}

TEST(Quantize, PureColoursOfAPictureOfManyColoursStayExact)
{
    // A sprite on a flat background: a shaded disc with soft edges, thousands of colours.
    const auto sprite = [](QRgb background) {
        QImage p(96, 96, QImage::Format_RGB32);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                const double d = std::hypot(x - 48.0, y - 48.0);
                const double cover = std::clamp(36.0 - d, 0.0, 1.0);
                const int r = 40 + x * 2, g = 30 + y * 2, b = 90 + (x + y) / 2;
                const auto mix = [&](int inside, int outside) { return int(std::lround(inside * cover + outside * (1 - cover))); };
                p.setPixel(x, y, qRgb(mix(r, qRed(background)), mix(g, qGreen(background)), mix(b, qBlue(background))));
            }
        return p;
    };
    // A picture with a small spot of a colour far from every other one.
    QImage spot(80, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) spot.setPixel(x, y, qRgb(x * 3, y * 3, 60 + (x * y) % 50));
    for (int x = 10; x < 13; ++x) spot.setPixel(x, 70, qRgb(7, 251, 3));

    const struct { const char* what; QImage picture; QPoint at; QRgb colour; } cases[] = {
        {"magenta background", sprite(qRgb(255, 0, 255)), {0, 0}, qRgb(255, 0, 255)},
        {"white background", sprite(qRgb(255, 255, 255)), {95, 95}, qRgb(255, 255, 255)},
        {"a spot alone in its box", spot, {11, 70}, qRgb(7, 251, 3)},
    };
    for (const auto& c : cases) {
        QSet<QRgb> distinct;
        for (int y = 0; y < c.picture.height(); ++y)
            for (int x = 0; x < c.picture.width(); ++x) distinct.insert(c.picture.pixel(x, y));
        ASSERT_GT(distinct.size(), 1000) << c.what;
        const IndexedFrame f = quantizeImage(c.picture);
        ASSERT_LE(f.colors.size(), 256u) << c.what;
        EXPECT_EQ(f.color(f.index(c.at.x(), c.at.y())) & 0xFFFFFF, c.colour & 0xFFFFFF) << c.what;
        for (int y = 0; y < c.picture.height(); ++y)
            for (int x = 0; x < c.picture.width(); ++x) {
                if (c.picture.pixel(x, y) != c.colour) continue;
                ASSERT_EQ(f.color(f.index(x, y)) & 0xFFFFFF, c.colour & 0xFFFFFF) << c.what << " at " << x << "," << y;
            }
    }
    // The background, the top-left colour, is index 0: New Art takes it as the transparent colour.
    EXPECT_EQ(quantizeImage(sprite(qRgb(255, 0, 255))).colors[0], qRgb(255, 0, 255));

    // One colour too many: at most one colour loses its own entry, every other keeps it.
    std::vector<QRgb> colours;
    for (int i = 0; i < 257; ++i) colours.push_back(qRgb((i * 37) % 256, (i * 91) % 256, i % 256));
    const QImage boundary = arttest::stripes(257, 3, colours);
    const IndexedFrame f = quantizeImage(boundary);
    ASSERT_EQ(f.colors.size(), 256u);
    QSet<QRgb> kept;
    for (int x = 0; x < 257; ++x)
        if (f.color(f.index(x, 0)) == boundary.pixel(x, 0)) kept.insert(boundary.pixel(x, 0));
    EXPECT_GE(kept.size(), 255);
}

TEST(Quantize, IndexedPictureKeepsItsTableAndIndices)
{
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 1, 1), qRgb(9, 9, 9), qRgb(1, 1, 1)});
    const std::uint8_t px[] = {2, 0, 1, 1, 2, 0};
    for (int i = 0; i < 6; ++i) indexed.setPixel(i % 3, i / 3, px[i]);
    const IndexedFrame f = quantizeImage(indexed);
    EXPECT_EQ(f.colors.size(), 3u);
    EXPECT_EQ(f.indices, std::vector<std::uint8_t>(px, px + 6));
}

TEST(GifMaker, ThreePicturesMakeALoopingGifOfThreeFrames)
{
    testsupport::TempDir dir;
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < 3; ++i) {
        const auto path = dir / ("p" + std::to_string(i) + (i == 1 ? ".bmp" : ".png"));
        ASSERT_TRUE(arttest::stripes(6 + i, 4, {qRgb(i * 50, 0, 0), qRgb(0, 255, 0)}).save(QString::fromStdString(path.string())));
        paths.push_back(path);
    }
    const auto target = dir / "out.gif";
    saveGifFromPictures(paths, target);
    const Bytes gif = platform::readFile(target);
    const IndexedImage back = decodeGif(gif);
    ASSERT_EQ(back.frames.size(), 3u);
    EXPECT_EQ(back.loopCount, 0);
    const std::size_t loop = find(gif, "NETSCAPE2.0");
    ASSERT_LT(loop, gif.size());
    EXPECT_EQ(find(Bytes(gif.begin() + std::ptrdiff_t(loop) + 1, gif.end()), "NETSCAPE2.0"),
              gif.size() - loop - 1);  // exactly one looping block
    for (const auto& f : back.frames) {
        EXPECT_EQ(f.delayCs, 30);
        EXPECT_EQ(f.disposal, Disposal::RestoreBackground);
        EXPECT_EQ(f.transparentIndex, -1);
    }
    // The control blocks as bytes: restore-to-background (2 << 2), no transparency, delay 30.
    std::size_t controls = 0;
    for (std::size_t i = 0; i + 7 < gif.size(); ++i)
        if (gif[i] == 0x21 && gif[i + 1] == 0xF9 && gif[i + 2] == 4) {
            EXPECT_EQ(gif[i + 3], 0x08);
            EXPECT_EQ(gif[i + 4] | gif[i + 5] << 8, 30);
            ++controls;
        }
    EXPECT_EQ(controls, 3u);
    EXPECT_EQ(back.frames[2].width, 8);
    EXPECT_EQ(back.frames[2].color(back.frames[2].index(1, 0)), qRgb(0, 255, 0));

    if (QImageReader::supportedImageFormats().contains("gif")) {
        const QtRead qt = readWithQt(gif);
        EXPECT_EQ(qt.frames.size(), 3u);
        EXPECT_EQ(qt.delays, (std::vector<int>{300, 300, 300}));
    }
}

TEST(GifMaker, APictureThatFailsLeavesNoFile)
{
    testsupport::TempDir dir;
    const auto good = dir / "a.png";
    ASSERT_TRUE(arttest::stripes(2, 2, {qRgb(1, 2, 3)}).save(QString::fromStdString(good.string())));
    const auto bad = dir / "b.png";
    platform::writeFileAtomic(bad, std::string_view("not a picture"));
    const auto target = dir / "out.gif";
    EXPECT_THROW(saveGifFromPictures({good, bad}, target), platform::FormatError);
    EXPECT_THROW(saveGifFromPictures({good, dir / "missing.png"}, target), platform::IoError);
    EXPECT_THROW(saveGifFromPictures({}, target), platform::FormatError);
    EXPECT_FALSE(std::filesystem::exists(target));
}
