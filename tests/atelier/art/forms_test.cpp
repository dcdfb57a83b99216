// The art forms driven through their handlers on the offscreen platform: the GIF maker, the art
// editor with its New Art form and the grid preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QKeyEvent>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/Bmp.h"
#include "atelier/art/core/GifCodec.h"
#include "atelier/art/forms/NewArtForm.h"
#include "atelier/art/forms/ArtAtelierForm.h"
#include "atelier/art/forms/GifMakerForm.h"
#include "atelier/art/forms/GridPreviewForm.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "tests/atelier/art/art_fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

using namespace art;
using platform::Bytes;
using platform::MsgResult;

namespace {

// The scripted dialogs and the text boxes work with QString while the paths here are
// std::filesystem ones, so each path handed to a dialog goes through this.
QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// Each test runs in its own temporary folder with scripted dialogs in place of real ones. An
// answer has to be queued before the handler that asks for it is called, because the handler runs
// to its end before it returns.
class ArtForms : public ::testing::Test {
protected:
    // AtelierFolder is global state that the forms read for their previews, their temporary files
    // and the template art. It has to point into the temporary folder before a form does any work.
    void SetUp() override
    {
        atelier::AtelierFolder = dir.path() / "Atelier";
        // Only "Conf" is made here. "Conf\Temp" and "Template" stay absent, so a test can put a
        // plain file in place of the first, and a form finds a template art only in the tests that
        // write one.
        std::filesystem::create_directories(atelier::AtelierFolder / "Conf");
    }
    std::filesystem::path writeArt(const std::string& name, const arttest::ArtRecipe& recipe)
    {
        const auto path = dir / name;
        platform::writeFileAtomic(path, arttest::buildArt(recipe));
        return path;
    }
    // Qt picks the file format from the extension of the name, so "a.png" and "b.bmp" come out as
    // two different formats.
    std::filesystem::path writePicture(const std::string& name, const QImage& picture)
    {
        const auto path = dir / name;
        // An ASSERT returns from the function without a value, which a helper that returns a path
        // cannot do, so a failed save is recorded with EXPECT and the test goes on.
        EXPECT_TRUE(picture.save(q(path)));
        return path;
    }
    // Makes a GIF whose frames can be told apart both by colour and by pixels. The green part of
    // every colour is the frame number, and the indices move on by one per frame: with 8 colours
    // frame 0 begins 0, 1, 2 and frame 1 begins 1, 2, 3.
    std::filesystem::path writeGif(const std::string& name, int frames, int colors = 8, int w = 6, int h = 5)
    {
        IndexedImage g;
        g.width = w;
        g.height = h;
        for (int k = 0; k < frames; ++k) {
            IndexedFrame f;
            f.width = w;
            f.height = h;
            for (int i = 0; i < colors; ++i) f.colors.push_back(qRgb(i * 20, k, 100));
            for (int i = 0; i < w * h; ++i) f.indices.push_back(std::uint8_t((i + k) % colors));
            g.frames.push_back(f);
        }
        const auto path = dir / name;
        writeGifFile(path, g);
        return path;
    }
    // The file that New Art writes and the editor then shows. It does not exist until an art has
    // been made, so its absence, or its unchanged bytes, proves that a refused attempt wrote
    // nothing.
    std::filesystem::path newArtFile() const { return atelier::AtelierFolder / "Conf" / "Temp" / "NewArt.art"; }

    testsupport::TempDir dir;
    // Records every box shown as well as giving the answers. Tests call clear() before a step when
    // an earlier box could otherwise satisfy, or spoil, the check that follows it.
    testsupport::ScriptedDialogs dialogs;
};

// The point is in the coordinates of the list's viewport, which is also what the mouse handlers
// take. The list must have been laid out first, or the rectangle of the row means nothing.
QPoint centreOf(QListWidget* list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

} // namespace

// ---- GIF maker -----------------------------------------------------------------------------

TEST_F(ArtForms, GifMakerListAddsRemovesAndReordersByDragging)
{
    TFormGifMaker form;
    form.show();
    // No files stand behind these names. Adding only puts the chosen names into the list, so they
    // need not exist until a GIF is made from them.
    dialogs.answerFiles(QStringList{"a.png", "b.bmp", "c.png"});
    form.Button1Click();
    ASSERT_EQ(form.entries(), (QStringList{"a.png", "b.bmp", "c.png"}));
    EXPECT_EQ(dialogs.last()->caption, "Add Images");
    // Lets the shown list lay out its new rows, since the drags below aim at the middle of a row.
    QApplication::processEvents();

    form.ListBox1MouseDown(centreOf(form.ListBox1, 0));
    // The dragged entry ends up at the row it was dropped on: a.png goes from row 0 to row 2 and
    // the other two move up. Putting it in front of the target instead would give b, a, c.
    form.ListBox1DragDrop(centreOf(form.ListBox1, 2));
    EXPECT_EQ(form.entries(), (QStringList{"b.bmp", "c.png", "a.png"}));

    // Dropping onto empty space below the entries, or starting from it, moves nothing.
    const QPoint below(5, form.ListBox1->viewport()->height() - 2);
    // Two drags, one that ends on no entry and one that starts on none. The order is compared
    // after both, and it must still be the one the first drag left.
    form.ListBox1MouseDown(centreOf(form.ListBox1, 0));
    form.ListBox1DragDrop(below);
    form.ListBox1MouseDown(below);
    form.ListBox1DragDrop(centreOf(form.ListBox1, 0));
    EXPECT_EQ(form.entries(), (QStringList{"b.bmp", "c.png", "a.png"}));
    // The list accepts a drag only when the source is the list itself; the form as a source is
    // turned away.
    EXPECT_TRUE(form.ListBox1DragOver(form.ListBox1));
    EXPECT_FALSE(form.ListBox1DragOver(&form));

    // Row 1 is c.png at this point. The click handler shows the current entry as the tool tip, and
    // Button2 then removes that same entry, while Button3 empties the whole list.
    form.ListBox1->setCurrentRow(1);
    form.ListBox1Click();
    EXPECT_EQ(form.ListBox1->toolTip(), "c.png");
    form.Button2Click();
    EXPECT_EQ(form.entries(), (QStringList{"b.bmp", "a.png"}));
    form.Button3Click();
    EXPECT_TRUE(form.entries().isEmpty());
}

// A successful save closes the window but keeps the entries, so the same list can be used again
// when the GIF maker is next opened.
TEST_F(ArtForms, GifMakerSavesTheListAsALoopingGifAndHides)
{
    TFormGifMaker form;
    form.show();
    const auto a = writePicture("a.png", arttest::stripes(4, 3, {qRgb(255, 0, 0)}));
    // The two pictures differ in format and in number of colours, so each frame has to be read and
    // given its colours on its own.
    const auto b = writePicture("b.bmp", arttest::stripes(4, 3, {qRgb(0, 0, 255), qRgb(0, 255, 0)}));
    dialogs.answerFiles(QStringList{q(a), q(b)});
    form.Button1Click();
    const auto target = dir / "anim.gif";
    dialogs.answerFile(q(target));
    form.Button4Click();
    EXPECT_FALSE(form.isVisible());
    const IndexedImage gif = readGifFile(target);
    ASSERT_EQ(gif.frames.size(), 2u);
    // In a GIF a loop count of 0 means repeat without end, not play zero times.
    EXPECT_EQ(gif.loopCount, 0);
    // GIF delays are counted in hundredths of a second, so 30 is 0.3 seconds per frame.
    EXPECT_EQ(gif.frames[1].delayCs, 30);
    EXPECT_EQ(gif.frames[1].disposal, Disposal::RestoreBackground);
    // Compares the colour and not the index: which entry of the table red lands on is up to the
    // conversion, but the colour itself must come through exactly.
    EXPECT_EQ(gif.frames[0].color(gif.frames[0].index(2, 1)), qRgb(255, 0, 0));
    EXPECT_EQ(form.entries().size(), 2);  // the list survives
}

TEST_F(ArtForms, GifMakerFailureShowsTheErrorWritesNothingAndStaysOpen)
{
    TFormGifMaker form;
    form.show();
    form.Button4Click();  // empty list: told, no dialog
    EXPECT_TRUE(dialogs.saw("no images"));
    const auto a = writePicture("a.png", arttest::stripes(4, 3, {qRgb(255, 0, 0)}));
    // The first picture is good and the second is missing, so the failure comes part way through
    // the list. The target must still not exist afterwards: no GIF of the first frame alone is
    // left behind.
    dialogs.answerFiles(QStringList{q(a), q(dir / "gone.png")});
    form.Button1Click();
    const auto target = dir / "anim.gif";
    dialogs.answerFile(q(target));
    form.Button4Click();
    EXPECT_TRUE(dialogs.saw("gone.png"));
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(form.isVisible());
}

// ---- art editor ----------------------------------------------------------------------------

TEST_F(ArtForms, LoadArtFillsListsBoxesSwatchAndPreview)
{
    arttest::ArtRecipe recipe = arttest::simpleArt(4, 3, 30, 5);
    // As a signed 32-bit number this word is -2. The boxes show the words of an art as signed,
    // which the check of Edit7 relies on once frame 2 is chosen.
    recipe.frames[1].record.center_y = 0xFFFFFFFE;
    const auto path = writeArt("hero_walk.art", recipe);
    TFormConvertPictures form;
    dialogs.answerFile(q(path));
    form.LoadArt1Click();
    EXPECT_EQ(dialogs.last()->caption, "Select Art file");

    ASSERT_EQ(form.ComboBox1->count(), 3);
    EXPECT_EQ(form.ComboBox1->itemText(2), "Palette 3");
    ASSERT_EQ(form.ComboBox2->count(), 4);
    EXPECT_EQ(form.ComboBox2->itemText(3), "Frame 4");
    EXPECT_EQ(form.Edit1->text(), "hero_walk");
    EXPECT_EQ(form.Edit4->text(), "12");
    EXPECT_EQ(form.Edit5->text(), "2");
    EXPECT_EQ(form.Edit2->text(), "30");
    EXPECT_EQ(form.Edit9->text(), "-1");
    const QRgb index0 = paletteColors(recipe.palettes[0])[0];
    // Loading sets the swatch from entry 0 of the first palette, the index that is transparent in
    // an art.
    EXPECT_EQ(form.transparentColor(), index0);
    // The format pads each part to three digits, so a red of 7 reads "R:007". After a load the
    // text has no bracket in front; choosing a frame in the list writes it with "[ " before it,
    // and that difference shows below which of the two set the swatch last.
    EXPECT_EQ(form.Shape1->toolTip(), QString::asprintf("R:%.3d G:%.3d B:%.3d", qRed(index0), qGreen(index0), qBlue(index0)));

    // The frame picture: 30 pixels wide, rows of 32 bytes.
    const Bytes bmp = platform::readFile(atelier::AtelierFolder / "Conf" / "art_preview.bmp");
    // The 1078 bytes before the pixels are the 14-byte file header, the 40-byte info header and
    // 256 palette entries of 4 bytes. With 5 rows of 32 bytes the file comes to 1238.
    EXPECT_EQ(bmp.size(), 1078u + 32 * 5);
    EXPECT_EQ(platform::getU32(bmp, 18, "width"), 30u);
    // One animated picture per palette, every frame drawn with that palette.
    for (std::size_t p = 0; p < 3; ++p) {
        // The file names count palettes from 1 while the vector counts from 0, so palette 0 is
        // read from FramesPal1.gif.
        const IndexedImage pal = readGifFile(atelier::AtelierFolder / "Conf" / "Temp" /
                                             ("FramesPal" + std::to_string(p + 1) + ".gif"));
        ASSERT_EQ(pal.frames.size(), 4u);
        // All three GIFs must hold the very indices stored in the art, with only the colour table
        // differing. Comparing entry 200 shows that the table was taken over far beyond its first
        // few colours.
        EXPECT_EQ(pal.frames[1].indices, recipe.frames[1].stored);
        EXPECT_EQ(pal.frames[1].delayCs, 30);
        EXPECT_EQ(pal.frames[1].color(200), paletteColors(recipe.palettes[p])[200]);
    }

    form.ComboBox2->setCurrentIndex(1);
    EXPECT_EQ(form.Edit7->text(), "-2");
    EXPECT_TRUE(form.Shape1->toolTip().startsWith("[ R:"));
    form.ComboBox1->setCurrentIndex(2);
    const Bytes bmp3 = platform::readFile(atelier::AtelierFolder / "Conf" / "art_preview.bmp");
    // The palette of a BMP with these two headers begins at byte 14 + 40 = 54. It holds the same
    // 4-byte entries as the art, so the two can be compared byte for byte.
    EXPECT_TRUE(std::equal(recipe.palettes[2].begin(), recipe.palettes[2].end(), bmp3.begin() + 54));
    EXPECT_TRUE(form.Shape1->toolTip().startsWith("[ R:"));  // the palette change leaves the swatch

    // Setting the text runs the same change handling as typing does: the minus sign moves to the
    // front as soon as it appears, so "7-" becomes "-7".
    form.Edit6->setText("7-");
    EXPECT_EQ(form.Edit6->text(), "-7");

    // Typing into the frame list picks nothing.
    for (auto [key, text] : {std::pair{Qt::Key_F, "F"}, std::pair{Qt::Key_3, "3"}}) {
        // A combo box normally searches its entries by the keys typed, so "F" or "3" could jump to
        // another frame. The events are sent straight to the box, so the result does not depend on
        // which widget has the focus.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(form.ComboBox2, &press);
    }
    EXPECT_EQ(form.ComboBox2->currentIndex(), 1);
}

TEST_F(ArtForms, DamagedArtIsRefusedAndTheLoadedArtStays)
{
    const auto good = writeArt("good.art", arttest::simpleArt(2, 1));
    // The damaged art has five frames and the good one two, so the number of entries in the frame
    // list tells which of them is shown after the refusal.
    Bytes cut = arttest::buildArt(arttest::simpleArt(5, 1));
    cut.resize(cut.size() - 10);
    const auto bad = dir / "bad.art";
    platform::writeFileAtomic(bad, cut);
    TFormConvertPictures form;
    dialogs.answerFile(q(good));
    form.LoadArt1Click();
    dialogs.answerFile(q(bad));
    form.LoadArt1Click();
    EXPECT_TRUE(dialogs.saw("truncated"));
    EXPECT_EQ(form.ComboBox2->count(), 2);
    EXPECT_EQ(form.CurrentArtPath, good);
}

TEST_F(ArtForms, ArtWithOneZeroFrameDimensionIsRefusedWithItsName)
{
    const auto good = writeArt("good.art", arttest::simpleArt(2, 1));
    TFormConvertPictures form;
    dialogs.answerFile(q(good));
    form.LoadArt1Click();
    // One side is zero and the other the largest 32-bit value, so the frame's area is 0. A check
    // on the number of pixels alone would let both cases through; the sides have to be looked at
    // one by one.
    const struct { std::uint32_t w, h; } cases[] = {{0xFFFFFFFF, 0}, {0, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        arttest::ArtRecipe recipe = arttest::simpleArt(1, 1);
        recipe.frames[0].record.Width = c.w;
        recipe.frames[0].record.Height = c.h;
        // No stored bytes agrees with an area of 0, so the file is not cut short and the refusal
        // has to come from the dimensions.
        recipe.frames[0].stored.clear();
        const auto hostile = writeArt("hostile.art", recipe);
        dialogs.clear();
        dialogs.answerFile(q(hostile));
        form.LoadArt1Click();
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
        EXPECT_TRUE(dialogs.saw("hostile.art")) << dialogs.last()->text.toStdString();
        EXPECT_TRUE(dialogs.saw("Frame 1")) << dialogs.last()->text.toStdString();
        EXPECT_EQ(form.CurrentArtPath, good);
        EXPECT_EQ(form.ComboBox2->count(), 2);
    }
}

TEST_F(ArtForms, ArtsAndGifsOfEndlessEmptyFramesAreRefusedAtOnceNamingTheFile)
{
    // The template art: one direction, four palettes and 100,000 records of 0 x 0 pixels.
    std::filesystem::create_directories(atelier::AtelierFolder / "Template");
    platform::writeFileAtomic(atelier::AtelierFolder / "Template" / "generic_art.art",
                              arttest::emptyFramesArt(1, 100000, 4, 100000));
    TFormConvertPictures form;
    // The first activation loads the template art by itself, without asking for a file, so no
    // dialog answer is queued here.
    form.FormActivate();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.saw("generic_art.art")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(dialogs.saw("100000 frames: an art may have at most 4096")) << dialogs.last()->text.toStdString();
    EXPECT_EQ(form.ComboBox2->count(), 0);
    // The refusal comes before any palette picture is written, not after work on 100,000 frames.
    EXPECT_FALSE(std::filesystem::exists(atelier::AtelierFolder / "Conf" / "Temp" / "FramesPal1.gif"));

    // New Art from a GIF of 100,000 frames of one pixel.
    const auto endless = dir / "endless.gif";
    platform::writeFileAtomic(endless, arttest::tinyFramesGif(100000));
    form.FromGif1Click();
    TFormArtPalettes* newArt = form.artPalettesForm();
    dialogs.answerFile(q(endless));
    newArt->Button1Click();
    // Button1 only takes the path; the GIF is judged when Button3 makes the art. Clearing in
    // between drops the boxes about the template, so the checks below speak of the GIF alone.
    dialogs.clear();
    newArt->Button3Click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.saw("endless.gif")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(dialogs.saw("more than 4096 frames")) << dialogs.last()->text.toStdString();
    // The frame count is refused before the question about directions is put, so the modder does
    // not answer it for an art that cannot be made.
    EXPECT_FALSE(dialogs.saw("Critter Animation"));
    EXPECT_TRUE(newArt->isVisible());
    EXPECT_FALSE(std::filesystem::exists(newArtFile()));
    newArt->Button4Click();
}

TEST_F(ArtForms, PalettePicturesThatCannotBeWrittenAreReportedAndTheArtIsShown)
{
    // A file where the folder "Conf\Temp" should be: the palette pictures have nowhere to go.
    platform::writeFileAtomic(atelier::AtelierFolder / "Conf" / "Temp", std::string_view("not a folder"));
    const auto path = writeArt("t.art", arttest::simpleArt(3, 2));
    TFormConvertPictures form;
    dialogs.answerFile(q(path));
    form.LoadArt1Click();
    ASSERT_NE(dialogs.last(), nullptr);
    // A warning and not an error: the art itself was read well, so it becomes the current one and
    // its frames are listed. Only the pictures made from it are lacking.
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.saw("The palette pictures could not be written")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(dialogs.saw(QString::fromStdString((atelier::AtelierFolder / "Conf" / "Temp").string())))
        << dialogs.last()->text.toStdString();
    EXPECT_EQ(form.ComboBox2->count(), 3);
    EXPECT_EQ(form.CurrentArtPath, path);
}

TEST_F(ArtForms, PickedColourGoesToIndexZeroOnSaveAndTheSavedArtIsShown)
{
    const arttest::ArtRecipe recipe = arttest::simpleArt(2, 2, 6, 4);
    const auto path = writeArt("t.art", recipe);
    TFormConvertPictures form;
    dialogs.answerFile(q(path));
    form.LoadArt1Click();

    form.SpeedButton1Click();
    EXPECT_TRUE(form.pickingColor());
    // The click only takes the colour and ends the pick mode. Nothing in the art moves until Save
    // Art is chosen.
    form.Image1MouseDown(5, 0);  // index 5 in frame 1
    EXPECT_FALSE(form.pickingColor());
    EXPECT_EQ(form.transparentColor(), paletteColors(recipe.palettes[0])[5]);

    const auto target = dir / "saved.art";
    dialogs.answerFile(q(target));
    form.SaveArt1Click();
    EXPECT_EQ(dialogs.last()->caption, "Save Art");
    const ArtFile saved = readArtFile(target);
    EXPECT_EQ(paletteColors(saved.palettes[0])[0], paletteColors(recipe.palettes[0])[5]);
    // Entry 0 and entry 5 trade places in palette 2 as well, although the colour was picked in
    // palette 1. Both palettes are read through the same pixels, so swapping in one of them alone
    // would recolour the other.
    EXPECT_EQ(paletteColors(saved.palettes[1])[0], paletteColors(recipe.palettes[1])[5]);
    // The pixels follow the palettes: the pixel that held 5 now holds 0 and the one that held 0
    // holds 5, so each keeps its colour.
    EXPECT_EQ(saved.frameIndices(0)[5], 0);
    EXPECT_EQ(saved.frameIndices(0)[0], 5);
    // The editor goes on with the file just written, so the path and the name box both change to
    // the new name.
    EXPECT_EQ(form.CurrentArtPath, target);
    EXPECT_EQ(form.Edit1->text(), "saved");

    // Saving the shown art again changes nothing; a cancelled dialog writes nothing.
    const auto again = dir / "again.art";
    dialogs.answerFile(q(again));
    // The key colour already sits at index 0 of the saved art, so there is nothing to swap. A
    // second swap would undo the first and the two files would differ.
    form.SaveArt1Click();
    EXPECT_EQ(platform::readFile(again), platform::readFile(target));
    // No value stands for a file dialog that was cancelled.
    dialogs.answerFile(std::nullopt);
    form.SaveArt1Click();

    // A click on a group box ends the pick mode.
    form.SpeedButton1Click();
    form.FormClick();
    EXPECT_FALSE(form.pickingColor());
}

TEST_F(ArtForms, NewArtFromOnePictureIsWrittenAndShown)
{
    const auto picture = writePicture("p.png", arttest::stripes(9, 7, {qRgb(0, 0, 0), qRgb(10, 200, 30)}));
    TFormConvertPictures form;
    dialogs.answerFile(q(picture));
    form.FromImage1Click();
    EXPECT_TRUE(dialogs.saw("Art file has been created successfully.\r\nNow you can give it a name and save it."));
    const ArtFile a = readArtFile(newArtFile());
    EXPECT_EQ(a.records[0].Width, 9u);
    EXPECT_EQ(form.ComboBox2->count(), 1);
    EXPECT_EQ(form.Edit1->text(), "NewArt");
    // A new frame has its centre in the middle of its bottom row. For 9 x 7 pixels that is column
    // 9 / 2 = 4, rounded down, and row 7 - 1 = 6.
    EXPECT_EQ(form.Edit6->text(), "4");
    EXPECT_EQ(form.Edit7->text(), "6");

    // A picture that fails to load leaves the earlier file as it was and writes nothing new.
    const Bytes before = platform::readFile(newArtFile());
    const auto bad = dir / "bad.png";
    platform::writeFileAtomic(bad, std::string_view("\x89PNG broken"));
    dialogs.answerFile(q(bad));
    form.FromImage1Click();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    // Compared byte by byte, since a file that still exists could have been emptied or half
    // rewritten by the failed attempt.
    EXPECT_EQ(platform::readFile(newArtFile()), before);

    // A picture larger than a frame is refused by the size its header declares, before its
    // pixels are decoded (these cannot be).
    const auto large = dir / "large.png";
    platform::writeFileAtomic(large, arttest::pngHeadOnly(4500, 4500));
    dialogs.answerFile(q(large));
    form.FromImage1Click();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.last()->text.contains("large.png\" is 4500 x 4500 pixels")) << dialogs.last()->text.toStdString();
    EXPECT_EQ(platform::readFile(newArtFile()), before);
}

TEST_F(ArtForms, NewArtFromGifsAsksTheDirectionQuestions)
{
    const auto main16 = writeGif("walk.gif", 16);
    // The same 16 frames give three arts. Without directions all 16 belong to one, with flags 1.
    // With eight directions the header counts frames per direction, 16 / 8 = 2, and the second
    // answer decides between flags 0 and 2.
    const struct { std::vector<MsgResult> answers; std::uint32_t flags, count; } cases[] = {
        {{MsgResult::No}, 1, 16},
        {{MsgResult::Yes, MsgResult::No}, 0, 2},
        {{MsgResult::Yes, MsgResult::Yes}, 2, 2},
    };
    TFormConvertPictures form;
    for (const auto& c : cases) {
        form.FromGif1Click();
        TFormArtPalettes* newArt = form.artPalettesForm();
        EXPECT_TRUE(newArt->isVisible());
        // The same editor serves all three rounds, so this also checks that opening New Art again
        // clears the path left from the round before.
        EXPECT_TRUE(newArt->Edit1->text().isEmpty());
        dialogs.answerFile(q(main16));
        newArt->Button1Click();
        // The answers are used up in the order they were queued, so the one about directions has
        // to come first.
        for (auto r : c.answers) dialogs.answer(r);
        newArt->Button3Click();
        EXPECT_FALSE(newArt->isVisible());
        const ArtFile a = readArtFile(newArtFile());
        EXPECT_EQ(a.header.flags, c.flags);
        EXPECT_EQ(a.header.frame_count, c.count);
        // The frame list holds every record of the art, not the frames of one direction: 1 x 16 in
        // the first case and 8 x 2 in the other two.
        EXPECT_EQ(form.ComboBox2->count(), 16);
    }
    EXPECT_TRUE(dialogs.saw("Is this is a character animation with 8 directions?"));
    EXPECT_TRUE(dialogs.saw("Static or Moving"));
}

TEST_F(ArtForms, NewArtFormTakesAtMostThreeExtraPalettesAndNeedsAMainGif)
{
    // Twelve frames cannot be shared out evenly over eight directions, so the art is made without
    // a question and no answer needs to be queued.
    const auto main12 = writeGif("idle.gif", 12);
    TFormConvertPictures form;
    form.FromGif1Click();
    TFormArtPalettes* newArt = form.artPalettesForm();
    newArt->Button3Click();
    EXPECT_TRUE(dialogs.saw("You need at least one gif file."));
    EXPECT_EQ(dialogs.last()->caption, "Missing Path");

    dialogs.answerFile(q(main12));
    newArt->Button1Click();
    for (int i = 0; i < 3; ++i) {
        dialogs.answerFile(q(writeGif("pal" + std::to_string(i) + ".gif", 1, 4)));
        newArt->Button2Click();
    }
    ASSERT_EQ(newArt->ListBox1->count(), 3);
    // The entry added last becomes the current one.
    EXPECT_EQ(newArt->ListBox1->currentRow(), 2);
    newArt->Button2Click();  // a fourth: told at once, no file asked for
    EXPECT_TRUE(dialogs.saw("at most four palettes"));
    EXPECT_EQ(newArt->ListBox1->count(), 3);
    newArt->Button3Click();  // 12 frames: no question
    const ArtFile a = readArtFile(newArtFile());
    EXPECT_EQ(a.header.flags, 1u);
    EXPECT_EQ(a.header.frame_count, 12u);
    // The main GIF gives the first palette and the three extra ones fill the remaining slots,
    // which is why a fourth extra GIF is turned away.
    EXPECT_EQ(a.palettes.size(), 4u);
    EXPECT_EQ(form.ComboBox1->count(), 4);

    // A damaged extra GIF is refused with a message; the form stays open and nothing is written.
    const Bytes before = platform::readFile(newArtFile());
    const auto broken = dir / "broken.gif";
    // The signature is right but the file ends one byte into the screen descriptor, so the name
    // and the first bytes look like a GIF and only reading on shows the damage.
    platform::writeFileAtomic(broken, std::string_view("GIF89a\x01"));
    form.FromGif1Click();
    dialogs.answerFile(q(main12));
    newArt->Button1Click();
    dialogs.answerFile(q(broken));
    newArt->Button2Click();
    newArt->Button3Click();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(newArt->isVisible());
    EXPECT_EQ(platform::readFile(newArtFile()), before);
    newArt->Button4Click();
    EXPECT_FALSE(newArt->isVisible());
}

TEST_F(ArtForms, NewArtFormKeepsItsChoicesWhenTheArtCannotBeMade)
{
    // 400 x 400 is 160,000 pixels, more than the 131070 the message names. The 16 frames would
    // otherwise lead to the question about directions, so its absence shows that the size is
    // checked first.
    const auto tooBig = writeGif("big.gif", 16, 8, 400, 400);
    const auto extra = writeGif("extra.gif", 1, 4);
    TFormConvertPictures form;
    form.FromGif1Click();
    TFormArtPalettes* newArt = form.artPalettesForm();
    dialogs.answerFile(q(tooBig));
    newArt->Button1Click();
    dialogs.answerFile(q(extra));
    newArt->Button2Click();
    newArt->Button3Click();  // refused before any question
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.saw("131070"));
    EXPECT_FALSE(dialogs.saw("Critter Animation"));
    EXPECT_TRUE(newArt->isVisible());
    EXPECT_EQ(newArt->Edit1->text(), q(tooBig));
    ASSERT_EQ(newArt->ListBox1->count(), 1);
    EXPECT_FALSE(std::filesystem::exists(newArtFile()));

    // Another main GIF, the extra palette kept: made, then the form closes.
    dialogs.answerFile(q(writeGif("small.gif", 3)));
    // Choosing a main GIF again replaces only that path. The extra palette is still in the list,
    // hence two palettes in the new art: the main GIF's own and the one kept.
    newArt->Button1Click();
    newArt->Button3Click();
    EXPECT_EQ(readArtFile(newArtFile()).palettes.size(), 2u);
    EXPECT_FALSE(newArt->isVisible());
}

TEST_F(ArtForms, FrameExportTakesTheExtensionInAnyCaseAndRefusesOthers)
{
    const auto path = writeArt("e.art", arttest::simpleArt(2, 2, 5, 3));
    TFormConvertPictures form;
    dialogs.answerFile(q(path));
    form.LoadArt1Click();
    // Frame 2 and palette 2 are chosen so that an export that ignored either list and took the
    // first entry would give other bytes.
    form.ComboBox2->setCurrentIndex(1);
    form.ComboBox1->setCurrentIndex(1);
    for (const char* name : {"a.PNG", "b.png", "c.bmp", "d.GIF"}) {
        dialogs.answerFile(q(dir / name));
        form.SpeedButton2Click();
    }
    EXPECT_EQ(dialogs.asked().back().caption, "Export frame");
    EXPECT_EQ(platform::readFile(dir / "c.bmp"), exportFrame(form.document(), 1, 1, ExportKind::Bmp));
    EXPECT_EQ(readGifFile(dir / "d.GIF").frames[0].indices, form.document().PaletteImages[1].frames[1].indices);
    EXPECT_EQ(QImage(q(dir / "b.png")).width(), 5);
    EXPECT_EQ(QImage(q(dir / "a.PNG"), "PNG").width(), 5);
    // Has to be checked before the .jpg below, which brings up this very message.
    EXPECT_FALSE(dialogs.saw("was not written"));

    dialogs.answerFile(q(dir / "f.jpg"));
    form.SpeedButton2Click();
    EXPECT_FALSE(std::filesystem::exists(dir / "f.jpg"));
    EXPECT_TRUE(dialogs.saw("was not written"));
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
}

TEST_F(ArtForms, AnimInfosImportExportAndExtract)
{
    const auto path = writeArt("hero.art", arttest::simpleArt(3, 2, 4, 4));
    TFormConvertPictures form;
    dialogs.answerFile(q(path));
    form.LoadArt1Click();

    const auto infosPath = dir / "hero.info";
    dialogs.answerFile(q(infosPath));
    form.SpeedButton4Click();
    // Two 4-byte words, then one 28-byte record for each of the three frames: 92 bytes.
    EXPECT_EQ(platform::readFile(infosPath).size(), 8u + 3 * 28);

    // Room for two records where the art has three. The contents are all zero because the number
    // of records alone decides the refusal.
    Bytes wrong(8 + 2 * 28, 0);
    platform::writeFileAtomic(dir / "wrong.info", wrong);
    dialogs.answerFile(q(dir / "wrong.info"));
    form.SpeedButton3Click();
    EXPECT_TRUE(dialogs.saw("The info file doesn't have the same number of frames."));
    EXPECT_EQ(dialogs.last()->caption, "Anim Infos Error");
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);

    // The first number is the hit frame and the second the speed, the reverse of the order of
    // their boxes: 5 shows up in Edit5 and 20 in Edit4.
    AnimInfos infos{5, 20, {ARTBmpHeader::forNewFrame(1, 1), ARTBmpHeader::forNewFrame(1, 1), ARTBmpHeader::forNewFrame(1, 1)}};
    // As a signed number this word is -10, which is what the centre box shows after the import.
    infos.records[0].center_x = 0xFFFFFFF6;
    platform::writeFileAtomic(dir / "other.info", encodeAnimInfos(infos));
    dialogs.answerFile(q(dir / "other.info"));
    form.SpeedButton3Click();
    EXPECT_EQ(form.Edit4->text(), "20");
    EXPECT_EQ(form.Edit5->text(), "5");
    EXPECT_EQ(form.Edit6->text(), "-10");
    EXPECT_EQ(form.Edit2->text(), "1");  // the imported record's size box

    // The menu entry starts out checked and trigger() flips it, as a click would. Calling it a
    // second time would turn the export of all palettes on again.
    form.ExportOneGif1->trigger();  // unchecks: only the first palette
    form.ExtractToFolder1Click();
    EXPECT_TRUE(dialogs.saw("Everything has been exported successfully!"));
    EXPECT_TRUE(std::filesystem::exists(dir / "hero" / "anim_pal_1.gif"));
    EXPECT_FALSE(std::filesystem::exists(dir / "hero" / "anim_pal_2.gif"));
    // The extracted infos are the imported values and not those of the file on disk: the import
    // changes the loaded art at once, without a save.
    EXPECT_EQ(platform::readFile(dir / "hero" / "anim_infos.info"), encodeAnimInfos(infos));

    dialogs.clear();
    // The name box names the folder to extract into. A name that leads out of the art's own folder
    // must give neither that folder nor a success message.
    form.Edit1->setText("../escape");
    form.ExtractToFolder1Click();
    EXPECT_FALSE(dialogs.saw("Everything has been exported successfully!"));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape"));
}

TEST_F(ArtForms, GridPreviewCentresTheFrameOnTheGrid)
{
    // Each side is rounded up to whole cells of 32: 30 and 5 both become 32, 33 becomes 64 and 300
    // becomes 320. The optional last argument is a least width, rounded the same way, so 150 gives
    // 160 unless the frame is wider.
    EXPECT_EQ(TFormGridPreview::areaFor(QSize(30, 5)), QSize(32, 32));
    EXPECT_EQ(TFormGridPreview::areaFor(QSize(33, 64)), QSize(64, 64));
    EXPECT_EQ(TFormGridPreview::areaFor(QSize(300, 1)), QSize(320, 32));
    EXPECT_EQ(TFormGridPreview::areaFor(QSize(30, 5), 150), QSize(160, 32));
    EXPECT_EQ(TFormGridPreview::areaFor(QSize(300, 5), 150), QSize(320, 32));
    // Half of what is left over on each axis, rounded down: (64 - 33) / 2 = 15 and (64 - 60) / 2 =
    // 2.
    EXPECT_EQ(TFormGridPreview::pictureOrigin(QSize(64, 64), QSize(33, 60)), QPoint(15, 2));

    const auto path = writeArt("g.art", arttest::simpleArt(1, 1, 30, 5));
    TFormConvertPictures form;
    dialogs.answerFile(q(path));
    form.LoadArt1Click();
    form.show();
    form.Button1Click();
    TFormGridPreview* grid = form.gridPreviewForm();
    ASSERT_TRUE(grid->isVisible());
    // A frame of 30 x 5: one cell high, and as wide as the caption needs, in whole cells.
    const int caption = grid->fontMetrics().horizontalAdvance("Grid Preview");
    EXPECT_EQ(grid->height(), 32);
    EXPECT_EQ(grid->width() % 32, 0);
    EXPECT_GE(grid->width(), caption + 64) << "room for the caption beside the title bar's buttons";
    EXPECT_LT(grid->width(), caption + 64 + 96) << "no wider than that";
    EXPECT_TRUE(form.screen()->availableGeometry().contains(grid->frameGeometry())) << grid->frameGeometry().x();
    const QImage shown = grid->render();
    EXPECT_EQ(shown.size(), grid->size());
    const QImage frame = form.document().framePicture(0, 0);
    // Frame pixel (1, 0) lies one right of the centred frame's corner; pixel (0, 0) has index 0,
    // the transparent colour, so the grid shows through it.
    const QPoint corner((grid->width() - 30) / 2, 13);
    // The mask drops the alpha byte, so only red, green and blue are compared and the two pictures
    // may differ in how they store opacity.
    EXPECT_EQ(shown.pixel(corner + QPoint(1, 0)) & 0xFFFFFF, frame.pixel(1, 0) & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(corner), TFormGridPreview::gridPicture().pixel(corner));
    // The same button opens and closes the preview, so the second click hides it.
    form.Button1Click();
    EXPECT_FALSE(grid->isVisible());
}

TEST_F(ArtForms, GridPreviewOpensBesideTheEditorOnScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    // The gap between the windows is 8 pixels: 100 + 600 + 8 = 708 on the right, 1000 - 80 - 8 =
    // 912 on the left. In the second case the right side would need 1560 + 8 + 80 = 1648 of 1600
    // pixels. The low editor's window is pulled up to 1000 - 110 = 890.
    const struct { QRect owner; QSize window; QPoint at; } cases[] = {
        {{100, 100, 600, 500}, {80, 110}, {708, 100}},     // right of the editor
        {{1000, 50, 560, 400}, {80, 110}, {912, 50}},      // no room on the right: left of it
        {{0, 0, 1600, 1000}, {300, 300}, {1300, 0}},       // no room either side: inside the screen
        {{200, 950, 400, 300}, {80, 110}, {608, 890}},     // low editor: the window stays on screen
        {{-500, -80, 400, 300}, {80, 110}, {0, 0}},        // editor partly off screen
    };
    for (const auto& c : cases) {
        const QPoint at = TFormGridPreview::placeFor(c.owner, c.window, screen);
        EXPECT_EQ(at, c.at) << c.owner.x() << "," << c.owner.y();
        EXPECT_TRUE(screen.contains(QRect(at, c.window)));
    }
}

TEST_F(ArtForms, DitherersExcludeOneAnother)
{
    TFormConvertPictures form;
    QList<QCheckBox*> ditherers;
    // The boxes are found by their captions, in the order they were added to the group. The
    // comparison of captions pins that order down, so the indices 1 and 5 below name known boxes.
    for (QCheckBox* box : form.GroupBox5->findChildren<QCheckBox*>())
        if (box->text().startsWith("Dithering")) ditherers << box;
    QStringList captions;
    for (QCheckBox* box : ditherers) captions << box->text();
    EXPECT_EQ(captions, (QStringList{"Dithering ( FloydSteinberg )", "Dithering ( SteveArche )", "Dithering ( Stucki )",
                                     "Dithering ( JaJuNi )", "Dithering ( Burkes )", "Dithering ( Atkinson )"}));
    // click() acts as the mouse does and emits the clicked signal, which setChecked() would not.
    // The second click has to take the mark off the first box.
    ditherers[1]->click();
    ditherers[5]->click();
    for (int i = 0; i < ditherers.size(); ++i) EXPECT_EQ(ditherers[i]->isChecked(), i == 5) << i;
}

TEST_F(ArtForms, TemplateArtThatCannotBeLoadedIsReportedOverTheShownWindow)
{
    std::filesystem::create_directories(atelier::AtelierFolder / "Template");
    Bytes cut = arttest::buildArt(arttest::simpleArt(3, 1));
    cut.resize(cut.size() - 5);
    platform::writeFileAtomic(atelier::AtelierFolder / "Template" / "generic_art.art", cut);
    TFormConvertPictures form;
    form.show();
    // The load must not run inside show(), or its message would come up before the window does.
    // The text after the check is only evaluated when a box was shown, so last() is not null
    // there.
    EXPECT_TRUE(dialogs.asked().empty()) << "a box while the window was not yet on screen: "
                                         << dialogs.last()->text.toStdString();
    // The load waits for the event loop. The loop stops at the first box and gives up after 20
    // rounds, so a message that never comes fails the next check instead of hanging the test.
    for (int i = 0; i < 20 && dialogs.asked().empty(); ++i) QCoreApplication::processEvents();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.last()->caption, "Load Art");
    EXPECT_TRUE(dialogs.saw("generic_art.art"));
    EXPECT_TRUE(dialogs.saw("truncated"));
    form.close();
}

TEST_F(ArtForms, FirstActivationShowsTheTemplateArt)
{
    std::filesystem::create_directories(atelier::AtelierFolder / "Template");
    platform::writeFileAtomic(atelier::AtelierFolder / "Template" / "generic_art.art",
                              arttest::buildArt(arttest::simpleArt(3, 1)));
    TFormConvertPictures form;
    // Calling the handler directly loads the template at once, without showing the window or
    // running the event loop.
    form.FormActivate();
    EXPECT_EQ(form.ComboBox2->count(), 3);
    EXPECT_EQ(form.Edit1->text(), "generic_art");
    form.FormActivate();  // only the first activation loads
    EXPECT_FALSE(form.PresetArtPath);

    form.GifMaker1Click();
    EXPECT_TRUE(form.gifMakerForm()->isVisible());
    form.gifMakerForm()->hide();
}
