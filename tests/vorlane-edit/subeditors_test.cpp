// The skills, magic and tech windows and the found schematics, through their handlers.
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "tests/vorlane-edit/vor_edit_fixture.h"
#include "vorlane-edit/core/Companions.h"

using namespace voredit_test;
namespace vp = voredit::place;

// Opens a save and reaches the skills, magic and tech windows through the main form that owns
// them. Their edits go into the same image, so changes() and at() check them just as they do the
// character sheet.
class SubEditorTest : public VorEditTest {
protected:
    // Each save also gets a second, companion record with default values, so a test can leave the
    // main character and come back. The returned positions are those of the main character.
    Placed show(const CharRecipe& recipe, const std::vector<int>& schematics = {})
    {
        SaveBuilder b;
        b.filler(16);
        Placed m = b.mainCharacter("Ayla", recipe, schematics);
        b.companion("3B07000002", CharRecipe{});
        open(b, "Ayla");
        EXPECT_TRUE(form->shownRecord().has_value());
        return m;
    }
    FrmSkills& skills() { return *form->skillsForm; }
    FrmMagicEdit& magic() { return *form->magicForm; }
    FrmTechEdit& tech() { return *form->techForm; }
    // Reads the rows straight from the tech window's list. The window need not be open, since the
    // list is filled when the character is shown.
    QStringList list1() const
    {
        QStringList rows;
        for (int i = 0; i < form->techForm->List1->count(); ++i) rows << form->techForm->List1->item(i)->text();
        return rows;
    }
};

TEST_F(SubEditorTest, SkillRowsShowLevelAndRank)
{
    CharRecipe recipe;
    // Each byte is a level plus a rank code of 0, 64, 128 or 192: 67 is 64 + 3, Apprentice 3, and
    // 133 is 128 + 5, Expert 5. A row is blank when its level does not fit: 64 has a rank with
    // level 0, and 200 is 192 + 8, above the top level 5.
    recipe.skills = {67, 197, 64, 0, 5, 129, 200, 0, 0, 0, 0, 0, 0, 3, 0, 133};
    show(recipe);
    // Opening a window hides the main form, and going back shows it again, so one of the two is
    // visible at a time.
    form->mnuitmSkills->trigger();
    EXPECT_TRUE(skills().isVisible());
    EXPECT_FALSE(form->isVisible());
    struct Row { int row; const char* level; const char* rank; } rows[] = {
        {0, "3", "Apprentice"}, {1, "5", "Master"}, {2, "", ""}, {3, "0", "None"}, {4, "5", "None"},
        {5, "1", "Expert"}, {6, "", ""}, {13, "3", "None"}, {15, "5", "Expert"}};
    for (const Row& r : rows) {
        EXPECT_EQ(skills().Txtskill[r.row]->text(), r.level) << r.row;
        EXPECT_EQ(skills().Combo[r.row]->currentText(), r.rank) << r.row;
    }
    EXPECT_TRUE(changes().empty());
    skills().CmdBackClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(skills().isVisible());
}

TEST_F(SubEditorTest, SkillEditsWriteLevelPlusRankCode)
{
    CharRecipe recipe;
    // Widget arrays and recipe arrays count from 0, while vp::skill() counts from 1, so Combo[1]
    // belongs to vp::skill(2).
    recipe.skills[1] = 4;    // Dodge level 4, no rank
    recipe.skills[14] = 66;  // Picklocks level 2, Apprentice
    Placed m = show(recipe);
    form->mnuitmSkills->trigger();
    // A rank change keeps the level: 4 + 192 = 196. In the same way a level step keeps the rank,
    // so 66 becomes 67.
    skills().Combo[1]->setCurrentText("Master");
    EXPECT_EQ(at(m.p + vp::skill(2)), 196);
    skills().Steppers[14]->stepUp();
    EXPECT_EQ(at(m.p + vp::skill(15)), 67);
    EXPECT_EQ(changes(), places({m.p + vp::skill(2), m.p + vp::skill(15)}));
}

TEST_F(SubEditorTest, RankWithoutLevelIsRefused)
{
    Placed m = show(CharRecipe{});
    form->mnuitmSkills->trigger();
    dialogs.clear();
    // The row is at level 0, so the rank falls back to "None" and the byte stays 0 instead of
    // becoming 128.
    skills().Combo[0]->setCurrentText("Expert");
    EXPECT_TRUE(dialogs.saw("You can't raise rank without raising level."));
    EXPECT_EQ(skills().Combo[0]->currentText(), "None");
    EXPECT_EQ(skills().Txtskill[0]->text(), "0");
    EXPECT_EQ(at(m.p + vp::skill(1)), 0);

    // A level stepped down to 0 under a rank is refused the same way.
    skills().Steppers[0]->stepUp();
    skills().Combo[0]->setCurrentText("Apprentice");
    EXPECT_EQ(at(m.p + vp::skill(1)), 65);
    dialogs.clear();
    // Stepping from 65 would leave 64, a rank without a level. The refusal drops the rank too, so
    // the byte becomes 0 and does not return to 65.
    skills().Steppers[0]->stepDown();
    EXPECT_TRUE(dialogs.saw("You can't raise rank without raising level."));
    EXPECT_EQ(at(m.p + vp::skill(1)), 0);
}

TEST_F(SubEditorTest, OutOfBandSkillByteStaysUntilItsRowIsEdited)
{
    CharRecipe recipe;
    // This byte shows as a blank row. Edits to row 0 must write that row alone, because writing
    // all rows back from their boxes would lose the 64.
    recipe.skills[2] = 64;
    Placed m = show(recipe);
    form->mnuitmSkills->trigger();
    skills().Combo[0]->setCurrentText("None");
    skills().Steppers[0]->stepUp();
    EXPECT_EQ(at(m.p + vp::skill(3)), 64);
}

// A blank row steps from this character's own byte (low six bits the level, top two the rank),
// within 0..5, never from a value left by an earlier step or character.
TEST_F(SubEditorTest, StepOnABlankSkillRowStartsFromTheStoredByte)
{
    // The stored level is moved one step and then held within 0 to 5, with the rank kept: 70 is 64
    // + 6, and one step down gives 64 + 5 = 69. From 200 the level 8 would go to 7, so it is held
    // at 5 and 197 is written.
    struct Case { int stored; bool up; const char* level; const char* rank; int written; } cases[] = {
        {64, true, "1", "Apprentice", 65},  // level 0 under a rank
        {64, false, "", "", 64},            // already at the bottom: nothing
        {70, false, "5", "Apprentice", 69},
        {200, false, "5", "Master", 197},
        {10, true, "", "", 10},             // above the top: a step up does nothing
        {10, false, "5", "None", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << (c.up ? " up" : " down"));
        // A step on another character's Melee leaves the stepper at 4 there.
        CharRecipe earlier;
        // Without this earlier character the stepper would hold no leftover value, and a step that
        // wrongly started from one could go unnoticed.
        earlier.skills[2] = 3;
        show(earlier);
        form->mnuitmSkills->trigger();
        skills().Steppers[2]->stepUp();
        skills().CmdBackClick();

        CharRecipe recipe;
        recipe.skills[2] = c.stored;
        Placed m = show(recipe);
        form->mnuitmSkills->trigger();
        ASSERT_EQ(skills().Txtskill[2]->text(), "");
        c.up ? skills().Steppers[2]->stepUp() : skills().Steppers[2]->stepDown();
        EXPECT_EQ(skills().Txtskill[2]->text(), c.level);
        EXPECT_EQ(skills().Combo[2]->currentText(), c.rank);
        EXPECT_EQ(at(m.p + vp::skill(3)), c.written);
        skills().CmdBackClick();
    }
}

TEST_F(SubEditorTest, CollegeLevelsMoveTheMagickPoints)
{
    // A level step moves the points by one, except where the byte cannot follow. A pool of 0 stays
    // 0 in both directions, and 255 does not wrap on the way up. The step down still subtracts, so
    // 255 ends at 254 although the college is back at level 2.
    struct Case { int points; int afterUp; int afterDown; } cases[] = {{10, 11, 10}, {0, 0, 0}, {255, 255, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        CharRecipe recipe;
        recipe.magick = c.points;
        recipe.colleges[4] = 2;  // Fire
        Placed m = show(recipe);
        form->mnuitmMagic->trigger();
        EXPECT_EQ(magic().Txtmagic[4]->objectName(), "TxtMagic5");
        EXPECT_TRUE(changes().empty());
        magic().Steppers[4]->stepUp();
        // Offset 280 is the byte of the college at index 4, written here as a plain number and so
        // checked independently of the named offsets.
        EXPECT_EQ(at(m.p + 280), 3);
        EXPECT_EQ(at(m.p + vp::magickPoints), c.afterUp);
        magic().Steppers[4]->stepDown();
        EXPECT_EQ(at(m.p + 280), 2);
        EXPECT_EQ(at(m.p + vp::magickPoints), c.afterDown);
        magic().Command1Click();
    }
}

TEST_F(SubEditorTest, ReopeningTheMagicWindowWritesNothing)
{
    CharRecipe recipe;
    // The points deliberately do not match the sum of the college levels, so recomputing them from
    // the levels would show up as a change.
    recipe.magick = 6;
    recipe.colleges = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
    Placed m = show(recipe);
    form->mnuitmMagic->trigger();
    magic().Steppers[0]->stepUp();  // 1 -> 2, points 6 -> 7
    magic().Command1Click();
    // Everything after this snapshot is switching characters and opening and closing the window.
    // If filling the boxes counted as level steps, the points would drift away from 7.
    const Bytes afterEdit = form->image();
    // Another character in between, then the main character again.
    form->companionItems[voredit::companionIndex("Arronax")]->trigger();
    form->mnuitmMagic->trigger();
    magic().Command1Click();
    form->mnuitmmc->trigger();
    for (int i = 0; i < 3; ++i) {
        form->mnuitmMagic->trigger();
        EXPECT_EQ(magic().loadedFlag, 1);
        magic().Command1Click();
    }
    EXPECT_EQ(form->image(), afterEdit);
    EXPECT_EQ(at(m.p + vp::magickPoints), 7);
    EXPECT_EQ(magic().Txtmagic[15]->text(), "9") << "a stored level above the range is shown as it is";
}

TEST_F(SubEditorTest, DisciplineLevelsMoveTheTechPoints)
{
    CharRecipe recipe;
    recipe.tech = 4;
    // The eighth discipline starts at its maximum, so the first step up must change neither the
    // level nor the points.
    recipe.disciplines[7] = 7;
    Placed m = show(recipe);
    form->mnuitmTech->trigger();
    tech().Steppers[7]->stepUp();
    EXPECT_TRUE(changes().empty()) << "7 is the top of the range";
    tech().Steppers[7]->stepDown();
    tech().Steppers[0]->stepUp();
    EXPECT_EQ(at(m.p + vp::discipline(8)), 6);
    EXPECT_EQ(at(m.p + vp::discipline(1)), 1);
    // One step down and one up cancel out: 4 - 1 + 1 = 4. Had the refused step added a point, the
    // total would be 5.
    EXPECT_EQ(at(m.p + vp::techPoints), 4);
    EXPECT_EQ(changes(), places({m.p + vp::discipline(1), m.p + vp::discipline(8)}));
}

TEST_F(SubEditorTest, FoundSchematicsListAndChange)
{
    // The number 9999 matches no listed schematic, so it gets no row. Row 1 of the list therefore
    // stands for element 2 of the block, and an edit must use the element's index, not the row's.
    Placed m = show(CharRecipe{}, {4000, 9999, 5440});
    EXPECT_EQ(list1(), (QStringList{"Invigorator", "Bullets"}));
    form->mnuitmTech->trigger();
    EXPECT_EQ(tech().LstFoundTech->count(), 62);
    EXPECT_EQ(tech().LstFoundTech->item(0)->text(), "Accelerator Gun");

    // Selecting a learned schematic also selects its entry in the full list, so pressing Change
    // straight away would replace it with itself, which is refused.
    tech().List1->setCurrentRow(1);
    EXPECT_EQ(tech().LstFoundTech->currentItem()->text(), "Bullets");
    dialogs.clear();
    tech().CmdChangeClick();
    EXPECT_TRUE(dialogs.saw("You already learned this schematic."));
    EXPECT_TRUE(changes().empty());

    // The learned row has to be selected first, because selecting it moves the selection in the
    // full list and would undo a choice made there.
    tech().List1->setCurrentRow(1);
    tech().LstFoundTech->setCurrentItem(tech().LstFoundTech->findItems("Acid Gun", Qt::MatchExactly).first());
    tech().CmdChangeClick();
    // The elements start 13 bytes into the block and take 4 bytes each, so element 2 lies at 13 +
    // 8. Going from 5440 (21 x 256 + 64) to 4820 (18 x 256 + 212) changes both low bytes.
    const std::size_t element2 = m.s + 13 + 8;
    EXPECT_EQ(changes(), places({element2, element2 + 1}));  // 5440 -> 4820
    EXPECT_EQ(at(element2) + 256 * at(element2 + 1), 4820);
    EXPECT_EQ(list1(), (QStringList{"Invigorator", "Acid Gun"}));

    dialogs.clear();
    // A finished change does not leave both lists selected, so a second press finds nothing to
    // replace and is refused.
    tech().CmdChangeClick();
    EXPECT_TRUE(dialogs.saw("One or both of the items in the lists are blank."));
}

TEST_F(SubEditorTest, SelectingTheMainCharacterAgainListsEachSchematicOnce)
{
    show(CharRecipe{}, {4010, 4020});
    // Showing the character again must refill the list, not append to it, or each schematic would
    // appear once more per selection.
    form->mnuitmmc->trigger();
    form->mnuitmmc->trigger();
    EXPECT_EQ(list1(), (QStringList{"Reanimator", "Clockwork Physician"}));
}

TEST_F(SubEditorTest, CompanionTechWindowShowsTheMainListWithChangeDisabled)
{
    show(CharRecipe{}, {4000});
    form->companionItems[voredit::companionIndex("Arronax")]->trigger();
    form->mnuitmTech->trigger();
    EXPECT_EQ(list1(), QStringList{"Invigorator"});
    EXPECT_FALSE(tech().CmdChange->isEnabled());
    tech().List1->setCurrentRow(0);
    tech().LstFoundTech->setCurrentRow(0);
    // Calls the handler directly, past the disabled button. With both lists selected, it must
    // still not write while a companion is shown.
    tech().CmdChangeClick();
    EXPECT_TRUE(changes().empty());
}

TEST_F(SubEditorTest, SchematicCountIsCutToWhatTheFileHolds)
{
    SaveBuilder b;
    b.filler(16);
    b.mainCharacter("Ayla", CharRecipe{}, {4000});
    // The block starts after the 16 filler bytes, and its element count is 5 bytes in. With 250
    // elements it would need 13 + 250 x 4 = 1013 bytes.
    b.bytes[16 + 5] = 250;  // claims 250 elements; the file ends long before
    open(b, "Ayla");
    ASSERT_TRUE(form->shownRecord().has_value());
    EXPECT_EQ(list1().first(), "Invigorator");
    form->mnuitmTech->trigger();
    // The last row is the one nearest the end of the file. Changing it must stay inside the image,
    // so the size is compared with the file's afterwards.
    const int last = tech().List1->count() - 1;
    tech().List1->setCurrentRow(last);
    tech().LstFoundTech->setCurrentItem(tech().LstFoundTech->findItems("Fuel", Qt::MatchExactly).first());
    tech().CmdChangeClick();
    EXPECT_EQ(form->image().size(), onDisk.size());
}
