// The portrait form driven through its handlers, and the portrait list rebuilt from the big
// pictures of "Portraits\".
#include <gtest/gtest.h>

#include <QImage>

#include "atelier/art/core/GifCodec.h"
#include "atelier/art/core/Portraits.h"
#include "atelier/art/forms/PortraitArtForm.h"
#include "atelier/shell/core/State.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/atelier/art/art_fixtures.h"
#include "tests/support/OddNames.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;

namespace {

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// A picture of many colours (more than 256), so that importing has to reduce it.
fs::path writePicture(const fs::path& path, int w, int h, const char* format = "PNG")
{
    fs::create_directories(path.parent_path());
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
    EXPECT_TRUE(picture.save(q(path), format));
    return path;
}

class Portraits : public ::testing::Test {
protected:
    void SetUp() override { atelier::AtelierFolder = dir.path() / "Atelier"; }
    void TearDown() override { atelier::AtelierFolder.clear(); }

    fs::path portraits() const { return atelier::AtelierFolder / "Portraits"; }
    std::string list() const { return platform::readFileText(portraits() / "userport.mes"); }
    // Chooses both pictures through the form's buttons.
    void choosePictures(TFormPortraitArt& form)
    {
        dialogs.answerFile(q(writePicture(dir / "in" / "big.png", 128, 128)));
        form.Button1Click();
        dialogs.answerFile(q(writePicture(dir / "in" / "small.bmp", 64, 64, "BMP")));
        form.Button2Click();
    }

    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(Portraits, LoadImageTakesOnlyPicturesOfTheRightSize)
{
    TFormPortraitArt form;
    EXPECT_EQ(form.ComboBox1->count(), 16);
    EXPECT_EQ(form.ComboBox1->currentText(), "HUM - Human Male");
    EXPECT_EQ(form.Edit1->text(), "coolz1");

    struct Case {
        int w, h;
        bool small;  // the small portrait's button, else the big one's
        const char* refusal;  // nullptr when taken
    };
    const Case cases[] = {
        {64, 65, true, "The Image size must be 64 x 64."},
        {128, 128, true, "The Image size must be 64 x 64."},
        {64, 64, false, "The Image size must be 128 x 128."},
        {64, 64, true, nullptr},
        {128, 128, false, nullptr},
    };
    for (const Case& c : cases) {
        const fs::path picture = writePicture(dir / "in" / (std::to_string(c.w) + "x" + std::to_string(c.h) + ".png"), c.w, c.h);
        QLineEdit* box = c.small ? form.Edit3 : form.Edit2;
        const QString before = box->text();
        dialogs.clear();
        dialogs.answerFile(q(picture));
        c.small ? form.Button2Click() : form.Button1Click();
        if (c.refusal) {
            ASSERT_NE(dialogs.last(), nullptr);
            EXPECT_EQ(dialogs.last()->caption, "Invalid size");
            EXPECT_EQ(dialogs.last()->text, c.refusal);
            EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
            EXPECT_EQ(box->text(), before);
        } else {
            EXPECT_EQ(box->text(), q(picture)) << c.w << "x" << c.h;
        }
    }

    // Cancel leaves the box; a file that is no picture is refused with a message (one whose header
    // declares a size as a wrong size, before anything else of it is read).
    dialogs.answerFile(std::nullopt);
    form.Button2Click();
    testsupport::writeFile(dir / "in" / "noise.gif", "GIF89a garbage");
    dialogs.answerFile(q(dir / "in" / "noise.gif"));
    form.Button2Click();
    EXPECT_EQ(dialogs.last()->caption, "Invalid size");
    testsupport::writeFile(dir / "in" / "noise.png", "no picture at all");
    dialogs.answerFile(q(dir / "in" / "noise.png"));
    form.Button2Click();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_EQ(form.Edit3->text(), q(dir / "in" / "64x64.png"));
}

TEST_F(Portraits, ImportWritesTwoEightBitPicturesAndTheList)
{
    TFormPortraitArt form;
    form.show();
    form.ComboBox1->setCurrentIndex(3);  // "ELF - Elf Female"
    form.Edit1->setText("fey2");
    choosePictures(form);
    form.Button3Click();
    EXPECT_EQ(dialogs.last()->caption, "Portrait Imported");
    EXPECT_EQ(dialogs.last()->text, "Portrait has been imported, it will be available for the selected race.");
    EXPECT_FALSE(form.isVisible());

    for (const auto& [file, size] : {std::pair{"ELFfey2.bmp", 64}, std::pair{"ELFfey2_b.bmp", 128}}) {
        const platform::Bytes bmp = platform::readFile(portraits() / file);
        ASSERT_GE(bmp.size(), 1078u) << file;
        EXPECT_EQ(platform::getU32(bmp, 18, "width"), std::uint32_t(size)) << file;
        EXPECT_EQ(platform::getU32(bmp, 22, "height"), std::uint32_t(size)) << file;
        EXPECT_EQ(platform::getU16(bmp, 28, "bit count"), 8) << file;
        QImage back;
        ASSERT_TRUE(back.load(q(portraits() / file)));
        EXPECT_EQ(back.size(), QSize(size, size));
    }
    EXPECT_EQ(list(), "{1}{ELFfey2}\r\n");
}

TEST_F(Portraits, AnEmptyNameGivesTheRaceCodeAlone)
{
    TFormPortraitArt form;
    form.Edit1->clear();
    choosePictures(form);
    form.Button3Click();
    EXPECT_TRUE(fs::exists(portraits() / "HUM.bmp"));
    EXPECT_TRUE(fs::exists(portraits() / "HUM_b.bmp"));
    EXPECT_EQ(list(), "{1}{HUM}\r\n");
}

TEST_F(Portraits, ImportIsRefusedWithoutWritingAnything)
{
    TFormPortraitArt form;
    dialogs.answerFile(q(writePicture(dir / "in" / "small.png", 64, 64)));
    form.Button2Click();
    form.Button3Click();
    EXPECT_EQ(dialogs.last()->caption, "Empty Field");
    EXPECT_EQ(dialogs.last()->text, "One of the fields is empty.");

    dialogs.answerFile(q(writePicture(dir / "in" / "big.png", 128, 128)));
    form.Button1Click();
    // A name that would leave the portrait folder.
    form.Edit1->setText("../../escape");
    form.Button3Click();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);

    // The big picture spoilt after it was chosen: the small one is not written either.
    form.Edit1->setText("fey2");
    testsupport::writeFile(dir / "in" / "big.png", "not a picture any more");
    form.Button3Click();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(platform::listFolder(portraits()).empty());
    EXPECT_FALSE(fs::exists(dir / "escape_b.bmp"));
}

// The name goes into the portrait list, which the game reads in Windows-1252. A typed name holding
// a letter of another script is refused on Import, in a box naming the name and the letter: no
// picture is written, the list stays byte for byte and the box keeps what was typed. A letter of
// the code page is stored in the list as its single byte.
TEST_F(Portraits, ANameTheGameCodePageCannotHoldIsRefusedOnImport)
{
    testsupport::writeFile(portraits() / "HUMbob_b.bmp", "BM");
    testsupport::writeFile(portraits() / "userport.mes", "{1}{HUMbob}\r\n");
    TFormPortraitArt form;
    form.show();
    choosePictures(form);
    for (const char* typed : {"\xD0\x92\xD0\xB0\xD0\xBD\xD1\x8F", "bob\xE4\xB8\xAD"}) {
        SCOPED_TRACE(typed);
        form.Edit1->clear();
        protofix::typeText(form.Edit1, QString::fromUtf8(typed));
        dialogs.clear();
        form.Button3->click();
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->caption, "Portrait Art");
        EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
        EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8(typed))) << dialogs.last()->text.toStdString();
        EXPECT_TRUE(dialogs.last()->text.contains("(U+")) << dialogs.last()->text.toStdString();
        EXPECT_EQ(form.Edit1->text(), QString::fromUtf8(typed));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(platform::listFolder(portraits()).size(), 2u);
        EXPECT_EQ(list(), "{1}{HUMbob}\r\n");
    }

    form.Edit1->clear();
    protofix::typeText(form.Edit1, QString::fromUtf8("Ren\xC3\xA9""e"));
    form.Button3->click();
    EXPECT_EQ(dialogs.last()->caption, "Portrait Imported");
    EXPECT_NE(list().find("}{HUMRen\xE9""e}\r\n"), std::string::npos) << list();
    EXPECT_NE(list().find("}{HUMbob}\r\n"), std::string::npos) << list();
    // The pictures carry the name in the file system's encoding.
    EXPECT_TRUE(fs::exists(portraits() / "HUMRen\xC3\xA9""e.bmp"));
    EXPECT_TRUE(fs::exists(portraits() / "HUMRen\xC3\xA9""e_b.bmp"));

    // A big picture put into the folder by hand whose name the list cannot hold: the import stops
    // before it writes, naming it.
    testsupport::writeFile(portraits() / "ELF\xD0\xB4_b.bmp", "BM");
    const std::string listBefore = list();
    form.Edit1->setText("fey2");
    form.Button3->click();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8("\"\xD0\xB4\" (U+0434)"))) << dialogs.last()->text.toStdString();
    EXPECT_FALSE(fs::exists(portraits() / "HUMfey2.bmp"));
    EXPECT_FALSE(fs::exists(portraits() / "HUMfey2_b.bmp"));
    EXPECT_EQ(list(), listBefore);
}

TEST_F(Portraits, ListHoldsEveryBigPictureInFolderOrder)
{
    for (const char* name : {"HUMbob_b.bmp", "ELFann_B.BMP", "DWMzed_b.bmp", "DWMzed.bmp", "notes.txt"})
        testsupport::writeFile(portraits() / name, "BM");
    testsupport::writeFile(portraits() / "userport.mes", "{1}{gone}\r\n{2}{old}\r\n");
    art::RebuildUserPortraitList();
    EXPECT_EQ(list(), "{1}{DWMzed}\r\n{2}{ELFann}\r\n{3}{HUMbob}\r\n");
}

TEST_F(Portraits, AGifServesAsPortraitPicture)
{
    art::IndexedImage gif;
    gif.width = gif.height = 64;
    art::IndexedFrame frame;
    frame.width = frame.height = 64;
    frame.colors = {qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200)};
    for (int i = 0; i < 64 * 64; ++i) frame.indices.push_back(std::uint8_t(i % 3));
    gif.frames.push_back(frame);
    fs::create_directories(dir / "in");
    art::writeGifFile(dir / "in" / "small.gif", gif);

    TFormPortraitArt form;
    form.Edit1->setText("gif1");
    dialogs.answerFile(q(writePicture(dir / "in" / "big.png", 128, 128)));
    form.Button1Click();
    dialogs.answerFile(q(dir / "in" / "small.gif"));
    form.Button2Click();
    form.Button3Click();
    EXPECT_EQ(dialogs.last()->caption, "Portrait Imported");
    QImage back;
    ASSERT_TRUE(back.load(q(portraits() / "HUMgif1.bmp")));
    EXPECT_EQ(back.pixel(0, 0), qRgb(200, 10, 10));
    EXPECT_EQ(back.pixel(2, 0), qRgb(10, 10, 200));
}

// A portrait picture is measured from its header before it is decoded: a picture of another size
// is refused at once, however many pixels it declares.
TEST_F(Portraits, APictureIsMeasuredFromItsHeaderBeforeItIsDecoded)
{
    fs::create_directories(dir / "in");
    platform::writeFileAtomic(dir / "in" / "huge.png", arttest::pngHeadOnly(4500, 4500));
    TFormPortraitArt form;
    for (bool small : {true, false}) {
        dialogs.answerFile(q(dir / "in" / "huge.png"));
        small ? form.Button2Click() : form.Button1Click();
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->caption, "Invalid size");
        EXPECT_EQ(dialogs.last()->text, small ? "The Image size must be 64 x 64." : "The Image size must be 128 x 128.");
        EXPECT_TRUE((small ? form.Edit3 : form.Edit2)->text().isEmpty());
    }
    EXPECT_THROW(art::loadPortraitPicture(dir / "in" / "huge.png", 64), art::WrongPortraitSize);
}

// A portrait's name becomes its files' names through the platform's game-text pair: each odd name
// typed into the name box is imported (both pictures named after it in the file-name encoding,
// the list entry in the game's code page) or refused with a message before anything is written.
TEST_F(Portraits, NamesFromTheOddNamesTableAreImportedOrRefusedWhole)
{
    TFormPortraitArt form;
    form.show();
    choosePictures(form);
    for (const testsupport::OddName& odd : testsupport::oddNames()) {
        SCOPED_TRACE(odd.label);
        const std::string big = "HUM" + odd.text + "_b.bmp";
        bool fits = big.size() <= 255 && big.back() != ' ' && big.back() != '.';
        for (char c : big)
            if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
                fits = false;
        const bool imported = odd.inCodePage && fits;
        const std::vector<fs::path> before = platform::listFolder(portraits());
        const std::string listBefore = fs::exists(portraits() / "userport.mes") ? list() : std::string();

        form.show();
        form.Edit1->setText(QString::fromUtf8(odd.text));
        dialogs.clear();
        form.Button3->click();
        ASSERT_NE(dialogs.last(), nullptr);
        if (imported) {
            EXPECT_EQ(dialogs.last()->caption, "Portrait Imported") << dialogs.last()->text.toStdString();
            EXPECT_TRUE(fs::exists(portraits() / ("HUM" + odd.text + ".bmp")));
            EXPECT_TRUE(fs::exists(portraits() / big));
            const std::string entry = "}{HUM" + platform::toCp1252(QString::fromUtf8(odd.text)) + "}\r\n";
            EXPECT_NE(list().find(entry), std::string::npos) << list();
        } else {
            EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
            EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8(odd.text))) << dialogs.last()->text.toStdString();
            EXPECT_EQ(platform::listFolder(portraits()), before);
            EXPECT_EQ(fs::exists(portraits() / "userport.mes") ? list() : std::string(), listBefore);
        }
    }

    // A big picture put there whose name is not valid in the file-name encoding cannot be named in
    // the list: the import stops before it writes.
    arttest::writeNamedByBytes(portraits() / ("HUM" + testsupport::nonUtf8FileName() + "_b.bmp"), "BM");
    const std::vector<fs::path> before = platform::listFolder(portraits());
    const std::string listBefore = list();
    form.show();
    form.Edit1->setText("fey9");
    form.Button3->click();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_EQ(platform::listFolder(portraits()), before);
    EXPECT_EQ(list(), listBefore);
}
