// File names and game text: a path whose bytes are not valid UTF-8 survives every file function
// from the listing to the file call; game text becomes a file name and back through one pair of
// functions, checked over the table of odd names; errors are shown in the file-name encoding.
#include <QString>

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"
#include "tests/support/OddNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace platform;
using testsupport::TempDir;

// "010173 - Caf\xE9.pro" (a Windows-1252 byte in the name) in a folder "Caf\xE9": each file
// function finds, reads, writes and lists the name as its bytes, never a second, garbled name.
TEST(FileNameBytes, ANameThatIsNotUtf8SurvivesEveryFileFunction)
{
    TempDir t;
    const std::string odd = testsupport::nonUtf8FileName();  // "Caf\xE9"
    const std::string name = "010173 - " + odd + ".pro";
    const fs::path folder = t / odd, file = folder / name;
    testsupport::writeFile(file, std::string("old"));

    const std::vector<fs::path> listed = listFolder(folder, "*.pro");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].filename().string(), name);
    EXPECT_EQ(listByMask((folder / "010173 - *.pro").string()), listed);
    EXPECT_EQ(listRecursive(t.path(), "*.pro"), listed);
    EXPECT_EQ(join(t.path(), odd + "\\010173 - CAF\xE9.PRO"), file);
    EXPECT_EQ(nativePath((folder / "010173 - caf\xE9.pro").string()), file);

    EXPECT_EQ(readFileText(listed[0]), "old");
    EXPECT_EQ(whyFileNotWritable(listed[0]), "");
    EXPECT_EQ(whyFolderNotWritable(folder), "");
    EXPECT_NO_THROW(checkWritable(listed[0]));
    EXPECT_NO_THROW(fileModifiedTime(listed[0]));
    EXPECT_NO_THROW(fileCreatedTime(listed[0]));

    writeFileAtomic(listed[0], std::string("Weight 42"));
    {
        StreamedSave save(listed[0]);
        EXPECT_EQ(save.target(), file);
        testsupport::writeFile(save.tempPath(), std::string("streamed"));
        save.commit();
    }
    EXPECT_EQ(readFileText(file), "streamed");
    EXPECT_TRUE(copyFile(file, folder / ("copy " + odd)));
    EXPECT_TRUE(copyTree(folder, t / ("tree " + odd)));
    EXPECT_EQ(readFileText(t / ("tree " + odd) / name), "streamed");
    EXPECT_TRUE(ensureFolder(t / ("made " + odd) / odd));
    EXPECT_TRUE(deleteTree(t / ("made " + odd)));

    std::vector<std::string> names;
    for (const fs::path& p : listFolder(folder, "*", ListKind::Both)) names.push_back(p.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{name, "copy " + odd})) << "a second, garbled name was made";

    // Carried through a QString (a box, a list row, a setting) and back, the path is the same.
    EXPECT_EQ(toFileName(fromFileName(file.string())), file.string());
    EXPECT_EQ(fs::path(toFileName(fromFileName(listed[0].string()))), file);
}

TEST(FileNameBytes, EveryByteStringComesBackFromTextWhole)
{
    std::vector<std::string> cases = {"", "plain", "gam\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "Caf\xE9",
                                      "\xFF\xFE", "\xC3", "\xE2\x82", "\xC0\xAF",  // cut and overlong forms
                                      "\xED\xA0\x80", "\xED\xB3\xA9",              // surrogates written as UTF-8
                                      "\xF4\x90\x80\x80", "a\x80" "b"};
    for (int b = 1; b < 256; ++b) cases.push_back(std::string(1, static_cast<char>(b)));
    for (const std::string& bytes : cases) EXPECT_EQ(toFileName(fromFileName(bytes)), bytes) << bytes;
    // Valid names are plain text; a byte that is not shows as a replacement mark.
    EXPECT_EQ(fromFileName("gam\xC3\xA9"), QString::fromUtf8("gam\xC3\xA9"));
    EXPECT_EQ(fileNameForDisplay("Caf\xE9"), QString::fromUtf8("Caf\xEF\xBF\xBD"));
    EXPECT_EQ(toFileName(QString::fromUtf8("\xF0\x9F\x98\x80 \xD0\xB4")), "\xF0\x9F\x98\x80 \xD0\xB4");
}

// Game text (Windows-1252 bytes) to a file name and back, over the shared table of odd names: a
// name the code page holds goes there and back whole, one it cannot hold is refused naming the
// letter, and a name that could leave its folder is refused as a file name.
TEST(GameTextFileNames, TheOddNamesGoThereAndBackOrAreRefused)
{
    TempDir t;
    const fs::path folder = t / "Armors";
    fs::create_directories(folder);
    for (const testsupport::OddName& n : testsupport::oddNames()) {
        SCOPED_TRACE(n.label);
        if (!n.inCodePage) {
            EXPECT_THROW(fileNameToGameText(n.text), UnrepresentableText);
            continue;
        }
        const std::string game = toGameText(QString::fromStdString(n.text));
        EXPECT_EQ(fileNameToGameText(n.text), game);
        const std::string fileName = gameTextToFileName(game);
        EXPECT_EQ(fileName, n.text) << "the file name is the text in the file-name encoding";
        EXPECT_EQ(fileNameToGameText(fileName), game);

        const std::string why = whyNotAPlainName(fileName);
        EXPECT_EQ(why.empty(), n.plainName) << why;
        if (!n.plainName) {
            EXPECT_THROW(fileInFolder(folder, fileName), IoError);
            continue;
        }
        // Written under its name and listed back, the name gives the same game text.
        const fs::path file = fileInFolder(folder, fileName);
        EXPECT_EQ(file.parent_path(), folder);
        writeFileAtomic(file, std::string("x"));
        const std::vector<fs::path> listed = listFolder(folder, "*");
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(fileNameToGameText(listed[0].filename().string()), game);
        fs::remove(file);
    }
    // Every byte of the code page is one letter of a file name, and comes back as itself.
    for (int b = 1; b < 256; ++b) {
        const std::string game(1, static_cast<char>(b));
        EXPECT_EQ(fileNameToGameText(gameTextToFileName(game)), game) << b;
    }
    // A file name that is not valid UTF-8 is no game text: refused naming the byte.
    try {
        fileNameToGameText(testsupport::nonUtf8FileName());
        ADD_FAILURE() << "a name that is not UTF-8 became game text";
    } catch (const UnrepresentableText& e) {
        EXPECT_NE(std::string(e.what()).find("byte E9"), std::string::npos) << e.what();
    }
}

// A file name that cannot become game text is refused naming what is wrong in it: the letter the
// code page lacks (one outside the basic plane too, whose second half is no stray byte), or the
// byte that is no letter in the file-name encoding.
TEST(GameTextFileNames, ARefusedNameNamesTheLetterOrTheByte)
{
    const struct {
        std::string name;
        const char* named;
    } cases[] = {
        {"\xD0\x9A\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x87\xD1\x83\xD0\xB3\xD0\xB0", "U+041A"},
        {"K\xC5\x91", "U+0151"},
        {"skull \xF0\x9F\x92\x80", "U+1F480"},  // its second half is U+DC80
        {"smile \xF0\x9F\x98\x80", "U+1F600"},
        {"Caf\xE9", "byte E9"},
        {"cut \xF0\x9F", "byte F0"},
    };
    for (const auto& c : cases) {
        try {
            fileNameToGameText(c.name);
            ADD_FAILURE() << c.name << " became game text";
        } catch (const UnrepresentableText& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(GameTextFileNames, WhatCannotBeOneFileNameIsRefusedWithTheReason)
{
    struct Case {
        std::string name;
        const char* reason;  // part of the reason; empty: accepted
    } cases[] = {
        {"008318 - Fermi\xC3\xA8re.pro", ""},
        {"..", "names a folder"},
        {".", "names a folder"},
        {"", "empty"},
        {"a/b", "separator \"/\""},
        {"..\\..\\x", "separator \"\\\""},
        {"C:x", "drive"},
        {std::string("a\0b", 3), "NUL"},
        {std::string(255, 'n'), ""},
        {std::string(256, 'n'), "256 bytes"},
        {"008318 - ...pro", ""},
        {"\ttab <*?>", ""},
    };
    TempDir t;
    for (const Case& c : cases) {
        const std::string why = whyNotAPlainName(c.name);
        if (*c.reason != '\0') {
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
            continue;
        }
        EXPECT_EQ(why, "") << c.name;
        // What is accepted can be saved, the longest name too (its temporary file's name fits).
        const fs::path file = fileInFolder(t.path(), c.name);
        writeFileAtomic(file, c.name);
        writeFileAtomic(file, std::string("again"));
        EXPECT_EQ(readFileText(file), "again") << c.name;
    }
    EXPECT_EQ(listFolder(t.path(), "*").size(), 4u);
}

// Messages are in the file-name encoding: a file name shows as itself, game text put in through
// gameTextInMessage shows as its letters, and a byte that is no letter as a replacement mark.
TEST(ErrorTexts, AnErrorShowsTheNamesItQuotesAsTheyAre)
{
    const std::string folder = "/home/M\xC3\xBCller/ro.pro";
    EXPECT_EQ(errorMessage(IoError("cannot write file \"" + folder + "\"")),
              QString::fromUtf8("cannot write file \"/home/M\xC3\xBCller/ro.pro\""));
    EXPECT_EQ(errorMessage(FormatError("the item \"" + gameTextInMessage("Fermi\xE8re") + "\" is damaged")),
              QString::fromUtf8("the item \"Fermi\xC3\xA8re\" is damaged"));
    EXPECT_EQ(errorMessage(IoError("cannot read \"Caf\xE9\"")), QString::fromUtf8("cannot read \"Caf\xEF\xBF\xBD\""));
    try {
        toGameText(QString::fromUtf8("\xD0\x9A\xD0\xBE\xD0\xBB"));
    } catch (const UnrepresentableText& e) {
        EXPECT_TRUE(errorMessage(e).contains(QString::fromUtf8("\"\xD0\x9A\xD0\xBE\xD0\xBB\""))) << e.what();
    }
}
