// Game text quoted in an error of the shell's cores (an inventory's title or number, the world
// editor's reference time) shows as its letters, not as the code page's raw bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "atelier/shell/core/Containers.h"
#include "atelier/shell/core/WorldEd.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

TEST(ShellGameTextInMessages, QuotedGameTextShowsAsItsLetters)
{
    testsupport::TempDir game;
    // "Fermière" and "½" in the game's code page (0xE8, 0xBD).
    testsupport::writeFile(game / "modules" / "last_time_check.txt", std::string("Fermi\xE8re\r\n"));
    const struct {
        const char* what;
        std::function<void()> fail;
        const char* shown;  // UTF-8
    } cases[] = {
        {"an inventory's number and title", [] { atelier::BuildInventoryLine("\xBD", "Fermi\xE8re", std::vector<std::string>{}); },
         "'\xC2\xBD' is not a valid integer value (inventory \"\xC2\xBD- Fermi\xC3\xA8re\")"},
        {"the reference time", [&] { atelier::SaveModifiedFiles(game.path(), std::chrono::system_clock::now()); },
         "'Fermi\xC3\xA8re' is not a valid date and time"},
    };
    for (const auto& c : cases) {
        try {
            c.fail();
            ADD_FAILURE() << c.what << ": nothing was refused";
        } catch (const platform::FormatError& e) {
            EXPECT_EQ(platform::errorMessage(e), QString::fromUtf8(c.shown)) << c.what;
        }
    }
}
