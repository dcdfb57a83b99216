// Opening and saving save files and finding the main character and the companions in them.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QListWidget>

#include "platform/Files.h"

#include "tests/vorlane-edit/vor_edit_fixture.h"
#include "vorlane-edit/core/Companions.h"

using namespace voredit_test;
namespace vp = voredit::place;

namespace {

// Drives the main window through its actions and controls against generated saves, with dialogs
// answered from a script, and checks the sheet, the messages and the bytes on disk. A typical test
// builds an image, hands it to open() with the name to search, selects or edits something, and
// compares the form's image or the file with what is expected. Answers have to be queued before
// the action that raises the dialog. The form, the script and the file come from the fixture, so
// tests that loop over cases clear the recorded dialogs before the step they check.
const QString kName = "Ayla";

// A save with the main character and four companions, with values the editor must keep as
// they are: an out-of-range statistic, a skill byte outside the rank bands, a meter pair the
// meter does not hold, an unknown race.
SaveBuilder richSave()
{
    SaveBuilder b;
    b.filler(64);
    CharRecipe main;
    main.stats = {25, 12, 0, 9, 14, 11, 10, 7};
    main.level = 12;
    main.fate = 3;
    main.characterPoints = 4;
    main.magick = 2;
    main.tech = 3;
    main.race = 8;
    main.gender = 0;
    main.age = 30;
    main.alignmentRaw = -450;
    main.skills = {67, 197, 64, 0, 3, 0, 0, 0, 130, 0, 0, 0, 0, 5, 0, 1};
    main.colleges = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
    main.disciplines = {0, 3, 0, 0, 0, 0, 7, 0};
    main.fatigueAdjustment = 5;
    main.healthAdjustment = 2;
    main.backgroundFemale = 0xB4;
    // Id 9999 has no name in the schematic table, so an unknown entry stands between two known
    // ones.
    b.mainCharacter(kName.toStdString(), main, {4000, 9999, 5440});
    CharRecipe arronax;
    arronax.stats = {14, 13, 12, 11, 10, 9, 8, 7};
    arronax.race = 12;
    b.companion("3B07000002", arronax);
    CharRecipe chukka;
    chukka.magick = 7;
    chukka.backgroundMale = 0x58;
    b.companion("0200000000120880", chukka);
    CharRecipe sebastion;
    sebastion.stats = {20, 1, 1, 1, 1, 1, 1, 1};
    sebastion.tech = 4;
    // The gap counts from the first pattern byte: this pattern has 23 bytes, so 17 zero bytes
    // follow before the record.
    b.companion("160B000000000000000000000000000002000000003208", sebastion, 40);
    CharRecipe dog;
    dog.stats = {1, 20, 20, 20, 20, 20, 20, 20};
    dog.healthMarker = false;
    b.companion("600B000002", dog);
    b.filler(32);
    return b;
}

int companionRow(std::string_view name)
{
    return voredit::companionIndex(name);
}

// The last box shown is an error that names the file: how a failed save is reported.
void expectErrorNaming(const testsupport::ScriptedDialogs& dialogs, const QString& file)
{
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well. The null check comes first because the next lines dereference last().
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.last()->text.contains(file)) << dialogs.last()->text.toStdString();
}

} // namespace

TEST_F(VorEditTest, OpeningViewingEveryWindowAndSavingKeepsTheFileByteForByte)
{
    open(richSave(), kName);
    ASSERT_TRUE(form->shownRecord().has_value());
    EXPECT_EQ(form->TxtCName->text(), kName);
    EXPECT_TRUE(form->mnuitmmc->isChecked());

    // Opens each sub-editor the current character allows and leaves it again. The closing calls
    // run for all three forms whichever one is open, so closing a form that is not open must do no
    // harm.
    auto viewSubEditors = [&] {
        for (QAction* a : {form->mnuitmMagic, form->mnuitmTech, form->mnuitmSkills}) {
            // Triggering a disabled QAction does nothing, so without this skip the check that the
            // main window hides would fail, for example on Dog.
            if (!a->isEnabled()) continue;
            a->trigger();
            EXPECT_FALSE(form->isVisible());
            form->magicForm->Command1Click();
            form->techForm->CmdBackClick();
            form->skillsForm->CmdBackClick();
            EXPECT_TRUE(form->isVisible());
        }
    };
    viewSubEditors();
    for (const char* name : {"Arronax", "Chukka", "Sebastion", "Dog"}) {
        form->companionItems[companionRow(name)]->trigger();
        ASSERT_TRUE(form->shownRecord().has_value()) << name;
        viewSubEditors();
    }
    form->mnuitmmc->trigger();
    viewSubEditors();
    form->mnuitemAbout->trigger();
    EXPECT_FALSE(form->isVisible());
    form->aboutForm->cmdOKClick();
    EXPECT_TRUE(form->isVisible());

    // Showing a value must not write it back: filling the controls happens from code, and a change
    // handler that stored a normalised value in response would turn up here as changed bytes.
    EXPECT_TRUE(changes().empty());
    EXPECT_FALSE(form->isChanged());
    form->mnuitmSave->trigger();
    // The message proves that Save ran even with nothing changed; otherwise the comparison below
    // would pass on an untouched file.
    EXPECT_TRUE(dialogs.saw("Gave Saved"));
    EXPECT_EQ(readBytes(file), onDisk);
}

TEST_F(VorEditTest, MainCharacterIsTheRecordBeforeTheFirstOccurrenceOfTheName)
{
    SaveBuilder b;
    b.filler(10);
    CharRecipe first, second;
    first.stats[0] = 11;
    second.stats[0] = 17;
    b.mainCharacter("Ayla", first);
    b.mainCharacter("Ayla", second);
    open(b, "Ayla");
    EXPECT_EQ(form->TxtStat1->text(), "11");
}

// The save holds names in Windows-1252: a letter of it is searched as its single byte; a name with
// a letter of another script is in no save, and is not searched with "?" in its place (which would
// find, and let Save write into, the record of a name holding "?").
TEST_F(VorEditTest, NameIsSearchedAsTheGameSingleByteText)
{
    struct Case {
        const char* typed;  // UTF-8
        bool found;
    };
    // The first name ends in e with diaeresis, byte 0xEB in Windows-1252; the others end in a
    // Cyrillic and a Chinese letter, which that code page lacks.
    for (const Case& c : {Case{"Zo\xC3\xAB", true}, Case{"Zo\xD0\xB4", false}, Case{"Zo\xE4\xB8\xAD", false}}) {
        SCOPED_TRACE(c.typed);
        SaveBuilder b;
        b.filler(10);
        CharRecipe question;
        question.stats[0] = 11;
        // The record named with a question mark comes first and has 11, so a lossy conversion
        // would show 11 instead of reporting a miss.
        b.mainCharacter("Zo?", question);
        b.filler(10);
        CharRecipe recipe;
        recipe.stats[0] = 13;
        b.mainCharacter("Zo\xEB", recipe);
        dialogs.clear();
        open(b, QString::fromUtf8(c.typed));
        if (c.found) {
            EXPECT_EQ(form->TxtStat1->text(), "13");
            continue;
        }
        EXPECT_TRUE(dialogs.saw("Searched to end.")) << c.typed;
        EXPECT_FALSE(form->shownRecord().has_value());
        EXPECT_TRUE(form->TxtStat1->text().isEmpty());
        // Stepping a control after a miss must leave the image alone, so Save writes back the
        // bytes that were opened.
        form->UpDown2->stepUp();
        form->mnuitmSave->trigger();
        EXPECT_EQ(readBytes(file), b.bytes);
    }
}

TEST_F(VorEditTest, MissingOrEmptyNameClearsAndDisablesTheSheet)
{
    SaveBuilder b = richSave();
    open(b, kName);
    ASSERT_TRUE(form->shownRecord().has_value());

    // A second Open of the same file with a cancelled prompt: the empty name is not found.
    dialogs.answerFile(filePath());
    // Open asks for the file first and the name second. A cancelled prompt counts as an empty
    // name, so the message below has nothing before its line breaks.
    dialogs.answerText(std::nullopt);
    // The answers are already queued here, so this relies on clear() dropping only the recorded
    // boxes.
    dialogs.clear();
    form->mnuitmOpenClick();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->text, "\r\n\r\nSearched to end.");
    EXPECT_FALSE(form->shownRecord().has_value());
    EXPECT_TRUE(form->TxtStat1->text().isEmpty());
    EXPECT_FALSE(form->UpDown2->isEnabled());
    EXPECT_FALSE(form->Combo1->isEnabled());
    EXPECT_FALSE(form->mnuitmSkills->isEnabled());
    EXPECT_FALSE(form->mnuitmMagic->isEnabled());
    EXPECT_FALSE(form->mnuitmTech->isEnabled());
    // Disabling a Qt widget blocks the user but not calls from code, so the image must stay
    // unchanged even when the controls are driven directly while no record is shown.
    form->UpDown2->stepUp();
    form->Txtalign2->setText("50");
    EXPECT_TRUE(changes().empty());
}

TEST_F(VorEditTest, CompanionHeaderWithinSixtyBytesOfItsPattern)
{
    // The distance runs from the first pattern byte to the header. With this five-byte pattern the
    // builder adds 55 or 56 zero bytes.
    for (std::size_t gap : {std::size_t{60}, std::size_t{61}}) {
        SCOPED_TRACE(gap);
        SaveBuilder b;
        b.filler(10);
        CharRecipe main;
        main.stats[0] = 9;
        b.mainCharacter("Ayla", main);
        CharRecipe arronax;
        arronax.stats[0] = 15;
        b.companion("3B07000002", arronax, gap);
        open(b, "Ayla");
        dialogs.clear();
        form->companionItems[companionRow("Arronax")]->trigger();
        if (gap == 60) {
            EXPECT_EQ(form->TxtStat1->text(), "15");
            EXPECT_TRUE(form->companionItems[companionRow("Arronax")]->isChecked());
            // This control is disabled while Arronax is shown and must be enabled after the
            // fallback below: a miss restores the controls as well as the values.
            EXPECT_FALSE(form->UpDown14->isEnabled());
        } else {
            EXPECT_TRUE(dialogs.saw("Arronax was not found in your savefile."));
            // The main character is selected again.
            EXPECT_EQ(form->TxtCName->text(), "Ayla");
            EXPECT_TRUE(form->mnuitmmc->isChecked());
            EXPECT_EQ(form->TxtStat1->text(), "9");
            EXPECT_TRUE(form->UpDown14->isEnabled());
        }
    }
}

TEST_F(VorEditTest, CompanionWithStrengthOutsideOneToTwentyIsRefused)
{
    for (int strength : {0, 1, 20, 21}) {
        SCOPED_TRACE(strength);
        SaveBuilder b;
        b.filler(10);
        b.mainCharacter("Ayla", CharRecipe{});
        CharRecipe gar;
        gar.stats[0] = strength;
        b.companion("0200000000120480", gar);
        open(b, "Ayla");
        dialogs.clear();
        form->companionItems[companionRow("Gar")]->trigger();
        bool accepted = strength == 1 || strength == 20;
        EXPECT_EQ(form->shownRecord().has_value(), accepted);
        if (accepted) {
            EXPECT_EQ(form->TxtStat1->text(), QString::number(strength));
        } else {
            EXPECT_TRUE(dialogs.saw("Gar is either not in your party or they just joined and you did not raise "
                                    "their level at least once."));
            // No new selection; the sheet is empty and nothing can be written into the old record.
            EXPECT_EQ(form->TxtCName->text(), "Gar");
            EXPECT_TRUE(form->TxtStat1->text().isEmpty());
            EXPECT_FALSE(form->UpDown7->isEnabled());
            form->UpDown7->stepUp();
            EXPECT_FALSE(form->Combo1->isEnabled());
            EXPECT_TRUE(changes().empty());
        }
    }
}

TEST_F(VorEditTest, WaromonAndDogLimitTheSubEditors)
{
    SaveBuilder b;
    b.filler(10);
    b.mainCharacter("Ayla", CharRecipe{});
    b.companion("3908000002", CharRecipe{});
    b.companion("600B000002", CharRecipe{});
    open(b, "Ayla");
    form->companionItems[companionRow("Waromon")]->trigger();
    EXPECT_FALSE(form->mnuitmSkills->isEnabled());
    EXPECT_TRUE(form->mnuitmMagic->isEnabled());
    EXPECT_TRUE(form->mnuitmTech->isEnabled());
    form->companionItems[companionRow("Dog")]->trigger();
    EXPECT_FALSE(form->mnuitmSkills->isEnabled());
    EXPECT_FALSE(form->mnuitmMagic->isEnabled());
    EXPECT_FALSE(form->mnuitmTech->isEnabled());
    EXPECT_FALSE(form->CmbRace->isEnabled());
    // Going back from Dog must undo each limit, including those on race, gender and the button in
    // the tech form.
    form->mnuitmmc->trigger();
    EXPECT_TRUE(form->mnuitmSkills->isEnabled());
    EXPECT_TRUE(form->mnuitmMagic->isEnabled());
    EXPECT_TRUE(form->mnuitmTech->isEnabled());
    EXPECT_TRUE(form->CmbRace->isEnabled());
    EXPECT_TRUE(form->CmbGender->isEnabled());
    EXPECT_TRUE(form->techForm->CmdChange->isEnabled());
}

TEST_F(VorEditTest, LoghaireIsNamedAsShownAndReselectedAfterAMiss)
{
    SaveBuilder b;
    b.filler(10);
    b.mainCharacter("Ayla", CharRecipe{});
    CharRecipe loghaire;
    loghaire.stats[0] = 16;
    b.companion("2E07000002", loghaire);
    open(b, "Ayla");
    // The table spells the name with a small s while the menu text has a capital one; the lookup
    // needs the table's spelling, and the sheet shows that too.
    QAction* item = form->companionItems[companionRow("Loghaire Thunderstone")];
    EXPECT_EQ(item->text(), "Loghaire ThunderStone");
    item->trigger();
    EXPECT_EQ(form->TxtCName->text(), "Loghaire Thunderstone");
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(form->mnuitmmc->isChecked());

    // Two companions missing in turn: one message each, and Loghaire comes back each time.
    dialogs.clear();
    // Neither companion is in the save. Going back to Loghaire after each miss must not raise a
    // box of its own, hence exactly two are recorded.
    form->companionItems[companionRow("Raven")]->trigger();
    form->companionItems[companionRow("Torian Kel")]->trigger();
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, "Raven was not found in your savefile.");
    EXPECT_EQ(dialogs.asked()[1].text, "Torian Kel was not found in your savefile.");
    EXPECT_EQ(form->TxtCName->text(), "Loghaire Thunderstone");
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(form->TxtStat1->text(), "16");
}

TEST_F(VorEditTest, OpenWithUnsavedChangesAsksFirst)
{
    open(richSave(), kName);
    form->UpDown7->stepUp();
    ASSERT_TRUE(form->isChanged());
    const Bytes edited = form->image();

    // No file answer is queued, because Cancel has to end the open before the file dialog.
    dialogs.answer(platform::MsgResult::Cancel);
    form->mnuitmOpenClick();
    EXPECT_TRUE(dialogs.saw("Byte(s) changed; save to file"));
    EXPECT_EQ(form->image(), edited);
    EXPECT_TRUE(form->isChanged());
    EXPECT_EQ(readBytes(file), onDisk);

    // Yes saves first, then the open dialog comes (cancelled here).
    dialogs.answer(platform::MsgResult::Yes);
    dialogs.answerFile(std::nullopt);
    form->mnuitmOpenClick();
    EXPECT_EQ(readBytes(file), edited);
    // The save done by Yes stands even though the open was then cancelled, so the change flag is
    // clear.
    EXPECT_FALSE(form->isChanged());
}

TEST_F(VorEditTest, FailedOpenKeepsThePreviousImageAndPath)
{
    open(richSave(), kName);
    form->UpDown7->stepUp();
    const Bytes edited = form->image();
    // No declines the save but does not yet drop the edits: they must last until another file has
    // really been loaded, and this one does not exist.
    dialogs.answer(platform::MsgResult::No);
    dialogs.answerFile(QString::fromStdString((dir / "missing.tfaf").string()));
    form->mnuitmOpenClick();
    EXPECT_EQ(form->image(), edited);
    EXPECT_EQ(form->currentPath(), filePath());
    EXPECT_TRUE(form->shownRecord().has_value());

    std::filesystem::path empty = dir / "empty.tfaf";
    SaveBuilder{}.save(empty);
    // The failed open left the edits in place, so the question comes again and needs its own
    // answer.
    dialogs.answer(platform::MsgResult::No);
    dialogs.answerFile(QString::fromStdString(empty.string()));
    dialogs.clear();
    form->mnuitmOpenClick();
    EXPECT_TRUE(dialogs.saw("Empty file"));
    EXPECT_EQ(form->image(), edited);
    EXPECT_EQ(form->currentPath(), filePath());
    EXPECT_EQ(form->TxtStat1->text(), "25");
}

TEST_F(VorEditTest, FailedSaveIsReportedAndKeepsTheChanges)
{
    std::filesystem::create_directories(dir / "slots");
    // Set before open(), which writes the save to this path. Giving the file its own folder lets
    // the test remove that folder later, which makes the write fail whatever the user's
    // permissions.
    file = dir / "slots" / "slot.tfaf";
    open(richSave(), kName);
    form->UpDown1->stepUp();
    std::filesystem::remove_all(dir / "slots");
    dialogs.clear();
    form->mnuitmSave->trigger();
    EXPECT_FALSE(dialogs.saw("Gave Saved"));
    ASSERT_NO_FATAL_FAILURE(expectErrorNaming(dialogs, filePath()));
    EXPECT_TRUE(form->isChanged());

    // Save As into a missing folder fails the same way and keeps the path.
    const QString nowhere = QString::fromStdString((dir / "nowhere" / "x.tfaf").string());
    dialogs.answerFile(nowhere);
    form->mnuitmSaveas->trigger();
    ASSERT_NO_FATAL_FAILURE(expectErrorNaming(dialogs, nowhere));
    EXPECT_TRUE(form->isChanged());
    EXPECT_EQ(form->currentPath(), QString::fromStdString(file.string()));

    // Closing asks; Cancel keeps the window, No discards.
    dialogs.answer(platform::MsgResult::Cancel);
    // close() returns false when the window refuses the close event. The edits are still unsaved,
    // so each call asks and needs an answer.
    EXPECT_FALSE(form->close());
    dialogs.answer(platform::MsgResult::No);
    EXPECT_TRUE(form->close());
}

// A read-only save is refused: it keeps its bytes and its permissions, and the edits stay.
TEST_F(VorEditTest, SavingAReadOnlySaveIsRefusedAndLeavesItUnchanged)
{
    namespace fs = std::filesystem;
    open(richSave(), kName);
    form->UpDown1->stepUp();
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, readOnly);
    dialogs.clear();
    // Replacing a file by renaming another over it needs write permission on the folder, not on
    // the file, so a save done that way would have to check the file's own permission first.
    form->mnuitmSave->trigger();
    EXPECT_FALSE(dialogs.saw("Gave Saved"));
    ASSERT_NO_FATAL_FAILURE(expectErrorNaming(dialogs, filePath()));
    EXPECT_EQ(readBytes(file), onDisk);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, readOnly);
    EXPECT_TRUE(form->isChanged());
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

// A save opened through a symbolic link is written to the real file; the link stays a link.
TEST_F(VorEditTest, SavingThroughALinkWritesTheRealFileAndKeepsTheLink)
{
    namespace fs = std::filesystem;
    const fs::path real = dir / "real.tfaf";
    const fs::path link = dir / "link.tfaf";
    richSave().save(real);
    fs::create_symlink(real, link);
    file = link;
    open(richSave(), kName);  // writes through the link: the same bytes into the real file
    // Guards the setup: if open() had replaced the link with a plain file, the checks below would
    // prove nothing about links.
    ASSERT_TRUE(fs::is_symlink(link));
    form->UpDown1->stepUp();
    form->mnuitmSave->trigger();
    EXPECT_TRUE(dialogs.saw("Gave Saved"));
    // Renaming a new file over the path would replace the link itself, so the save has to go to
    // the link's target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);
    EXPECT_EQ(readBytes(real), form->image());
    EXPECT_FALSE(form->isChanged());
}

TEST_F(VorEditTest, SaveAsOverALongerFileLeavesExactlyTheImage)
{
    open(richSave(), kName);
    std::filesystem::path other = dir / "other.tfaf";
    SaveBuilder longer;
    // Comes after open(), which fills onDisk. At twice the image's length, a write that did not
    // cut the old file would leave a tail of 0x11 and fail the comparison.
    longer.filler(onDisk.size() * 2, 0x11);
    longer.save(other);
    form->UpDown7->stepDown();
    dialogs.answerFile(QString::fromStdString(other.string()));
    dialogs.clear();
    form->mnuitmSaveas->trigger();
    EXPECT_TRUE(dialogs.asked().size() == 1);  // the dialog only; no message follows
    EXPECT_EQ(readBytes(other), form->image());
    EXPECT_FALSE(form->isChanged());
    EXPECT_EQ(form->currentPath(), QString::fromStdString(other.string()));
    // No answer is queued: Save As cleared the change flag, so closing must not ask.
    EXPECT_TRUE(form->close());
}

TEST_F(VorEditTest, ExitWithoutChangesAsksNothing)
{
    open(richSave(), kName);
    EXPECT_TRUE(form->close());
}

TEST_F(VorEditTest, BadInputGivesMessagesAndLeavesTheFileUntouched)
{
    struct Case {
        const char* what;
        Bytes bytes;
        QString name;
        int companion;  // a companion row to select afterwards, or -1
        QString message;
    };
    Bytes random(3000);
    // A fixed seed gives the same bytes on each run. The unsigned product wraps modulo 2^32, and
    // bits 16 to 23 are taken because the low bits of such a generator repeat quickly.
    std::uint32_t seed = 12345;
    for (auto& byte : random) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    // The header follows the name here, and the search runs back from the name, so it finds none.
    Bytes headerAtEnd(100, 0xAA);
    headerAtEnd.insert(headerAtEnd.end(), {'A', 'y', 'l', 'a', 0x01, 0x04, 0x00, 0x00, 0x00, 0x1C});
    // The header is where the search looks, but the image ends 11 bytes after the header's start,
    // far short of a whole record.
    Bytes truncatedRecord(100, 0xAA);
    truncatedRecord.insert(truncatedRecord.end(), {0x01, 0x04, 0x00, 0x00, 0x00, 0x1C, 0x00, 'A', 'y', 'l', 'a'});
    SaveBuilder withMain;
    withMain.filler(10);
    withMain.mainCharacter("Ayla", CharRecipe{});
    Bytes patternAtEnd = withMain.bytes;
    patternAtEnd.insert(patternAtEnd.end(), {0x3B, 0x07, 0x00, 0x00, 0x02});
    // The header directly follows the pattern, well within the 60 bytes, but only seven bytes of
    // the record exist.
    Bytes patternThenShortRecord = withMain.bytes;
    patternThenShortRecord.insert(patternThenShortRecord.end(),
                                  {0x3B, 0x07, 0x00, 0x00, 0x02, 0x01, 0x04, 0x00, 0x00, 0x00, 0x1C, 10});

    const Case cases[] = {
        {"random bytes", random, "Ayla", -1, "Ayla\r\n\r\nSearched to end."},
        // The name is there but no whole record before it: the sheet stays blank, without a
        // message that would read as "name not found".
        {"header at the very end", headerAtEnd, "Ayla", -1, ""},
        {"record cut short", truncatedRecord, "Ayla", -1, ""},
        {"pattern at the last bytes", patternAtEnd, "Ayla", companionRow("Arronax"),
         "Arronax was not found in your savefile."},
        {"companion record cut short", patternThenShortRecord, "Ayla", companionRow("Arronax"),
         "Arronax was not found in your savefile."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveBuilder b;
        b.bytes = c.bytes;
        dialogs.clear();
        open(b, c.name);
        if (c.companion >= 0) form->companionItems[c.companion]->trigger();
        if (c.message.isEmpty()) {
            EXPECT_FALSE(dialogs.saw("Searched to end."));
            EXPECT_EQ(form->TxtCName->text(), c.name);
            EXPECT_TRUE(form->mnuitmmc->isChecked());
            EXPECT_TRUE(form->TxtStat1->text().isEmpty());
            EXPECT_FALSE(form->mnuitmSkills->isEnabled());
        } else {
            EXPECT_TRUE(dialogs.saw(c.message));
        }
        // A missed companion falls back to the main character, so a record is shown then; only the
        // cases without a companion have none.
        if (c.companion < 0) {
            EXPECT_FALSE(form->shownRecord().has_value());
        }
        form->mnuitmSave->trigger();
        EXPECT_EQ(readBytes(file), c.bytes);
    }
}

TEST_F(VorEditTest, MenusNeedAnImageAndSubEditorsAShownCharacter)
{
    EXPECT_TRUE(form->mnuitmOpen->isEnabled());
    EXPECT_FALSE(form->mnuitmSave->isEnabled());
    EXPECT_FALSE(form->mnuitmSaveas->isEnabled());
    EXPECT_FALSE(form->mnuCharacter->menuAction()->isEnabled());
    EXPECT_FALSE(form->mnuCharacter2->menuAction()->isEnabled());
    EXPECT_FALSE(form->mnuitmSkills->isEnabled());
    EXPECT_FALSE(form->mnuitmMagic->isEnabled());
    EXPECT_FALSE(form->mnuitmTech->isEnabled());
    EXPECT_EQ(form->mnuitmOpen->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(form->mnuitmMagic->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(form->mnuitmTech->shortcut(), QKeySequence("F2"));
    EXPECT_EQ(form->mnuitmSkills->shortcut(), QKeySequence("F3"));
    EXPECT_EQ(form->mnuCharacter->actions().size(), 14);
    EXPECT_EQ(form->mnuCharacter2->actions().size(), 14);
    // Called directly, since a disabled action would swallow the trigger; the handler itself must
    // refuse when no character is shown, or the main window would hide.
    form->mnuitmSkillsClick();
    EXPECT_TRUE(form->isVisible());

    open(richSave(), kName);
    EXPECT_TRUE(form->mnuitmSave->isEnabled());
    EXPECT_TRUE(form->mnuitmSkills->isEnabled());
}

TEST_F(VorEditTest, AboutBoxShowsTitleAndVersion)
{
    form->mnuitemAbout->trigger();
    // The About box takes the main window's place as the sub-editors do, so OK has to bring the
    // main window back.
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->aboutForm->isVisible());
    EXPECT_EQ(form->aboutForm->windowTitle(), "About " + QApplication::applicationName());
    EXPECT_EQ(form->aboutForm->lblVersion->text(), "Version 1.8.0");
    form->aboutForm->cmdOKClick();
    EXPECT_FALSE(form->aboutForm->isVisible());
    EXPECT_TRUE(form->isVisible());
}
