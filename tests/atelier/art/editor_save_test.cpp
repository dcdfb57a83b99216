// The art editor's Save Art and New Art as the modder drives them, read back from the files on
// disk: the transparent colour's index, the typed anim values, arts with tails, GIFs that end
// early and GIFs used as extra palettes.
#include <gtest/gtest.h>

#include <QApplication>

#include <random>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/Bmp.h"
#include "atelier/art/core/GifCodec.h"
#include "atelier/art/forms/ArtAtelierForm.h"
#include "atelier/art/forms/NewArtForm.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "tests/atelier/art/art_fixtures.h"
#include "tests/support/Keys.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

using namespace art;
using platform::Bytes;
using platform::MsgResult;

namespace {

QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

const QRgb kMagenta = qRgb(255, 0, 255);

void setEntry(ArtPalette& p, int i, QRgb c)
{
    p[std::size_t(4 * i)] = std::uint8_t(qBlue(c));
    p[std::size_t(4 * i + 1)] = std::uint8_t(qGreen(c));
    p[std::size_t(4 * i + 2)] = std::uint8_t(qRed(c));
    p[std::size_t(4 * i + 3)] = 0;
}

class ArtEditorSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        atelier::AtelierFolder = dir.path() / "Atelier";
        std::filesystem::create_directories(atelier::AtelierFolder / "Conf");
    }
    void TearDown() override { atelier::AtelierFolder.clear(); }

    std::filesystem::path write(const std::string& name, const Bytes& bytes)
    {
        platform::writeFileAtomic(dir / name, bytes);
        return dir / name;
    }
    void load(TFormConvertPictures& form, const std::filesystem::path& path)
    {
        dialogs.answerFile(q(path));
        form.LoadArt1Click();
    }
    Bytes save(TFormConvertPictures& form, const std::string& name)
    {
        dialogs.answerFile(q(dir / name));
        form.SaveArt1Click();
        return std::filesystem::exists(dir / name) ? platform::readFile(dir / name) : Bytes{};
    }
    std::filesystem::path newArtFile() const { return atelier::AtelierFolder / "Conf" / "Temp" / "NewArt.art"; }

    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
};

// Replaces the whole text of a box by typing, as the modder does. The boxes move a minus sign
// to the front and turn a lone one into 0, so a negative number is typed digits first.
void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    testsupport::typeText(box, text.startsWith('-') ? text.mid(1) + "-" : text);
    testsupport::pressKey(box, Qt::Key_Return);
}

} // namespace

// The frames are written once and every palette reads them with the same indices, so the index
// the key colour comes from is palette 1's, whichever palette is shown when the colour is picked:
// nothing changes when palette 1 has it at 0 or not at all, else palette 1's first entry holding
// it trades places with entry 0 in every palette and in the pixels.
TEST_F(ArtEditorSave, SaveArtMovesPaletteOnesKeyIndexWhicheverPaletteIsShown)
{
    struct Row {
        const char* what;
        std::vector<std::vector<int>> magentaAt;  // per palette: the entries holding the key colour
        int shown;                                // the palette selected, from 0
        int picked;                               // the index of the pixel clicked
        int j;                                    // the entry that trades places with 0, or 0
    };
    const Row rows[] = {
        {"palette 1 has it at 0, palette 2 at 5 and black at 0", {{0}, {5}}, 1, 5, 0},
        {"palette 1 has it at 3, palette 2 at 5", {{3}, {5}}, 1, 5, 3},
        {"palette 1 has it at 3 and 9, palette 2 at 9", {{3, 9}, {9}}, 1, 9, 3},
        {"palette 1 lacks it, palette 2 has it at 5", {{}, {5}}, 1, 5, 0},
        {"palette 1 has it at 5, palette 1 shown", {{5}, {}}, 0, 5, 5},
        {"three palettes, palette 1 at 0, palette 3 at 7", {{0}, {}, {7}}, 2, 7, 0},
        {"three palettes, palette 1 at 9, palette 3 at 7", {{9}, {}, {7}}, 2, 7, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        arttest::ArtRecipe recipe = arttest::simpleArt(2, int(row.magentaAt.size()), 6, 4);
        for (std::size_t p = 0; p < row.magentaAt.size(); ++p) {
            recipe.palettes[p] = arttest::palette(40 + 40 * int(p));
            for (int i : row.magentaAt[p]) setEntry(recipe.palettes[p], i, kMagenta);
        }
        setEntry(recipe.palettes[1], 0, qRgb(0, 0, 0));
        const Bytes source = arttest::buildArt(recipe);

        TFormConvertPictures form;
        load(form, write("key.art", source));
        form.ComboBox1->setCurrentIndex(row.shown);
        // The pixel (x, y) of frame 1 holds x + 3y: click one of the picked index.
        form.SpeedButton1Click();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                if (x + 3 * y == row.picked && form.pickingColor()) form.Image1MouseDown(x, y);
        ASSERT_EQ(form.transparentColor(), kMagenta);
        const Bytes saved = save(form, "saved.art");

        arttest::ArtRecipe expected = recipe;
        if (row.j > 0) {
            for (ArtPalette& p : expected.palettes)
                for (int b = 0; b < 4; ++b) std::swap(p[std::size_t(b)], p[std::size_t(4 * row.j + b)]);
            for (auto& f : expected.frames)
                for (auto& v : f.stored) v = v == row.j ? 0 : v == 0 ? std::uint8_t(row.j) : v;
        }
        EXPECT_EQ(saved, arttest::buildArt(expected));
    }
}

// Index 0 is the key of every palette, since the frames hold one set of indices for all of them.
// A swatch whose colour comes from entry 0 (the frame list sets it from the shown palette's entry
// 0, or a click lands on a pixel of index 0) names the key already: Save Art changes nothing,
// even when palette 1 holds that colour at another entry.
TEST_F(ArtEditorSave, ASwatchTakenFromEntryZeroOfAnyPaletteChangesNothing)
{
    struct Row {
        const char* what;
        int shownAtPick;   // the palette shown when the colour is taken
        bool byFrameList;  // taken by choosing frame 2 in the list; else by clicking pixel (0, 0) of frame 1
        int shownAtSave;   // the palette shown when Save Art is chosen
    };
    const Row rows[] = {
        {"frame list with palette 2 shown", 1, true, 1},
        {"frame list with palette 2 shown, palette 1 shown again", 1, true, 0},
        {"a pixel of index 0 clicked in palette 2", 1, false, 1},
        {"frame list with palette 3 shown", 2, true, 2},
    };
    const QRgb kBlack = qRgb(0, 0, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        arttest::ArtRecipe recipe = arttest::simpleArt(2, 3, 6, 4);
        setEntry(recipe.palettes[0], 0, kMagenta);
        setEntry(recipe.palettes[0], 7, kBlack);  // palette 1 holds the other palettes' key colour
        setEntry(recipe.palettes[1], 0, kBlack);
        setEntry(recipe.palettes[2], 0, kBlack);
        const Bytes source = arttest::buildArt(recipe);

        TFormConvertPictures form;
        load(form, write("key.art", source));
        form.ComboBox1->setCurrentIndex(row.shownAtPick);
        if (row.byFrameList) {
            form.ComboBox2->setCurrentIndex(1);
        } else {
            form.SpeedButton1Click();
            form.Image1MouseDown(0, 0);  // frame 1's pixel (0, 0) holds index 0
        }
        ASSERT_EQ(form.transparentColor(), kBlack);
        form.ComboBox1->setCurrentIndex(row.shownAtSave);
        EXPECT_EQ(save(form, "saved.art"), source);
    }
}

// What is typed into "Speed :", "HitFrame :", "Center" and "Move" is what Save Art writes: Speed
// and HitFrame into the header, Center and Move into the selected frame's record. An art saved
// without an edit is the file it was read from; an edit changes only its own four bytes. The arts
// are generated over the odd values their words take (words a box shows as negative numbers,
// palettes in any slots, eight directions, unnamed bytes).
TEST_F(ArtEditorSave, TypedAnimValuesAreSavedAndChangeOnlyTheirOwnBytes)
{
    std::mt19937 rng(20240611);
    const auto word = [&] {
        const std::uint32_t odd[] = {0, 1, 8, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE};
        return rng() % 3 == 0 ? odd[rng() % 7] : std::uint32_t(rng());
    };
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        arttest::ArtRecipe recipe;
        const std::uint32_t flags[] = {0, 1, 2, 3, 0xFFFFFFFF};
        recipe.header.flags = flags[rng() % 5];
        recipe.header.frame_rate = word();
        recipe.header.word8 = word();
        recipe.header.action_frame = word();
        recipe.header.frame_count = 1 + rng() % 3;
        for (auto& b : recipe.header.reserved) b = std::uint8_t(rng());
        for (std::size_t slot = 0; slot < 4; ++slot) {
            if (rng() % 2 == 0 && !(slot == 3 && recipe.palettes.empty())) continue;
            recipe.header.palettes[slot] = slot % 2 ? word() | 1 : kPresentPaletteWord;
            recipe.palettes.push_back(arttest::palette(int(rng() % 200) + 1));
        }
        for (std::uint64_t k = 0; k < recipe.header.recordCount(); ++k) {
            arttest::FrameSpec f = arttest::rawFrame(1 + rng() % 9, 1 + rng() % 9, int(k));
            f.record.center_x = word();
            f.record.center_y = word();
            f.record.offset_x = word();
            f.record.offset_y = word();
            recipe.frames.push_back(f);
        }
        const Bytes source = arttest::buildArt(recipe);
        TFormConvertPictures form;
        load(form, write("gen.art", source));
        ASSERT_EQ(form.ComboBox2->count(), int(recipe.frames.size()));
        EXPECT_EQ(save(form, "unchanged.art"), source);

        // One box, one frame, one value typed as the box shows numbers.
        const int box = int(rng() % 6);
        const int frame = int(rng() % recipe.frames.size());
        const std::uint32_t value = word();
        QLineEdit* boxes[] = {form.Edit4, form.Edit5, form.Edit6, form.Edit7, form.Edit8, form.Edit9};
        form.ComboBox2->setCurrentIndex(frame);
        retype(boxes[box], QString::number(std::int32_t(value)));
        const std::size_t table = 132 + 1024 * recipe.palettes.size() + 28 * std::size_t(frame);
        const std::size_t offsets[] = {4, 28, table + 12, table + 16, table + 20, table + 24};
        Bytes expected = source;
        platform::putU32(expected, offsets[box], value, "edited word");
        EXPECT_EQ(save(form, "edited.art"), expected) << "box " << box << ", frame " << frame << ", " << value;
        form.ComboBox2->setCurrentIndex(frame);
        EXPECT_EQ(boxes[box]->text(), QString::number(std::int32_t(value)));  // shown again after the save
    }
}

TEST_F(ArtEditorSave, AnEditedCentreStaysWithItsFrameAndTextThatIsNoNumberIsNotSaved)
{
    const Bytes source = arttest::buildArt(arttest::simpleArt(3, 1, 6, 4));
    TFormConvertPictures form;
    load(form, write("t.art", source));
    form.ComboBox2->setCurrentIndex(1);
    retype(form.Edit6, "-40");
    form.ComboBox2->setCurrentIndex(2);
    EXPECT_EQ(form.Edit6->text(), "2");
    form.ComboBox2->setCurrentIndex(1);
    EXPECT_EQ(form.Edit6->text(), "-40");

    retype(form.Edit4, "12a");
    dialogs.clear();
    form.SaveArt1Click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, "Save Art");
    EXPECT_TRUE(dialogs.saw("\"Speed :\" box holds \"12a\"")) << dialogs.last()->text.toStdString();
    EXPECT_EQ(dialogs.asked().size(), 1u);  // no save dialog

    retype(form.Edit4, "99");
    const ArtFile saved = parseArt(save(form, "saved.art"));
    EXPECT_EQ(saved.header.frame_rate, 99u);
    EXPECT_EQ(saved.records[1].center_x, std::uint32_t(-40));
    EXPECT_EQ(saved.records[2].center_x, 2u);
}

// An art followed by a tail loads with a word about the tail, which is not read; Save Art writes
// the art without it.
TEST_F(ArtEditorSave, AnArtWithATailIsLoadedWithAWordAndSavedWithoutIt)
{
    const Bytes art = arttest::buildArt(arttest::simpleArt(2, 2, 6, 4));
    Bytes tailed = art;
    tailed.resize(art.size() + 70000, 0x3C);
    TFormConvertPictures form;
    load(form, write("tailed.art", tailed));
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.saw("holds 70000 bytes after its last frame")) << dialogs.last()->text.toStdString();
    EXPECT_EQ(form.ComboBox2->count(), 2);
    EXPECT_EQ(save(form, "saved.art"), art);
}

// A main GIF that ends early: the modder is told how many frames were read and decides.
TEST_F(ArtEditorSave, NewArtFromAGifThatEndedEarlyAsksFirst)
{
    IndexedImage gif;
    gif.width = 9;
    gif.height = 7;
    for (int k = 0; k < 10; ++k) {
        IndexedFrame f;
        f.width = 9;
        f.height = 7;
        for (int i = 0; i < 16; ++i) f.colors.push_back(qRgb(i * 15, 20, 90));
        for (int i = 0; i < 63; ++i) f.indices.push_back(std::uint8_t((i * 7 + k * 3) % 16));
        gif.frames.push_back(f);
    }
    const Bytes whole = encodeGif(gif);
    const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2));
    const std::size_t read = decodeGif(cut).frames.size();
    ASSERT_GT(read, 0u);
    const auto path = write("cut.gif", cut);

    TFormConvertPictures form;
    form.FromGif1Click();
    TFormArtPalettes* newArt = form.artPalettesForm();
    dialogs.answerFile(q(path));
    newArt->Button1Click();
    const QString question = QString("\"%1\" ended early: only %2 whole frames could be read.\r\nMake the art from these "
                                     "%2 frames?")
                                 .arg(q(path))
                                 .arg(read);
    dialogs.answer(MsgResult::No);
    newArt->Button3Click();
    EXPECT_EQ(dialogs.last()->caption, "Gif Ended Early");
    EXPECT_EQ(dialogs.last()->text, question);
    EXPECT_FALSE(std::filesystem::exists(newArtFile()));
    EXPECT_TRUE(newArt->isVisible());

    dialogs.answer(MsgResult::Yes);
    if (asksForDirections(read)) dialogs.answer(MsgResult::No);
    newArt->Button3Click();
    const ArtFile a = readArtFile(newArtFile());
    ASSERT_EQ(a.records.size(), read);
    EXPECT_EQ(a.frameIndices(read - 1), gif.frames[read - 1].indices);
    EXPECT_EQ(form.ComboBox2->count(), int(read));
}

// Only the first colour table of an extra palette GIF is read: a small GIF whose frames declare
// more pixels than any art holds serves as a palette three times over.
TEST_F(ArtEditorSave, ExtraPaletteGifsGiveTheirFirstColourTableOnly)
{
    IndexedImage main;
    IndexedFrame f;
    f.width = 4;
    f.height = 3;
    f.colors = {qRgb(1, 2, 3), qRgb(4, 5, 6)};
    f.indices.assign(12, 1);
    main.frames = {f};
    const auto mainPath = write("main.gif", encodeGif(main));
    const auto huge = write("huge.gif", arttest::hugeFramesGif(16384, 2441, 10));

    TFormConvertPictures form;
    form.FromGif1Click();
    TFormArtPalettes* newArt = form.artPalettesForm();
    dialogs.answerFile(q(mainPath));
    newArt->Button1Click();
    for (int i = 0; i < 3; ++i) {
        dialogs.answerFile(q(huge));
        newArt->Button2Click();
    }
    newArt->Button3Click();
    EXPECT_TRUE(dialogs.saw("Art file has been created successfully."));
    const ArtFile a = readArtFile(newArtFile());
    ASSERT_EQ(a.palettes.size(), 4u);
    for (std::size_t p = 1; p < 4; ++p) {
        EXPECT_EQ(paletteColors(a.palettes[p])[0], qRgb(255, 0, 0));
        EXPECT_EQ(paletteColors(a.palettes[p])[1], qRgb(0, 255, 0));
    }

    // As the main GIF it is refused from its frame's header.
    form.FromGif1Click();
    dialogs.answerFile(q(huge));
    newArt->Button1Click();
    dialogs.clear();
    newArt->Button3Click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.saw("frame of 16384 x 2441 pixels")) << dialogs.last()->text.toStdString();
}
