// Schematic item prototypes, formula slots of "Conf\schematic.mes" with their texts, and the
// schematic atelier with its slot list driven through their handlers.
#include <gtest/gtest.h>

#include <random>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>

#include "atelier/objects/core/Schematics.h"
#include "atelier/objects/forms/BraceGuard.h"
#include "atelier/objects/forms/SchematicAtelierForm.h"
#include "atelier/objects/forms/SchematicItemSlotsForm.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Bytes.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/platform/shown_box.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

// Drives schematic prototypes and formula slots through the core functions first and then through
// the two forms, on a small project in a temporary folder. SchematicsTest writes the message files
// and a template prototype and points the global paths and progress sink at them;
// SchematicFormsTest adds the forms, which work on the global SchematicEditRecord. Form19 lists
// the slots and saves, loads or deletes their files, while Form17 shows the record and saves its
// formula. The message files have to be in place before Form17 is activated, and a dialog's answer
// has to be queued before the handler that asks.
struct ProgressRecorder : atelier::ProgressSink {
    // True from a status text until closeProgress, so a test that finds it false after a refusal
    // knows that the handler did not leave its progress display open.
    bool open = false;
    void showStatus(const std::string&) override { open = true; }
    void closeProgress() override { open = false; }
};

// A valid schematic that the tests change field by field. Its formula slot and its name,
// description and internal name numbers have entries in the message files of SetUp, so a form can
// show it without further preparation.
atelier::SchematicRecord sampleRecord()
{
    atelier::SchematicRecord r;
    r.protoNumber = 14062;
    r.objectType = 13;
    r.kindValue = 5;
    r.formulaSlot = 7000;
    r.internalName = 5200;
    r.unknownDesc = 9001;
    r.nameDesc = 9000;
    r.itemEffect = 77;
    r.worth = 100;
    r.weight = 5;
    // The field is unsigned but carries a signed value: -3 is stored as 0xFFFFFFFD and shown as -3
    // again in Edit5.
    r.magTech = static_cast<std::uint32_t>(-3);
    return r;
}

// Builds the project anew for each test, so a test may overwrite or remove its files without
// touching the next one.
class SchematicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = dir_ / "Atelier";
        // The forms are constructed without any path, so these globals are how they find the
        // project. They must be set before a form is activated.
        atelier::AtelierFolder = project_;
        game_ = testsupport::makeGameFolder(dir_ / "Game");
        atelier::GameExePath = game_.exe.string();
        atelier::setProgressSink(&progress_);
        conf_ = project_ / "Conf";
        // A formula is seven entries in a row: for slot 7000 these are title, description and
        // drawing (7000 to 7002), two components and the result (7003 to 7005) and the amount
        // (7006). Title and description hold keys into schematic_text.mes, here 600 and 601, not
        // the texts themselves. Slot 6990 stands for the game's own formulas, and 7010 has a
        // drawing but no items.
        testsupport::writeFile(conf_ / "schematic.mes",
                               std::string("// formulas\r\n"
                                           "{6990}{500} //title\r\n{6991}{501}\r\n{6992}{850} //Drawing\r\n"
                                           "{6993}{1234}\r\n{6994}{5678}\r\n{6995}{1234}\r\n{6996}{1}\r\n"
                                           "{7000}{600} //title\r\n{7001}{601} //description\r\n"
                                           "{7002}{850} //Drawing\r\n{7003}{1234} //component 1\r\n"
                                           "{7004}{1234 1235 1236} //component 2\r\n{7005}{5678} //result\r\n"
                                           "{7006}{2} //amount\r\n"
                                           "{7010}{610}\r\n{7011}{611}\r\n{7012}{851}\r\n{7013}{}\r\n{7014}{}\r\n"
                                           "{7015}{}\r\n{7016}{}\r\n"));
        // Text 601 runs over two lines, and 610 is empty, so slot 7010 is listed with nothing
        // behind its dash.
        testsupport::writeFile(conf_ / "schematic_text.mes",
                               std::string("{500}{Game formula}\r\n{501}{Game text}\r\n{600}{Rope lamp}\r\n"
                                           "{601}{Line one\r\nline two}\r\n{610}{}\r\n{611}{x}\r\n"));
        testsupport::writeMesFile(conf_ / "interface.mes",
                                  {{850, "schem_rope.art"}, {851, "blank_scheme.art"}, {852, "schem_lamp.art"}});
        testsupport::writeMesFile(conf_ / "description.mes", {{1234, "Rope"},
                                                              {1235, "Small Rope"},
                                                              {1236, "Large Rope"},
                                                              {5678, "Lamp"},
                                                              {9000, "Rope schematic"},
                                                              {9001, "Old paper"},
                                                              {19000, "Holds 9000 in its number"}});
        testsupport::writeMesFile(conf_ / "oname.mes", {{5200, "Schematic"}});
        // Entry 77, the effect of the sample record, is missing between its neighbours, so a
        // lookup that settles for a nearby line would show a wrong name instead of the empty mark.
        testsupport::writeMesFile(conf_ / "item_effect.mes", {{76, "before"}, {78, "after"}});
        templateFile_ = project_ / "Template" / "Generic Schematic.pro";
        // The template is itself a valid schematic, because the sample record is laid over the
        // generated bytes. The forms show it on their first activation, and WriteSchematicProto
        // takes from it the bytes that the record does not own.
        Bytes t = atelier::MakeSchematicTemplate();
        atelier::SchematicRecord r = sampleRecord();
        atelier::WriteSchematicProtoBytes(r, t);
        testsupport::writeFile(templateFile_, t);
    }
    void TearDown() override
    {
        // The global sink points into this fixture, so it has to be dropped before the fixture is
        // destroyed.
        atelier::setProgressSink(nullptr);
        atelier::AtelierFolder.clear();
        atelier::GameExePath.clear();
    }
    std::string read(const fs::path& p) const { return platform::readFileText(p); }

    // Declared first and therefore destroyed last, after the members that describe places inside
    // it.
    testsupport::TempDir dir_;
    testsupport::GameFolder game_;
    fs::path project_, conf_, templateFile_;
    ProgressRecorder progress_;
};

} // namespace

// Starts each case from the valid sample and changes at most one field, so that field alone
// decides the result. The number cases mark both ends of the range: 14061 is refused while the
// sample's 14062 passes, and 14999 passes while 15000 is refused. 0xFFFFFFFF would be -1 if it
// were compared as a signed number.
TEST(SchematicRecordTest, ValidOnlyAsASchematicOfTheRange)
{
    struct Case {
        void (*change)(atelier::SchematicRecord&);
        bool valid;
    } cases[] = {
        {[](atelier::SchematicRecord&) {}, true},
        {[](atelier::SchematicRecord& r) { r.objectType = 12; }, false},
        {[](atelier::SchematicRecord& r) { r.kindValue = 4; }, false},
        {[](atelier::SchematicRecord& r) { r.formulaSlot = 0; }, false},
        {[](atelier::SchematicRecord& r) { r.internalName = 5201; }, false},
        {[](atelier::SchematicRecord& r) { r.protoNumber = 14061; }, false},
        {[](atelier::SchematicRecord& r) { r.protoNumber = 14999; }, true},
        {[](atelier::SchematicRecord& r) { r.protoNumber = 15000; }, false},
        {[](atelier::SchematicRecord& r) { r.protoNumber = 0xFFFFFFFFu; }, false},
    };
    for (const auto& c : cases) {
        atelier::SchematicRecord r = sampleRecord();
        c.change(r);
        EXPECT_EQ(atelier::IsValidSchematic(r), c.valid) << r.protoNumber;
    }
}

// The writer lays the record over a copy of the template. The template here is a plain byte
// pattern and no schematic, which shows that the writer does not ask for a valid one, just for
// enough bytes.
TEST_F(SchematicsTest, PrototypeFieldsAtTheirOffsetsAndEveryOtherTemplateByteKept)
{
    Bytes t(0x240);
    // Neighbouring bytes differ by 13 modulo 256, so data shifted by a few places cannot match by
    // chance. Byte 20, for example, is 260 - 256 = 4.
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>(i * 13);
    testsupport::writeFile(templateFile_, t);
    atelier::SchematicRecord r = sampleRecord();
    r.protoNumber = 14150;
    fs::path out = project_ / "Schematics" / "014150 - Written.pro";
    atelier::WriteSchematicProto(r, templateFile_, out);
    Bytes b = platform::readFile(out);
    ASSERT_EQ(b.size(), t.size());
    // Several offsets, such as 0x13F and 0x143, are not multiples of four, so the values are read
    // with getU32 from the byte buffer rather than through a struct.
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {0x24, 14150}, {0x34, 13},  {0x1C6, 5}, {0x1CA, 7000}, {0x13F, 5200},
        {0x198, 9001}, {0x143, 9000}, {0x19C, 77}, {0x17C, 100}, {0x174, 5}, {0x190, 0xFFFFFFFDu}};
    // Marks the bytes that belong to the record: eleven fields of four bytes make 44. The other
    // 532 of the 0x240 bytes must equal the template.
    std::vector<bool> owned(b.size(), false);
    for (auto [offset, value] : fields) {
        EXPECT_EQ(platform::getU32(b, offset, "field"), value) << std::hex << offset;
        for (int i = 0; i < 4; ++i) owned[offset + i] = true;
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (!owned[i]) {
            ASSERT_EQ(b[i], t[i]) << i;
        }
    }

    // The result reads as a valid schematic although its template was just a pattern, because the
    // fields that decide validity (number, type, kind, formula slot and internal name) are among
    // those written.
    atelier::SchematicRecord back;
    EXPECT_EQ(atelier::ReadSchematicProto(back, out), atelier::SchematicOk);
    EXPECT_EQ(back.protoNumber, 14150u);
    EXPECT_EQ(back.magTech, 0xFFFFFFFDu);
    EXPECT_EQ(back.nameDesc, 9000u);
}

// The outcomes differ in what they do to the record passed in. A complete prototype of another
// kind is read into it and reported as not valid, while a short or missing file does not replace
// what it held. A caller that must keep its record therefore cannot rely on the result code alone.
TEST_F(SchematicsTest, ReadingRefusesOtherObjectsTruncatedAndMissingFiles)
{
    atelier::SchematicRecord r = sampleRecord();
    Bytes b = platform::readFile(templateFile_);
    platform::putU32(b, 0x1C6, 4, "kind");
    testsupport::writeFile(dir_ / "kind4.pro", b);
    EXPECT_EQ(atelier::ReadSchematicProto(r, dir_ / "kind4.pro"), atelier::SchematicNotValid);
    EXPECT_FALSE(atelier::IsValidSchematic(r));

    // A file too short for the record is refused and leaves the record as it was.
    r = sampleRecord();
    // Cut at 0x1C0, the file ends before the kind at 0x1C6 and the formula slot at 0x1CA, so a
    // full record cannot be read from it.
    testsupport::writeFile(dir_ / "short.pro", Bytes(b.begin(), b.begin() + 0x1C0));
    EXPECT_EQ(atelier::ReadSchematicProto(r, dir_ / "short.pro"), atelier::SchematicUnreadable);
    EXPECT_TRUE(atelier::IsValidSchematic(r));
    EXPECT_EQ(r.worth, sampleRecord().worth);

    r = sampleRecord();
    EXPECT_EQ(atelier::ReadSchematicProto(r, dir_ / "none.pro"), atelier::SchematicMissing);
    EXPECT_TRUE(atelier::IsValidSchematic(r));
}

// The two errors tell the causes apart: a template that is there but too short is a FormatError, a
// missing one an IoError.
TEST_F(SchematicsTest, ATemplateTooShortWritesNothing)
{
    // In 0x100 bytes there is room for the number at 0x24 and the type at 0x34, but the record's
    // other fields lie beyond the end.
    testsupport::writeFile(templateFile_, Bytes(0x100));
    fs::path out = dir_ / "out.pro";
    testsupport::writeFile(out, std::string("keep"));
    EXPECT_THROW(atelier::WriteSchematicProto(sampleRecord(), templateFile_, out), platform::FormatError);
    // The old content survives, so the template has to be checked before the target is touched.
    EXPECT_EQ(read(out), "keep");
    fs::remove(templateFile_);
    EXPECT_THROW(atelier::WriteSchematicProto(sampleRecord(), templateFile_, out), platform::IoError);
}

// A view is put together from four message files. Entry 7000 gives key 600, and 600 in
// schematic_text.mes gives the title; item numbers get their names from description.mes, and
// drawing 850 gets its name from interface.mes, shown without the ending ".art".
TEST_F(SchematicsTest, FormulaViewReadsWordsSizesTextsAndDrawing)
{
    atelier::FormulaView v = atelier::ReadFormulaView(conf_, 7000);
    EXPECT_EQ(v.title, "Rope lamp");
    EXPECT_EQ(v.description, "Line one\r\nline two");
    EXPECT_EQ(v.drawingRow, "850- schem_rope");
    EXPECT_EQ(v.pictureName, "schem_rope");
    // "1234 //component 1": the words after the number are the comment, so it is not sized.
    EXPECT_EQ(v.components[0].rows[0], "1234- Rope");
    EXPECT_FALSE(v.components[0].sized);
    // Entry 7004 holds three numbers, so this component is sized and fills its three rows. One
    // such component is enough to make the whole view sized, as the check of v.sized below shows.
    EXPECT_TRUE(v.components[1].sized);
    EXPECT_EQ(v.components[1].rows[0], "1234- Rope");
    EXPECT_EQ(v.components[1].rows[1], "1235- Small Rope");
    EXPECT_EQ(v.components[1].rows[2], "1236- Large Rope");
    EXPECT_EQ(v.components[2].rows[0], "5678- Lamp");
    EXPECT_TRUE(v.sized);
    EXPECT_EQ(v.amount, "2");
    EXPECT_EQ(v.slotRow, "7000- Rope lamp");
    fs::remove(conf_ / "schematic_text.mes");
    // A missing text file is an error, not a formula with blank texts, which a later save could
    // take for the real ones.
    EXPECT_THROW(atelier::ReadFormulaView(conf_, 7000), platform::IoError);
}

// The flag swaps the list rather than extending it. With false the slots are 7000 and 7010, the
// latter in spite of its empty title; with true they are 6990 and 7000, and 7010 is left out.
TEST_F(SchematicsTest, FormulaListsOfTheProjectOrOfTheWholeGame)
{
    atelier::FormulaLists own = atelier::LoadFormulaLists(conf_, false);
    EXPECT_EQ(own.slotRows, (std::vector<std::string>{"7000- Rope lamp", "7010- "}));
    // The first two rows are the drawings of the listed slots, 850 for 7000 and 851 for 7010.
    // Behind them come 850 and 852 from interface.mes, so 850 is there twice and a search by text
    // finds the earlier row.
    EXPECT_EQ(own.drawingRows,
              (std::vector<std::string>{"850- schem_rope", "851- blank_scheme", "850- schem_rope", "852- schem_lamp"}));
    atelier::FormulaLists all = atelier::LoadFormulaLists(conf_, true);
    EXPECT_EQ(all.slotRows, (std::vector<std::string>{"6990- Game formula", "7000- Rope lamp"}));
}

// Saving follows the keys already in the slot: 600 and 601 stay in schematic.mes, and the new
// texts go under those keys in schematic_text.mes. The comments behind the entries and the
// neighbouring slots are kept.
TEST_F(SchematicsTest, SaveFormulaWritesTheSevenEntries)
{
    atelier::FormulaSave d;
    // The percent sign has to reach the file as typed, which it would not if the text were used as
    // a format string.
    d.title = "100% rope";
    d.description = "First\r\nSecond";
    d.drawing = "852";
    // One row per component, then the result, with the main number first. Empty places are skipped
    // and leave no gap: "1236", "" and "1235" become {1236 1235}.
    d.items = {{{"1234", "1235", ""}, {"5678", "", ""}, {"1236", "", "1235"}}};
    d.sized = true;
    d.amount = "3";
    atelier::FormulaSaveResult r = atelier::SaveFormula(conf_, 7000, d);
    EXPECT_TRUE(r.complete());
    std::string s = read(conf_ / "schematic.mes");
    EXPECT_NE(s.find("{7000}{600} //title\r\n{7001}{601} //description\r\n{7002}{852} //Drawing\r\n"
                     "{7003}{1234 1235} //component 1\r\n{7004}{5678} //component 2\r\n"
                     "{7005}{1236 1235} //result\r\n{7006}{3} //amount\r\n"),
              std::string::npos);
    EXPECT_EQ(read(conf_ / "schematic_text.mes"), "{500}{Game formula}\r\n{501}{Game text}\r\n{600}{100% rope}\r\n"
                                                  "{601}{First\r\nSecond}\r\n{610}{}\r\n{611}{x}\r\n");
    // Not sized: only the main numbers.
    d.sized = false;
    atelier::SaveFormula(conf_, 7000, d);
    EXPECT_NE(read(conf_ / "schematic.mes").find("{7003}{1234} //component 1\r\n"), std::string::npos);
}

// Slot 7500 has no entries, so there are no keys that say where its texts belong. The save reports
// this through its result instead of throwing, and it must find out before it writes the first
// number.
TEST_F(SchematicsTest, SaveFormulaOfASlotWithoutTextEntriesWritesNothing)
{
    std::string before = read(conf_ / "schematic.mes");
    atelier::FormulaSave d;
    d.title = "t";
    d.description = "d";
    atelier::FormulaSaveResult r = atelier::SaveFormula(conf_, 7500, d);
    EXPECT_FALSE(r.textsFound);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(read(conf_ / "schematic.mes"), before);
}

TEST_F(SchematicsTest, NameListsShowTheEntryOfTheNumberItself)
{
    atelier::SchematicNames n = atelier::BuildSchematicNames(conf_, sampleRecord());
    // The line of 19000 also holds the digits 9000; it is not the name of 9000.
    EXPECT_EQ(n.name, "9000- Rope schematic");
    EXPECT_EQ(n.unknown, "9001- Old paper");
    EXPECT_EQ(n.internal, "5200- Schematic");
    EXPECT_EQ(n.effect, "77- <EMPTY>");
    // Rows of the full effect list keep the braces of the file, unlike the single row chosen for
    // the record.
    EXPECT_EQ(n.effects.front(), "76- {before}");
    // One missing name file fails the whole build, so a caller does not get a half-filled set of
    // names.
    fs::remove(conf_ / "oname.mes");
    EXPECT_THROW(atelier::BuildSchematicNames(conf_, sampleRecord()), platform::IoError);
}

// The file is tied to slot 14151 by the number that starts its name, and its 9000 is the number
// whose text the row shows. Both ends of the requested range are included, so 14150 to 14152 gives
// three rows.
TEST_F(SchematicsTest, SlotRowsFreeAndUsed)
{
    fs::path folder = project_ / "Schematics";
    testsupport::writePrototype(folder / "014151 - Written.pro", 9000);
    auto rows = atelier::SchematicSlotRows(folder, 14150, 14152);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (atelier::SlotRow{14150, "14150- [NEW]  ", ""}));
    // The two blanks at the end belong to a free row: "14150-" has 6 characters, the blank 1,
    // "[NEW]" 5 and the last blanks 2, which makes 14.
    EXPECT_EQ(rows[0].text.size(), 14u);
    EXPECT_EQ(rows[1], (atelier::SlotRow{14151, "14151- [NEW]  Rope schematic  <014151 - Written.pro>",
                                         "014151 - Written.pro"}));
    EXPECT_EQ(atelier::SchematicSlotRow(folder, 14151), rows[1]);
    // The number is what stands before the dash, without blanks, so "850 - x" gives the same form
    // of result as "1234- Rope". Saving relies on this to turn shown rows back into numbers.
    EXPECT_EQ(atelier::RowNumberText("1234- Rope"), "1234");
    EXPECT_EQ(atelier::RowNumberText("850 - x"), "850");
}

// Adds both forms to the project of the base class. They are created without a link to each other,
// so the globals Form17 and Form19 both have to be set before a handler of one works on the other.
class SchematicFormsTest : public SchematicsTest {
protected:
    void SetUp() override
    {
        SchematicsTest::SetUp();
        Form17 = new TForm17();
        Form19 = new TForm19();
        // Called by hand because the form is not shown here. It loads the template into
        // SchematicEditRecord and fills the boxes the tests read.
        Form17->FormActivate();
    }
    void TearDown() override
    {
        // The forms go before the base class clears the paths and the sink they work with.
        delete Form19;
        delete Form17;
        Form19 = nullptr;
        Form17 = nullptr;
        SchematicsTest::TearDown();
    }
    // Opening the list again reads the folder afresh, so files a test has just written or removed
    // are taken into account. Row 0 is slot 14150, so slot 14200 is row 50. A test that adds a
    // file has to do so before this call.
    void pickSlotRow(int n)
    {
        Form17->EditSchematics1Click();
        Form19->ListBox1->setCurrentRow(n - 14150);
    }

    // Answers the boxes in place of a user and remembers what was asked. As a member it exists
    // before SetUp runs, so a box raised during the first activation would be recorded as well.
    testsupport::ScriptedDialogs dialogs_;
};

// What is shown can be traced back to sampleRecord, which SetUp wrote into the template: formula
// 7000, name 9000, effect 77, worth 100 and -3 in Edit5.
TEST_F(SchematicFormsTest, FirstActivationShowsTheTemplateAndItsFormula)
{
    EXPECT_EQ(Form17->windowTitle(), "Schematic Atelier - Generic Template");
    EXPECT_EQ(Form17->ComboBox1->count(), 2);
    EXPECT_EQ(Form17->ComboBox1->currentText(), "7000- Rope lamp");
    EXPECT_EQ(Form17->Edit1->text(), "Rope lamp");
    // The text box returns its line ends as a single LF, while the file holds CR LF, so a save has
    // to turn them back.
    EXPECT_EQ(Form17->Memo1->toPlainText(), "Line one\nline two");
    // Each component has three boxes in a row, so 3 to 5 belong to the second component and box 6
    // is the main number of the result.
    EXPECT_EQ(Form17->ItemBoxes[3]->currentText(), "1234- Rope");
    EXPECT_EQ(Form17->ItemBoxes[4]->currentText(), "1235- Small Rope");
    EXPECT_TRUE(Form17->CheckBox2->isChecked());
    EXPECT_TRUE(Form17->ItemBoxes[4]->isEnabled());
    EXPECT_EQ(Form17->Edit2->text(), "2");
    EXPECT_EQ(Form17->ComboBox11->currentText(), "850- schem_rope");
    EXPECT_EQ(Form17->ComboBox14->currentText(), "9000- Rope schematic");
    EXPECT_EQ(Form17->ComboBox13->currentText(), "77- <EMPTY>");
    EXPECT_EQ(Form17->Edit3->text(), "100");
    EXPECT_EQ(Form17->Edit5->text(), "-3");
    EXPECT_FALSE(progress_.open);
    EXPECT_TRUE(dialogs_.asked().empty());
}

TEST_F(SchematicFormsTest, ShowingGameFormulasListsThemAndShowsTheFirst)
{
    Form17->CheckBox1->setChecked(true);
    // setChecked changes the state without a click, so the click handler has to be called
    // separately.
    Form17->CheckBox1Click();
    ASSERT_EQ(Form17->ComboBox1->count(), 2);
    EXPECT_EQ(Form17->ComboBox1->itemText(0), "6990- Game formula");
    // Switching the list also changes the record being edited: its formula goes from 7000 to 6990,
    // which a following save of the schematic would store.
    EXPECT_EQ(SchematicEditRecord.formulaSlot, 6990u);
    EXPECT_EQ(Form17->Edit1->text(), "Game formula");
    EXPECT_FALSE(Form17->CheckBox2->isChecked());
}

// Goes from a refused save to a successful one on the same form, to show that the refusal leaves
// the form usable.
TEST_F(SchematicFormsTest, SaveFormulaChecksItsTextsAndWrites)
{
    std::string before = read(conf_ / "schematic.mes");
    Form17->Edit1->clear();
    Form17->Button1Click();
    EXPECT_EQ(dialogs_.last()->caption, "Empty Text Field");
    EXPECT_EQ(read(conf_ / "schematic.mes"), before);

    Form17->Edit1->setText("Lamp of 50%");
    Form17->Edit2->setText("4");
    Form17->Button1Click();
    EXPECT_NE(read(conf_ / "schematic.mes").find("{7004}{1234 1235 1236} //component 2\r\n{7005}{5678} //result\r\n"
                                                 "{7006}{4} //amount\r\n"),
              std::string::npos);
    EXPECT_NE(read(conf_ / "schematic_text.mes").find("{600}{Lamp of 50%}"), std::string::npos);
    // The row in the slot list takes over the new title at once, without the list being loaded
    // again.
    EXPECT_EQ(Form17->ComboBox1->itemText(0), "7000- Lamp of 50%");
    // The one box asked is the refusal above, so a successful formula save is silent.
    EXPECT_EQ(dialogs_.asked().size(), 1u);
}

// Braces delimit the entries of a message file, so a closing one inside a text would end its entry
// early. They are dropped while typing, and the rest of the text stays.
TEST_F(SchematicFormsTest, BracesTypedIntoTheTitleOrDescriptionAreRefusedWithAHint)
{
    Form17->Edit1->clear();
    protofix::typeText(Form17->Edit1, "Sword Kit {v2}");
    EXPECT_EQ(Form17->Edit1->text(), "Sword Kit v2");
    EXPECT_EQ(Form17->statusBar()->currentMessage(), kBraceRefusedHint);
    Form17->Memo1->clear();
    protofix::typeText(Form17->Memo1, "a}b");
    EXPECT_EQ(Form17->Memo1->toPlainText(), "ab");
    Form17->Button1Click();
    std::string text = read(conf_ / "schematic_text.mes");
    EXPECT_NE(text.find("{600}{Sword Kit v2}"), std::string::npos);
}

// The game reads its message files in Windows-1252. A typed title or description holding a letter
// of another script is refused on "Save Formula", in a box naming the text and the letter: neither
// file changes by a byte and the box keeps what was typed. A letter of the code page is stored as
// its single byte.
TEST_F(SchematicFormsTest, TypedTextsTheGameCodePageCannotHoldAreRefusedOnSave)
{
    struct Case {
        const char* what;
        QWidget* box;
        const char* typed;    // UTF-8
        const char* refused;  // the letter named in the box, nullptr when the text is stored
        const char* stored;   // the text entry as written (Windows-1252)
    };
    // In the two stored cases the typed UTF-8 pair C3 A9 or C3 A7 has to arrive in the file as the
    // single byte E9 or E7.
    const Case cases[] = {
        {"title, Cyrillic", Form17->Edit1, "\xD0\x9B\xD0\xB0\xD0\xBC\xD0\xBF\xD0\xB0", "\"\xD0\x9B\" (U+041B)", nullptr},
        {"description, Chinese", Form17->Memo1, "Rope \xE4\xB8\xAD", "\"\xE4\xB8\xAD\" (U+4E2D)", nullptr},
        {"title, Latin", Form17->Edit1, "Lampe \xC3\xA9", nullptr, "{600}{Lampe \xE9}"},
        {"description, Latin", Form17->Memo1, "Fa\xC3\xA7on", nullptr, "{601}{Fa\xE7on}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changing the formula asks first when there are unsaved changes. The answer is queued
        // just for that case, since an unused one could be taken by a later box.
        if (Form17->hasUnsavedChanges()) dialogs_.answer(platform::MsgResult::Yes);  // drop the refused text
        Form17->ComboBox1Change(0);  // the formula as the files hold it
        // Read again in each round, because a stored case changes the text file for the cases
        // behind it.
        const std::string formulas = read(conf_ / "schematic.mes"), texts = read(conf_ / "schematic_text.mes");
        protofix::retypeText(c.box, QString::fromUtf8(c.typed));
        // Forgets the question about unsaved changes, so what is recorded from here on comes from
        // the save.
        dialogs_.clear();
        Form17->Button1->click();
        if (c.refused) {
            ASSERT_NE(dialogs_.last(), nullptr);
            protofix::expectCodePageRefusal(*dialogs_.last(), "Schematic Atelier", c.typed, c.refused);
            EXPECT_EQ(read(conf_ / "schematic.mes"), formulas);
            EXPECT_EQ(read(conf_ / "schematic_text.mes"), texts);
            EXPECT_EQ(protofix::shownText(c.box), QString::fromUtf8(c.typed));
            // The slot list must not show a title that was refused, as it would then differ from
            // the file.
            EXPECT_EQ(Form17->ComboBox1->itemText(0).left(6), "7000- ");
            EXPECT_FALSE(Form17->ComboBox1->itemText(0).contains(QString::fromUtf8(c.typed)));
        } else {
            EXPECT_TRUE(dialogs_.asked().empty());
            EXPECT_NE(read(conf_ / "schematic_text.mes").find(c.stored), std::string::npos);
        }
    }
}

TEST_F(SchematicFormsTest, SaveFormulaWithoutItsItemsWritesNothing)
{
    std::string before = read(conf_ / "schematic.mes");
    // Box 6 holds the main number of the result (component index 2 times 3 boxes). Without it the
    // formula would produce nothing, so the save stops before either file is written.
    Form17->ItemBoxes[6]->setEditText(QString());
    Form17->Button1Click();
    EXPECT_EQ(dialogs_.last()->caption, "Empty Item Field");
    EXPECT_EQ(read(conf_ / "schematic.mes"), before);
}

// Saves the same record three times: into a free slot, then over the used slot with the question
// answered No, and at last with Yes.
TEST_F(SchematicFormsTest, SlotListSavesIntoAFreeSlotWithoutAskingAndAsksForAUsedOne)
{
    pickSlotRow(14150);
    Form19->Button1Click();
    fs::path file = project_ / "Schematics" / "014150 - Written.pro";
    ASSERT_TRUE(fs::exists(file));
    Bytes b = platform::readFile(file);
    // The slot decides the number in the file: the record came from the template with 14062 and is
    // written with 14150.
    EXPECT_EQ(platform::getU32(b, 0x24, "number"), 14150u);
    EXPECT_EQ(platform::getU32(b, 0x143, "name"), 9000u);
    EXPECT_EQ(platform::getU32(b, 0x190, "magtech"), 0xFFFFFFFDu);
    EXPECT_EQ(dialogs_.last()->caption, "Save Successful");
    // The row is refreshed by the save, so the next save finds the slot used and asks.
    EXPECT_EQ(Form19->ListBox1->item(0)->text(), "14150- [NEW]  Rope schematic  <014150 - Written.pro>");

    Form17->Edit3->setText("250");
    dialogs_.answer(platform::MsgResult::No);
    Form19->Button1Click();
    // The question is still the last box, so answering No ends the save without a message of
    // success. The file keeps worth 100 although the box says 250.
    EXPECT_EQ(dialogs_.last()->caption, "Overwrite");
    EXPECT_EQ(platform::getU32(platform::readFile(file), 0x17C, "worth"), 100u);
    dialogs_.answer(platform::MsgResult::Yes);
    Form19->Button1Click();
    EXPECT_EQ(platform::getU32(platform::readFile(file), 0x17C, "worth"), 250u);
}

TEST_F(SchematicFormsTest, LoadAndDeleteASlot)
{
    atelier::SchematicRecord r = sampleRecord();
    r.protoNumber = 14200;
    // Formula 6990 is not in the project's own slot list, yet loading a schematic that uses it
    // must still show its texts.
    r.formulaSlot = 6990;
    r.worth = 42;
    atelier::WriteSchematicProto(r, templateFile_, project_ / "Schematics" / "014200 - Written.pro");
    pickSlotRow(14200);
    // Shown first, so that the check below proves that a successful load closes the list.
    Form19->show();
    Form19->Button2Click();
    EXPECT_EQ(Form17->windowTitle(), "Schematic Atelier - 014200 - Written.pro");
    EXPECT_EQ(Form17->Edit3->text(), "42");
    EXPECT_EQ(Form17->Edit1->text(), "Game formula");
    EXPECT_FALSE(Form19->isVisible());

    // The load has closed the list, so it is opened and the row chosen again before deleting.
    pickSlotRow(14200);
    dialogs_.answer(platform::MsgResult::Yes);
    Form19->Button3Click();
    EXPECT_EQ(dialogs_.last()->caption, "Deleting File");
    EXPECT_FALSE(fs::exists(project_ / "Schematics" / "014200 - Written.pro"));
    // Row 50 is slot 14200 (14200 - 14150). After the delete it reads as a free slot, with the two
    // blanks at its end.
    EXPECT_EQ(Form19->ListBox1->item(50)->text(), "14200- [NEW]  ");
}

TEST_F(SchematicFormsTest, ButtonsWithoutASelectedRowAskForOne)
{
    Form17->EditSchematics1Click();
    // Row -1 means that no row is current. The handlers have to test for it before they work out a
    // slot number from the row.
    Form19->ListBox1->setCurrentRow(-1);
    // The script is cleared in each round, so a handler that asks nothing cannot pass on the box
    // of the one before.
    for (auto handler : {&TForm19::Button1Click, &TForm19::Button2Click, &TForm19::Button3Click}) {
        dialogs_.clear();
        (Form19->*handler)();
        ASSERT_NE(dialogs_.last(), nullptr);
        EXPECT_EQ(dialogs_.last()->text, "Please Select a slot from the list.");
    }
}

TEST_F(SchematicFormsTest, AShortSlotFileIsRefusedAndTheRecordStaysSavable)
{
    Bytes b = platform::readFile(templateFile_);
    // The name makes it a used slot in the list, while the length stops the load: 0x100 bytes do
    // not reach most of the record's fields.
    testsupport::writeFile(project_ / "Schematics" / "014210 - Written.pro", Bytes(b.begin(), b.begin() + 0x100));
    pickSlotRow(14210);
    Form19->show();
    Form19->Button2Click();
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_TRUE(dialogs_.last()->text.contains("014210 - Written.pro"));
    EXPECT_EQ(Form17->windowTitle(), "Schematic Atelier - Generic Template");
    // A load that filled the record in part before it failed would leave an invalid one here, and
    // the save into slot 14150 below could not succeed.
    EXPECT_TRUE(atelier::IsValidSchematic(SchematicEditRecord));

    pickSlotRow(14150);
    Form19->Button1Click();
    EXPECT_TRUE(fs::exists(project_ / "Schematics" / "014150 - Written.pro"));
    EXPECT_EQ(dialogs_.last()->caption, "Save Successful");
}

// A slot file of another kind or type is refused and changes nothing: the record, the caption and
// the boxes keep the schematic shown, so the next save into a free slot writes it.
TEST_F(SchematicFormsTest, LoadingAPrototypeOfAnotherKindIsRefusedAndChangesNothing)
{
    struct Case {
        const char* what;
        void (*change)(atelier::SchematicRecord&);
    };
    const Case cases[] = {
        {"kind 4", [](atelier::SchematicRecord& r) { r.kindValue = 4; }},
        {"type 7", [](atelier::SchematicRecord& r) { r.objectType = 7; }},
        {"internal name 5201", [](atelier::SchematicRecord& r) { r.internalName = 5201; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy taken before the load, so that the whole record can be compared afterwards and
        // not just the fields that are shown.
        const atelier::SchematicRecord shown = SchematicEditRecord;
        atelier::SchematicRecord r = sampleRecord();
        r.protoNumber = 14300;
        // Worth 7 differs from the 100 on display, so a record taken over from the refused file
        // would show in Edit3.
        r.worth = 7;
        c.change(r);
        atelier::WriteSchematicProto(r, templateFile_, project_ / "Schematics" / "014300 - Written.pro");
        dialogs_.clear();
        pickSlotRow(14300);
        Form19->Button2Click();
        EXPECT_TRUE(dialogs_.saw("The Schematic doesn't appear to be valid!"));
        EXPECT_EQ(dialogs_.last()->caption, "Invalid Schematic");
        EXPECT_FALSE(progress_.open);
        // ReadSchematicProto fills the record it is given even when the kind is wrong, so the form
        // has to keep or restore its own record around the call.
        EXPECT_EQ(SchematicEditRecord, shown);
        EXPECT_EQ(Form17->windowTitle(), "Schematic Atelier - Generic Template");
        EXPECT_EQ(Form17->Edit3->text(), "100");
        EXPECT_EQ(Form17->ComboBox14->currentText(), "9000- Rope schematic");

        // The schematic shown is still saved into a free slot.
        fs::remove(project_ / "Schematics" / "014150 - Written.pro");
        pickSlotRow(14150);
        Form19->Button1Click();
        EXPECT_EQ(dialogs_.last()->caption, "Save Successful");
        Bytes saved = platform::readFile(project_ / "Schematics" / "014150 - Written.pro");
        EXPECT_EQ(platform::getU32(saved, 0x24, "number"), 14150u);
        EXPECT_EQ(platform::getU32(saved, 0x1C6, "kind"), 5u);
        EXPECT_EQ(platform::getU32(saved, 0x34, "type"), 13u);
        EXPECT_EQ(platform::getU32(saved, 0x17C, "worth"), 100u);
    }
}

// A folder named like a slot file is no used slot; one that took a listed file's place is
// refused with a message and changes nothing.
TEST_F(SchematicFormsTest, AFolderNamedLikeASlotFileIsNeitherListedNorLoaded)
{
    fs::create_directories(project_ / "Schematics" / "014157 - Dir.pro");
    pickSlotRow(14157);
    EXPECT_EQ(Form19->ListBox1->currentItem()->text(), "14157- [NEW]  ");
    // Loading a free slot does nothing and asks nothing, and the folder must not turn it into a
    // used one.
    Form19->Button2Click();
    EXPECT_TRUE(dialogs_.asked().empty());

    atelier::SchematicRecord r = sampleRecord();
    r.protoNumber = 14158;
    fs::path file = project_ / "Schematics" / "014158 - Written.pro";
    atelier::WriteSchematicProto(r, templateFile_, file);
    pickSlotRow(14158);
    // The swap comes after the list was filled, so the row still names the file while a folder is
    // now in its place. The load therefore cannot trust the list and has to look at the disk
    // again.
    fs::remove(file);
    fs::create_directories(file);
    Form19->Button2Click();
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_TRUE(dialogs_.last()->text.contains("014158 - Written.pro"));
    EXPECT_EQ(Form17->windowTitle(), "Schematic Atelier - Generic Template");
}

// With a record that is not a schematic the four name lists are emptied, rows and texts, before
// the refusal.
TEST_F(SchematicFormsTest, AnInvalidRecordEmptiesTheNameLists)
{
    // The lists have to hold rows at first, or finding them empty at the end would prove nothing.
    ASSERT_GT(Form17->ComboBox12->count(), 0);
    ASSERT_GT(Form17->ComboBox14->count(), 0);
    // The record is spoiled directly, because a load of such a file is refused and would leave the
    // record valid.
    SchematicEditRecord.kindValue = 4;
    Form17->FillDescriptions();
    EXPECT_TRUE(dialogs_.saw("The Schematic doesn't appear to be valid!"));
    for (QComboBox* box : {Form17->ComboBox12, Form17->ComboBox13, Form17->ComboBox14, Form17->ComboBox15}) {
        EXPECT_EQ(box->count(), 0);
        EXPECT_TRUE(box->currentText().isEmpty());
    }
    EXPECT_FALSE(progress_.open);
}

// Shown for the first time (its lists filled as it shows), the atelier lies in the middle of the
// screen's free area, with no edge off it where its size allows.
TEST_F(SchematicFormsTest, TheAtelierOpensInTheMiddleOfTheScreenAndWhollyOnIt)
{
    // A separate form, since the one of the fixture has already been activated by hand and this
    // test is about the first showing.
    TForm17 fresh;
    fresh.show();
    // Lets the pending events run, so the position is read after the form has reacted to being
    // shown.
    QCoreApplication::processEvents();
    QRect area = fresh.screen()->availableGeometry();
    QRect frame = fresh.frameGeometry();
    SCOPED_TRACE(QString("%1,%2 %3x%4 on %5x%6").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                     .arg(area.width()).arg(area.height()).toStdString());
    EXPECT_GE(frame.top(), area.top());
    EXPECT_GE(frame.left(), area.left());
    // A form larger than the free area cannot lie wholly on it, so then just its top and left
    // edges are checked. The one pixel of tolerance allows for the rounding when an odd size is
    // halved.
    if (frame.height() <= area.height()) {
        EXPECT_LE(frame.bottom(), area.bottom());
        EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
    }
    if (frame.width() <= area.width()) {
        EXPECT_LE(frame.right(), area.right());
        EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    }
    fresh.hide();
}

TEST_F(SchematicFormsTest, DrawingPicturesComeFromThePicturesFolderOnly)
{
    fs::path pics = conf_ / "Pics" / "Interface";
    fs::create_directories(pics);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture of row "852- schem_lamp" is looked for under the drawing's name with
    // "_0_0_0.bmp" behind it.
    ASSERT_TRUE(image.save(QString::fromStdString((pics / "schem_lamp_0_0_0.bmp").string())));
    // Cleared so that a picture left from an earlier row cannot pass for the one just chosen.
    Form17->Image1->clear();
    Form17->ComboBox11Change(Form17->ComboBox11->findText("852- schem_lamp"));
    EXPECT_FALSE(Form17->Image1->pixmap().isNull());

    // A drawing row whose name would leave the folder shows nothing.
    Form17->Image1->clear();
    // The path leads out of the folder and back to the very picture saved above. Were the name
    // simply joined to the folder, the picture would be found, so the empty image shows that the
    // name itself was turned down.
    Form17->ComboBox11->addItem("853- ../Interface/schem_lamp");
    Form17->ComboBox11Change(Form17->ComboBox11->count() - 1);
    EXPECT_TRUE(Form17->Image1->pixmap().isNull());
}

// A box asked while the schematic list (a stay-on-top window) is the active window is owned by
// the list, so the window manager stacks it above the list: Load of a slot file of another kind
// gives its "Invalid Schematic" box in front of the list, not behind it.
TEST_F(SchematicFormsTest, LoadOfASchematicOfAnotherKindAsksInABoxOwnedByTheList)
{
    atelier::SchematicRecord r = sampleRecord();
    r.protoNumber = 14300;
    r.kindValue = 4;
    atelier::WriteSchematicProto(r, templateFile_, project_ / "Schematics" / "014300 - Written.pro");
    Form17->show();
    pickSlotRow(14300);
    ASSERT_TRUE(Form19->isVisible());
    ASSERT_TRUE(Form19->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The list has to be the active window at the moment of the click, because the owner of the
    // box is chosen from that.
    QApplication::setActiveWindow(Form19);
    platform::setDialogs(nullptr);  // the program's own boxes, not a script
    // Created before the click, because the box opens and has to be dealt with while the click is
    // still running.
    testsupport::BoxCatcher catcher;
    Form19->Button2->click();
    ASSERT_TRUE(catcher.shown().seen);
    EXPECT_EQ(catcher.shown().title, "Invalid Schematic");
    EXPECT_EQ(catcher.shown().parent, Form19) << "the box is owned by another window than the list";
    EXPECT_TRUE(catcher.shown().staysOnTop());
}

// "Save Formula" with nothing changed writes both message files as they were, over the odd forms
// the title and description entries take: one the atelier cannot write back as it stands (its
// number on two lines, "#" or "//" in it, never closed) is shown read-only and kept; one it can
// (a comment behind it, its closing brace on a line of its own, LF line ends) stays editable.
TEST_F(SchematicFormsTest, AnUnchangedSaveFormulaWritesBothFilesAsTheyWere)
{
    struct Case {
        const char* name;
        std::string texts;  // entries 600 (title) and 601 (description)
        bool titleReadOnly, descriptionReadOnly;
    };
    const Case cases[] = {
        {"a comment behind the title", "{600}{Rope lamp} // t\r\n{601}{Line one\r\nline two}\r\n", false, false},
        {"the closing brace on its own line", "{600}{Rope lamp}\r\n{601}{Line one\r\nline two\r\n}\r\n", false, false},
        {"LF line ends, no final line end", "{600}{Rope lamp}\n{601}{Line one\nline two}", false, false},
        {"the title twice", "{600}{Rope lamp}\r\n{601}{Line one}\r\n{600}{Other}\r\n", true, false},
        {"a remark in the title", "{600}{Rope lamp #2}\r\n{601}{Line one}\r\n", true, false},
        {"\"//\" in the description", "{600}{Rope lamp}\r\n{601}{Line one // note}\r\n", false, true},
        {"a description that never closes", "{600}{Rope lamp}\r\n{601}{Line one\r\n{610}{}\r\n{611}{x}\r\n", false, true},
        {"a title longer than its box", "{600}{" + std::string(70, 'T') + "}\r\n{601}{Line one}\r\n", false, false},
    };
    const std::string formulas = read(conf_ / "schematic.mes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(conf_ / "schematic_text.mes", c.texts);
        // A new form has to read the rewritten text file, as the old one still holds the formula
        // of the round before.
        delete Form17;
        Form17 = new TForm17();
        Form17->FormActivate();
        // A value longer than the box lets a user type is kept whole or kept read-only, never cut.
        const bool cut = Form17->Edit1->text().toStdString() != Form17->ShownFormula.title;
        EXPECT_EQ(Form17->Edit1->isReadOnly(), c.titleReadOnly || cut);
        EXPECT_EQ(Form17->Memo1->isReadOnly(), c.descriptionReadOnly);
        dialogs_.clear();
        // No box was touched since activation, so any byte that changes comes from the reading and
        // writing itself.
        Form17->Button1->click();
        EXPECT_TRUE(dialogs_.asked().empty()) << (dialogs_.last() ? dialogs_.last()->text.toStdString() : "");
        EXPECT_EQ(read(conf_ / "schematic_text.mes"), c.texts);
        EXPECT_EQ(read(conf_ / "schematic.mes"), formulas);
    }
}

// Title and description entries built from the odd-input axes with a fixed seed (tabs, lone CRs,
// LF-only lines, no final line end, a byte-order mark, "#", "//", braces, repeated keys, entries
// that never close, code-page and undefined bytes, texts longer than the boxes), run through the
// atelier: "Save Formula" with nothing changed asks nothing (a text that reads empty is refused
// with the atelier's box) and writes both files as they were.
TEST_F(SchematicFormsTest, GeneratedTextFilesSavedUnchangedKeepTheirBytes)
{
    // The sequence of mt19937 is set by the C++ standard, and the draws use the remainder instead
    // of a library distribution, so seed 37 gives the same 40 files on each platform.
    std::mt19937 rng(37);
    const std::vector<std::string> pieces = {"Rope", " ", "\t", "\r", "#2", "//", "\"", "\xE9", "\x81", "{",
                                             "}", "\r\n", "\n", std::string(70, 'T'), std::string(130, 'd')};
    // CR LF is listed twice, so it is drawn about two times in three.
    const std::vector<std::string> ends = {"\r\n", "\r\n", "\n"};
    const std::string formulas = read(conf_ / "schematic.mes");
    for (int round = 0; round < 40; ++round) {
        std::string bytes = rng() % 6 == 0 ? "\xEF\xBB\xBF" : "";
        const int lines = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < lines; ++i) {
            // Values 2 to 4 reach the default branch, so about three lines in five are a title or
            // description entry.
            switch (rng() % 5) {
            case 0: bytes += "// note"; break;
            case 1: bytes += "{610}{other}"; break;
            default:
                // The key is 600 or 601 at random, so a file of up to four lines may hold one of
                // them twice or not at all.
                bytes += "{" + std::to_string(600 + rng() % 2) + "}{";
                for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) bytes += pieces[rng() % pieces.size()];
                // About one entry in five stays open and so runs on into the lines behind it.
                if (rng() % 5) bytes += "}";
                if (rng() % 4 == 0) bytes += " // behind";
            }
            // Lines are separated in any case, but the last one gets a line end in just about half
            // of the files.
            if (i + 1 < lines || rng() % 2) bytes += ends[rng() % ends.size()];
        }
        SCOPED_TRACE(::testing::PrintToString(bytes));
        testsupport::writeFile(conf_ / "schematic_text.mes", bytes);
        delete Form17;
        Form17 = new TForm17();
        Form17->FormActivate();
        dialogs_.clear();
        // A title or description that reads empty is refused with the atelier's own box.
        const bool empty = Form17->Edit1->text().isEmpty() || Form17->Memo1->toPlainText().isEmpty();
        Form17->Button1->click();
        if (empty) {
            EXPECT_TRUE(dialogs_.saw("One of the formula's text is empty, please use a proper title and description."));
        } else {
            EXPECT_TRUE(dialogs_.asked().empty()) << (dialogs_.last() ? dialogs_.last()->text.toStdString() : "");
        }
        // Stops at the first damaged file, whose bytes the trace above prints.
        ASSERT_EQ(read(conf_ / "schematic_text.mes"), bytes);
        ASSERT_EQ(read(conf_ / "schematic.mes"), formulas);
    }
}

// An edit of the title rewrites the title's entry alone: the description kept read-only, the
// comment behind the title and every other entry keep their bytes.
TEST_F(SchematicFormsTest, EditingTheTitleRewritesItsEntryAlone)
{
    // The "//" stands behind the braces in the title entry and inside them in the description
    // entry, so the title can be edited and the description is locked.
    const std::string texts = "{600}{Rope lamp} // t\r\n{601}{Line one // note}\r\n";
    testsupport::writeFile(conf_ / "schematic_text.mes", texts);
    const std::string formulas = read(conf_ / "schematic.mes");
    delete Form17;
    Form17 = new TForm17();
    Form17->FormActivate();
    ASSERT_TRUE(Form17->Memo1->isReadOnly());
    // With the old title selected, the typed text replaces it instead of being added to it.
    Form17->Edit1->selectAll();
    protofix::typeText(Form17->Edit1, "Oil lamp");
    Form17->Button1->click();
    EXPECT_EQ(read(conf_ / "schematic_text.mes"), "{600}{Oil lamp} // t\r\n{601}{Line one // note}\r\n");
    EXPECT_EQ(read(conf_ / "schematic.mes"), formulas);
}

// The words of a formula entry are kept as the atelier reads them: blanks between them and a
// number whose prototype has no name survive an unchanged save; an entry to be changed that
// holds more than its numbers is refused with a box and nothing is written.
TEST_F(SchematicsTest, SaveFormulaKeepsWhatItDoesNotChangeAndRefusesWhatItWouldCut)
{
    std::string formulas = read(conf_ / "schematic.mes");
    const std::string from = "{7004}{1234 1235 1236} //component 2";
    // Differs from what a fresh write would give in three ways: two blanks between numbers, 4321,
    // which has no name in description.mes, and another comment.
    formulas.replace(formulas.find(from), from.size(), "{7004}{1234  1235 4321} // two");
    testsupport::writeFile(conf_ / "schematic.mes", formulas);
    const atelier::FormulaView v = atelier::ReadFormulaView(conf_, 7000);
    EXPECT_EQ(v.components[1].rows[2], "4321- ");  // no prototype of that number: still shown
    atelier::FormulaSave d;
    d.title = v.title;
    d.description = v.description;
    d.drawing = "850";
    // The same numbers as in the file, without the extra blank. The save has to compare numbers
    // and not text to see that entry 7004 is unchanged.
    d.items = {{{"1234", "", ""}, {"1234", "1235", "4321"}, {"5678", "", ""}}};
    d.sized = true;
    d.amount = "2";
    EXPECT_TRUE(atelier::SaveFormula(conf_, 7000, d).complete());
    EXPECT_EQ(read(conf_ / "schematic.mes"), formulas);

    const std::string cut = "{7005}{5678 #9} //result";
    // 21 is the length of the text replaced: 6 for the key, 6 for the value, a blank and 8 for the
    // comment.
    formulas.replace(formulas.find("{7005}{5678} //result"), 21, cut);
    testsupport::writeFile(conf_ / "schematic.mes", formulas);
    // Now the result differs from its entry, which also holds "#9". Writing 1236 would drop that
    // part, so the save throws, and the entries before it must not have been written either.
    d.items[2][0] = "1236";
    EXPECT_THROW(atelier::SaveFormula(conf_, 7000, d), atelier::MesEntryLocked);
    EXPECT_EQ(read(conf_ / "schematic.mes"), formulas);
}

// Every formula of the demo world, read as the atelier shows it and saved unchanged, leaves both
// message files as they were.
TEST_F(SchematicsTest, EveryDemoFormulaSavedUnchangedKeepsBothFiles)
{
    for (const auto& [name, text] : testsupport::demoMessageFiles()) {
        // The demo names use backslashes. For a name without one, npos + 1 wraps round to 0 and
        // the whole name is kept.
        const std::string file = name.substr(name.rfind('\\') + 1);
        if (file == "schematic.mes" || file == "schematic_text.mes" || file == "interface.mes" ||
            file == "description.mes")
            testsupport::writeFile(conf_ / file, text);
    }
    const std::string formulas = read(conf_ / "schematic.mes"), texts = read(conf_ / "schematic_text.mes");
    int saved = 0;
    // Slots lie ten apart, and n + 2 is the drawing entry. A slot without a drawing is taken as
    // unused and skipped.
    for (std::int32_t n = atelier::kFirstFormulaSlot; n <= atelier::kLastFormulaSlot; n += 10) {
        if (atelier::ReadMesEntry(conf_ / "schematic.mes", n + 2, false).empty()) continue;
        const atelier::FormulaView v = atelier::ReadFormulaView(conf_, n);
        EXPECT_TRUE(v.titleReadOnly.empty() && v.descriptionReadOnly.empty()) << n;
        atelier::FormulaSave d;
        d.title = v.title;
        d.description = v.description;
        // The view holds rows such as "850- schem_rope", while the save takes bare numbers, so the
        // number is cut out of each row as for the items below.
        d.drawing = atelier::RowNumberText(v.drawingRow);
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t k = 0; k < 3; ++k) d.items[c][k] = atelier::RowNumberText(v.components[c].rows[k]);
        d.sized = v.sized;
        d.amount = v.amount;
        EXPECT_TRUE(atelier::SaveFormula(conf_, n, d).complete()) << n;
        // The next slot is saved into the same files, so the test stops at the first change
        // instead of reporting it again for each later slot.
        ASSERT_EQ(read(conf_ / "schematic.mes"), formulas) << n;
        ASSERT_EQ(read(conf_ / "schematic_text.mes"), texts) << n;
        ++saved;
    }
    // Makes sure that the loop did its work, since a skipped slot counts as no failure.
    EXPECT_GT(saved, 90);
}
