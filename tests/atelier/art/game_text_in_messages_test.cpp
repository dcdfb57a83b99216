// Game text quoted in an error of the art cores (a line of a graphic scheme) shows as its
// letters, not as the code page's raw bytes.
#include <gtest/gtest.h>

#include "atelier/art/core/GraphicScheme.h"
#include "platform/Errors.h"
#include "platform/Text.h"

TEST(ArtGameTextInMessages, ALineOfAGraphicSchemeShowsAsItsLetters)
{
    // The kind line holds "Fermière" in the game's code page (0xE8).
    std::string text = "Fermi\xE8re\r\nFermi\xE8re\r\n";
    for (int i = 0; i < 10; ++i) text += "0\r\n";
    try {
        art::parseGraphicScheme(text);
        ADD_FAILURE() << "a scheme whose kind is no number was read";
    } catch (const platform::FormatError& e) {
        EXPECT_EQ(platform::errorMessage(e),
                  QString::fromUtf8("line 2 of the graphic scheme is not a number: \"Fermi\xC3\xA8re\""));
    }
}
