// The character sheet: statistics with race, gender and background, level, points, age, race,
// gender, health, fatigue, the magick/tech meter and the alignment, through their handlers.
#include <QLineEdit>

#include "tests/vorlane-edit/vor_edit_fixture.h"
#include "vorlane-edit/core/Companions.h"

using namespace voredit_test;
namespace vp = voredit::place;

namespace {

// Keeps the built save together with the positions of its main character, so a test can open the
// bytes and then look up the fields it expects to change.
struct Shown {
    SaveBuilder save;
    Placed main;
};

// The record is put behind 32 filler bytes, so its positions do not start at 0, and 8 more follow
// the name, so the record is not the last thing in the file.
Shown withMain(const CharRecipe& recipe)
{
    Shown s;
    s.save.filler(32);
    s.main = s.save.mainCharacter("Ayla", recipe);
    s.save.filler(8);
    return s;
}

} // namespace

// Tests call show() with a recipe, act on the form's widgets, and then compare the form's image
// with the bytes on disk through changes() and at().
class SheetTest : public VorEditTest {
protected:
    // Builds the save, opens it under the name "Ayla" and returns the record's positions. These
    // are offsets, so they stay valid after the local builder is gone. It can be called repeatedly
    // in one test: open() replaces the file and the on-disk copy, and answers No when the previous
    // case left edits.
    Placed show(const CharRecipe& recipe)
    {
        Shown s = withMain(recipe);
        open(s.save, "Ayla");
        // EXPECT is used because gtest's ASSERT macros need a function returning void. A failure
        // here is reported, but the calling test runs on.
        EXPECT_TRUE(form->shownRecord().has_value());
        return s.main;
    }
};

TEST_F(SheetTest, GenderAndRaceShapeTheModifiedValuesOnLoad)
{
    // The modified value is the stored statistic plus a load-time modifier. A female Human with
    // Strength 10 shows 10 - 1 = 9, while a female Dwarf shows 11, so the race's +1 stands in
    // place of the gender's -1 and is not added to it.
    struct Case {
        int race, gender, strength, constitution;
        int modStrength, modConstitution;
    } cases[] = {
        {0, 0, 10, 10, 9, 11},   // female Human: Strength -1, Constitution +1
        {1, 0, 10, 10, 11, 11},  // female Dwarf: the race replaces both
        {0, 1, 10, 10, 10, 10},
        {9, 1, 10, 10, 16, 10},  // Ogre on load: Strength +6
        {8, 1, 10, 10, 10, 10},  // Dark Elf on load: no Strength change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "race " << c.race << " gender " << c.gender);
        CharRecipe recipe;
        recipe.race = c.race;
        recipe.gender = c.gender;
        recipe.age = 25;
        recipe.stats[voredit::Strength] = c.strength;
        recipe.stats[voredit::Constitution] = c.constitution;
        show(recipe);
        EXPECT_EQ(shownNumber(form->Txtstat1m), c.modStrength);
        EXPECT_EQ(shownNumber(form->Txtstat2m), c.modConstitution);
        EXPECT_EQ(form->CmbGender->currentText(), c.gender == 0 ? "Female" : "Male");
        // Modifiers affect the display alone. The stored statistics must stay as read, or opening
        // and saving a character would shift them.
        EXPECT_TRUE(changes().empty());
    }
}

TEST_F(SheetTest, StatisticChangeWritesOneByteAndAppliesTheChangeTimeRaceModifier)
{
    // The modifiers after a step differ from those on load. A Dark Elf's Strength 10 loads as 10,
    // but stepping to 11 shows 11 - 2 = 9. A female Human stepped to 11 shows 11, where the load
    // rule would give 10.
    struct Case {
        int race, gender, stat, before;
        int modAfterStepUp;
    } cases[] = {
        {0, 0, voredit::Strength, 10, 11},  // female Human: the gender's change is not applied
        {8, 1, voredit::Strength, 10, 9},   // Dark Elf: -2 on change
        {9, 1, voredit::Beauty, 10, 5},     // Ogre: -6
        {9, 1, voredit::Intelligence, 10, 9},
        {8, 1, voredit::Intelligence, 10, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "race " << c.race << " stat " << c.stat);
        CharRecipe recipe;
        recipe.race = c.race;
        recipe.gender = c.gender;
        recipe.age = 25;
        recipe.stats[c.stat] = c.before;
        Placed m = show(recipe);
        form->statUpDown[c.stat]->stepUp();
        EXPECT_EQ(form->statBox[c.stat]->text(), QString::number(c.before + 1));
        EXPECT_EQ(shownNumber(form->modBox[c.stat]), c.modAfterStepUp);
        // The whole image is compared, so a step that also wrote the modified value, or touched a
        // neighbouring field, would fail here.
        EXPECT_EQ(changes(), places({m.p + vp::stat[c.stat]}));
        EXPECT_EQ(at(m.p + vp::stat[c.stat]), c.before + 1);
    }
}

TEST_F(SheetTest, StoredValuesOutsideTheStepperRangeAreShownAndKept)
{
    // Strength 25 and level 60 both lie above their steppers' ranges. Loading must show them as
    // stored, without pulling them into range and without marking a change.
    CharRecipe recipe;
    recipe.stats[voredit::Strength] = 25;
    recipe.level = 60;
    Placed m = show(recipe);
    EXPECT_EQ(form->TxtStat1->text(), "25");
    EXPECT_EQ(form->Txtlevel->text(), "60");
    EXPECT_TRUE(changes().empty());
    // A step up from above the top has nowhere to go, so it must leave the byte alone and not drop
    // it to the maximum.
    form->UpDown2->stepUp();
    form->UpDown7->stepUp();
    EXPECT_TRUE(changes().empty());
    // A step writes a value within the stepper's range: down from 25 lands on the top, 20.
    form->UpDown2->stepDown();
    EXPECT_EQ(changes(), places({m.p + vp::stat[voredit::Strength]}));
    EXPECT_EQ(at(m.p + vp::stat[voredit::Strength]), 20);
}

TEST_F(SheetTest, DexterityStepsDownToZero)
{
    // Both statistics start at 1 and get the same step down, but their lower limits differ:
    // Dexterity reaches 0 while Beauty stays at 1.
    CharRecipe recipe;
    recipe.stats[voredit::Dexterity] = 1;
    recipe.stats[voredit::Beauty] = 1;
    Placed m = show(recipe);
    form->UpDown4->stepDown();
    form->UpDown5->stepDown();
    EXPECT_EQ(at(m.p + vp::stat[voredit::Dexterity]), 0);
    EXPECT_EQ(at(m.p + vp::stat[voredit::Beauty]), 1);
}

TEST_F(SheetTest, HealthAndFatigueFollowTheirFormulas)
{
    // Both adjustments are 0, so the boxes show the bare bases. Health is 2 x Strength + Willpower
    // + 2 x level + 4, and fatigue has Constitution in the place of Strength.
    CharRecipe recipe;  // Strength 8, Constitution 8, Willpower 9, level 1
    recipe.healthAdjustment = 0;
    recipe.fatigueAdjustment = 0;
    Placed m = show(recipe);
    EXPECT_EQ(form->Txthealth->text(), "31");   // 2x8 + 9 + 6
    EXPECT_EQ(form->TxtFatigue->text(), "31");

    form->UpDown7->stepUp();  // level 2: both bases +2
    EXPECT_EQ(form->Txthealth->text(), "33");
    EXPECT_EQ(form->TxtFatigue->text(), "33");
    // Health and fatigue totals are derived, so a level step changes the level byte and leaves
    // both adjustment bytes alone.
    EXPECT_EQ(changes(), places({m.p + vp::level}));

    // The steps accumulate from here. At level 2 with Willpower 10 both show 34; Strength 9 then
    // adds 2 to health, and Constitution 9 adds 2 to fatigue.
    form->UpDown10->stepUp();  // Willpower moves both
    EXPECT_EQ(form->Txthealth->text(), "34");
    EXPECT_EQ(form->TxtFatigue->text(), "34");
    form->UpDown2->stepUp();  // Strength moves health only
    EXPECT_EQ(form->Txthealth->text(), "36");
    EXPECT_EQ(form->TxtFatigue->text(), "34");
    form->UpDown3->stepUp();  // Constitution moves fatigue only
    EXPECT_EQ(form->TxtFatigue->text(), "36");
}

TEST_F(SheetTest, HealthAdjustmentRoundsHalvesToEven)
{
    // One adjustment unit is worth 4 points, so the byte is the excess over the base divided by 4.
    // Halves go to the even neighbour: 6 / 4 = 1.5 gives 2, 10 / 4 = 2.5 also gives 2, and 14 / 4
    // = 3.5 gives 4.
    struct Case { int above; int adjustment; } cases[] = {{2, 0}, {4, 1}, {6, 2}, {10, 2}, {14, 4}, {5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        CharRecipe recipe;
        // Starting from 7, which none of the cases produces, makes each case a real change. It
        // shows as 31 + 7 x 4 = 59.
        recipe.healthAdjustment = 7;
        Placed m = show(recipe);
        EXPECT_EQ(form->Txthealth->text(), QString::number(31 + 28));
        form->Txthealth->setText(QString::number(31 + c.above));
        EXPECT_EQ(at(m.health), c.adjustment);
        EXPECT_EQ(changes(), places({m.health}));
    }
}

TEST_F(SheetTest, HealthAndFatigueBelowTheirBaseAreRaisedToIt)
{
    // An adjustment of 1 makes both totals start at 31 + 4 = 35, one step above the base.
    CharRecipe recipe;
    recipe.healthAdjustment = 1;
    recipe.fatigueAdjustment = 1;
    Placed m = show(recipe);
    // Typed text takes the same path as a step: 20 is below the base, so the box is corrected to
    // 31 and the adjustment becomes 0, not a negative number.
    form->Txthealth->setText("20");
    EXPECT_EQ(form->Txthealth->text(), "31");
    EXPECT_EQ(at(m.health), 0);
    form->UpDown13->stepDown();  // 35 -> 31
    form->UpDown13->stepDown();  // stays at the base
    EXPECT_EQ(form->TxtFatigue->text(), "31");
    EXPECT_EQ(at(m.p + vp::fatigueAdjustment), 0);
    // One step up on each brings both bytes back to 1, the value on disk, so the comparison with
    // the file finds no difference.
    form->UpDown13->stepUp();
    form->UpDown15->stepUp();
    EXPECT_EQ(at(m.p + vp::fatigueAdjustment), 1);
    EXPECT_EQ(at(m.health), 1);
    EXPECT_EQ(changes(), places({})) << "both adjustments are back where they were";
}

TEST_F(SheetTest, WithoutAHealthMarkerHealthIsDisabledAndNeverWritten)
{
    // This save is built by hand because show() uses a fixed filler value. Without a marker
    // m.health keeps its default 0 and must not be used as a position.
    SaveBuilder b;
    b.filler(40, 0x07);
    CharRecipe recipe;
    recipe.healthMarker = false;
    Placed m = b.mainCharacter("Ayla", recipe);
    open(b, "Ayla");
    ASSERT_TRUE(form->shownRecord().has_value());
    EXPECT_TRUE(form->Txthealth->text().isEmpty());
    EXPECT_FALSE(form->UpDown15->isEnabled());
    // Strength and level normally move the health total. Here they must write their own bytes
    // without computing or storing any health.
    form->UpDown2->stepUp();
    form->UpDown7->stepUp();
    // The stepper is disabled, but the test drives it and the text box directly, so the handlers
    // themselves must refuse to write.
    form->UpDown15->stepUp();
    form->Txthealth->setText("99");
    EXPECT_EQ(changes(), places({m.p + vp::stat[voredit::Strength], m.p + vp::level}));
}

TEST_F(SheetTest, PointsWriteTheirBytes)
{
    CharRecipe recipe;
    recipe.characterPoints = 3;
    recipe.fate = 2;
    Placed m = show(recipe);
    EXPECT_TRUE(form->UpDown14->isEnabled());
    form->UpDown1->stepUp();
    form->UpDown14->stepDown();
    EXPECT_EQ(at(m.p + vp::characterPoints), 4);
    EXPECT_EQ(at(m.p + vp::fatePoints), 1);
    // The vectors are compared in order, so the expected positions are listed as diff() returns
    // them, not in the order of the steps.
    EXPECT_EQ(changes(), places({m.p + vp::fatePoints, m.p + vp::characterPoints}));
}

TEST_F(SheetTest, AgeIsShownWithTheRaceOffset)
{
    // The shown age is the stored age plus an offset set by the race: race 8 adds 180, so 30 shows
    // as 210. The limits are stored ages 20 to 40 moved by the same offset, here 200 to 220.
    struct Case { int race; int stored; int shown; int min, max; } cases[] = {
        {8, 30, 210, 200, 220}, {9, 25, 45, 40, 60}, {0, 20, 20, 20, 40}, {5, 35, 65, 50, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        CharRecipe recipe;
        recipe.race = c.race;
        recipe.age = c.stored;
        Placed m = show(recipe);
        EXPECT_EQ(form->TxtAge->text(), QString::number(c.shown));
        EXPECT_EQ(form->UpDown6->minimum(), c.min);
        EXPECT_EQ(form->UpDown6->maximum(), c.max);
        form->UpDown6->stepUp();
        // The offset must be taken off again before writing: stepping 210 to 211 stores 31, not
        // 211.
        EXPECT_EQ(at(m.p + vp::age), c.stored + 1);
        EXPECT_EQ(changes(), places({m.p + vp::age}));
    }
}

TEST_F(SheetTest, UnknownRaceShowsNoRaceAndWritesNoAge)
{
    CharRecipe recipe;
    // Race 12 has no entry in the race box, so there is no offset either. The stored 33 is shown
    // unchanged and the age stepper is disabled.
    recipe.race = 12;
    recipe.age = 33;
    Placed m = show(recipe);
    EXPECT_EQ(form->CmbRace->currentIndex(), -1);
    EXPECT_EQ(form->TxtAge->text(), "33");
    EXPECT_FALSE(form->UpDown6->isEnabled());
    // The Strength byte goes from 8 to 9, but its modified box stays at 8 because no modifier can
    // be looked up. Perception's box follows its step to 9.
    form->UpDown2->stepUp();
    EXPECT_EQ(shownNumber(form->Txtstat1m), 8) << "no race modifier to apply";
    form->UpDown9->stepUp();
    EXPECT_EQ(shownNumber(form->Txtstat6m), 9) << "Perception has none anyway";
    EXPECT_EQ(changes(), places({m.p + vp::stat[voredit::Strength], m.p + vp::stat[voredit::Perception]}));
}

TEST_F(SheetTest, RaceAndGenderChoicesWriteOnlyTheirByte)
{
    CharRecipe recipe;
    recipe.race = 1;
    recipe.age = 30;
    Placed m = show(recipe);
    // Taken before the race change, to show that choosing a race does not recompute the modified
    // statistics.
    const QString modStrength = form->Txtstat1m->text();
    choose(form->CmbRace, "Ogre");
    EXPECT_EQ(at(m.p + vp::race), 9);
    EXPECT_EQ(changes(), places({m.p + vp::race}));
    EXPECT_EQ(form->Txtstat1m->text(), modStrength);
    // The lower age limit after this choice is 100, not the 40 that an Ogre gets on load.
    EXPECT_EQ(form->UpDown6->minimum(), 100);
    choose(form->CmbGender, "Female");
    EXPECT_EQ(at(m.p + vp::gender), 0);
    choose(form->CmbGender, "Male");
    EXPECT_EQ(at(m.p + vp::gender), 1);
    // Gender went from 1 to 0 and back to 1, so it matches the file again and the race byte is the
    // one difference left.
    EXPECT_EQ(changes(), places({m.p + vp::race}));
}

TEST_F(SheetTest, MeterShowsAndWritesThePointPair)
{
    // Three points of magick show as 15 and 24 as 120, five per point. Five points of tech show as
    // 27 and 21 as 115, which fits 5.5 per point rounded down. With both pools filled, or magick
    // at 25, no entry fits and the box is blank.
    struct Case { int magick, tech; const char* text; } cases[] = {
        {3, 0, "Magick 15"}, {24, 0, "Magick 120"}, {0, 5, "Tech 27"}, {0, 21, "Tech 115"},
        {0, 0, "Magick/Tech 0"}, {2, 3, ""}, {25, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CharRecipe recipe;
        recipe.magick = c.magick;
        recipe.tech = c.tech;
        Placed m = show(recipe);
        EXPECT_EQ(form->Combo1->currentText(), c.text);
        EXPECT_TRUE(changes().empty());
        // Choosing an entry writes both bytes of the pair. From 2 magick and 3 tech, zero must
        // clear both, and "Tech 11" must then store 0 and 2.
        choose(form->Combo1, "Magick/Tech 0");
        EXPECT_EQ(at(m.p + vp::magickPoints), 0);
        EXPECT_EQ(at(m.p + vp::techPoints), 0);
        choose(form->Combo1, "Tech 11");
        EXPECT_EQ(at(m.p + vp::magickPoints), 0);
        EXPECT_EQ(at(m.p + vp::techPoints), 2);
    }
    // There are 24 magick entries, 21 tech entries and the shared zero.
    EXPECT_EQ(form->Combo1->count(), 46);
}

// Choosing the entry the box already shows is a choice like any other: it writes.
TEST_F(SheetTest, ChoosingTheShownEntryWritesIt)
{
    // The meter still shows "Magick 15" after a college step moved the points to 4.
    CharRecipe recipe;
    // Stepping Fire from 2 to 3 also takes the points from 3 to 4, but the meter's text is not
    // refreshed. Choosing "Magick 15" again must therefore put 3 back, although the box's index
    // does not change.
    recipe.magick = 3;
    recipe.colleges[4] = 2;  // Fire
    Placed m = show(recipe);
    form->mnuitmMagicClick();
    form->magicForm->Steppers[4]->stepUp();
    form->magicForm->Command1Click();
    ASSERT_EQ(at(m.p + vp::magickPoints), 4);
    EXPECT_EQ(form->Combo1->currentText(), "Magick 15");
    choose(form->Combo1, "Magick 15");
    EXPECT_EQ(at(m.p + vp::magickPoints), 3);
    EXPECT_EQ(at(m.p + vp::techPoints), 0);

    // Any non-zero gender byte shows "Male"; choosing "Male" writes the 1 it stands for.
    CharRecipe male;
    // The 7 is shown as "Male" and stays in the file until the user makes a choice.
    male.gender = 7;
    Placed shown = show(male);
    ASSERT_EQ(form->CmbGender->currentText(), "Male");
    choose(form->CmbGender, "Male");
    EXPECT_EQ(at(shown.p + vp::gender), 1);
}

TEST_F(SheetTest, AlignmentIsRewrittenAsTenTimesItsShownValueWhenShown)
{
    // The shown value is the raw value divided by 10, cut towards zero: -567 shows -56 and -9
    // shows 0. Quotients from -100 to 100 are shown and written back times ten. 1010 gives 101, so
    // it stays blank and unwritten.
    struct Case { std::int32_t raw; const char* shown; std::int32_t stored; } cases[] = {
        {567, "56", 560}, {-567, "-56", -560}, {9, "0", 0}, {-9, "0", 0}, {-10, "-1", -10},
        {1009, "100", 1000}, {-1009, "-100", -1000}, {1010, "", 1010}, {-1010, "", -1010}, {0, "0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        CharRecipe recipe;
        recipe.alignmentRaw = c.raw;
        Placed m = show(recipe);
        EXPECT_EQ(form->Txtalign2->text(), c.shown);
        std::int32_t stored = static_cast<std::int32_t>(platform::getU32(form->image(), m.p + vp::alignment, "a"));
        EXPECT_EQ(stored, c.stored);
        // Showing a record can by itself mark the image as changed: 567 becomes 560, while -10 is
        // already a multiple of ten and leaves it unchanged.
        EXPECT_EQ(form->isChanged(), c.raw != c.stored);
    }
}

// A blank alignment (raw value outside the shown band) steps from this character's raw value,
// held within the stepper's limits, never from a value left by another character.
TEST_F(SheetTest, StepOnABlankAlignmentStartsFromTheStoredValue)
{
    // The raw value is first turned into shown units, then stepped and held within limits: 1010 is
    // 101, and one step down gives 100. Background 0x155 lowers the upper limit, so the same step
    // lands on -20.
    struct Case { std::int32_t raw; int background; bool up; const char* shown; std::int32_t stored; } cases[] = {
        {1010, 0x155, false, "-20", -200},  // "Sold your Soul": never above -20
        {1010, 0x56, false, "100", 1000},
        {1010, 0x56, true, "", 1010},       // above the top: a step up does nothing
        {-1010, 0x56, true, "-100", -1000},
        {-1010, 0x56, false, "", -1010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << (c.up ? " up" : " down"));
        // Leaves the stepper at 55 for another character. If that value were carried over, a step
        // down would show 54 instead of 100.
        CharRecipe earlier;
        earlier.alignmentRaw = 500;
        show(earlier);
        for (int i = 0; i < 5; ++i) form->UpDown12->stepUp();
        ASSERT_EQ(form->Txtalign2->text(), "55");

        CharRecipe recipe;
        recipe.alignmentRaw = c.raw;
        recipe.backgroundMale = c.background;
        Placed m = show(recipe);
        ASSERT_EQ(form->Txtalign2->text(), "");
        c.up ? form->UpDown12->stepUp() : form->UpDown12->stepDown();
        EXPECT_EQ(form->Txtalign2->text(), c.shown);
        EXPECT_EQ(static_cast<std::int32_t>(platform::getU32(form->image(), m.p + vp::alignment, "a")), c.stored);
    }
}

TEST_F(SheetTest, AlignmentStepsWriteFourBytes)
{
    CharRecipe recipe;
    recipe.alignmentRaw = 990;
    Placed m = show(recipe);
    form->UpDown12->stepUp();
    EXPECT_EQ(form->Txtalign2->text(), "100");
    // The value is stored little-endian: 232 + 3 x 256 = 1000.
    Bytes expected{232, 3, 0, 0};
    EXPECT_EQ(Bytes(form->image().begin() + m.p + 89, form->image().begin() + m.p + 93), expected);
    form->UpDown12->stepUp();
    EXPECT_EQ(form->Txtalign2->text(), "100");
    // More steps than the range holds, so the value must stop at -100. The stored -1000 is 24,
    // 252, 255, 255 in two's complement, which differs from the original 990 in all four bytes.
    for (int i = 0; i < 200; ++i) form->UpDown12->stepDown();
    expected = {24, 252, 255, 255};
    EXPECT_EQ(Bytes(form->image().begin() + m.p + 89, form->image().begin() + m.p + 93), expected);
    EXPECT_EQ(changes(), places({m.p + 89, m.p + 90, m.p + 91, m.p + 92}));
}
