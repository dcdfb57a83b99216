// The containers editor through its handlers, opened from the main window's "Containers" button.
#include "forms_fixture.h"
#include "atelier/shell/forms/ContainersForm.h"
#include "atelier/shell/forms/InventoryTitleDialog.h"
#include "atelier/shell/forms/MesEditorForm.h"

using namespace atelier;
using shelltest::FormsTest;

namespace {

// The progress window is hidden whenever a box is up (it stays on top and would hide the box).
class ProgressAwareDialogs : public testsupport::ScriptedDialogs {
public:
    platform::MsgResult message(QWidget* parent, const QString& caption, const QString& text, platform::MsgIcon icon,
                                platform::MsgButtons buttons) override
    {
        if (Form14 && Form14->isVisible()) progressUp = true;
        return ScriptedDialogs::message(parent, caption, text, icon, buttons);
    }
    bool progressUp = false;
};

class ContainersTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        game = configureGame();
        AtelierFolder = project;
        GameExePath = game.exe.string();
        ProtoRanges = ProtoRangeTable{};
        testsupport::writeFile(inven(), kInven);
        testsupport::writeFile(project / "Conf" / "InvenSource2.mes", std::string("{1}{Chest: 5,1}\r\n{3}{Shop: 1,1}\r\n"));
        // Described game items (entry = prototype number - 20) and one project armor.
        testsupport::writeMesFile(project / "Conf" / "description.mes",
                                  {{100, "Plain"}, {7, "Coins"}, {6100, "Long Sword"}, {6101, "Dagger"}, {8293, "Bronze Plate"}});
        testsupport::writePrototype(project / "Armors" / "008313 - Bronze Plate.pro", 8293);
    }
    std::filesystem::path inven() const { return project / "Conf" / "InvenSource.mes"; }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < Form13->ListBox1->count(); ++i) out << Form13->ListBox1->item(i)->text();
        return out;
    }
    static constexpr const char* kInven =
        "// containers\r\n{1}{Chest:  50,100    80,6100}\r\n{2}{unused}\r\n{3}{Shop: 20,7 100,6101}  // shop\r\n";
    testsupport::GameFolder game;
    ProgressAwareDialogs dialogs;  // every box of a test is answered or recorded
};

TEST_F(ContainersTest, ContainersButtonFillsTheListsAndLoadsTheFirstInventory)
{
    Form16->SpeedButton9Click();
    EXPECT_TRUE(Form13->isVisible());
    EXPECT_EQ(Form13->windowTitle(), "Modify Vorlane Containers");
    ASSERT_EQ(Form13->ComboBox2->count(), 2);
    EXPECT_EQ(Form13->ComboBox2->itemText(1), "3- Shop");
    EXPECT_EQ(Form13->ComboBox2->currentIndex(), 0);
    ASSERT_EQ(Form13->ComboBox1->count(), 1);
    EXPECT_EQ(Form13->ComboBox1->itemText(0), "8293- Bronze Plate");
    EXPECT_EQ(Form13->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(Form13->ComboBox1->placeholderText(), "<Select item>");
    EXPECT_TRUE(Form13->ComboBox3->findText("6100- Long Sword") >= 0);
    // Runs of blanks read like single ones; the first pair is the gold.
    EXPECT_EQ(rows(), (QStringList{"(Original Inventory)", "100- Plain 50%", "6100- Long Sword 80%"}));
    EXPECT_EQ(Form13->Edit3->text(), "100");
    EXPECT_EQ(Form13->Edit4->text(), "50");
    EXPECT_FALSE(Form13->SpeedButton8->isEnabled());
    EXPECT_FALSE(Form14->isVisible());
}

TEST_F(ContainersTest, EditedInventoryIsSavedAsOneLineWithSingleBlanks)
{
    Form16->SpeedButton9Click();
    Form13->ComboBox2->setCurrentIndex(1);
    Form13->ComboBox2Change();  // loads entry 3, named by the row, not row index + 1
    EXPECT_EQ(rows(), (QStringList{"(Original Inventory)", "7- Coins 20%", "6101- Dagger 100%"}));
    Form13->ComboBox3->setCurrentIndex(Form13->ComboBox3->findText("6100- Long Sword"));
    Form13->Edit2->setText("45");
    Form13->SpeedButton7Click();
    EXPECT_TRUE(Form13->SpeedButton8->isEnabled());
    Form13->Edit3->setText("12-");  // normalised to -12, then back to a plain amount
    EXPECT_EQ(Form13->Edit3->text(), "-12");
    Form13->Edit3->setText("250");
    Form13->Edit4->setText("30");
    Form13->SpeedButton3Click();
    EXPECT_EQ(Form13->ListBox1->item(1)->text(), "250-  30%");
    // Rows 0 and 1 stay where they are; the items move among themselves.
    Form13->ListBox1DragDrop(1, 3);
    Form13->ListBox1DragDrop(3, 1);
    Form13->ListBox1DragDrop(3, 0);
    EXPECT_EQ(rows()[1], "250-  30%");
    Form13->ListBox1DragDrop(3, 2);
    EXPECT_EQ(rows(), (QStringList{"(Original Inventory)", "250-  30%", "6100- Long Sword 45%", "6101- Dagger 100%"}));
    Form13->ListBox1->setCurrentRow(1);
    Form13->SpeedButton6Click();  // the gold row cannot be removed
    EXPECT_EQ(Form13->ListBox1->count(), 4);
    Form13->SpeedButton8Click();
    EXPECT_FALSE(Form13->SpeedButton8->isEnabled());
    // The comment behind the entry's closing brace stays; the other lines keep every byte.
    EXPECT_EQ(read(inven()), "// containers\r\n{1}{Chest:  50,100    80,6100}\r\n{2}{unused}\r\n"
                             "{3}{Shop: 30,250 45,6100 100,6101}  // shop\r\n");
}

TEST_F(ContainersTest, SetTitleRenamesTheRowAtOnceAndTheNextSaveWritesIt)
{
    Form16->SpeedButton9Click();
    Form13->SpeedButton4Click();
    EXPECT_TRUE(FormGameLanguage->isVisible());
    EXPECT_EQ(FormGameLanguage->Edit5->text(), "Chest");
    FormGameLanguage->Edit5->setText("Old Chest");
    FormGameLanguage->SpeedButton1Click();
    EXPECT_FALSE(FormGameLanguage->isVisible());
    EXPECT_EQ(Form13->ComboBox2->currentText(), "1- Old Chest");
    EXPECT_TRUE(Form13->SpeedButton8->isEnabled());
    Form13->SpeedButton8Click();
    EXPECT_NE(read(inven()).find("{1}{Old Chest: 50,100 80,6100}\r\n"), std::string::npos);
    // An empty title changes nothing; closing the editor closes the dialog.
    Form13->SpeedButton4Click();
    FormGameLanguage->Edit5->clear();
    FormGameLanguage->SpeedButton1Click();
    EXPECT_EQ(Form13->ComboBox2->currentText(), "1- Old Chest");
    Form13->SpeedButton4Click();
    Form13->SpeedButton5Click();
    EXPECT_FALSE(FormGameLanguage->isVisible());
    EXPECT_FALSE(Form13->isVisible());
}

// The title goes into the game's inventory file: one with a letter the game's code page lacks is
// refused with a message naming it, the dialog stays open and nothing changes; one the code page
// holds is written in it.
TEST_F(ContainersTest, SetTitleRefusesALetterTheGamesCodePageLacks)
{
    Form16->SpeedButton9Click();
    const std::string before = read(inven());
    Form13->SpeedButton4Click();
    FormGameLanguage->Edit5->setText(QString::fromUtf8("\u0421\u0443\u043d\u0434\u0443\u043a"));
    FormGameLanguage->SpeedButton1Click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8("\u0421\u0443\u043d\u0434\u0443\u043a")))
        << dialogs.last()->text.toStdString();
    EXPECT_TRUE(FormGameLanguage->isVisible());
    EXPECT_EQ(Form13->ComboBox2->currentText(), "1- Chest");
    EXPECT_FALSE(Form13->SpeedButton8->isEnabled());
    EXPECT_EQ(read(inven()), before);

    FormGameLanguage->Edit5->setText(QString::fromUtf8("Coffre dor\u00e9"));
    FormGameLanguage->SpeedButton1Click();
    EXPECT_FALSE(FormGameLanguage->isVisible());
    Form13->SpeedButton8Click();
    EXPECT_NE(read(inven()).find("{1}{Coffre dor\xE9: 50,100 80,6100}\r\n"), std::string::npos) << read(inven());
}

TEST_F(ContainersTest, MyItemsIntoTheOriginalInventoryAlwaysGiveFullChance)
{
    Form16->SpeedButton9Click();
    Form13->SpeedButton1Click();  // nothing chosen: nothing happens
    EXPECT_EQ(Form13->ListBox1->count(), 3);
    EXPECT_FALSE(Form13->SpeedButton8->isEnabled());
    Form13->ComboBox1->setCurrentIndex(0);
    Form13->Edit1->setText("20");
    Form13->SpeedButton1Click();
    EXPECT_EQ(rows().back(), "8293- Bronze Plate 100%");
    Form13->Edit1->setText("");
    EXPECT_EQ(Form13->Edit1->text(), "0");
    Form13->Edit1->setText("250");
    EXPECT_EQ(Form13->Edit1->text(), "100");
}

TEST_F(ContainersTest, CorruptedTokensAreReportedAndKeepTheirRows)
{
    testsupport::writeFile(inven(), std::string("{1}{Chest: 50,100 oops 80,6100}\r\n"));
    Form16->SpeedButton9Click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].caption, "Corrupted 'InvenSource.mes'");
    EXPECT_EQ(dialogs.asked()[0].text, "Line: 1- Chest Item: 2");
    EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Warning);
    EXPECT_EQ(rows(), (QStringList{"(Original Inventory)", "100- Plain 50%", "oops (corrupted)", "6100- Long Sword 80%"}));
}

TEST_F(ContainersTest, RowThatIsNoNumberIsRefusedAndTheFileStays)
{
    Form16->SpeedButton9Click();
    Form13->ListBox1->addItem("6100- Long Sword lots%");
    Form13->SpeedButton8Click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.asked()[0].text.contains("'lots'"));
    EXPECT_EQ(read(inven()), kInven);
    EXPECT_FALSE(Form14->isVisible());
}

TEST_F(ContainersTest, ResetRestoresTheDefaultsAfterTheWarning)
{
    Form16->SpeedButton9Click();
    dialogs.answer(platform::MsgResult::Cancel);
    Form13->SpeedButton2Click();
    EXPECT_EQ(read(inven()), kInven);
    EXPECT_EQ(dialogs.asked()[0].caption, "Reset All Containers");
    EXPECT_EQ(dialogs.asked()[0].text, "Ths will reset all containers to game default.\n\rDo you want to proceed ?");
    EXPECT_EQ(dialogs.asked()[0].buttons, platform::MsgButtons::OkCancel);
    dialogs.answer(platform::MsgResult::Ok);
    Form13->SpeedButton2Click();
    EXPECT_EQ(read(inven()), "{1}{Chest: 5,1}\r\n{3}{Shop: 1,1}\r\n");
    EXPECT_EQ(rows(), (QStringList{"(Original Inventory)", "1-  5%"}));
}

TEST_F(ContainersTest, ListHoldsAtMostFiveHundredRows)
{
    Form16->SpeedButton9Click();
    Form13->ComboBox2->setCurrentIndex(1);
    Form13->ComboBox2Change();
    Form13->ComboBox3->setCurrentIndex(0);
    while (Form13->ListBox1->count() <= 500) Form13->SpeedButton7Click();
    EXPECT_EQ(Form13->ListBox1->count(), 501);
    EXPECT_TRUE(dialogs.asked().empty());  // the comment after the entry is no corrupted pair
    Form13->SpeedButton7Click();
    EXPECT_EQ(Form13->ListBox1->count(), 501);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].caption, "Limit Reached");
}

TEST_F(ContainersTest, MissingDescriptionFileIsReportedAndTheEditorStaysClosed)
{
    std::filesystem::remove(project / "Conf" / "description.mes");
    Form16->EditContainers1Click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Error);
    EXPECT_FALSE(Form13->isVisible());
    EXPECT_FALSE(Form14->isVisible());
}

TEST_F(ContainersTest, DescriptionsButtonShowsTheMessageFileEditor)
{
    Form16->EditDescriptions1Click();
    EXPECT_TRUE(SearchReplaceDemoForm->isVisible());
    EXPECT_EQ(SearchReplaceDemoForm->windowTitle(), "Atelier Mes Editor");
}

TEST_F(ContainersTest, AnInventoryWithoutPairsKeepsItsGoldRow)
{
    testsupport::writeFile(inven(), std::string("{1}{Chest: 50,100}\r\n{3}{Empty Barrel: }\r\n"));
    Form16->SpeedButton9Click();
    Form13->ComboBox2->setCurrentIndex(1);
    emit Form13->ComboBox2->activated(1);
    ASSERT_EQ(Form13->ListBox1->count(), 2);
    EXPECT_TRUE(Form13->ListBox1->item(1)->text().startsWith("0- "));
    EXPECT_EQ(Form13->Edit3->text(), "0");
    EXPECT_EQ(Form13->Edit4->text(), "0");
    Form13->ComboBox3->setCurrentIndex(Form13->ComboBox3->findText("6100- Long Sword"));
    Form13->SpeedButton7Click();
    // The added item is an item row: it can be removed, the gold row cannot.
    Form13->ListBox1->setCurrentRow(1);
    Form13->SpeedButton6Click();
    EXPECT_EQ(Form13->ListBox1->count(), 3);
    Form13->SpeedButton8Click();
    EXPECT_EQ(read(inven()), "{1}{Chest: 50,100}\r\n{3}{Empty Barrel: 0,0 100,6100}\r\n");
    Form13->ListBox1->setCurrentRow(2);
    Form13->SpeedButton6Click();
    EXPECT_EQ(Form13->ListBox1->count(), 2);
}

TEST_F(ContainersTest, ACorruptTokenKeepsItsRowAndIsSavedBackUnchanged)
{
    testsupport::writeFile(inven(), std::string("{1}{Chest: 50,100}\r\n{3}{Crate: x,y 80,6100 25,6101}\r\n"));
    Form16->SpeedButton9Click();  // the gold boxes now hold 100 and 50
    Form13->ComboBox2->setCurrentIndex(1);
    emit Form13->ComboBox2->activated(1);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].caption, "Corrupted 'InvenSource.mes'");
    EXPECT_EQ(dialogs.asked()[0].text, "Line: 3- Crate Item: 1");
    EXPECT_FALSE(dialogs.progressUp);
    EXPECT_FALSE(Form14->isVisible());
    ASSERT_EQ(Form13->ListBox1->count(), 4);
    EXPECT_TRUE(Form13->ListBox1->item(1)->text().contains("x,y"));
    EXPECT_EQ(Form13->ListBox1->item(2)->text(), "6100- Long Sword 80%");
    // The gold boxes do not keep the previous inventory's values.
    EXPECT_NE(Form13->Edit3->text(), "100");
    EXPECT_NE(Form13->Edit4->text(), "50");
    Form13->ComboBox3->setCurrentIndex(Form13->ComboBox3->findText("6101- Dagger"));
    Form13->Edit2->setText("5");
    Form13->SpeedButton7Click();
    Form13->SpeedButton8Click();
    EXPECT_EQ(read(inven()), "{1}{Chest: 50,100}\r\n{3}{Crate: x,y 80,6100 25,6101 5,6101}\r\n");
    // Set Gold replaces the corrupt token, not an item.
    Form13->Edit3->setText("250");
    Form13->Edit4->setText("30");
    Form13->SpeedButton3Click();
    Form13->SpeedButton8Click();
    EXPECT_EQ(read(inven()), "{1}{Chest: 50,100}\r\n{3}{Crate: 30,250 80,6100 25,6101 5,6101}\r\n");
}

TEST_F(ContainersTest, SetTitleRefusesCharactersThatBreakTheEntry)
{
    Form16->SpeedButton9Click();
    for (const char* title : {"Big: Chest", "Big {Chest", "Big} Chest", "Big #2", "Big // old"}) {
        dialogs.clear();
        Form13->SpeedButton4Click();
        FormGameLanguage->Edit5->setText(title);
        FormGameLanguage->SpeedButton1Click();
        ASSERT_EQ(dialogs.asked().size(), 1u) << title;
        EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Warning);
        EXPECT_EQ(Form13->ComboBox2->currentText(), "1- Chest") << title;
        EXPECT_FALSE(Form13->SpeedButton8->isEnabled());
    }
    EXPECT_EQ(read(inven()), kInven);
}

TEST_F(ContainersTest, ResetShowsAndWritesTheDefaultTitles)
{
    testsupport::writeFile(project / "Conf" / "InvenSource2.mes",
                           std::string("{1}{Default Chest: 5,1}\r\n{3}{Default Shop: 1,1}\r\n"));
    Form16->SpeedButton9Click();
    dialogs.answer(platform::MsgResult::Ok);
    Form13->SpeedButton2Click();
    ASSERT_EQ(Form13->ComboBox2->count(), 2);
    EXPECT_EQ(Form13->ComboBox2->itemText(0), "1- Default Chest");
    EXPECT_EQ(Form13->ComboBox2->itemText(1), "3- Default Shop");
    EXPECT_EQ(read(inven()), "{1}{Default Chest: 5,1}\r\n{3}{Default Shop: 1,1}\r\n");
}

TEST_F(ContainersTest, EveryNumberTheLoaderAcceptsIsSavedBack)
{
    // An item whose name holds a "%" keeps its own percent.
    testsupport::writeMesFile(project / "Conf" / "description.mes", {{9, "Half% Potion"}});
    struct Case {
        const char* entry;
        const char* saved;  // after "Set Gold" with the amount 1: written with single blanks
    };
    const Case cases[] = {
        {"{1}{Negative:  100,10   5,-3}", "{1}{Negative: 100,1 5,-3}"},
        {"{1}{Chest:  100,2147483647  5,2147483647  7,-2147483648}", "{1}{Chest: 100,1 5,2147483647 7,-2147483648}"},
        {"{1}{Debt:  -5,-10   +7,3  -1,+4}", "{1}{Debt: -5,1 +7,3 -1,+4}"},
        {"{1}{Potions:  0,0   25,9}", "{1}{Potions: 0,1 25,9}"},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(inven(), std::string(c.entry) + "\r\n");
        dialogs.clear();
        Form16->SpeedButton9Click();
        EXPECT_TRUE(dialogs.asked().empty()) << c.entry;
        // "Set Gold" with the loaded gold, then Save: nothing changed, nothing written.
        Form13->SpeedButton3->click();
        ASSERT_TRUE(Form13->SpeedButton8->isEnabled()) << c.entry;
        Form13->SpeedButton8->click();
        EXPECT_EQ(read(inven()), std::string(c.entry) + "\r\n");
        Form13->Edit3->setText("1");
        Form13->SpeedButton3->click();
        Form13->SpeedButton8->click();
        EXPECT_TRUE(dialogs.asked().empty()) << c.entry << ": " << (dialogs.last() ? dialogs.last()->text.toStdString() : "");
        EXPECT_FALSE(Form13->SpeedButton8->isEnabled()) << c.entry;
        EXPECT_EQ(read(inven()), std::string(c.saved) + "\r\n");
    }
}

// An inventory the editor cannot save back as it stands is shown read-only and never cut: pairs
// after a second ":", a remark, an entry whose number stands on more than one line (the file the
// fuzz target found) or twice on its own line (read as one text by the game's reader). Its
// editing buttons are off, a note under the list says why, and Save
// leaves the file as it was.
TEST_F(ContainersTest, AnInventoryTheEditorCannotSaveBackIsReadOnlyAndNeverCut)
{
    struct Case {
        const char* name;
        std::string file;
        const char* why;  // words of the note
    };
    const Case cases[] = {
        {"a second colon", "{4}{Two colons: 10,20: 30,40}\r\n", "second \":\""},
        {"a remark", "{4}{Chest: 10,20 #30,40}\r\n", "remark"},
        {"a comment inside the braces", "{4}{Chest: 10,20 // 30,40}\r\n", "comment"},
        {"numbers on two lines each", std::string("{1}{: \n{2}{1}{//: \n{2}{:2", 25), "more than one line"},
        {"its own number twice on its line", "{4}{Chest: 10,20}{4}{: 30,40}\r\n", "second entry number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(inven(), c.file);
        dialogs.clear();
        Form16->SpeedButton9Click();
        ASSERT_GE(Form13->ComboBox2->count(), 1);
        EXPECT_TRUE(Form13->ReadOnlyLabel->isVisibleTo(Form13));
        EXPECT_TRUE(Form13->ReadOnlyLabel->wordWrap());
        EXPECT_NE(Form13->ReadOnlyLabel->text().indexOf(c.why), -1) << Form13->ReadOnlyLabel->text().toStdString();
        for (QPushButton* b : {Form13->SpeedButton1, Form13->SpeedButton7, Form13->SpeedButton3, Form13->SpeedButton4,
                               Form13->SpeedButton6})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        Form13->SpeedButton8Click();  // as "Reset All Containers" does after its reset
        EXPECT_EQ(read(inven()), c.file);
    }
    // The next inventory that can be saved is editable again.
    testsupport::writeFile(inven(), std::string("{4}{Two colons: 10,20: 30,40}\r\n{5}{Box: 0,0}\r\n"));
    Form16->SpeedButton9Click();
    Form13->ComboBox2->setCurrentIndex(1);
    emit Form13->ComboBox2->activated(1);
    EXPECT_FALSE(Form13->ReadOnlyLabel->isVisibleTo(Form13));
    EXPECT_TRUE(Form13->SpeedButton3->isEnabled());
}

// "Set Gold" with the loaded gold and Save writes the file as it was, over the odd forms the file
// takes; an edit then changes the inventory's own line and nothing else.
TEST_F(ContainersTest, AnUnchangedSaveKeepsEveryByteAndAnEditOnlyItsOwnLine)
{
    struct Case {
        const char* name;
        std::string file;
        std::string edited;  // after the gold amount 7 is set in the first inventory
    };
    const Case cases[] = {
        {"LF ends, no final line end", "{1}{Chest: 50,100 80,6100}\n{3}{Shop: 1,1}",
         "{1}{Chest: 50,7 80,6100}\n{3}{Shop: 1,1}"},
        {"a byte-order mark and comments", "\xEF\xBB\xBF// c\r\n{1}{Chest:  50,100}  // mine\r\n\r\n",
         "\xEF\xBB\xBF// c\r\n{1}{Chest: 50,7}  // mine\r\n\r\n"},
        {"letters of the code page", "{1}{Co\xEE" "ffre \x81: 50,100 oops}\r\n",
         "{1}{Co\xEE" "ffre \x81: 50,7 oops}\r\n"},
        {"a blank before the closing brace", "{1}{Chest: 50,100 80,6100 }\r\n", "{1}{Chest: 50,7 80,6100}\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(inven(), c.file);
        Form16->SpeedButton9Click();
        ASSERT_GE(Form13->ComboBox2->count(), 1);
        EXPECT_FALSE(Form13->ReadOnlyLabel->isVisibleTo(Form13));
        Form13->SpeedButton3->click();
        Form13->SpeedButton8->click();
        EXPECT_EQ(read(inven()), c.file);
        Form13->Edit3->setText("7");
        Form13->SpeedButton3->click();
        Form13->SpeedButton8->click();
        EXPECT_EQ(read(inven()), c.edited);
    }
}

TEST_F(ContainersTest, AGoldAmountBeyondTheNumberRangeIsRefusedNamingItsRow)
{
    Form16->SpeedButton9Click();
    const std::string before = read(inven());
    Form13->Edit3->setText("99999999999");
    Form13->SpeedButton3Click();
    Form13->SpeedButton8Click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last()->text.contains("'99999999999'")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(dialogs.last()->text.contains("row 1 \"99999999999-  50%\"")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(Form13->SpeedButton8->isEnabled());  // still unsaved
    EXPECT_EQ(read(inven()), before);
}

TEST_F(ContainersTest, TheFormOpensCentredOverTheMainWindowAndStaysWhereTheUserPutsIt)
{
    // Places where the form, centred over the main window, fits on the (small) test screen.
    for (QPoint mainAt : {QPoint(120, 100), QPoint(60, 110)}) {
        Form16->show();
        Form16->move(mainAt);
        Form16->SpeedButton9Click();
        ASSERT_TRUE(Form13->isVisible());
        const QPoint offset = Form13->frameGeometry().center() - Form16->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2);
        // Moved by the user and opened again while open: it stays.
        Form13->move(Form13->pos() + QPoint(15, 10));
        const QPoint moved = Form13->pos();
        Form16->SpeedButton9Click();
        EXPECT_EQ(Form13->pos(), moved);
        Form13->SpeedButton5Click();  // "Exit"
    }
}

// Every inventory of the demo world, saved unchanged ("Set Gold" with its gold, then Save), leaves
// the file as it was.
TEST_F(ContainersTest, EveryDemoInventorySavedUnchangedKeepsTheFile)
{
    for (const auto& [name, text] : testsupport::demoMessageFiles())
        if (name == "rules\\InvenSource.mes") testsupport::writeFile(inven(), text);
    const std::string demo = read(inven());
    Form16->SpeedButton9Click();
    ASSERT_GE(Form13->ComboBox2->count(), 3);
    for (int i = 0; i < Form13->ComboBox2->count(); ++i) {
        Form13->ComboBox2->setCurrentIndex(i);
        emit Form13->ComboBox2->activated(i);
        EXPECT_FALSE(Form13->ReadOnlyLabel->isVisibleTo(Form13)) << i;
        Form13->SpeedButton3->click();
        Form13->SpeedButton8->click();
        EXPECT_EQ(read(inven()), demo) << i;
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

} // namespace
