// The armor atelier driven through its handlers on a synthetic project and game folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "atelier/art/core/GraphicScheme.h"
#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

// Stands in for the program's progress window and only notes what it is told. The last text
// outlives closeProgress(), so a test can check afterwards both that a load was announced and that
// the window did not stay open.
struct ProgressRecorder : atelier::ProgressSink {
    int shown = 0;
    bool open = false;
    std::string last;
    void showStatus(const std::string& text) override
    {
        ++shown;
        open = true;
        last = text;
    }
    void closeProgress() override { open = false; }
};

using protofix::differences;

// Takes the two art words as a prototype stores them and keeps only the number DecodeArtId
// returns; the other decoded fields are dropped. SetUp uses that number as the entry number in the
// art lists.
std::uint16_t artNumber(std::uint16_t a, std::uint16_t b)
{
    atelier::ArtIdFields f{};
    return atelier::DecodeArtId(f, a, b);
}

// sendEvent delivers the press before it returns, so a test can check the widget on the next line.
// The event goes straight to the widget, whether or not it has the focus. The text matters as much
// as the key code, because a line edit inserts the event's text.
void key(QWidget* w, int k, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Gives each test its own project and game folder, scripted dialogs and a form that has already
// loaded its first template. The program keeps folder, game path, language table and progress sink
// in globals, so SetUp replaces them and TearDown puts them back; otherwise one test would leave
// its paths to the next.
class ArmorAtelier : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals are saved before anything else, so TearDown has the true old values even
        // when a later ASSERT in SetUp fails: gtest then skips the test body but still runs
        // TearDown.
        savedFolder_ = atelier::AtelierFolder;
        savedExe_ = atelier::GameExePath;
        savedLanguage_ = atelier::LanguageTable;
        project_ = dir_ / "Atelier";
        atelier::AtelierFolder = project_;
        game_ = testsupport::makeGameFolder(dir_ / "Game");
        atelier::GameExePath = game_.exe.string();
        // Each hint carries its own index, so the text in the status bar tells which table entry a
        // control used.
        for (std::size_t i = 0; i < 100; ++i) atelier::LanguageTable[i] = "hint " + std::to_string(i);
        // The sink has to be in place before FormActivate, because the first load already reports
        // "Loading Armor ...".
        atelier::setProgressSink(&progress_);

        atelier::writeArmorTemplates(project_ / "Template");
        testsupport::MesEntries names;
        // Rows 8000 to 8012 carry the template captions, so template 4 finds its name at 8004.
        // With 8018 and the commented 9000 line the name lists come to 13 + 1 + 1 = 15 rows.
        for (int i = 0; i < 13; ++i) names.push_back({8000 + i, atelier::kArmorTemplates[i].menuCaption});
        names.push_back({8018, "Leather Armor"});
        testsupport::writeFile(project_ / "Conf" / "description.mes",
                               "// armor names\r\n" + testsupport::mesText(names) + "//{9000}{old}\r\n");
        testsupport::MesEntries internal;
        // Internal names run parallel to the templates: template 4 shows "2104- iname 4" and
        // template 3 uses 2103.
        for (int i = 0; i < 13; ++i) internal.push_back({2100 + i, std::string("iname ") + std::to_string(i)});
        testsupport::writeMesFile(project_ / "Conf" / "oname.mes", internal);
        testsupport::writeMesFile(project_ / "Conf" / "item_effect.mes", {{0, "No effect"}, {5, "Fire"}});

        // Previews of the bronze plate's inventory art (its ground art has no picture). The list
        // names the art in the game's code page; its picture has that name on disk.
        Bytes plate = atelier::makeArmorTemplate(4);
        // The number is decoded from the template's own inventory words at 0x34C and 0x34E, so the
        // list entries below match whatever art the template names.
        std::uint16_t inv = artNumber(platform::getU16(plate, 0x34C, "a"), platform::getU16(plate, 0x34E, "b"));
        // The byte E2 is the letter â in the single-byte code page. The hex escape ends at the "t"
        // only because "t" is no hex digit; a following letter from a to f would be read as part
        // of the number.
        testsupport::writeMesFile(project_ / "Conf" / "item_inven.mes", {{inv, "pl\xE2te_inv.art"}});
        testsupport::writeMesFile(project_ / "Conf" / "item_ground.mes", {{inv, "plate_gr.art"}});
        fs::create_directories(project_ / "Conf" / "Pics" / "Inventory");
        QImage pic(4, 4, QImage::Format_RGB32);
        pic.fill(Qt::red);
        // Here the same letter is written as a Unicode character, since fromStdString reads UTF-8.
        // The file name is the list entry without ".art", followed by "_0_0_0.bmp". Without this
        // picture the preview check of the first test could not hold, hence the ASSERT.
        ASSERT_TRUE(pic.save(QString::fromStdString((project_ / "Conf/Pics/Inventory/pl\u00e2te_inv_0_0_0.bmp").string()), "BMP"));

        // The three kinds decide which rows the scheme list shows: a body armor lists kinds 0 and
        // 3, the helmet lists kind 9. The first words 100, 200 and 300 keep the schemes' art ids
        // apart.
        scheme("8000 - Robe.gart", 0, 100);
        scheme("8001 - Helm.gart", 9, 200);
        scheme("2185- Blue.gart", 3, 300);
        fs::create_directories(project_ / "Armors");

        // The form comes last because its activation reads the templates, message files and
        // schemes written above. FormActivate is called directly, so no window has to be shown.
        form_ = std::make_unique<TForm1>();
        form_->FormActivate();
    }

    void TearDown() override
    {
        // The form goes first, while the folders and the sink it was made with are still in place.
        // The sink is then cleared because progress_ is destroyed with the fixture.
        form_.reset();
        atelier::setProgressSink(nullptr);
        atelier::AtelierFolder = savedFolder_;
        atelier::GameExePath = savedExe_;
        atelier::LanguageTable = savedLanguage_;
    }

    // Writes a scheme whose ten words count up from `first`, so a value tells its position: with
    // 300, the first word is 300 and the tenth 309. An art id put in the wrong box therefore shows
    // at once.
    void scheme(const char* name, int kind, int first)
    {
        art::GraphicScheme s;
        s.name = name;
        s.kind = static_cast<std::uint16_t>(kind);
        for (int i = 0; i < 10; ++i) s.words[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(first + i);
        testsupport::writeFile(project_ / "Conf" / "GraphicSchemes" / name, art::graphicSchemeText(s));
    }

    // A template copied into the project's Armors folder and opened with "Raw Open".
    fs::path openCopy(std::size_t templateIndex, const char* name = "008313 - Test.pro")
    {
        // The answer has to be scripted before RawOpen1Click, which asks for the file while it
        // runs. The returned path lets a test compare the file's bytes before and after a save.
        fs::path file = project_ / "Armors" / name;
        testsupport::writeFile(file, atelier::makeArmorTemplate(templateIndex));
        dialogs_.answerFile(QString::fromStdString(file.string()));
        form_->RawOpen1Click();
        return file;
    }

    // Returns the scheme rows in the order shown, so comparing against it checks the order as well
    // as the choice of rows.
    QStringList artList() const
    {
        QStringList out;
        for (int i = 0; i < form_->ComboBox5->count(); ++i) out << form_->ComboBox5->itemText(i);
        return out;
    }

    // Members are destroyed in reverse order of declaration, so the temporary folder, declared
    // first, outlives the form and everything else that refers to files in it.
    testsupport::TempDir dir_;
    testsupport::ScriptedDialogs dialogs_;
    ProgressRecorder progress_;
    testsupport::GameFolder game_;
    fs::path project_;
    std::unique_ptr<TForm1> form_;

private:
    fs::path savedFolder_;
    std::string savedExe_;
    std::array<std::string, atelier::kLanguageEntries> savedLanguage_;
};

} // namespace

// Checks the state SetUp leaves behind, with no action of its own. Many later tests start from it
// and rely on the weight of 350 and the unlocked controls.
TEST_F(ArmorAtelier, FirstActivationShowsTheBronzePlateTemplate)
{
    EXPECT_TRUE(form_->windowTitle().startsWith("Armor Atelier - '"));
    EXPECT_TRUE(form_->windowTitle().contains("Generic BronzePlate.pro"));
    EXPECT_TRUE(form_->ArmorLoaded);
    EXPECT_TRUE(form_->OpenDialogFlag);
    EXPECT_TRUE(form_->ComboBox1->isEnabled());
    EXPECT_EQ(form_->edit("Weight :")->text(), "350");
    EXPECT_EQ(form_->edit("Base AC :")->text(), "18");
    EXPECT_EQ(form_->EditId->text(), "8024");
    EXPECT_EQ(form_->ComboBox2->currentText(), "8004- Plate");
    EXPECT_EQ(form_->ComboBox1->currentText(), "2104- iname 4");
    EXPECT_EQ(form_->ComboBox4->currentText(), "0- {No effect}");
    EXPECT_EQ(form_->ComboBox2->count(), 15);  // every line holding braces, the commented one too
    EXPECT_TRUE(form_->checkBox("Identified")->isChecked());
    EXPECT_TRUE(form_->checkBox("Medium Size")->isChecked());
    EXPECT_TRUE(form_->checkBox("Small Size")->isEnabled());
    // The helmet scheme of kind 9 is left out, because the bronze plate is a body armor.
    EXPECT_EQ(artList(), (QStringList{"8000 - Robe.gart", "2185- Blue.gart"}));
    EXPECT_FALSE(form_->Image1->pixmap().isNull());
    EXPECT_TRUE(form_->Image2->pixmap().isNull());
    EXPECT_EQ(progress_.last, "Loading Armor ...");
    EXPECT_FALSE(progress_.open);
}

TEST_F(ArmorAtelier, RawSaveWritesIntoTheTemplateItself)
{
    fs::path plate = project_ / "Template" / "Generic BronzePlate.pro";
    // Makes sure the form still points at the template; otherwise the value read back below would
    // say nothing about where the save went.
    ASSERT_EQ(form_->CurrentArmorFile, plate);
    form_->edit("Worth :")->setText("777");
    form_->RawSave1->trigger();
    EXPECT_EQ(platform::getU32(platform::readFile(plate), 0x344, "worth"), 777u);
}

// An answer of nullopt plays the user's cancel. Checking that an "open" box was asked matters,
// because a click that did nothing at all would also leave the file and the boxes unchanged.
TEST_F(ArmorAtelier, RawOpenAsksAndACancelChangesNothing)
{
    fs::path before = form_->CurrentArmorFile;
    dialogs_.answerFile(std::nullopt);
    form_->RawOpen1Click();
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_EQ(dialogs_.last()->kind, "open");
    EXPECT_EQ(form_->CurrentArmorFile, before);
    EXPECT_TRUE(form_->ArmorLoaded);
    EXPECT_EQ(form_->edit("Weight :")->text(), "350");
    EXPECT_FALSE(progress_.open);
}

TEST_F(ArmorAtelier, NumericBoxesNormaliseTakeTheMinusKeyAndKeepTheirLimits)
{
    QLineEdit* ac = form_->edit("Mag AC :");
    ac->setText("12");
    // The minus key puts the sign in front wherever the cursor stands. A second press does not
    // take it off again: 12 becomes -12 and stays -12.
    key(ac, Qt::Key_Minus, "-");
    EXPECT_EQ(ac->text(), "-12");
    key(ac, Qt::Key_Minus, "-");
    EXPECT_EQ(ac->text(), "-12");
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemInt(atelier::item_r::MagAC), -12);

    QLineEdit* weight = form_->edit("Weight :");
    key(weight, Qt::Key_Minus, "-");  // no sign for the weight
    EXPECT_EQ(weight->text(), "350");
    weight->setText("1234");
    // The cursor goes to the end so that the key would append; the box already holds its four
    // digits, so 1234 does not become 12345.
    weight->setCursorPosition(4);
    key(weight, Qt::Key_5, "5");  // a fifth digit is refused
    key(weight, Qt::Key_A, "a");
    EXPECT_EQ(weight->text(), "1234");
    // An emptied box becomes 0, and that 0 is now the last good value. This is why "12x" below
    // falls back to 0 and not to 1234.
    weight->setText("");
    EXPECT_EQ(weight->text(), "0");
    weight->setText("12x");  // pasted text that is no number goes back to the last value
    EXPECT_EQ(weight->text(), "0");
    // setText does not pass through the key handling, so the weight can get a sign this way
    // although the minus key is refused. The trailing sign is moved to the front and -5 reaches
    // the record.
    weight->setText("5-");
    EXPECT_EQ(weight->text(), "-5");
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemInt(atelier::item_r::Weight), -5);

    QLineEdit* craft = form_->edit("Craft Type :");
    // 9 is above this box's limit, so text and record stay at 0, while 7 is accepted.
    craft->setText("9");
    EXPECT_EQ(craft->text(), "0");
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemByte(atelier::item_r::CraftType), 0);
    craft->setText("7");
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemByte(atelier::item_r::CraftType), 7);
}

TEST_F(ArmorAtelier, ArtIdBoxesWaitForUnlockAndTakeOnlyWords)
{
    QLineEdit* inv = form_->edit("ArtInv1 :");
    EXPECT_FALSE(inv->isEnabled());
    form_->CheckBoxUnlock->click();
    EXPECT_TRUE(inv->isEnabled());
    EXPECT_TRUE(form_->edit("Art??2 :")->isEnabled());
    EXPECT_TRUE(form_->edit("Weight :")->isEnabled());
    // 65535 is the largest value a 16-bit word holds. 70000 cut to a word would be 4464, so the
    // box has to go back to its last value instead.
    inv->setText("65535");
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemWord(atelier::item_r::ArtInv1), 65535);
    inv->setText("70000");
    EXPECT_EQ(inv->text(), "65535");
    // The box text is the telling check here: -1 cast to a word is 65535 too, so the record alone
    // could not show whether the input was refused.
    inv->setText("-1");
    EXPECT_EQ(inv->text(), "65535");
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemWord(atelier::item_r::ArtInv1), 65535);
    form_->CheckBoxUnlock->click();
    EXPECT_FALSE(inv->isEnabled());
}

TEST_F(ArmorAtelier, OneEditSavedChangesOnlyItsBytes)
{
    fs::path file = openCopy(3);
    Bytes before = platform::readFile(file);
    form_->edit("Weight :")->setText("1234");
    dialogs_.clear();
    form_->Save1Click();
    EXPECT_TRUE(dialogs_.saw("Prototype has been saved sucessfully!"));
    EXPECT_TRUE(dialogs_.saw("File : " + QString::fromStdString(file.string())));
    EXPECT_EQ(form_->statusBar()->currentMessage(), " Your Prototype has been saved successfully !");
    // 100 becomes 1234: the two low bytes of the weight differ, every other byte stays.
    EXPECT_EQ(differences(before, platform::readFile(file)), (std::vector<std::size_t>{0x33C, 0x33D}));
    EXPECT_EQ(form_->edit("Weight :")->text(), "1234");  // read again after saving
    EXPECT_FALSE(progress_.open);
}

// The list of changed bytes follows from the values, low byte first. 500 is 0x01F4 and changes two
// bytes. -3 is 0xFFFFFFFD and changes all four. The description goes from 8003 (0x1F43) to 8018
// (0x1F52), so only its low byte at 0x143 changes.
TEST_F(ArmorAtelier, NewArmorFromTheFormHasTheExpectedBytes)
{
    fs::path file = openCopy(3, "008400 - Green Leather.pro");
    Bytes before = platform::readFile(file);
    form_->edit("Hit Points :")->setText("500");
    form_->edit("Mag AC :")->setText("-3");
    form_->edit("Silent Move :")->setText("15");
    int leather = form_->ComboBox2->findText("8018- Leather Armor");
    ASSERT_GE(leather, 0);
    form_->ComboBox2->setCurrentIndex(leather);
    // Qt emits `activated` only when the user picks a row, so the test sets the row and then calls
    // the handler itself.
    form_->ComboBox2Change(leather);
    form_->checkBox("Stolen")->click();
    form_->checkBox("Identified")->click();  // unticked
    form_->checkBox("Large Size")->click();
    form_->Save1Click();

    Bytes after = platform::readFile(file);
    EXPECT_EQ(platform::getU32(after, 0x153, "hp"), 500u);
    EXPECT_EQ(static_cast<std::int32_t>(platform::getU32(after, 0x396, "mag ac")), -3);
    EXPECT_EQ(platform::getU32(after, 0x3F4, "silent"), 15u);
    EXPECT_EQ(platform::getU32(after, 0x143, "description"), 8018u);
    // Stolen sets bit 0x80 and Identified clears bit 0x01 in the byte before it. Comparing with
    // the old bytes also proves that the neighbouring flags are kept.
    EXPECT_EQ(after[0x338], before[0x338] | 0x80);
    EXPECT_EQ(after[0x337], before[0x337] & ~0x01);
    EXPECT_EQ(after[0x38A], 4);
    std::vector<std::size_t> expected = {0x143, 0x153, 0x154, 0x337, 0x338, 0x38A,
                                         0x396, 0x397, 0x398, 0x399, 0x3F4};
    EXPECT_EQ(differences(before, after), expected);
    EXPECT_EQ(form_->ComboBox2->currentText(), "8018- Leather Armor");
}

TEST_F(ArmorAtelier, SaveIsRefusedUntilAValidPrototypeIsLoaded)
{
    // This form is never activated, so unlike form_ it has no template loaded and no current file.
    TForm1 fresh;
    fresh.Save1Click();  // nothing loaded, no file: nothing happens
    EXPECT_TRUE(dialogs_.asked().empty());

    protofix::Layout critter = protofix::canonical();
    // The armor cases in this file use object type 6. Type 2 makes a well-formed prototype of the
    // wrong sort; its type is still shown in EditType although the load is refused.
    critter.objectType = 2;
    fs::path foreign = project_ / "Armors" / "foreign.pro";
    Bytes foreignBytes = protofix::build(critter);
    testsupport::writeFile(foreign, foreignBytes);
    dialogs_.answerFile(QString::fromStdString(foreign.string()));
    form_->RawOpen1Click();
    EXPECT_TRUE(dialogs_.saw("object type 2"));
    EXPECT_EQ(form_->EditType->text(), "2");
    EXPECT_FALSE(form_->ArmorLoaded);
    EXPECT_FALSE(progress_.open);
    dialogs_.clear();
    form_->Save1Click();
    EXPECT_TRUE(dialogs_.saw("nothing was saved"));
    EXPECT_EQ(platform::readFile(foreign), foreignBytes);

    Bytes cut = atelier::makeArmorTemplate(0);
    // 0x300 cuts the file before the armor's weight at 0x33C, so the fields the form needs are no
    // longer there.
    cut.resize(0x300);
    fs::path truncated = project_ / "Armors" / "cut.pro";
    testsupport::writeFile(truncated, cut);
    dialogs_.answerFile(QString::fromStdString(truncated.string()));
    form_->RawOpen1Click();
    EXPECT_TRUE(dialogs_.saw("runs past the end of the file"));
    form_->Save1Click();
    EXPECT_EQ(platform::readFile(truncated), cut);
    EXPECT_FALSE(progress_.open);
}

TEST_F(ArmorAtelier, MissingMessageFileIsReportedAndTheProgressWindowCloses)
{
    fs::remove(project_ / "Conf" / "oname.mes");
    // The progress window goes before the box comes, not after it was answered.
    std::vector<bool> progressOpenAtBox;
    // The callback notes the window's state at the moment the box appears; looking only after the
    // click would miss a window closed too late.
    dialogs_.onMessage([&](const testsupport::AskedDialog& d) {
        if (d.caption == "Missing File") progressOpenAtBox.push_back(progress_.open);
    });
    form_->TemplateClick(3);  // Leather
    // The callback refers to a local vector, so it is taken out before that vector goes out of
    // scope.
    dialogs_.onMessage(nullptr);
    EXPECT_TRUE(dialogs_.saw("Missing File"));
    ASSERT_EQ(progressOpenAtBox.size(), 1u);
    EXPECT_FALSE(progressOpenAtBox[0]) << "\"" << progress_.last << "\" stood beside the box";
    EXPECT_FALSE(progress_.open);
    EXPECT_EQ(form_->edit("Weight :")->text(), "100");
    // Without oname.mes the number stands alone, while the weight and the description name still
    // load.
    EXPECT_EQ(form_->ComboBox1->currentText(), "2103");
    EXPECT_EQ(form_->ComboBox2->currentText(), "8003- Leather");
}

TEST_F(ArmorAtelier, NonBodyKindDisablesTheSizesAndListsItsOwnSchemes)
{
    fs::path file = openCopy(8, "008500 - Helm.pro");  // helmet, kind 9
    EXPECT_FALSE(form_->checkBox("Small Size")->isEnabled());
    EXPECT_EQ(artList(), QStringList{"8001 - Helm.gart"});
    Bytes before = platform::readFile(file);
    // setChecked works on a disabled box, where click() would do nothing. Even with the tick
    // forced, the save must leave the helmet's size byte alone.
    form_->checkBox("Small Size")->setChecked(true);
    form_->Save1Click();
    EXPECT_EQ(platform::readFile(file), before);
}

// Drop-down lists take no typed text: typing picks no scheme and no name row; arrow and page keys
// still move through the rows.
TEST_F(ArmorAtelier, ListsTakeNoTypedTextButMoveWithArrowAndPageKeys)
{
    ASSERT_GT(form_->ComboBox5->count(), 1);
    std::uint16_t art = form_->ArmorRecordImage.proto.itemWord(atelier::item_r::ArtInv1);
    // A plain combo box searches its rows by typed text, so "8" would normally pick "8000 -
    // Robe.gart". The index stays at -1, which means no scheme is chosen and the art ids are kept.
    for (const char* typed : {"8", "8", "2"}) key(form_->ComboBox5, Qt::Key_8, typed);
    EXPECT_EQ(form_->ComboBox5->currentIndex(), -1);
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemWord(atelier::item_r::ArtInv1), art);
    key(form_->ComboBox5, Qt::Key_Down, QString());
    EXPECT_EQ(form_->ComboBox5->currentIndex(), 0);

    // The name list is editable, so the keys go to its inner line edit, as they do when a user
    // types there.
    QLineEdit* name = form_->ComboBox2->lineEdit();
    QString shown = name->text();
    key(name, Qt::Key_A, "a");
    EXPECT_EQ(name->text(), shown);
    int row = form_->ComboBox2->currentIndex();
    key(name, Qt::Key_PageDown, QString());
    EXPECT_NE(form_->ComboBox2->currentIndex(), row);
}

// "Spell Mana :" alone of the armor boxes takes any text; the others digits only.
TEST_F(ArmorAtelier, SpellManaTakesAnyTextTheOtherBoxesDigitsOnly)
{
    // The box gets the key (its text changes, then goes back to the last number, as any text
    // that is not a number does); a digits-only box never sees it.
    struct Case { const char* label; bool reachesTheBox; };
    for (const Case& c : {Case{"Spell Mana :", true}, Case{"Weight :", false}, Case{"Worth :", false}}) {
        QLineEdit* box = form_->edit(c.label);
        box->setText("5");
        QStringList seen;
        // The box ends at "5" in both cases, so only the texts it passes through tell them apart.
        // The watch starts after setText so that it records nothing but the effect of the key.
        auto watch = QObject::connect(box, &QLineEdit::textChanged, [&](const QString& t) { seen << t; });
        box->setCursorPosition(1);
        key(box, Qt::Key_X, "x");
        // The box lives on after this pass of the loop, but `seen` does not, so the connection
        // that refers to it must be cut here.
        QObject::disconnect(watch);
        EXPECT_EQ(seen.contains("5x"), c.reachesTheBox) << c.label;
        EXPECT_EQ(box->text(), "5") << c.label;
    }
}

TEST_F(ArmorAtelier, ChoosingASchemeSetsTheArtIdsAndTheKind)
{
    int blue = form_->ComboBox5->findText("2185- Blue.gart");
    ASSERT_GE(blue, 0);
    form_->ComboBox5->setCurrentIndex(blue);
    form_->ComboBox5Change(blue);
    // The boxes are named in the order of the scheme's words, so box i must show 300 + i. The last
    // pair is kept in the prototype's common part, not in the item part, which is why 309 is read
    // with commonWord.
    const char* order[] = {"ArtInv1 :", "ArtInv2 :", "ArtWld1 :", "ArtWld2 :", "ArtEq1 :",
                           "ArtEq2 :",  "ArtGr1 :",  "ArtGr2 :",  "Art??1 :",  "Art??2 :"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(form_->edit(order[i])->text(), QString::number(300 + i)) << order[i];
    const auto& p = form_->ArmorRecordImage.proto;
    EXPECT_EQ(p.itemWord(atelier::item_r::ArtInv1), 300);
    EXPECT_EQ(p.commonWord(atelier::common_at::ArtFifth2), 309);
    EXPECT_EQ(p.itemByte(atelier::item_r::Kind), 3);

    // A scheme damaged since the list was built: a message, nothing changed.
    testsupport::writeFile(project_ / "Conf/GraphicSchemes/2185- Blue.gart", std::string("Blue\r\nthree\r\n"));
    // The row is still in the list, but the file is read again when it is chosen. It now has two
    // lines where a name, a kind and ten words make 12, and the ids and kind of the earlier choice
    // must stay.
    form_->ComboBox5Change(blue);
    EXPECT_TRUE(dialogs_.saw("instead of 12"));
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemByte(atelier::item_r::Kind), 3);
    EXPECT_EQ(form_->edit("ArtInv1 :")->text(), "300");
}

// A script array whose bitset gives a stored entry no attach point is refused with a message,
// and a save writes nothing: no entry is dropped without a word.
TEST_F(ArmorAtelier, AScriptArrayThatWouldLoseEntriesIsRefused)
{
    struct Case {
        const char* what;
        std::size_t count;
        std::vector<std::uint32_t> bitset;
        bool refused;
    };
    // Each set bit gives one stored entry its attach point. 0xFFFFFFFF places 32 entries, so 36
    // need four more bits, as in 0xF. The value 0x3 places two of three entries. 0x3F in the
    // second word makes 38 bits, and the last two would be attach points 36 and 37. One form opens
    // all the cases in turn, so a refusal must not hold back a later good file.
    const Case cases[] = {
        {"one bitset word", 36, {0xFFFFFFFFu}, true},
        {"no bitset word", 36, {}, true},
        {"too few bits", 3, {0x3, 0}, true},
        {"entries past attach point 35", 38, {0xFFFFFFFFu, 0x3F}, true},
        {"one word, every entry placed", 3, {0x7}, false},
        {"no entries, no word", 0, {}, false},
        {"canonical", 36, {0xFFFFFFFFu, 0xF}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        protofix::Layout l = protofix::canonical();
        l.objectType = 6;
        l.scripts = protofix::ScriptShape{protofix::entries(c.count, 500), c.bitset};
        fs::path file = project_ / "Armors" / "008314 - Bits.pro";
        Bytes bytes = protofix::build(l);
        testsupport::writeFile(file, bytes);
        dialogs_.clear();
        dialogs_.answerFile(QString::fromStdString(file.string()));
        form_->RawOpen1Click();
        EXPECT_EQ(form_->ArmorLoaded, !c.refused);
        if (!c.refused) {
            EXPECT_FALSE(dialogs_.saw("script array"));
            // With no entries, count - 1 would wrap round to a huge index. Scripts are numbered
            // from 500, so the last of 36 entries is 535 at attach point 35.
            if (c.count) {
                EXPECT_EQ(form_->ArmorRecordImage.proto.scripts[c.count - 1].script, 500 + c.count - 1);
            }
            continue;
        }
        ASSERT_NE(dialogs_.last(), nullptr);
        EXPECT_EQ(dialogs_.last()->caption, "Wrong Type");
        EXPECT_TRUE(dialogs_.last()->text.contains("script array"));
        form_->Save1Click();
        EXPECT_EQ(platform::readFile(file), bytes);
    }
}

TEST_F(ArmorAtelier, LoadButtonOpensTheGamePrototypeOfTheName)
{
    fs::path gameProto = game_.root / "data" / "proto" / "008020 - Robe.pro";
    testsupport::writeFile(gameProto, atelier::makeArmorTemplate(0));
    // 8000 is the number in the name list, while the file's own name starts with 008020; the two
    // are not the same number. The weight of 10 below shows that the robe was read, since the
    // bronze plate had 350.
    form_->ComboBox2->setEditText("8000- Robe");
    form_->Button5Click();
    EXPECT_EQ(form_->CurrentArmorFile, gameProto);
    EXPECT_EQ(form_->edit("Weight :")->text(), "10");

    dialogs_.clear();
    // No armor goes with this name, so the load is refused and the robe stays the current file.
    form_->ComboBox2->setEditText("9500- Sword");
    form_->Button5Click();
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_EQ(dialogs_.last()->caption, "Wrong Type");
    EXPECT_EQ(dialogs_.last()->text, "This prototype is not an armor.");
    EXPECT_EQ(form_->CurrentArmorFile, gameProto);
}

TEST_F(ArmorAtelier, NameListsStoreTheChosenNumber)
{
    int row = form_->ComboBox3->findText("8018- Leather Armor");
    form_->ComboBox3->setCurrentIndex(row);
    form_->ComboBox3Change(row);
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemInt(atelier::item_r::Unidentified), 8018);
    // The commented line is a row that can be chosen, but "//9000" is not a usable number, so the
    // 8018 stored just before has to remain.
    int comment = form_->ComboBox3->findText("//9000- old");
    ASSERT_GE(comment, 0);
    form_->ComboBox3->setCurrentIndex(comment);
    form_->ComboBox3Change(comment);
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemInt(atelier::item_r::Unidentified), 8018);
    int fire = form_->ComboBox4->findText("5- {Fire}");
    form_->ComboBox4->setCurrentIndex(fire);
    form_->ComboBox4Change(fire);
    EXPECT_EQ(form_->ArmorRecordImage.proto.itemInt(atelier::item_r::Effect), 5);
}

// Lights form one group and sizes another: a click unticks the other box of its own group. Stolen
// and Hexed are independent flags and can both be ticked.
TEST_F(ArmorAtelier, LightsAndSizesExcludeEachOther)
{
    form_->checkBox("Yellow Light")->click();
    form_->checkBox("White Light")->click();
    EXPECT_FALSE(form_->checkBox("Yellow Light")->isChecked());
    EXPECT_TRUE(form_->checkBox("White Light")->isChecked());
    form_->checkBox("Large Size")->click();
    EXPECT_FALSE(form_->checkBox("Medium Size")->isChecked());
    form_->checkBox("Stolen")->click();
    form_->checkBox("Hexed")->click();
    EXPECT_TRUE(form_->checkBox("Stolen")->isChecked());
}

TEST_F(ArmorAtelier, HintsComeFromTheLanguageTable)
{
    // The edit boxes show their hint when they get the focus, the check boxes when the mouse
    // enters. The events are sent by hand, so neither a visible window nor a real pointer is
    // needed.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(form_->edit("Weight :"), &focus);
    EXPECT_EQ(form_->statusBar()->currentMessage(), "hint 46");
    QApplication::sendEvent(form_->EditId, &focus);
    EXPECT_EQ(form_->statusBar()->currentMessage(), "hint 53");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(form_->checkBox("Blue Light"), &enter);
    EXPECT_EQ(form_->statusBar()->currentMessage(), "hint 95");
}
