// The scripts sub-form in its three places (armor, weapon and item stores): attach-point texts,
// flags and counters of the current attach point, number boxes, and the armor atelier's load
// and save through the form.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "atelier/objects/core/ScriptStore.h"
#include "atelier/objects/forms/ItemScriptsForm.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/atelier/objects/subforms_project.h"
#include "tests/support/Keys.h"

namespace {

// Pins the text and parsing helpers without any form, so a failure here points at the helpers and
// not at the widgets.
TEST(ScriptStoreCore, AttachPointTextsAndNumberRules)
{
    // An attach point has two names, a shortened caption and the fuller text shown while it is
    // current; 23 is a point where they differ.
    EXPECT_EQ(atelier::scriptAttachCaption(23), "TakingDmg");
    EXPECT_EQ(atelier::scriptAttachCurrentText(23), "TakingDamage");
    EXPECT_EQ(atelier::scriptAttachCurrentText(10), "1st HeartBeat");
    EXPECT_EQ(atelier::scriptAttachCaption(35), "CriticalMiss");

    // A script number is read as a whole: empty text counts as zero, but one stray letter makes
    // the result nullopt instead of a partial 12.
    EXPECT_EQ(atelier::scriptNumberFromText(""), 0u);
    EXPECT_EQ(atelier::scriptNumberFromText("999999"), 999999u);
    EXPECT_EQ(atelier::scriptNumberFromText("12a"), std::nullopt);

    // Counters are one byte and wrap modulo 256, so 300 becomes 300 - 256 = 44 and 999999 becomes
    // 63. Unlike a script number, empty text gives no value at all, not zero.
    struct Case { const char* text; std::optional<std::uint8_t> stored; };
    const Case counters[] = {{"0", 0}, {"255", 255}, {"256", 0}, {"300", 44}, {"999999", 999999 % 256}, {"", std::nullopt}};
    for (const Case& c : counters) EXPECT_EQ(atelier::counterFromText(c.text), c.stored) << c.text;
}

// One scripts form over its own kind of store.
struct Bound {
    // The form is held through its base class, while the three functions read the bound store
    // directly. Checks made through them therefore see what was really stored, not what the boxes
    // display.
    std::unique_ptr<ScriptsForm> form;
    // Attach points and counters are counted from 0 here, whereas the form's boxes are numbered
    // from 1.
    std::function<std::uint32_t(std::size_t)> flags;
    std::function<std::uint8_t(std::size_t, std::size_t)> counter;
    std::function<std::uint32_t(std::size_t)> script;
};

enum class Owner { Armor, Weapon, Item };

// Runs each test body against all three kinds of store. The bodies use only b_, so they need not
// know which store is behind the form.
class ScriptsFormTest : public ::testing::TestWithParam<Owner> {
protected:
    void SetUp() override
    {
        // Each table text carries its own index, so a status bar text reveals which entry the form
        // looked up.
        for (std::size_t i = 0; i < 100; ++i) atelier::LanguageTable[i] = "hint " + std::to_string(i);
        switch (GetParam()) {
        case Owner::Armor: {
            // bindTo is called through the concrete type, because each form takes a different
            // store; only afterwards does the pointer move into the base-class member.
            auto f = std::make_unique<TForm7b>();
            f->bindTo(armor_);
            b_.flags = [this](std::size_t p) { return armor_.ScriptFlagWords[p]; };
            b_.counter = [this](std::size_t p, std::size_t j) { return armor_.ScriptCounters[p][j]; };
            b_.script = [this](std::size_t p) { return armor_.proto.scripts[p].script; };
            b_.form = std::move(f);
            break;
        }
        case Owner::Weapon: {
            auto f = std::make_unique<TFormWeapon7>();
            f->bindTo(weapon_);
            b_.flags = [this](std::size_t p) { return weapon_.ScriptFlagWords[p]; };
            b_.counter = [this](std::size_t p, std::size_t j) { return weapon_.ScriptCounters[p][j]; };
            b_.script = [this](std::size_t p) { return weapon_.proto.scripts[p].script; };
            b_.form = std::move(f);
            break;
        }
        case Owner::Item: {
            // The item store keeps flags, counters and script together in one entry per attach
            // point, while the armor and weapon images hold flags and counters in arrays beside
            // the proto.
            auto f = std::make_unique<TForm7>();
            f->bindTo(items_);
            b_.flags = [this](std::size_t p) { return items_[p].flags; };
            b_.counter = [this](std::size_t p, std::size_t j) { return items_[p].counters[j]; };
            b_.script = [this](std::size_t p) { return items_[p].script; };
            b_.form = std::move(f);
            break;
        }
        }
        // Activation comes after binding, so the form already has its store when it runs.
        b_.form->FormActivate();
    }

    void click(int k)
    {
        // In Qt setChecked does not emit clicked, so the handler is called by hand, after the box
        // has its new state, as with a real click.
        b_.form->checkBox(k)->setChecked(!b_.form->checkBox(k)->isChecked());
        b_.form->CheckBoxClick(k);
    }

    testsupport::ScriptedDialogs dialogs_;
    atelier::ArmorRecordImage armor_;
    atelier::WeaponRecordImage weapon_;
    std::array<atelier::ScriptEntry, atelier::kScriptCount> items_{};
    // Declared last and so destroyed first: the form goes away before the stores it is bound to
    // and the dialogs helper.
    Bound b_;
};

TEST_P(ScriptsFormTest, AFlagBelongsToTheAttachPointThatWasCurrent)
{
    ScriptsForm& f = *b_.form;
    f.EditEnter(2);  // "Destroy"
    EXPECT_EQ(f.Label45->text(), "Destroy");
    EXPECT_EQ(f.StatusBar1->text(), "hint 56");
    // Flag box k stands for bit k - 1: box 1 gives 1, and box 32 below gives 0x80000000.
    click(1);
    EXPECT_EQ(b_.flags(2), 1u);
    for (std::size_t p = 0; p < atelier::kScriptCount; ++p) {
        if (p != 2) {
            EXPECT_EQ(b_.flags(p), 0u) << p;
        }
    }

    f.EditEnter(3);  // "Unlock"
    // Entering another attach point refills the boxes from its own flags, so the tick made for
    // point 2 must be gone here and back again on return.
    EXPECT_FALSE(f.checkBox(1)->isChecked());
    click(32);
    EXPECT_EQ(b_.flags(3), 0x80000000u);
    f.EditEnter(2);
    EXPECT_TRUE(f.checkBox(1)->isChecked());
    EXPECT_FALSE(f.checkBox(32)->isChecked());

    f.EditEnter(23);
    EXPECT_EQ(f.Label45->text(), "TakingDamage");
}

TEST_P(ScriptsFormTest, ACounterKeepsItsLowByteAndTheBoxShowsItWhenEnteredAgain)
{
    ScriptsForm& f = *b_.form;
    f.EditEnter(4);
    // Boxes 37 to 40 edit counters 0 to 3 of the current attach point.
    f.edit(37)->setText("300");
    f.edit(40)->setText("7");
    EXPECT_EQ(b_.counter(4, 0), 44);
    EXPECT_EQ(b_.counter(4, 3), 7);
    // The typed text stays as it is although 44 was stored; the wrapped value appears only when
    // the point is entered again.
    EXPECT_EQ(f.edit(37)->text(), "300");
    f.EditEnter(5);
    EXPECT_EQ(f.edit(37)->text(), "0");
    EXPECT_EQ(b_.counter(5, 0), 0);  // showing another attach point stores nothing
    f.EditEnter(4);
    EXPECT_EQ(f.edit(37)->text(), "44");
}

TEST_P(ScriptsFormTest, AnEmptyCounterIsReportedAndTheStoredValueStays)
{
    ScriptsForm& f = *b_.form;
    f.EditEnter(1);
    f.edit(38)->setText("12");
    // The first text stores 12; the empty one has no value to store, so it raises the error box
    // and leaves the 12 alone.
    f.edit(38)->setText("");
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_TRUE(dialogs_.last()->text.contains("is not a valid integer value"));
    EXPECT_EQ(b_.counter(1, 1), 12);
}

TEST_P(ScriptsFormTest, NumberBoxesStoreAsTypedAndAnEmptyBoxBecomesZero)
{
    ScriptsForm& f = *b_.form;
    f.edit(25)->setText("999999");
    // Number box n always edits attach point n - 1, whichever point is current, so no EditEnter is
    // needed here.
    EXPECT_EQ(b_.script(24), 999999u);
    f.edit(36)->setText("30501");
    EXPECT_EQ(b_.script(35), 30501u);
    f.edit(36)->setText("");
    EXPECT_EQ(f.edit(36)->text(), "0");
    EXPECT_EQ(b_.script(35), 0u);
    f.edit(1)->setText("123456");
    // The caret goes to the end with nothing selected, since a typed digit would otherwise replace
    // the selection and not be a seventh one.
    f.edit(1)->end(false);
    testsupport::pressKey(f.edit(1), Qt::Key_7, "7");  // a seventh digit is refused
    EXPECT_EQ(f.edit(1)->text(), "123456");
}

TEST_P(ScriptsFormTest, ReopeningAfterOkShowsExamineWithItsValues)
{
    ScriptsForm& f = *b_.form;
    f.EditEnter(0);
    click(3);
    f.edit(39)->setText("9");
    // Leaves another point current before closing, so that finding point 0 after reopening proves
    // the form went back to it.
    f.EditEnter(17);
    f.show();
    f.SpeedButton2Click();
    EXPECT_FALSE(f.isVisible());
    f.show();
    EXPECT_EQ(f.CurrentAttachPoint, 0);
    EXPECT_EQ(f.Label45->text(), "Examine");
    EXPECT_TRUE(f.checkBox(3)->isChecked());
    EXPECT_EQ(f.edit(39)->text(), "9");
    EXPECT_EQ(b_.flags(0), 4u);
}

// The counter and flag boxes belong to the attach point shown; a window activation (after the
// form's own error box, or after a click into the atelier) leaves it current.
TEST_P(ScriptsFormTest, ActivationWithTheCaretInACounterKeepsTheAttachPointShown)
{
    ScriptsForm& f = *b_.form;
    f.show();
    f.EditEnter(2);  // "Destroy"
    f.edit(38)->setFocus();
    f.edit(38)->setText("");  // End, BackSpace: the error box comes and goes
    ASSERT_TRUE(dialogs_.saw("'' is not a valid integer value."));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.Label45->text(), "Destroy");
    f.edit(38)->setText("7");
    EXPECT_EQ(b_.counter(2, 1), 7);
    // Had activation gone back to point 0, the 7 would have landed here.
    EXPECT_EQ(b_.counter(0, 1), 0);

    f.checkBox(5)->setFocus();
    QApplication::sendEvent(&f, &activate);
    click(5);
    EXPECT_EQ(b_.flags(2), 0x10u);
    EXPECT_EQ(b_.flags(0), 0u);

    // The caret in a number box makes that attach point current on activation.
    f.edit(5)->setFocus();
    QApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.Label45->text(), "Get");
}

TEST_P(ScriptsFormTest, TheFormKeepsItsSizeAndGroupsTheFlagsByEight)
{
    ScriptsForm& f = *b_.form;
    f.show();
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    // Distance from box k to the next one. The steps 8 to 9, 16 to 17 and 24 to 25 cross a group
    // border and must be wider than a step within a group.
    auto gap = [&](int k) { return f.checkBox(k + 1)->x() - f.checkBox(k)->x(); };
    for (int k : {8, 16, 24}) {
        EXPECT_GT(gap(k), gap(1)) << k;
        EXPECT_EQ(gap(k + 1), gap(1)) << k;
    }
    EXPECT_EQ(f.checkBox(1)->y(), f.checkBox(32)->y());
}

INSTANTIATE_TEST_SUITE_P(EveryOwner, ScriptsFormTest, ::testing::Values(Owner::Armor, Owner::Weapon, Owner::Item));

// ---- through the armor atelier -----------------------------------------------------------------

class ArmorScripts : public subforms::Project {};

TEST_F(ArmorScripts, LoadShowsTheStoredScriptsAndKeepsTheCountersOfTheCurrentAttachPoint)
{
    createForms();
    protofix::Layout l;
    // Bits 1 and 24 of the mask mark the two stored attach points, so scripts 500 and 501 show up
    // in boxes 2 and 25.
    l.scripts = protofix::ScriptShape{protofix::entries(2, 500), {0x01000002u, 0}};  // "Use" and "WieldOn"
    l.scripts->stored[0].counters = {9, 8, 7, 6};
    testsupport::writeFile(project_ / "Armors" / "008313 - Sparse.pro", protofix::build(l));
    Form7b->EditEnter(1);  // "Use" is current while the file is loaded

    // The answer is queued first because the open command asks for a file name while it runs.
    dialogs_.answerFile(QString::fromStdString((project_ / "Armors" / "008313 - Sparse.pro").string()));
    Form1->RawOpen1Click();
    ASSERT_TRUE(Form1->ArmorLoaded);
    EXPECT_EQ(Form7b->edit(2)->text(), "500");
    EXPECT_EQ(Form7b->edit(25)->text(), "501");
    EXPECT_EQ(Form7b->edit(1)->text(), "0");
    EXPECT_EQ(Form7b->edit(37)->text(), "9");
    // Filling the counter boxes during the load must not write stale or partial values back into
    // the point that is current.
    EXPECT_EQ(Form1->ArmorRecordImage.ScriptCounters[1], (std::array<std::uint8_t, 4>{9, 8, 7, 6}));
}

TEST_F(ArmorScripts, EditsInTheFormReachTheSavedFile)
{
    createForms();
    std::filesystem::path file = project_ / "Armors" / "008313 - Plate.pro";
    // The test saves over its file, so it works on a copy of the template.
    std::filesystem::copy_file(project_ / "Template" / "Generic BronzePlate.pro", file);
    dialogs_.answerFile(QString::fromStdString(file.string()));
    Form1->RawOpen1Click();

    Form1->Button3Click();
    EXPECT_TRUE(Form7b->isVisible());
    Form7b->EditEnter(4);  // "Get"
    Form7b->edit(5)->setText("1234");
    Form7b->edit(38)->setText("258");
    Form7b->checkBox(2)->setChecked(true);
    Form7b->CheckBoxClick(2);
    Form1->Save1Click();

    platform::Bytes bytes = platform::readFile(file);
    // Entry 4 of the array, whose first entry starts 12 bytes in. Within an entry the flags are at
    // 0, the four counters at 4 to 7 and the script at 8, so box 38, counter 1, is byte 5.
    std::size_t entry = atelier::kScriptArrayOffset + 12 + 4 * atelier::kScriptEntrySize;
    EXPECT_EQ(platform::getU32(bytes, entry, "flags"), 2u);
    EXPECT_EQ(bytes[entry + 5], 2);  // 258 keeps its low byte
    EXPECT_EQ(platform::getU32(bytes, entry + 8, "script"), 1234u);
    EXPECT_EQ(Form7b->edit(5)->text(), "1234");  // the reload after saving shows it again

    Form1->Button1Click();
    EXPECT_FALSE(Form7b->isVisible());
    EXPECT_TRUE(Form3->isVisible());
}

} // namespace
