// Backgrounds on the character sheet: the id read by gender, the shifts, the companions' rows
// and the alignment limit of "Sold your Soul".
#include <QAction>

#include "tests/vorlane-edit/vor_edit_fixture.h"
#include "vorlane-edit/core/Backgrounds.h"
#include "vorlane-edit/core/Companions.h"

using namespace voredit_test;
namespace vp = voredit::place;

// Checks the background table, then drives the character sheet with synthetic saves to see how
// backgrounds shift the shown statistics. Each form test describes characters in a CharRecipe,
// builds a save from them, opens it and compares the text boxes with the expected sums. Where
// editing matters, changes() or the image itself shows which stored bytes moved, so a shift that
// is only displayed can be told from one written to the save.
TEST(BackgroundTable, HoldsFiftyEightDistinctIds)
{
    const auto& table = voredit::backgroundTable();
    EXPECT_EQ(table.size(), 58u);
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].id, table[j].id);
    // These two ids have no row, which UnknownIdAppliesNothing relies on.
    EXPECT_EQ(voredit::findBackground(0x58), nullptr);
    EXPECT_EQ(voredit::findBackground(0x100), nullptr);
    for (const auto& c : voredit::companions())
        EXPECT_NE(voredit::companionShifts(c.name), nullptr) << c.name;
}

class BackgroundTest : public VorEditTest {
protected:
    // Each call builds a new save and opens it in the same form, so a test can call it twice to
    // check that nothing carries over. The returned place gives the character's position in the
    // image.
    Placed show(const CharRecipe& recipe)
    {
        SaveBuilder b;
        b.filler(16);
        Placed m = b.mainCharacter("Ayla", recipe);
        open(b, "Ayla");
        return m;
    }
};

TEST_F(BackgroundTest, IdIsReadFromThePlaceOfTheShownGender)
{
    CharRecipe recipe;
    recipe.backgroundMale = 0x69;    // Bookworm: Intelligence +1, Perception -1
    recipe.backgroundFemale = 0x15C; // Only Child: Willpower +6, Charisma -4
    show(recipe);
    EXPECT_EQ(form->Txtbg->text(), "Bookworm");
    EXPECT_EQ(shownNumber(form->Txtstat5m), 9);
    EXPECT_EQ(shownNumber(form->Txtstat6m), 7);

    // Both ids stay in the recipe and only the gender changes. Intelligence falling back from 9 to
    // 8 shows that the male id no longer counts.
    recipe.gender = 0;
    show(recipe);
    EXPECT_EQ(form->Txtbg->text(), "Only Child");
    EXPECT_EQ(shownNumber(form->Txtstat7m), 15);
    EXPECT_EQ(shownNumber(form->Txtstat8m), 4);
    EXPECT_EQ(shownNumber(form->Txtstat5m), 8);
}

TEST_F(BackgroundTest, UnknownIdAppliesNothing)
{
    for (int id : {0x58, 0x100}) {
        SCOPED_TRACE(id);
        CharRecipe recipe;
        // A known background is shown first, so that shifts left over from it would be noticed:
        // Beauty would read 4 instead of 8.
        recipe.backgroundMale = 0xB4;
        show(recipe);
        ASSERT_EQ(form->Txtbg->text(), "Troll Offspring");
        recipe.backgroundMale = id;
        recipe.race = 1;
        recipe.age = 20;
        show(recipe);
        EXPECT_TRUE(form->Txtbg->text().isEmpty());
        EXPECT_EQ(shownNumber(form->Txtstat1m), 9) << "Dwarf Strength +1 only";
        EXPECT_EQ(shownNumber(form->TxtStat4m), 8);
        EXPECT_EQ(form->backgroundModifiers, (std::array<int, 8>{}));
    }
}

TEST_F(BackgroundTest, ShiftStaysInForceAfterAChange)
{
    CharRecipe recipe;
    recipe.stats[voredit::Beauty] = 10;
    recipe.backgroundMale = 0xB4;  // Troll Offspring: Beauty -4
    Placed m = show(recipe);
    EXPECT_EQ(shownNumber(form->TxtStat4m), 6);
    form->UpDown5->stepUp();
    EXPECT_EQ(shownNumber(form->TxtStat4m), 7);
    // The step changes the stored Beauty alone, from 10 to 11, and the box shows 11 - 4 = 7. The
    // shift itself is never written.
    EXPECT_EQ(changes(), places({m.p + vp::stat[voredit::Beauty]}));
}

TEST_F(BackgroundTest, RaisedByOrcsShiftsPerceptionAlikeOnLoadAndOnChange)
{
    CharRecipe recipe;
    recipe.backgroundMale = 0xBC;
    show(recipe);
    EXPECT_EQ(shownNumber(form->Txtstat6m), 10);
    EXPECT_EQ(shownNumber(form->Txtstat2m), 8);
    // One step must move each box by exactly one. With Perception at 8 + 2 = 10, losing the shift
    // on a change would show 9 and adding it twice 13.
    form->UpDown9->stepUp();
    form->UpDown3->stepUp();
    EXPECT_EQ(shownNumber(form->Txtstat6m), 11);
    EXPECT_EQ(shownNumber(form->Txtstat2m), 9);
}

TEST_F(BackgroundTest, CompanionRowIgnoresTheIdBytes)
{
    SaveBuilder b;
    b.filler(16);
    b.mainCharacter("Ayla", CharRecipe{});
    CharRecipe chukka;
    chukka.backgroundMale = 0xB7;  // would be Feral Child: Intelligence -6
    b.companion("0200000000120880", chukka);
    open(b, "Ayla");
    // The companion's shifts are found by name, so the id stored above has no effect; Feral Child
    // would have pulled Intelligence down, yet 12 is shown.
    form->companionItems[voredit::companionIndex("Chukka")]->trigger();
    EXPECT_EQ(form->Txtbg->text(), "Chukka");
    EXPECT_EQ(shownNumber(form->Txtstat5m), 12);
    EXPECT_EQ(shownNumber(form->Txtstat1m), 9);
    // Switching to a companion only displays it and must leave the image untouched.
    EXPECT_TRUE(changes().empty());
}

TEST_F(BackgroundTest, SoldYourSoulCapsTheAlignmentStepperForThatCharacterOnly)
{
    SaveBuilder b;
    b.filler(16);
    CharRecipe main;
    main.backgroundMale = 0x155;
    main.alignmentRaw = -300;
    Placed m = b.mainCharacter("Ayla", main);
    CharRecipe raven;
    raven.alignmentRaw = 500;
    b.companion("5607000002", raven);
    open(b, "Ayla");
    EXPECT_EQ(form->Txtbg->text(), "Sold your Soul");
    EXPECT_EQ(form->UpDown12->maximum(), -20);
    // The sheet shows a tenth of the stored value, so -300 starts at -30. Ten steps reach the
    // limit of -20 and the other five must do nothing.
    for (int i = 0; i < 15; ++i) form->UpDown12->stepUp();
    EXPECT_EQ(form->Txtalign2->text(), "-20");
    // The word is read unsigned, so the cast is needed to compare it with a negative number.
    EXPECT_EQ(static_cast<std::int32_t>(platform::getU32(form->image(), m.p + vp::alignment, "a")), -200);

    form->companionItems[voredit::companionIndex("Raven")]->trigger();
    // The limit belongs to the shown character and must be lifted on switching; Raven's 500 shows
    // as 50 and can step to 51.
    EXPECT_EQ(form->UpDown12->maximum(), 100);
    form->UpDown12->stepUp();
    EXPECT_EQ(form->Txtalign2->text(), "51");
}
