// The effect entries of "Conf\effect.mes" and the global-effects editor driven through its handlers.
#include <gtest/gtest.h>

#include <random>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include "atelier/objects/core/GlobalEffects.h"
#include "atelier/objects/forms/BraceGuard.h"
#include "atelier/objects/forms/DragListBox.h"
#include "atelier/objects/forms/GlobalEffectsForm.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;

namespace {

struct ProgressRecorder : atelier::ProgressSink {
    std::string last;
    bool open = false;
    void showStatus(const std::string& text) override
    {
        last = text;
        open = true;
    }
    void closeProgress() override { open = false; }
};

const char* const kEffectFile =
    "// effects of the project\r\n"
    "{50}{st +1} //Strength\r\n"
    "{120}{st +1, dx -1} //Quick hands\r\n"
    "{121}{cn max 5%} //a/b/ Tough\r\n"
    "{122}{ } //Nothing\r\n"
    "{123}{heal +2}\r\n"
    "{124}{wp +1} //Will\r\n";

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        atelier::AtelierFolder = dir_ / "Atelier";
        file_ = dir_ / "Atelier" / "Conf" / "effect.mes";
        testsupport::writeFile(file_, std::string(kEffectFile));
        atelier::setProgressSink(&progress_);
    }
    void TearDown() override
    {
        atelier::setProgressSink(nullptr);
        atelier::AtelierFolder.clear();
    }
    std::string read() const { return platform::readFileText(file_); }

    testsupport::TempDir dir_;
    fs::path file_;
    ProgressRecorder progress_;
};

std::vector<std::string> rows(QListWidget* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

} // namespace

TEST_F(EffectsTest, RowsCarryTheChangesAndTheWholeComment)
{
    auto r = atelier::LoadEffectRows(file_, 2000);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[1].row, "0120: st +1, dx -1");
    EXPECT_EQ(r[1].comment, "Quick hands");
    EXPECT_EQ(r[2].row, "0121: cn max 5%");
    EXPECT_EQ(r[2].comment, "a/b/ Tough");  // kept whole, so a save loses nothing
    EXPECT_EQ(r[3].row, "0122: ");
    EXPECT_EQ(r[4].row, "0123: heal +2");  // no "//": listed, with no comment
    EXPECT_EQ(r[4].comment, "");
}

TEST_F(EffectsTest, SequentialPassMissesEntriesOutOfOrderAndAMissingFileGivesNoRows)
{
    testsupport::writeFile(file_, std::string("{60}{a} //x\r\n{55}{b} //y\r\n{70}{c} //z\r\n"));
    auto r = atelier::LoadEffectRows(file_, 2000);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].row, "0055: b");  // 60 lies above 55 and is passed over
    EXPECT_EQ(r[1].row, "0070: c");
    fs::remove(file_);
    EXPECT_TRUE(atelier::LoadEffectRows(file_, 2000).empty());
}

TEST(EffectRows, ChangesOfARow)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(atelier::EffectRowChanges("0120: st +1, dx -1"), (V{"st +1", "dx -1"}));
    EXPECT_EQ(atelier::EffectRowChanges("0120: "), V{});
    EXPECT_EQ(atelier::EffectRowChanges("0122:"), V{});
    EXPECT_EQ(atelier::EffectRowChanges("0120: st +1: extra"), V{"st +1: extra"});
    // A change written without a blank after the comma keeps its own blanks.
    EXPECT_EQ(atelier::EffectRowChanges("0120: st +1,dx -1"), (V{"st +1", "dx -1"}));
}

TEST(EffectRows, ChangeTextAndEntryLine)
{
    EXPECT_EQ(atelier::EffectChangeText("ResistFire", "max ", "20", true), "resistfire max 20%");
    EXPECT_EQ(atelier::EffectChangeText("ST", "+", "2", false), "st +2");
    EXPECT_EQ(atelier::EffectEntryLine(120, {"st +1", "dx -1"}, "Quick"), "{120}{st +1, dx -1} //Quick");
    EXPECT_EQ(atelier::EffectEntryLine(120, {}, "Quick"), "{120}{ } //Quick");
    // Braces and line breaks typed into the comment would start entries of their own.
    EXPECT_EQ(atelier::EffectEntryLine(120, {}, "a{7}{b}\r\nc"), "{120}{ } //a7bc");
    EXPECT_EQ(atelier::EffectRowAfterSave("0120: old", {"st +1"}), "0120: st +1");
}

// Save rewrites the one line its entry stands on; an entry whose number stands on another line
// too is refused whole, and one without a line is not added.
TEST_F(EffectsTest, SaveRewritesTheEntrysOwnLineAndRefusesARepeatedOne)
{
    testsupport::writeFile(file_, std::string("{120}{a} //x\r\n// note\r\n{121}{c}   //  y  \n{122}{d} //z"));
    EXPECT_TRUE(atelier::SaveEffectEntry(file_, 121, {"st +1"}, "New"));
    EXPECT_EQ(read(), "{120}{a} //x\r\n// note\r\n{121}{st +1}   //  New  \n{122}{d} //z");
    testsupport::writeFile(file_, std::string("{120}{a} //x\r\n// note\r\n{120}{b}\r\n{121}{c} //y\r\n"));
    const std::string before = read();
    EXPECT_THROW(atelier::SaveEffectEntry(file_, 120, {"st +1"}, "New"), atelier::MesEntryLocked);
    EXPECT_FALSE(atelier::SaveEffectEntry(file_, 130, {"st +1"}, "New"));
    EXPECT_EQ(read(), before);
}

class EffectsFormTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        form_ = std::make_unique<TFormArmorBonus>();
        form_->FormActivate();
    }
    void select(int row) { form_->ComboBox1->setCurrentIndex(row); }
    void chooseStat(const char* name) { form_->ComboBox2->setCurrentIndex(form_->ComboBox2->findText(name)); }

    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<TFormArmorBonus> form_;
};

TEST_F(EffectsFormTest, FirstActivationListsTheEffectsAndShowsTheFirst)
{
    EXPECT_EQ(form_->ComboBox1->count(), 6);
    EXPECT_EQ(form_->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(rows(form_->ListBox1), std::vector<std::string>{"st +1"});
    EXPECT_EQ(form_->Edit2->text(), "Strength");
    EXPECT_EQ(progress_.last, "Loading Effects ...");
    EXPECT_FALSE(progress_.open);
    EXPECT_EQ(form_->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form_->ComboBox2->placeholderText(), "Select Stat");
    EXPECT_EQ(form_->ComboBox2->count(), 60);

    // A later activation reads nothing again.
    testsupport::writeFile(file_, std::string("{50}{dx +5} //Other\r\n"));
    form_->FormActivate();
    EXPECT_EQ(form_->ComboBox1->count(), 6);
}

// The first focus goes into the "  Effects List  " group: to its first control, the effect list.
TEST_F(EffectsFormTest, TheFirstFocusIsTheEffectListOfItsGroup)
{
    EXPECT_EQ(form_->focusWidget(), form_->ComboBox1);
}

TEST_F(EffectsFormTest, SelectingAnEffectShowsItsChangesAndComment)
{
    select(1);
    EXPECT_EQ(rows(form_->ListBox1), (std::vector<std::string>{"st +1", "dx -1"}));
    EXPECT_EQ(form_->Edit2->text(), "Quick hands");
    select(3);
    EXPECT_EQ(form_->ListBox1->count(), 0);
    EXPECT_EQ(form_->Edit2->text(), "Nothing");
}

TEST_F(EffectsFormTest, AddBuildsTheChangeAndRefusesTheSeparatorOrNoStat)
{
    form_->Button1Click();  // no statistic chosen
    EXPECT_EQ(form_->ListBox1->count(), 1);
    chooseStat("--------------");
    form_->Button1Click();
    EXPECT_EQ(form_->ListBox1->count(), 1);
    chooseStat("ResistFire");
    form_->ComboBox3->setCurrentIndex(form_->ComboBox3->findText("max "));
    form_->Edit1->setText("20");
    form_->ComboBox4->setCurrentIndex(1);
    form_->Button1Click();
    EXPECT_EQ(rows(form_->ListBox1), (std::vector<std::string>{"st +1", "resistfire max 20%"}));
}

TEST_F(EffectsFormTest, ValueBoxIsNormalised)
{
    form_->Edit1->setText("");
    EXPECT_EQ(form_->Edit1->text(), "0");
}

TEST_F(EffectsFormTest, RemoveClearAndDragReorderTheChanges)
{
    select(1);
    form_->ListBox1->addItem("wp +3");
    form_->ListBox1DragDrop(2, 0);
    EXPECT_EQ(rows(form_->ListBox1), (std::vector<std::string>{"wp +3", "st +1", "dx -1"}));
    form_->ListBox1DragDrop(0, -1);  // dropped below the last row
    form_->ListBox1DragDrop(-1, 1);  // dragged from below the last row
    EXPECT_EQ(rows(form_->ListBox1), (std::vector<std::string>{"wp +3", "st +1", "dx -1"}));
    form_->ListBox1->clearSelection();
    form_->Button2Click();  // nothing selected
    EXPECT_EQ(form_->ListBox1->count(), 3);
    form_->ListBox1->setCurrentRow(1);
    form_->Button2Click();
    EXPECT_EQ(rows(form_->ListBox1), (std::vector<std::string>{"wp +3", "dx -1"}));
    form_->Button3Click();
    EXPECT_EQ(form_->ListBox1->count(), 0);
}

TEST_F(EffectsFormTest, SaveWritesTheLineUpdatesTheRowAndReports)
{
    select(1);
    form_->Button3Click();
    form_->Edit2->setText("Plain");
    form_->Button4Click();
    EXPECT_NE(read().find("\r\n{120}{ } //Plain\r\n"), std::string::npos);
    EXPECT_EQ(form_->ComboBox1->itemText(1), "0120: ");
    EXPECT_EQ(form_->ComboBox1->currentIndex(), 1);
    EXPECT_EQ(form_->Edit2->text(), "Plain");
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_EQ(dialogs_.last()->caption, "Saving");
    EXPECT_EQ(dialogs_.last()->text, "Effect has been saved.");
    EXPECT_EQ(dialogs_.last()->icon, platform::MsgIcon::Information);

    // An entry without a comment gets one on saving.
    select(4);
    form_->Edit2->setText("Heal");
    form_->Button4Click();
    EXPECT_NE(read().find("\r\n{123}{heal +2} //Heal\r\n"), std::string::npos);
}

TEST_F(EffectsFormTest, SavingAnUnchangedEntryKeepsEveryCharacter)
{
    const std::string lines[] = {"{56}{st +1 #x} //hash", "{57}{a: b, c} //colon", "{58}{st +1, #} //x/y"};
    testsupport::writeFile(file_, lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");
    form_ = std::make_unique<TFormArmorBonus>();
    form_->FormActivate();
    ASSERT_EQ(form_->ComboBox1->count(), 3);
    EXPECT_EQ(form_->ComboBox1->itemText(0), "0056: st +1 #x");
    EXPECT_EQ(form_->ComboBox1->itemText(1), "0057: a: b, c");
    for (int row = 0; row < 3; ++row) {
        select(row);
        form_->Button4Click();
    }
    EXPECT_EQ(read(), lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");
    select(1);
    EXPECT_EQ(rows(form_->ListBox1), (std::vector<std::string>{"a: b", "c"}));
}

// An entry whose own text holds "//" cannot be split into changes and comment: it is shown whole,
// cannot be edited, and Save leaves its line as it is.
TEST_F(EffectsFormTest, AnEntryHoldingItsOwnCommentMarkIsShownWholeAndLeftAsItIs)
{
    const std::string file = "{60}{st +1 // dx -1} //c\r\n{61}{wp +1} //d\r\n";
    testsupport::writeFile(file_, file);
    form_ = std::make_unique<TFormArmorBonus>();
    form_->FormActivate();
    ASSERT_EQ(form_->ComboBox1->count(), 2);
    EXPECT_EQ(form_->ComboBox1->itemText(0), "0060: st +1 // dx -1 //c");
    EXPECT_FALSE(form_->Button4->isEnabled());
    EXPECT_FALSE(form_->Edit2->isEnabled());
    form_->Button4Click();
    EXPECT_EQ(read(), file);
    select(1);
    EXPECT_TRUE(form_->Button4->isEnabled());
    EXPECT_EQ(rows(form_->ListBox1), std::vector<std::string>{"wp +1"});
}

// Entries the editor cannot show in their parts and write back with the same meaning are shown
// read-only, and an unchanged Save of any row leaves every line of the file byte for byte.
TEST_F(EffectsFormTest, EntriesThatCannotBeWrittenBackAsTheyStandAreReadOnlyAndKeptByteForByte)
{
    struct Case {
        const char* lines;  // the entry as the file holds it
        const char* row;    // the row shown
    };
    const Case cases[] = {
        {"{55}{st +1,\r\ndx -1} //multi", "0055: st +1,"},
        {"{56}{st +1}{57}{dx +1} //two", "0056: st +157dx +1 //two"},
        {"{54}{\"st +1\" dx -1} //quote", "0054: st +1"},
        {"{58}{st +1} //note {x} here", "0058: st +1 //note x here"},
        {"{59}{ \"wp +1\"} //blank quote", "0059: \"wp +1\" //blank quote"},
        {"{60}{st +1} dx -1 //behind", "0060: st +1 dx -1 //behind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string file = std::string("{50}{st +1} //Strength\r\n") + c.lines + "\r\n{124}{wp +1} //Will\r\n";
        testsupport::writeFile(file_, file);
        form_ = std::make_unique<TFormArmorBonus>();
        form_->FormActivate();
        ASSERT_EQ(form_->ComboBox1->count(), 3);
        EXPECT_EQ(form_->ComboBox1->itemText(1).toStdString(), c.row);
        select(1);
        EXPECT_FALSE(form_->Button4->isEnabled());
        EXPECT_FALSE(form_->ListBox1->isEnabled());
        EXPECT_TRUE(form_->NotWholeLabel->isVisibleTo(form_.get()));
        form_->Button4Click();
        // Every row saved unchanged: the whole rows rewrite their own lines as they were.
        for (int row : {0, 2}) {
            select(row);
            EXPECT_FALSE(form_->NotWholeLabel->isVisibleTo(form_.get()));  // the hint went with its row
            EXPECT_TRUE(form_->Button4->isEnabled());
            form_->Button4Click();
        }
        EXPECT_EQ(read(), file);
    }
}

// Saving every row unchanged, as a user clicks through the list, writes the file as it was: an
// entry whose number stands on another line too (twice, or inside another entry's line, or a
// multi-line entry twice), or whose text the row cannot give back (a tab, a lone CR), is shown
// read-only; Save writes nothing for it and says nothing. The blanks around a comment are kept.
TEST_F(EffectsFormTest, SavingEveryRowUnchangedWritesTheFileAsItWas)
{
    struct Case {
        const char* name;
        std::string lines;                // between "{50}{st +1} //Strength" and "{124}{wp +1} //Will"
        std::vector<std::string> rows;    // the rows listed
        std::vector<bool> readOnly;       // per row
    };
    const Case cases[] = {
        {"a key inside another entry's line",
         "{57}{st +1} //only once here\r\n{70}{dx +1}{57}{cn +2} //holds key 57 again",
         {"0050: st +1", "0057: st +1 //only once here", "0070: dx +157cn +2 //holds key 57 again", "0124: wp +1"},
         {false, true, true, false}},
        {"the same entry twice", "{60}{wp +1} //dup first\r\n{60}{pe +2} //dup second",
         {"0050: st +1", "0060: wp +1 //dup first", "0124: wp +1"}, {false, true, false}},
        {"a multi-line entry twice", "{61}{st +1,\r\ncn +1} //dup multi\r\n{61}{st +1,\r\ncn +1} //dup multi",
         {"0050: st +1", "0061: st +1,", "0124: wp +1"}, {false, true, false}},
        {"tabs", "{58}{st\t+1} //tab\tcomment", {"0050: st +1", "0058: st\t+1 //tab\tcomment", "0124: wp +1"},
         {false, true, false}},
        {"a lone CR in the comment", "{59}{st +1} //a\rb", {"0050: st +1", "0059: st +1 //a\rb", "0124: wp +1"},
         {false, true, false}},
        {"blanks around the comment, LF line ends", "{62}{st +1}   //  spaced  \n{63}{dx +2}//tight",
         {"0050: st +1", "0062: st +1", "0063: dx +2", "0124: wp +1"}, {false, false, false, false}},
        {"changes without a blank after the comma", "{64}{st +1,dx -1} //packed",
         {"0050: st +1", "0064: st +1,dx -1", "0124: wp +1"}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = "{50}{st +1} //Strength\r\n" + c.lines + "\r\n{124}{wp +1} //Will\r\n";
        testsupport::writeFile(file_, file);
        form_ = std::make_unique<TFormArmorBonus>();
        form_->FormActivate();
        ASSERT_EQ(form_->ComboBox1->count(), static_cast<int>(c.rows.size()));
        for (int row = 0; row < form_->ComboBox1->count(); ++row) {
            select(row);
            EXPECT_EQ(form_->ComboBox1->itemText(row).toStdString(), c.rows[std::size_t(row)]);
            EXPECT_EQ(form_->Button4->isEnabled(), !c.readOnly[std::size_t(row)]) << row;
            EXPECT_EQ(form_->NotWholeLabel->isVisibleTo(form_.get()), c.readOnly[std::size_t(row)]) << row;
            dialogs_.clear();
            form_->Button4->click();
            EXPECT_EQ(dialogs_.saw("Effect has been saved."), !c.readOnly[std::size_t(row)]) << row;
        }
        EXPECT_EQ(read(), file);
    }
}

// An edit changes the bytes of what was edited: the comment's text, not the blanks around it nor
// any other line.
TEST_F(EffectsFormTest, EditingACommentChangesOnlyItsText)
{
    const std::string file = "{50}{st +1}   //  spaced  \n{51}{dx +1} //b\n";
    testsupport::writeFile(file_, file);
    form_ = std::make_unique<TFormArmorBonus>();
    form_->FormActivate();
    select(0);
    EXPECT_EQ(form_->Edit2->text(), "spaced");
    protofix::retypeText(form_->Edit2, "tidy");
    form_->Button4->click();
    EXPECT_EQ(read(), "{50}{st +1}   //  tidy  \n{51}{dx +1} //b\n");
}

// The hint of a read-only row is wrapped under the list, so it is read whole at any width.
TEST_F(EffectsFormTest, TheReadOnlyHintIsShownWholeAtTheWindowsWidth)
{
    testsupport::writeFile(file_, std::string("{58}{st\t+1} //tab\r\n"));
    form_ = std::make_unique<TFormArmorBonus>();
    form_->show();
    form_->FormActivate();
    select(0);
    QApplication::processEvents();
    ASSERT_TRUE(form_->NotWholeLabel->isVisible());
    EXPECT_TRUE(form_->NotWholeLabel->wordWrap());
    EXPECT_LE(form_->NotWholeLabel->geometry().right(), form_->NotWholeLabel->parentWidget()->width());
    EXPECT_GE(form_->NotWholeLabel->height(), form_->NotWholeLabel->heightForWidth(form_->NotWholeLabel->width()));
    EXPECT_NE(form_->NotWholeLabel->text().indexOf("edit it in the file itself."), -1);
}

// Every effect of the demo world, saved unchanged through the editor, leaves the file as it was.
TEST_F(EffectsFormTest, EveryEffectOfTheDemoWorldSavedUnchangedKeepsTheFile)
{
    std::string demo;
    for (const auto& [name, text] : testsupport::demoMessageFiles())
        if (name == "rules\\effect.mes") demo = text;
    ASSERT_FALSE(demo.empty());
    testsupport::writeFile(file_, demo);
    form_ = std::make_unique<TFormArmorBonus>();
    form_->FormActivate();
    ASSERT_GT(form_->ComboBox1->count(), 60);
    for (int row = 0; row < form_->ComboBox1->count(); ++row) {
        select(row);
        ASSERT_TRUE(form_->Button4->isEnabled()) << row;
        form_->Button4->click();
    }
    EXPECT_EQ(read(), demo);
}

// Effect files built from the odd-input axes with a fixed seed (tabs, lone CRs, LF-only lines, no
// final line end, a byte-order mark, repeated keys, a key inside another entry's line, multi-line
// entries, code-page and undefined bytes), run through the editor as a user does: every row saved
// unchanged leaves the file as it was; a new comment on a row it can save changes only the lines
// of that row's entry, and the row reads back with it.
TEST_F(EffectsFormTest, GeneratedFilesSavedThroughTheEditorKeepTheLaws)
{
    std::mt19937 rng(37);
    const std::vector<std::string> changes = {"st +1", "dx +2", "st\t+1", "cn max 5%", "st +1,\r\ncn +1", "wp -3"};
    const std::vector<std::string> comments = {"Plain", "tab\there", "a\rb", "  spaced  ", "Caf\xE9 \x81", ""};
    const std::vector<std::string> ends = {"\r\n", "\r\n", "\n"};
    for (int round = 0; round < 60; ++round) {
        std::string bytes = rng() % 6 == 0 ? "\xEF\xBB\xBF" : "";
        const int lines = 1 + static_cast<int>(rng() % 6);
        for (int i = 0; i < lines; ++i) {
            const std::string key = "{" + std::to_string(50 + rng() % 5) + "}";
            switch (rng() % 6) {
            case 0: bytes += "// note"; break;
            case 1: bytes += key + "{dx +1}{" + std::to_string(50 + rng() % 5) + "}{cn +2} //two keys"; break;
            default: bytes += key + "{" + changes[rng() % changes.size()] + "} //" + comments[rng() % comments.size()];
            }
            if (i + 1 < lines || rng() % 2) bytes += ends[rng() % ends.size()];
        }
        SCOPED_TRACE(::testing::PrintToString(bytes));
        testsupport::writeFile(file_, bytes);
        form_ = std::make_unique<TFormArmorBonus>();
        form_->FormActivate();
        for (int row = 0; row < form_->ComboBox1->count(); ++row) {
            select(row);
            form_->Button4->click();
        }
        ASSERT_EQ(read(), bytes);

        for (int row = 0; row < form_->ComboBox1->count(); ++row) {
            select(row);
            if (!form_->Button4->isEnabled()) continue;
            const std::int32_t n = std::stoi(form_->ComboBox1->itemText(row).left(4).toStdString());
            const atelier::MesFile model(file_);
            const atelier::MesEntry e = model.entry(n);
            ASSERT_TRUE(e.writable()) << n;
            const std::size_t from = model.data().spans[std::size_t(e.first)].begin;
            const std::size_t to = model.data().spans[std::size_t(e.last)].end;
            protofix::retypeText(form_->Edit2, "Edited");
            form_->Button4->click();
            const std::string out = read();
            ASSERT_GE(out.size(), from + (bytes.size() - to)) << n;
            EXPECT_EQ(out.substr(0, from), bytes.substr(0, from)) << n;
            EXPECT_EQ(out.substr(out.size() - (bytes.size() - to)), bytes.substr(to)) << n;
            form_ = std::make_unique<TFormArmorBonus>();
            form_->FormActivate();
            select(row);
            EXPECT_EQ(form_->Edit2->text().toStdString(), "Edited") << n;
            testsupport::writeFile(file_, bytes);
            form_ = std::make_unique<TFormArmorBonus>();
            form_->FormActivate();
        }
    }
}

TEST_F(EffectsFormTest, BracesTypedIntoTheCommentAreRefusedWithAHint)
{
    select(0);
    form_->Edit2->clear();
    protofix::typeText(form_->Edit2, "{x}");
    EXPECT_EQ(form_->Edit2->text(), "x");
    EXPECT_EQ(form_->statusBar()->currentMessage(), kBraceRefusedHint);
    form_->Button4Click();
    EXPECT_NE(read().find("{50}{st +1} //x\r\n"), std::string::npos);
}

// The game reads "Conf\effect.mes" in Windows-1252. A typed comment holding a letter of another
// script is refused on Save, in a box naming the text and the letter: the file does not change by
// a byte, the list row and the box stay as they were. A letter of the code page is stored as its
// single byte.
TEST_F(EffectsFormTest, ATypedCommentTheGameCodePageCannotHoldIsRefusedOnSave)
{
    struct Case {
        const char* typed;    // UTF-8
        const char* refused;  // the letter named in the box, nullptr when the comment is stored
        const char* stored;   // the line as written (Windows-1252)
    };
    const Case cases[] = {
        {"\xD0\xA1\xD0\xB8\xD0\xBB\xD0\xB0", "\"\xD0\xA1\" (U+0421)", nullptr},
        {"Strength \xE4\xB8\xAD", "\"\xE4\xB8\xAD\" (U+4E2D)", nullptr},
        {"Forc\xC3\xA9", nullptr, "\r\n{50}{st +1} //Forc\xE9\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        select(0);
        const std::string before = read();
        const QString row = form_->ComboBox1->itemText(0);
        protofix::retypeText(form_->Edit2, QString::fromUtf8(c.typed));
        dialogs_.clear();
        form_->Button4->click();
        ASSERT_NE(dialogs_.last(), nullptr);
        if (c.refused) {
            protofix::expectCodePageRefusal(*dialogs_.last(), "Global Effects", c.typed, c.refused);
            EXPECT_EQ(read(), before);
            EXPECT_EQ(form_->ComboBox1->itemText(0), row);
            EXPECT_EQ(form_->Edit2->text(), QString::fromUtf8(c.typed));
        } else {
            EXPECT_EQ(dialogs_.last()->text, "Effect has been saved.");
            EXPECT_NE(read().find(c.stored), std::string::npos) << read();
        }
    }
}

TEST_F(EffectsFormTest, SavingAnEffectWhoseLineIsGoneWritesNothingAndSaysSo)
{
    testsupport::writeFile(file_, std::string("{50}{st +1} //Strength\r\n"));
    std::string before = read();
    select(1);
    form_->Button4Click();
    EXPECT_EQ(read(), before);
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_EQ(dialogs_.last()->icon, platform::MsgIcon::Warning);
    EXPECT_FALSE(dialogs_.saw("Effect has been saved."));
}

TEST_F(EffectsFormTest, SavingWithTheFileGoneReportsTheError)
{
    fs::remove(file_);
    form_->Button4Click();
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_EQ(dialogs_.last()->icon, platform::MsgIcon::Error);
    EXPECT_FALSE(fs::exists(file_));
}

TEST(EffectsFormEmpty, NoEffectFileLeavesTheListEmptyAndSaveDoesNothing)
{
    testsupport::TempDir dir;
    atelier::AtelierFolder = dir / "Atelier";
    testsupport::ScriptedDialogs dialogs;
    TFormArmorBonus form;
    form.FormActivate();
    EXPECT_EQ(form.ComboBox1->count(), 0);
    form.Button4Click();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_FALSE(fs::exists(dir / "Atelier" / "Conf" / "effect.mes"));
    atelier::AtelierFolder.clear();
}
