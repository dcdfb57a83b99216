// Prototypes whose layout the ateliers cannot write back whole are refused with a message, never
// read in part and then saved short: a resistance or damage array holding a value its bitset gives
// no column, and a script array presence byte other than 0 or 1.
#include <gtest/gtest.h>

#include "atelier/objects/core/WeaponTemplates.h"
#include "tests/atelier/objects/ateliers_project.h"
#include "tests/atelier/objects/proto_fixtures.h"

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

class RefusedLayouts : public ateliers::Project {
protected:
    void SetUp() override
    {
        ateliers::Project::SetUp();
        createAll();
    }

    // Opens the file with "Raw Open ... (*.pro)", then "Raw Save": whether the atelier took it,
    // and the refusal's text.
    bool openAndSave(ObjectAtelier* atelier, const fs::path& file, QString& refusal)
    {
        dialogs_.clear();
        dialogs_.answerFile(QString::fromStdString(file.string()));
        atelier->RawOpen1->trigger();
        const bool taken = atelier->slotAtelier().canSave();
        refusal = dialogs_.last() && dialogs_.last()->caption == "Wrong Type" ? dialogs_.last()->text : QString();
        atelier->RawSave1->trigger();
        return taken;
    }
};

// A weapon prototype with its "Min" damage array replaced.
Bytes weaponWithMinDamage(const protofix::ArrayShape& shape)
{
    Bytes weapon = atelier::makeWeaponTemplate(1);
    Bytes array;
    protofix::pushArray(array, shape);
    Bytes out(weapon.begin(), weapon.begin() + 0x39A);
    out.insert(out.end(), array.begin(), array.end());
    out.insert(out.end(), weapon.begin() + 0x39A + 45, weapon.end());
    return out;
}

} // namespace

TEST_F(RefusedLayouts, ArraysHoldingValuesWithoutAColumnAreRefusedAndTheFileKept)
{
    struct Case {
        const char* what;
        protofix::ArrayShape shape;
        bool refused;
    };
    const Case cases[] = {
        {"five values, no bitset word", {true, {30, 10, 0, 10, 0}, {}, 4}, true},
        {"five values, one word naming three columns", {true, {30, 10, 0, 10, 0}, {0x7}, 4}, true},
        {"six values for five columns", {true, {1, 2, 3, 4, 5, 6}, {0x3F, 0}, 4}, true},
        {"three values named by bits 0, 2 and 4", {true, {30, 10, 5}, {0x15, 0}, 4}, false},
        {"no values, no word", {true, {}, {}, 4}, false},
        {"absent", {false, {}, {}, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        protofix::Layout l = protofix::canonical();
        l.resist = c.shape;
        const fs::path armor = project_ / "Armors" / "008314 - Columns.pro";
        const Bytes armorBytes = protofix::build(l);
        testsupport::writeFile(armor, armorBytes);
        const fs::path weapon = project_ / "Weapons" / "006201 - Columns.pro";
        const Bytes weaponBytes = weaponWithMinDamage(c.shape);
        testsupport::writeFile(weapon, weaponBytes);

        QString why;
        EXPECT_EQ(openAndSave(Form1, armor, why), !c.refused);
        if (c.refused) {
            EXPECT_TRUE(why.contains("resistance array")) << why.toStdString();
            EXPECT_EQ(platform::readFile(armor), armorBytes);
        } else if (c.shape.present && !c.shape.elements.empty()) {
            EXPECT_EQ(Form3->edit(1)->text(), "30");
            EXPECT_EQ(Form3->edit(3)->text(), "10");
            EXPECT_EQ(Form3->edit(5)->text(), "5");
        }
        EXPECT_EQ(openAndSave(FormWeapon1, weapon, why), !c.refused);
        if (c.refused) {
            EXPECT_TRUE(why.contains("minimum damage array")) << why.toStdString();
            EXPECT_EQ(platform::readFile(weapon), weaponBytes);
        }
    }
}

// The byte in front of the script array says whether one follows: 1 or 0. A 2 was read as "none"
// and the next save inserted an array the file never had (1034 bytes became 1578).
TEST_F(RefusedLayouts, AScriptPresenceByteOtherThanZeroOrOneIsRefused)
{
    for (std::uint8_t presence : {std::uint8_t(2), std::uint8_t(0xFF)}) {
        SCOPED_TRACE(int(presence));
        protofix::Layout l = protofix::canonical();
        Bytes armor = protofix::build(l);
        armor[0x164] = presence;
        const fs::path armorFile = project_ / "Armors" / "008315 - Presence.pro";
        testsupport::writeFile(armorFile, armor);
        QString why;
        EXPECT_FALSE(openAndSave(Form1, armorFile, why));
        EXPECT_TRUE(why.contains("presence byte")) << why.toStdString();
        EXPECT_EQ(platform::readFile(armorFile), armor);

        Bytes item = atelier::makeItemTemplate(0);
        platform::putU32(item, 0x24, 10180, "number");
        item[0x164] = presence;
        const fs::path itemFile = project_ / "Items" / "010180 - Food.pro";
        testsupport::writeFile(itemFile, item);
        dialogs_.clear();
        dialogs_.answerFile(QString::fromStdString(itemFile.string()));
        Form18->RawOpen1->trigger();
        ASSERT_NE(dialogs_.last(), nullptr);
        EXPECT_EQ(dialogs_.last()->caption, "Wrong Type");
        EXPECT_NE(Form18->CurrentItemFile, itemFile);
        EXPECT_EQ(platform::readFile(itemFile), item);
    }
}
