// The three language files that ship with Parleyer give every text that renumbering, the line
// buffers and the line wizard show.
#include <gtest/gtest.h>

#include "parleyer/core/Config.h"
#include "tests/parleyer/shipped_data.h"

using namespace parleyer;

TEST(ParleyerShippedLanguages, GiveTheTextsOfRenumberingBuffersAndTheWizard)
{
    for (const char* name : {"english.lng", "russian.lng", "russte.lng"}) {
        SCOPED_TRACE(name);
        LanguageTables l = LoadLanguageFile(parleyer_test::shippedData() / name);
        for (int k = 14; k <= 32; ++k) EXPECT_FALSE(l.label(k).empty()) << "label " << k;
        for (int k = 1; k <= 34; ++k)
            if (k != 31 && k != 32) {
                EXPECT_FALSE(l.captions[static_cast<std::size_t>(k)].empty()) << "caption " << k;
            }
        // Buttons without a line of their own and the program's messages.
        for (int k = CapCancel; k < CaptionCount; ++k)
            EXPECT_FALSE(l.captions[static_cast<std::size_t>(k)].empty()) << "caption " << k;
        for (int k = 0; k <= 5; ++k) EXPECT_FALSE(l.gender[static_cast<std::size_t>(k)].empty());
        for (const auto& text : l.player) EXPECT_FALSE(text.empty());
        for (const auto& text : l.skillKind) EXPECT_FALSE(text.empty());
        for (const auto& text : l.testButtonsHints) EXPECT_FALSE(text.empty());
        for (const auto& text : l.resultButtonsHints) EXPECT_FALSE(text.empty());
        for (const auto& text : l.testButtons) EXPECT_FALSE(text.empty());
        for (const auto& text : l.resultButtons) EXPECT_FALSE(text.empty());
        for (int k = 1; k <= 16; ++k) EXPECT_FALSE(l.skills[static_cast<std::size_t>(k)].empty());
        for (int k = 1; k <= 11; ++k) EXPECT_FALSE(l.races[static_cast<std::size_t>(k)].empty());
    }
}
