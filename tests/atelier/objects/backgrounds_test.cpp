// Background slots of "Conf\backgrnd.mes", the texts of "Conf\gameback.mes", the background
// editor and its slot list driven through their handlers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

#include "atelier/objects/core/Backgrounds.h"
#include "atelier/objects/forms/BraceGuard.h"
#include "atelier/objects/forms/DragListBox.h"
#include "atelier/objects/forms/BackgroundSlotsForm.h"
#include "atelier/objects/forms/BackgroundAtelierForm.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;

namespace {

// Checks that background slots and their texts survive reading, editing and saving byte for byte.
// Plain tests call the core functions on two files in a temporary folder: a slot file with five
// numbered entries per slot, and a text file holding title and description, which the slot names
// by number. The form tests go the same way through the editor and the slot list: pick a row, load
// it into the editor, change boxes, save, then compare the files and the recorded message boxes.
// The folder, game path and both forms are globals, so each fixture sets them before a test and
// clears them afterwards.
std::string slotText(int s, const std::string& g, const std::string& effect, const std::string& races,
                     const std::string& gold, const std::string& items)
{
    // The five entries take the numbers s to s + 4 in the order text number, effect, races, gold,
    // items. For s = 10 that is {10} to {14}, which leaves 15 to 19 unused before the next slot at
    // 20.
    return "{" + std::to_string(s) + "}{" + g + "}\r\n{" + std::to_string(s + 1) + "}{" + effect + "}\r\n{" +
           std::to_string(s + 2) + "}{" + races + "}\r\n{" + std::to_string(s + 3) + "}{" + gold + "}\r\n{" +
           std::to_string(s + 4) + "}{" + items + "}\r\n";
}

// The free form of a slot is not wholly blank: its gold stays 400. EmptyBackgroundSlot leaves the
// same bytes, as the emptying test below spells out.
std::string emptySlot(int s) { return slotText(s, "", "", "", "400", ""); }

// Gives every test a fresh project folder with known slots, texts, effects and item names. The
// core functions get the two file paths as arguments, while the forms are given none, so the
// global folder has to be set as well.
class BackgroundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        atelier::AtelierFolder = dir_ / "Atelier";
        slots_ = dir_ / "Atelier" / "Conf" / "backgrnd.mes";
        gameBack_ = dir_ / "Atelier" / "Conf" / "gameback.mes";
        // Slot 0 has every entry filled, with a remark behind its text number. Slot 10 leaves
        // effect, races and items empty, to show what an empty entry is read as.
        std::string s = "// backgrounds\r\n" + slotText(0, "1000 //Farmer", "120", "HUF ELM NPC", "250", "1234 5678") +
                        slotText(10, "1001", "", "", "50", "");
        // The loop adds 177 free slots, 20 to 1780. With slots 0 and 10 the file then holds 179,
        // one for each row of the slot list.
        for (int slot = 20; slot <= 1780; slot += 10) s += emptySlot(slot);
        testsupport::writeFile(slots_, s);
        // Entry 1078 is the text that slot 800 saves into. Its neighbours 1077, 1079 and 1080 are
        // there to show that a rewrite leaves them alone, and 1079 has its whole text on one line,
        // so it has no description.
        testsupport::writeFile(gameBack_, std::string("{1000}{Farmer\r\n\r\nYou grew up\r\non a farm.}\r\n"
                                                      "{1001}{Sailor\r\n\r\nSalt water.}\r\n"
                                                      "{1077}{Old title\r\n\r\nOld text.}\r\n"
                                                      "{1078}{Slot eight hundred\r\n\r\nLine one\r\nline two}\r\n"
                                                      "{1079}{One line entry}\r\n"
                                                      "{1080}{Next\r\n\r\nNext text.}\r\n"));
        // Effects 86 and 120 become the two rows of the effect list. 86 is also what an empty
        // effect entry stands for, so a test that drops it would leave that default without a row.
        testsupport::writeFile(dir_ / "Atelier" / "Conf" / "effect.mes",
                               std::string("{86}{st +1} //Default\r\n{120}{dx +1} //Quick\r\n"));
        testsupport::writeMesFile(dir_ / "Atelier" / "Conf" / "description.mes",
                                  {{1234, "Rope"}, {5678, "Lamp"}, {6100, "Axe"}});
        // Prototypes 1254 and 5698 lie outside the project ranges: their names come from the
        // description entries 1234 and 5678.
        game_ = testsupport::makeGameFolder(dir_ / "Game");
        atelier::GameExePath = game_.exe.string();
    }
    // Both paths point into dir_, which goes away with the fixture object, so the globals are
    // cleared here, before the members are destroyed.
    void TearDown() override
    {
        atelier::AtelierFolder.clear();
        atelier::GameExePath.clear();
    }
    // Tests compare the result with literals that spell out \r\n and single code page bytes, so a
    // changed line end or a converted letter shows up as a difference.
    std::string read(const fs::path& p) const { return platform::readFileText(p); }

    testsupport::TempDir dir_;
    testsupport::GameFolder game_;
    fs::path slots_, gameBack_;
};

// Gives the texts of a list from top to bottom, so one comparison covers the number, the order and
// the wording of its rows.
std::vector<std::string> rows(QListWidget* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

} // namespace

// Follows one entry into boxes and back. "HUF ELM NPC" ticks boxes 0, 5 and 16, and those three
// boxes give the same text again, in box order.
TEST(BackgroundRaces, EntryToBoxesAndBack)
{
    atelier::RaceBoxes b = atelier::RacesFromEntry("HUF ELM NPC");
    for (std::size_t i = 0; i < atelier::kRaceBoxCount; ++i)
        EXPECT_EQ(b[i], i == 0 || i == 5 || i == 16) << atelier::kRaceCodes[i];
    // An empty entry and "ANY" both mean everybody, so each ticks all the boxes. This is why a
    // loaded slot with no races shows a full set of ticks.
    atelier::RaceBoxes all = atelier::RacesFromEntry("");
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](bool x) { return x; }));
    EXPECT_EQ(atelier::RacesFromEntry("ANY"), all);
    EXPECT_FALSE(atelier::RacesFromEntry("huf")[0]);  // codes are matched with their case

    EXPECT_EQ(atelier::RacesEntry(b), "HUF ELM NPC");
    // The everyone box outweighs the others: with box 3 ticked too, the entry is still plain "ANY"
    // and lists no code.
    atelier::RaceBoxes everyone{};
    everyone[atelier::kEveryoneBox] = true;
    everyone[3] = true;
    EXPECT_EQ(atelier::RacesEntry(everyone), "ANY");
    // With no box ticked the entry is empty, and an empty entry reads back as everybody. The two
    // functions therefore do not undo each other in this one case.
    EXPECT_EQ(atelier::RacesEntry(atelier::RaceBoxes{}), "");
}

// Covers the helpers that take numbers out of text. The text number ends at "//" with the blank
// before it dropped, and a row's number is what stands before its first "-".
TEST(BackgroundRows, GameBackNumberAndRowNumbers)
{
    EXPECT_EQ(atelier::GameBackOfEntry("1000 //Farmer"), "1000");
    EXPECT_EQ(atelier::GameBackOfEntry("1000/2"), "1000/2");  // a single "/" is no comment
    std::int32_t n = 0;
    EXPECT_TRUE(atelier::RowNumber("1780- Title", n));
    EXPECT_EQ(n, 1780);
    // A row with no digits before the "-" is reported by the return value, so a caller has to test
    // that before using n.
    EXPECT_FALSE(atelier::RowNumber("- Title", n));
    // The cut is at the first "-", so a name that holds a dash of its own does not move it.
    EXPECT_EQ(atelier::RowPrefix("1234- Rope - long"), "1234");
}

// Reading joins both files: entry 0 names text 1000, whose first line is the title, and the
// description starts after the blank line. The items entry is split at its blank into two numbers.
TEST_F(BackgroundsTest, ReadsASlotWithItsTexts)
{
    atelier::BackgroundSlot s = atelier::ReadBackgroundSlot(slots_, gameBack_, 0);
    EXPECT_EQ(s.gameBack, "1000");
    EXPECT_EQ(s.title, "Farmer");
    EXPECT_EQ(s.description, "You grew up\r\non a farm.");
    EXPECT_EQ(s.effect, "120");
    EXPECT_EQ(s.gold, "250");
    EXPECT_EQ(s.items, (std::vector<std::string>{"1234", "5678"}));
    atelier::BackgroundSlot t = atelier::ReadBackgroundSlot(slots_, gameBack_, 10);
    EXPECT_EQ(t.effect, "86");  // an empty effect entry means 86
    EXPECT_TRUE(t.items.empty());
}

// A one-line entry and a number that is not in the file both give an empty description, so the
// result cannot tell them apart. A file that is gone is different: it throws.
TEST_F(BackgroundsTest, GameBackTextOfOneLineAndMissingEntries)
{
    EXPECT_EQ(atelier::ReadGameBackText(gameBack_, 1079), "");
    EXPECT_EQ(atelier::ReadGameBackText(gameBack_, 1500), "");
    fs::remove(gameBack_);
    EXPECT_THROW(atelier::ReadGameBackText(gameBack_, 1000), platform::IoError);
}

TEST_F(BackgroundsTest, RewritingAGameBackEntryKeepsItsNeighbours)
{
    // The caller passes the entry's opening with the title and without a closing brace:
    // "{1078}{New". The function adds the blank line, the description and the "}", so a brace in
    // that argument would close the entry too early.
    EXPECT_TRUE(atelier::ReplaceMesEntryWithTitle(gameBack_, 1078, "{1078}{New", "First\r\nSecond"));
    EXPECT_EQ(read(gameBack_), "{1000}{Farmer\r\n\r\nYou grew up\r\non a farm.}\r\n"
                               "{1001}{Sailor\r\n\r\nSalt water.}\r\n"
                               "{1077}{Old title\r\n\r\nOld text.}\r\n"
                               "{1078}{New\r\n\r\nFirst\r\nSecond}\r\n"
                               "{1079}{One line entry}\r\n"
                               "{1080}{Next\r\n\r\nNext text.}\r\n");
    EXPECT_EQ(atelier::ReadGameBackText(gameBack_, 1078), "First\r\nSecond");
    // An entry on one line is that line alone: the entry below it stays.
    EXPECT_TRUE(atelier::ReplaceMesEntryWithTitle(gameBack_, 1079, "{1079}{T", "D"));
    EXPECT_NE(read(gameBack_).find("{1079}{T\r\n\r\nD}\r\n{1080}{Next\r\n\r\nNext text.}\r\n"), std::string::npos);
    // Number 1500 is not in the file. The call returns false instead of appending an entry, the
    // bytes stay the same and no ".back" file is left beside it.
    std::string before = read(gameBack_);
    EXPECT_FALSE(atelier::ReplaceMesEntryWithTitle(gameBack_, 1500, "{1500}{T", "D"));
    EXPECT_EQ(read(gameBack_), before);
    EXPECT_FALSE(fs::exists(gameBack_.string() + ".back"));
}

// An entry that never closes ends before the next one when it is read; rewriting it is refused,
// since where its text was meant to end cannot be known.
TEST_F(BackgroundsTest, AnUnclosedEntryEndsBeforeTheNextEntryAndIsNotRewritten)
{
    // Entry 1077 has no "}" before 1078 opens. If a rewrite looked for the next "}", it would find
    // the one that ends 1078 and swallow that entry.
    const std::string file = "{1077}{A\r\n\r\nno end\r\n{1078}{B\r\n\r\nb.}\r\n";
    testsupport::writeFile(gameBack_, file);
    EXPECT_EQ(atelier::ReadGameBackText(gameBack_, 1077), "no end");
    EXPECT_THROW(atelier::ReplaceMesEntryWithTitle(gameBack_, 1077, "{1077}{A2", "new"), atelier::MesEntryLocked);
    EXPECT_EQ(read(gameBack_), file);
}

// Slot 800 starts out free and names no text, yet the save files its title under 1078 and writes
// that number into entry 800.
TEST_F(BackgroundsTest, SavingAProjectSlotUsesItsOwnGameBackEntry)
{
    atelier::BackgroundSave d;
    d.title = "Hermit";
    // Braces mark where an entry begins and ends, so those typed into a description are dropped on
    // writing: "{trees}" is stored as "trees".
    d.description = "Lives alone.\r\nTalks to {trees}.";
    d.effect = "120";
    // Boxes 0 and 16 are HUF and NPC, which gives the "HUF NPC" expected in entry 802.
    d.races[0] = d.races[16] = true;
    d.gold = "10";
    d.items = {"1234", "5678"};
    atelier::BackgroundSaveResult r = atelier::WriteBackgroundSlot(slots_, gameBack_, 800, d);
    EXPECT_TRUE(r.complete());
    std::string s = read(slots_);
    EXPECT_NE(s.find("{800}{1078}\r\n{801}{120}\r\n{802}{HUF NPC}\r\n{803}{10}\r\n{804}{1234 5678}\r\n"),
              std::string::npos);
    EXPECT_NE(read(gameBack_).find("{1078}{Hermit\r\n\r\nLives alone.\r\nTalks to trees.}\r\n{1079}"),
              std::string::npos);

    // Below 790 the slot keeps the gameback number it names, comment and all.
    d.title = "Farmer 2";
    r = atelier::WriteBackgroundSlot(slots_, gameBack_, 0, d);
    EXPECT_TRUE(r.complete());
    EXPECT_NE(read(slots_).find("{0}{1000 //Farmer}\r\n"), std::string::npos);
    EXPECT_NE(read(gameBack_).find("{1000}{Farmer 2\r\n"), std::string::npos);
}

// The file is cut down to slot 790, so entries 800 to 804 have no lines to replace. The save adds
// none; it counts zero written lines and leaves it to the caller to look at complete().
TEST_F(BackgroundsTest, SavingIntoASlotWithoutLinesReportsIncomplete)
{
    testsupport::writeFile(slots_, emptySlot(790));
    atelier::BackgroundSave d;
    d.gold = "1";
    atelier::BackgroundSaveResult r = atelier::WriteBackgroundSlot(slots_, gameBack_, 800, d);
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.slotLinesWritten, 0);
    EXPECT_EQ(read(slots_), emptySlot(790));
}

TEST_F(BackgroundsTest, EmptyingASlotAndListingTheSlots)
{
    testsupport::writeFile(slots_, slotText(790, "1077", "120", "ANY", "5", "1234"));
    // The return value counts the entries that were emptied, here all five of the slot. Gold does
    // not become blank but goes back to 400.
    EXPECT_EQ(atelier::EmptyBackgroundSlot(slots_, 790), 5);
    EXPECT_EQ(read(slots_), "{790}{}\r\n{791}{}\r\n{792}{}\r\n{793}{400}\r\n{794}{}\r\n");

    // The rows come from the range and not from the file: two slots are present, yet the list has
    // 1780 / 10 + 1 = 179 rows. Slot 10 has no entry, so its row is the number with an empty
    // title.
    testsupport::writeFile(slots_, slotText(0, "1000 //x", "", "", "", "") + slotText(1780, "1001", "", "", "", ""));
    auto list = atelier::BackgroundSlotRows(slots_, gameBack_);
    ASSERT_EQ(list.size(), 179u);
    EXPECT_EQ(list[0], "0- Farmer");
    EXPECT_EQ(list[1], "10- ");
    EXPECT_EQ(list[178], "1780- Sailor");
}

// Adds the editor and the slot list to the project folder. The files must be in place first,
// because activating the editor reads them and shows slot 0. The forms are deleted before the base
// fixture clears the folder path.
class BackgroundFormsTest : public BackgroundsTest {
protected:
    void SetUp() override
    {
        BackgroundsTest::SetUp();
        FormBackgrounds = new TFormBackgrounds();
        FormBackManager = new TFormBackManager();
        FormBackgrounds->FormActivate();
    }
    void TearDown() override
    {
        delete FormBackManager;
        delete FormBackgrounds;
        FormBackManager = nullptr;
        FormBackgrounds = nullptr;
        BackgroundsTest::TearDown();
    }
    // f() and m() read the global pointers on each call, so they still give the right form after a
    // test has deleted both and built new ones.
    TFormBackgrounds* f() { return FormBackgrounds; }
    TFormBackManager* m() { return FormBackManager; }
    // The list has one row for every tenth number, so slot 800 is row 80. The form is activated
    // first because a row can be selected only once the list is filled.
    void pickSlot(int slot)
    {
        m()->FormActivate();
        m()->ListBox1->setCurrentRow(slot / 10);
    }
    // The order is that of RaceBoxes, which matches the box numbers of the core: positions 0, 5
    // and 16 are ticked for slot 0.
    std::vector<bool> checks()
    {
        std::vector<bool> v;
        for (auto* b : f()->RaceBoxes) v.push_back(b->isChecked());
        return v;
    }

    // Records the message boxes and gives the answers queued with answer(). As a member it exists
    // before SetUp runs, so it is already in place when the forms are created.
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(BackgroundFormsTest, FirstActivationFillsTheListsAndShowsSlotZero)
{
    EXPECT_EQ(f()->ComboBox2->count(), 2);
    // A row shows the effect number padded to four digits and then its text. Slot 0 has effect
    // 120, so the second of the two rows is the current one.
    EXPECT_EQ(f()->ComboBox2->currentText(), "0120: dx +1 //Quick");
    EXPECT_EQ(f()->ComboBox2->toolTip(), f()->ComboBox2->currentText());
    EXPECT_EQ(f()->ComboBox1->placeholderText(), "<Select item>");
    EXPECT_EQ(f()->ComboBox1->currentIndex(), -1);
    EXPECT_GE(f()->ComboBox1->count(), 1);
    EXPECT_EQ(f()->Edit1->text(), "Farmer");
    // The text box holds plain \n line ends, while the core and the files use \r\n, so line ends
    // are converted on loading and again on saving.
    EXPECT_EQ(f()->Memo1->toPlainText(), "You grew up\non a farm.");
    EXPECT_EQ(f()->Edit2->text(), "250");
    EXPECT_EQ(rows(f()->ListBox1), (std::vector<std::string>{"1234- Rope", "5678- Lamp"}));
    std::vector<bool> expected(atelier::kRaceBoxCount, false);
    expected[0] = expected[5] = expected[16] = true;
    EXPECT_EQ(checks(), expected);
    EXPECT_TRUE(dialogs_.asked().empty());
}

// The first focus goes into the "  Details  " group: to its first box, the title.
TEST_F(BackgroundFormsTest, TheFirstFocusIsTheTitleBoxOfTheDetailsGroup)
{
    EXPECT_EQ(f()->focusWidget(), f()->Edit1);
}

// Slot 10 has empty effect, races and items. The editor shows what those mean, effect 86 and
// everybody, and clears the two items left over from slot 0.
TEST_F(BackgroundFormsTest, LoadingASlotWithEmptyEntriesChecksEveryoneAndSelectsEffect86)
{
    pickSlot(10);
    m()->Button2Click();
    EXPECT_EQ(f()->Edit1->text(), "Sailor");
    EXPECT_EQ(f()->ComboBox2->currentText(), "0086: st +1 //Default");
    EXPECT_EQ(checks(), std::vector<bool>(atelier::kRaceBoxCount, true));
    EXPECT_EQ(f()->ListBox1->count(), 0);
}

TEST_F(BackgroundFormsTest, EveryoneBoxAndTheOtherBoxes)
{
    f()->checkBox("Everyone")->click();
    EXPECT_EQ(checks(), std::vector<bool>(atelier::kRaceBoxCount, true));
    // Taking one race away also unticks the everyone box, as it is no longer true, but the other
    // races keep their ticks.
    f()->checkBox("Gnome-M")->click();
    EXPECT_FALSE(f()->checkBox("Everyone")->isChecked());
    EXPECT_FALSE(f()->checkBox("Gnome-M")->isChecked());
    EXPECT_TRUE(f()->checkBox("Human-F")->isChecked());
    // The first click ticks everything again and the second unticks everything, so the everyone
    // box works as a switch for the whole group.
    f()->checkBox("Everyone")->click();
    f()->checkBox("Everyone")->click();
    EXPECT_EQ(checks(), std::vector<bool>(atelier::kRaceBoxCount, false));
}

TEST_F(BackgroundFormsTest, InventoryAddRemoveDragAndGold)
{
    f()->Button1Click();  // no item chosen
    EXPECT_EQ(f()->ListBox1->count(), 2);
    f()->ComboBox1->setCurrentIndex(0);
    // The chosen item goes in as the last row, index 2 behind the two that slot 0 brought along.
    // The drag below then moves it from row 2 to row 0.
    f()->Button1Click();
    EXPECT_EQ(f()->ListBox1->count(), 3);
    EXPECT_EQ(f()->ListBox1->item(2)->text(), f()->ComboBox1->itemText(0));
    f()->ListBox1DragDrop(2, 0);
    EXPECT_EQ(f()->ListBox1->item(0)->text(), f()->ComboBox1->itemText(0));
    f()->ListBox1DragDrop(-1, 0);  // a drag that starts below the last row
    EXPECT_EQ(f()->ListBox1->item(0)->text(), f()->ComboBox1->itemText(0));
    f()->ListBox1->setCurrentRow(0);
    f()->Button2Click();
    EXPECT_EQ(rows(f()->ListBox1), (std::vector<std::string>{"1234- Rope", "5678- Lamp"}));
    f()->Button3Click();
    EXPECT_EQ(f()->ListBox1->count(), 0);
    // Clearing the gold box puts "0" in it, so an emptied box does not leave the entry blank.
    f()->Edit2->setText("");
    EXPECT_EQ(f()->Edit2->text(), "0");
}

// The editor still shows slot 0 while row 80 is selected, so this save copies an edited slot 0
// into slot 800. That is where the items 1234 and 5678 in entry 804 come from.
TEST_F(BackgroundFormsTest, SaveFromTheSlotListWritesTheEditorAndTheListKeepsTheOldRow)
{
    m()->FormActivate();
    EXPECT_EQ(m()->ListBox1->item(80)->text(), "800- ");
    f()->Edit1->setText("Hermit");
    f()->Memo1->setPlainText("Lives alone.\nIn the woods.");
    f()->checkBox("Everyone")->click();
    f()->ComboBox2->setCurrentIndex(1);
    f()->Edit2->setText("75");
    m()->ListBox1->setCurrentRow(80);
    m()->Button3Click();
    // The races entry already says "everyone" (it is empty): it keeps its bytes.
    EXPECT_NE(read(slots_).find("{800}{1078}\r\n{801}{120}\r\n{802}{}\r\n{803}{75}\r\n{804}{1234 5678}\r\n"),
              std::string::npos);
    EXPECT_NE(read(gameBack_).find("{1078}{Hermit\r\n\r\nLives alone.\r\nIn the woods.}\r\n"), std::string::npos);
    EXPECT_TRUE(dialogs_.saw("The background has been saved."));
    // A save also updates the global Background record, which now holds the text number and effect
    // of slot 800 and not those of slot 0.
    EXPECT_EQ(Background.MesLines[0], "1078");
    EXPECT_EQ(Background.Effect, "120");
    // The list shows the old row until "Edit Backgrounds ..." rebuilds it.
    m()->FormActivate();
    EXPECT_EQ(m()->ListBox1->item(80)->text(), "800- ");
    f()->EditBackgrounds1Click();
    EXPECT_EQ(m()->ListBox1->item(80)->text(), "800- Hermit");
    m()->close();
}

// A "#" typed into the title would be written but read back cut (the entry reader ends the text at
// it): it is refused as it is typed, so the title saved is the title shown again on loading.
TEST_F(BackgroundFormsTest, ATitleReadsBackAsItWasTypedAndSaved)
{
    f()->Edit1->clear();
    // The text is typed key by key because the refusal happens at the key press. "Hero #1" loses
    // just the "#", and the status line says why.
    protofix::typeText(f()->Edit1, "Hero #1");
    EXPECT_EQ(f()->Edit1->text(), "Hero 1");
    EXPECT_EQ(f()->statusBar()->currentMessage(), kHashRefusedHint);
    pickSlot(800);
    m()->Button3Click();
    EXPECT_NE(read(gameBack_).find("{1078}{Hero 1\r\n"), std::string::npos);
    // Puts another title in the box, so that "Hero 1" can come back only from the file when the
    // slot is loaded.
    f()->Edit1->setText("other");
    pickSlot(800);
    m()->Button2Click();
    EXPECT_EQ(f()->Edit1->text(), "Hero 1");
}

TEST_F(BackgroundFormsTest, DeleteAsksAndEmptiesTheSlotButNotTheText)
{
    testsupport::writeFile(slots_, slotText(0, "1000", "", "", "", "") + slotText(790, "1077", "120", "ANY", "5", "1234"));
    pickSlot(790);
    // The answer is queued before the click, since the question is asked and answered inside the
    // handler. After No, the gold of 5 must still be in the file.
    dialogs_.answer(platform::MsgResult::No);
    m()->Button1Click();
    EXPECT_NE(read(slots_).find("{793}{5}"), std::string::npos);
    dialogs_.answer(platform::MsgResult::Yes);
    m()->Button1Click();
    EXPECT_NE(read(slots_).find("{790}{}\r\n{791}{}\r\n{792}{}\r\n{793}{400}\r\n{794}{}\r\n"), std::string::npos);
    // The title and description stay in the text file although no slot names entry 1077 any more;
    // deleting touches the slot's five entries alone.
    EXPECT_NE(read(gameBack_).find("{1077}{Old title"), std::string::npos);
    EXPECT_EQ(dialogs_.last()->caption, "Confirm");
    EXPECT_EQ(dialogs_.last()->text, "Are you sure you want to delete this background?");
}

TEST_F(BackgroundFormsTest, ButtonsWithoutASelectedRowDoNothing)
{
    m()->FormActivate();
    m()->ListBox1->clearSelection();
    // Row -1 means that no row is current. All three buttons must stop at that before they work
    // out a slot number, and they do so without showing a box.
    m()->ListBox1->setCurrentRow(-1);
    std::string before = read(slots_);
    m()->Button1Click();
    m()->Button2Click();
    m()->Button3Click();
    EXPECT_EQ(read(slots_), before);
    EXPECT_TRUE(dialogs_.asked().empty());
}

TEST_F(BackgroundFormsTest, SaveIntoASlotMissingFromTheFileIsReportedAsFailed)
{
    testsupport::writeFile(slots_, slotText(0, "1000", "", "", "", ""));
    std::string before = read(slots_);
    // Row 80 exists even though the file now ends after slot 0, because the list shows the full
    // range. The save finds no lines for it and must answer with a warning in place of the success
    // message.
    pickSlot(800);
    m()->Button3Click();
    EXPECT_FALSE(dialogs_.saw("The background has been saved."));
    EXPECT_EQ(dialogs_.last()->icon, platform::MsgIcon::Warning);
    EXPECT_EQ(read(slots_), before);
}

// Slot 10 names text 1001, which can no longer be read. The failed load must not leave the editor
// half changed, so it still shows the farmer of slot 0.
TEST_F(BackgroundFormsTest, LoadWithTheTextFileGoneReportsAndKeepsTheEditor)
{
    fs::remove(gameBack_);
    pickSlot(10);
    m()->Button2Click();
    EXPECT_EQ(dialogs_.last()->icon, platform::MsgIcon::Error);
    EXPECT_EQ(f()->Edit1->text(), "Farmer");
}

// The game reads its message files in Windows-1252. A typed title or description holding a letter
// of another script is refused on Save, in a box naming the text and the letter: neither file
// changes by a byte and the box keeps what was typed. A letter of the code page is stored as its
// single byte.
TEST_F(BackgroundFormsTest, TypedTextsTheGameCodePageCannotHoldAreRefusedOnSave)
{
    struct Case {
        const char* what;
        QWidget* box;
        const char* typed;    // UTF-8
        const char* refused;  // the letter named in the box, nullptr when the text is stored
        const char* stored;   // the gameback entry's start as written (Windows-1252)
    };
    // Each refused case expects the letter in quotes with its code point: the bytes D0 B4 are
    // U+0434. In the accepted ones C3 A9 is stored as the single byte E9. The part that was not
    // retyped comes from the farmer in slot 0.
    const Case cases[] = {
        {"title, Cyrillic", f()->Edit1, "Hermit \xD0\xB4", "\"\xD0\xB4\" (U+0434)", nullptr},
        {"description, Chinese", f()->Memo1, "\xE4\xB8\xAD", "\"\xE4\xB8\xAD\" (U+4E2D)", nullptr},
        {"title, Latin", f()->Edit1, "Caf\xC3\xA9", nullptr, "{1078}{Caf\xE9\r\n\r\nYou grew up\r\non a farm.}"},
        {"description, Latin", f()->Memo1, "N\xC3\xA9", nullptr, "{1078}{Farmer\r\n\r\nN\xE9}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pickSlot(0);
        m()->Button2Click();  // the farmer, as the files hold it
        const std::string slotsBefore = read(slots_), gameBackBefore = read(gameBack_);
        protofix::retypeText(c.box, QString::fromUtf8(c.typed));
        pickSlot(800);
        // Forgets the boxes of earlier cases; otherwise a success message from one of them would
        // satisfy or break the checks of this one.
        dialogs_.clear();
        m()->Button3->click();
        if (c.refused) {
            ASSERT_NE(dialogs_.last(), nullptr);
            protofix::expectCodePageRefusal(*dialogs_.last(), "Manage Backgrounds", c.typed, c.refused);
            EXPECT_FALSE(dialogs_.saw("The background has been saved."));
            EXPECT_EQ(read(slots_), slotsBefore);
            EXPECT_EQ(read(gameBack_), gameBackBefore);
            EXPECT_EQ(protofix::shownText(c.box), QString::fromUtf8(c.typed));
        } else {
            EXPECT_TRUE(dialogs_.saw("The background has been saved."));
            EXPECT_NE(read(gameBack_).find(c.stored), std::string::npos) << read(gameBack_);
        }
    }
}

// Loading a slot and saving it into the same slot with nothing changed writes both files as they
// were, over the odd forms their entries take. The parts the editor cannot write back as they
// stand are shown read-only and kept; an effect without a row of "Effect ID :" stays the slot's.
TEST_F(BackgroundFormsTest, AnUnchangedSaveOfALoadedSlotWritesBothFilesAsTheyWere)
{
    struct Case {
        const char* name;
        std::string slotBytes;     // slot 800 (gameback 1078) and its neighbours
        std::string gameBack;  // holds 1078
        std::string effects;   // "Conf\effect.mes"
        const char* readOnly;  // the words the read-only note names, "" for none
    };
    const std::string effects = "{86}{st +1} //Default\r\n{120}{dx +1} //Quick\r\n";
    const std::string texts = "{1078}{Hermit\r\n\r\nLives alone.}\r\n";
    auto slot = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                   const std::string& e) {
        return "{800}{" + a + "}\r\n{801}{" + b + "}\r\n{802}{" + c + "}\r\n{803}{" + d + "}\r\n{804}{" + e + "}\r\n";
    };
    // Many of these would change if the slot were simply written anew from the boxes. "HUM HUF"
    // would turn into box order with HUF first, and "1234  5678" would lose a blank. An entry
    // whose value was not edited must therefore keep its old bytes.
    const Case cases[] = {
        {"an effect without a row (multi-line, no \"//\")", slot("1078", "52", "ANY", "5", "1234"), texts,
         effects + "{52}{st +1,\r\ncn +1} //multi\r\n", ""},
        {"an empty effect, gold and races", slot("1078", "", "", "", ""), texts, effects, "gold"},
        {"races in another order", slot("1078", "120", "HUM HUF", "5", ""), texts, effects, ""},
        {"a race code the boxes lack", slot("1078", "120", "HUM XYZ", "5", ""), texts, effects, "entry 802"},
        {"a remark in the gold", slot("1078", "120", "ANY", "250 #x", ""), texts, effects, "entry 803"},
        {"two blanks between items", slot("1078", "120", "ANY", "5", "1234  5678"), texts, effects, ""},
        {"a remark behind the items", slot("1078", "120", "ANY", "5", "1234 5678 #old"), texts, effects, "entry 804"},
        {"LF line ends, no final line end", "{800}{1078}\n{801}{120}\n{802}{ANY}\n{803}{5}\n{804}{1234}",
         "{1078}{Hermit\n\nLives alone.}", effects, ""},
        {"a comment behind the entries",
         "{800}{1078} // mine\r\n{801}{120}  //x\r\n{802}{ANY}\r\n{803}{5}\r\n{804}{} // none\r\n",
         "{1078}{Hermit\r\n\r\nLives alone.} // text\r\n", effects, ""},
        {"a gameback entry without its blank line",
         slot("1078", "120", "ANY", "5", ""), "{1078}{Title\r\nDesc line of 1078}\r\n{1079}{Other title\r\n\r\nx}\r\n",
         effects, "entry 1078"},
        {"a gameback entry on one line", slot("1078", "120", "ANY", "5", ""), "{1078}{One line}\r\n", effects, ""},
        {"a gameback entry twice", slot("1078", "120", "ANY", "5", ""), texts + texts, effects, "entry 1078"},
        {"a lone CR in the description", slot("1078", "120", "ANY", "5", ""), "{1078}{Hermit\r\n\r\nLives\ralone.}\r\n",
         effects, "title or description"},
        {"letters of the code page and an undefined byte", slot("1078", "120", "ANY", "5", ""),
         "{1078}{Erm\xEFte \x81\r\n\r\nVit seul \x80.}\r\n", effects, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(slots_, c.slotBytes);
        testsupport::writeFile(gameBack_, c.gameBack);
        testsupport::writeFile(dir_ / "Atelier" / "Conf" / "effect.mes", c.effects);
        // The forms are built again for each case because the first activation fills the effect
        // list, and this case has just replaced the effect file. The files have to be written
        // before this point.
        delete FormBackManager;
        delete FormBackgrounds;
        FormBackgrounds = new TFormBackgrounds();
        FormBackManager = new TFormBackManager();
        f()->FormActivate();
        pickSlot(800);
        m()->Button2->click();
        const QString note = f()->ReadOnlyLabel->text();
        // The form is never shown here, so isVisible() would be false in every case. isVisibleTo()
        // tells whether the note would appear once its form does.
        EXPECT_EQ(f()->ReadOnlyLabel->isVisibleTo(f()), std::string(c.readOnly) != "") << note.toStdString();
        if (*c.readOnly) {
            EXPECT_NE(note.indexOf(c.readOnly), -1) << note.toStdString();
        }
        dialogs_.clear();
        pickSlot(800);
        m()->Button3->click();
        EXPECT_TRUE(dialogs_.saw("The background has been saved."));
        EXPECT_EQ(read(slots_), c.slotBytes);
        EXPECT_EQ(read(gameBack_), c.gameBack);
    }
}

// An edit writes only the entry it changes: the gold of a slot whose effect has no row in the
// list keeps the slot's effect, and the slot's other entries keep their bytes.
TEST_F(BackgroundFormsTest, AnEditWritesOnlyItsOwnEntryAndKeepsAnEffectWithoutARow)
{
    // Effect 52 has no row in the effect list, the races are out of box order and the items carry
    // a remark. Each of these would be lost if the gold edit caused the whole slot to be written
    // again.
    const std::string slotBytes = "{800}{1078} // mine\r\n{801}{52}\r\n{802}{HUM HUF}\r\n{803}{5}\r\n{804}{1234 #old}\r\n";
    testsupport::writeFile(slots_, slotBytes);
    delete FormBackManager;
    delete FormBackgrounds;
    FormBackgrounds = new TFormBackgrounds();
    FormBackManager = new TFormBackManager();
    f()->FormActivate();
    pickSlot(800);
    m()->Button2->click();
    EXPECT_EQ(f()->ComboBox2->currentText(), "0086: st +1 //Default");  // 52 has no row: left as it was
    EXPECT_FALSE(f()->ListBox1->isEnabled());  // a remark the list cannot show: read-only
    // Selecting the old "5" makes the typed digits replace it; without that they would be added to
    // it.
    f()->Edit2->selectAll();
    protofix::typeText(f()->Edit2, "75");
    pickSlot(800);
    m()->Button3->click();
    EXPECT_EQ(read(slots_), "{800}{1078} // mine\r\n{801}{52}\r\n{802}{HUM HUF}\r\n{803}{75}\r\n{804}{1234 #old}\r\n");
    // Picking a row of the list is the user's choice: it is written.
    f()->ComboBox2->setCurrentIndex(1);
    // Qt sends activated when the user picks a row but not for setCurrentIndex, so the test sends
    // it by hand. It is what marks the effect as chosen and lets 120 replace the slot's 52.
    emit f()->ComboBox2->activated(1);
    pickSlot(800);
    m()->Button3->click();
    EXPECT_NE(read(slots_).find("{801}{120}\r\n"), std::string::npos);
}

// Saving into a slot whose gameback entry cannot be rewritten in one place is refused with a box
// naming the entry, and neither file changes.
TEST_F(BackgroundFormsTest, SavingOverAnEntryInNoSinglePlaceIsRefusedAndChangesNothing)
{
    // Number 1078 occurs twice, so there is no single entry to put the new title into. The slot
    // file must stay unchanged as well, or the slot would be saved without its text.
    const std::string texts = "{1078}{A\r\n\r\na.}\r\n{1078}{B\r\n\r\nb.}\r\n";
    testsupport::writeFile(gameBack_, texts);
    const std::string slotBytes = read(slots_);
    f()->Edit1->setText("Other");
    pickSlot(800);
    m()->Button3->click();
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_EQ(dialogs_.last()->icon, platform::MsgIcon::Error);
    EXPECT_NE(dialogs_.last()->text.indexOf("1078"), -1);
    EXPECT_FALSE(dialogs_.saw("The background has been saved."));
    EXPECT_EQ(read(gameBack_), texts);
    EXPECT_EQ(read(slots_), slotBytes);
}

// A save that changes both files and may not write one of them (read-only, on either side) is
// refused before the first is written: the box names the file and neither file changes.
TEST_F(BackgroundFormsTest, ASaveThatCannotWriteOneOfItsFilesChangesNeither)
{
    for (const std::filesystem::path* locked : {&slots_, &gameBack_}) {
        SCOPED_TRACE(locked->filename().string());
        const std::string texts = read(gameBack_), slotBytes = read(slots_);
        pickSlot(800);
        m()->Button2->click();
        // Both boxes are changed on purpose: the title belongs to the text file and the gold to
        // the slot file, so the save needs to write both whichever one is locked.
        f()->Edit1->selectAll();
        protofix::typeText(f()->Edit1, "Other");
        f()->Edit2->selectAll();
        protofix::typeText(f()->Edit2, "75");
        std::filesystem::permissions(*locked, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                  std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        dialogs_.clear();
        pickSlot(800);
        m()->Button3->click();
        // Write permission comes back before the checks, because a failing ASSERT leaves the test
        // at once and the file would stay read-only.
        std::filesystem::permissions(*locked, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        ASSERT_NE(dialogs_.last(), nullptr);
        EXPECT_EQ(dialogs_.last()->icon, platform::MsgIcon::Error);
        EXPECT_NE(dialogs_.last()->text.indexOf(QString::fromStdString(locked->filename().string())), -1)
            << dialogs_.last()->text.toStdString();
        EXPECT_FALSE(dialogs_.saw("The background has been saved."));
        EXPECT_EQ(read(gameBack_), texts);
        EXPECT_EQ(read(slots_), slotBytes);
    }
}

// Every background of the demo world that names its texts, loaded and saved unchanged, leaves
// both files as they were; a few through the editor and its slot list, all through the core.
TEST_F(BackgroundFormsTest, EveryDemoBackgroundSavedUnchangedKeepsBothFiles)
{
    for (const auto& [name, text] : testsupport::demoMessageFiles()) {
        // Keeps what follows the last backslash of the name. If there is none, rfind gives npos,
        // adding 1 wraps to 0, and the whole name is kept.
        const std::string file = name.substr(name.rfind('\\') + 1);
        if (file == "backgrnd.mes" || file == "gameback.mes" || file == "effect.mes" || file == "description.mes")
            testsupport::writeFile(dir_ / "Atelier" / "Conf" / file, text);
    }
    const std::string slotBytes = read(slots_), texts = read(gameBack_);
    for (std::int32_t s = 0; s <= atelier::kFinalBackgroundSlot; s += 10) {
        const atelier::BackgroundSlot loaded = atelier::ReadBackgroundSlot(slots_, gameBack_, s);
        if (loaded.gameBack.empty()) continue;  // a free slot: saving it fills it
        EXPECT_FALSE(loaded.readOnly.any()) << s;
        // The values are matched by position, so their order must follow the fields of
        // BackgroundSave: title, description, effect, races, gold, items.
        atelier::BackgroundSave same{loaded.title, loaded.description, loaded.effect, loaded.races, loaded.gold,
                                     loaded.items};
        EXPECT_TRUE(atelier::WriteBackgroundSlot(slots_, gameBack_, s, same).complete()) << s;
        // An ASSERT, unlike the checks above it, stops at the first slot that alters a file; every
        // later slot would otherwise fail against the same bytes.
        ASSERT_EQ(read(slots_), slotBytes) << s;
        ASSERT_EQ(read(gameBack_), texts) << s;
    }
    // The forms from SetUp were filled from the small test files, so they are replaced by new ones
    // that read the demo files.
    delete FormBackManager;
    delete FormBackgrounds;
    FormBackgrounds = new TFormBackgrounds();
    FormBackManager = new TFormBackManager();
    f()->FormActivate();
    for (int s : {0, 10, 20, 30, 780}) {
        pickSlot(s);
        m()->Button2->click();
        pickSlot(s);
        m()->Button3->click();
        EXPECT_EQ(read(slots_), slotBytes) << s;
        EXPECT_EQ(read(gameBack_), texts) << s;
    }
}
