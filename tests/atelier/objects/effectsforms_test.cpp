// Effects carried through the WieldOn and WieldOff script entries: the packing of effect
// numbers, and the armor effects sub-form on the armor scripts form's store.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/core/WieldEffects.h"
#include "atelier/objects/forms/ArmorEffectsForm.h"
#include "atelier/objects/forms/ArmorScriptsForm.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;

namespace {

struct Entries {
    std::array<atelier::ScriptEntry, atelier::kScriptCount> entries{};
    atelier::EntryScriptStore store{entries};
};

} // namespace

TEST(WieldEffects, EffectNumbersPackIntoCountersAndFlagBits)
{
    struct Case {
        std::size_t slot;
        std::int32_t effect;
        std::uint8_t counter;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {0, 100, 100, 0},
        {1, 510, 255, 1u << 8},
        {2, 1000, 235, 7u << 16},
        {3, 86, 0, 0},
        {3, 2000, 215, 0x7Fu << 24},
        {0, 2295, 255, 0xFF},
    };
    for (const Case& c : cases) {
        Entries e;
        atelier::WieldEffects effects{86, 86, 86, 86};
        effects[c.slot] = c.effect;
        atelier::applyWieldEffects(e.store, true, effects);
        EXPECT_EQ(e.entries[24].script, 30500u);
        EXPECT_EQ(e.entries[25].script, 30501u);
        EXPECT_EQ(e.entries[24].counters[c.slot], c.counter) << c.effect;
        EXPECT_EQ(e.entries[24].flags, c.flags) << c.effect;
        EXPECT_EQ(e.entries[25].flags, e.entries[24].flags);
        EXPECT_EQ(e.entries[25].counters, e.entries[24].counters);
        EXPECT_TRUE(atelier::wieldEffectsActive(e.store));
        EXPECT_EQ(atelier::decodeWieldEffects(e.store), effects) << c.effect;
    }
}

TEST(WieldEffects, OtherScriptsDecodeToNoEffectsAndDeactivatingClearsBoth)
{
    Entries e;
    e.entries[24] = {0xFFFF, {100, 101, 102, 103}, 1234};
    e.entries[25] = {0xFFFF, {100, 101, 102, 103}, 30501};
    EXPECT_EQ(atelier::decodeWieldEffects(e.store), (atelier::WieldEffects{86, 86, 86, 86}));
    EXPECT_FALSE(atelier::wieldEffectsActive(e.store));

    e.entries[24].script = 30500;
    e.entries[25].counters[3] = 9;  // WieldOff differs: not active, but still decoded
    EXPECT_FALSE(atelier::wieldEffectsActive(e.store));
    EXPECT_EQ(atelier::decodeWieldEffects(e.store)[0], 100 + 255 * 8);

    e.entries[0].script = 77;
    atelier::applyWieldEffects(e.store, false, {});
    for (std::size_t p : {24u, 25u}) EXPECT_EQ(e.entries[p], atelier::ScriptEntry{});
    EXPECT_EQ(e.entries[0].script, 77u);
}

TEST(WieldEffects, EffectRowsGiveTheirNumber)
{
    std::int32_t n = 0;
    EXPECT_TRUE(atelier::effectNumberOfRow("0510: Strength +1 // x", n));
    EXPECT_EQ(n, 510);
    EXPECT_FALSE(atelier::effectNumberOfRow("Strong", n));
    EXPECT_FALSE(atelier::effectNumberOfRow("", n));
}

class ArmorEffectsForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder_ = atelier::AtelierFolder;
        atelier::AtelierFolder = dir_ / "Atelier";
        testsupport::writeMesFile(dir_ / "Atelier" / "Conf" / "effect.mes",
                                  {{50, "Nothing //none"}, {86, "\tNo effect // default"}, {100, "Str +1 //a"},
                                   {510, "Dex +2 //b"}, {1000, "Luck +3 //c"}});
        atelier::forgetMesFile(dir_ / "Atelier" / "Conf" / "effect.mes");
        scripts_ = std::make_unique<TForm7b>();
        scripts_->bindTo(image_);
        Form7b = scripts_.get();
        form_ = std::make_unique<TForm21b>();
    }
    void TearDown() override
    {
        form_.reset();
        Form7b = nullptr;
        scripts_.reset();
        atelier::AtelierFolder = savedFolder_;
    }

    testsupport::TempDir dir_;
    testsupport::ScriptedDialogs dialogs_;
    atelier::ArmorRecordImage image_;
    std::unique_ptr<TForm7b> scripts_;
    std::unique_ptr<TForm21b> form_;

private:
    fs::path savedFolder_;
};

TEST_F(ArmorEffectsForm, EffectsButtonShowsTheCarriedEffectsAndApplyStoresThem)
{
    scripts_->Edit25->setText("30500");
    scripts_->Edit26->setText("30501");
    image_.ScriptCounters[24] = {100, 255, 0, 0};
    image_.ScriptCounters[25] = image_.ScriptCounters[24];
    image_.ScriptFlagWords[24] = image_.ScriptFlagWords[25] = 1u << 8;

    form_->Prepare();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->EffectBoxes[0]->count(), 5);
    EXPECT_EQ(form_->EffectBoxes[0]->currentText(), "0100: Str +1 //a");
    EXPECT_EQ(form_->EffectBoxes[1]->currentText(), "0510: Dex +2 //b");
    EXPECT_EQ(form_->EffectBoxes[2]->currentText(), "0086: No effect // default");
    EXPECT_TRUE(form_->CheckBox1->isChecked());

    form_->EffectBoxes[2]->setCurrentIndex(4);  // 1000
    form_->Button1Click();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(image_.ScriptCounters[24], (std::array<std::uint8_t, 4>{100, 255, 235, 0}));
    EXPECT_EQ(image_.ScriptFlagWords[24], (1u << 8) | (7u << 16));
    EXPECT_EQ(image_.ScriptCounters[25], image_.ScriptCounters[24]);
    EXPECT_EQ(image_.ScriptFlagWords[25], image_.ScriptFlagWords[24]);
    EXPECT_EQ(image_.proto.scripts[24].script, 30500u);

    // Unticking and applying takes the effects away again.
    form_->Prepare();
    form_->CheckBox1->setChecked(false);
    form_->Button1Click();
    EXPECT_EQ(scripts_->Edit25->text(), "0");
    EXPECT_EQ(scripts_->Edit26->text(), "0");
    EXPECT_EQ(image_.proto.scripts[25].script, 0u);
    EXPECT_EQ(image_.ScriptFlagWords[24], 0u);
    EXPECT_EQ(image_.ScriptCounters[25], (std::array<std::uint8_t, 4>{}));
}

TEST_F(ArmorEffectsForm, OtherWieldScriptsShowNoEffectsAndATypedTextChangesNothing)
{
    scripts_->Edit25->setText("1234");
    image_.ScriptCounters[24] = {100, 0, 0, 0};
    form_->Prepare();
    for (QComboBox* box : form_->EffectBoxes) EXPECT_EQ(box->currentText(), "0086: No effect // default");
    EXPECT_FALSE(form_->CheckBox1->isChecked());

    form_->CheckBox1->setChecked(true);
    form_->EffectBoxes[1]->setEditText("lots of strength");
    form_->Button1Click();
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_EQ(dialogs_.last()->caption, "Effects");
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(scripts_->Edit25->text(), "1234");
    EXPECT_EQ(image_.ScriptCounters[24], (std::array<std::uint8_t, 4>{100, 0, 0, 0}));
}
