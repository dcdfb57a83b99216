// The README's menu paths: each is written as one quoted path after the program it belongs to,
// and VorlaneAtelier's lead to commands of its main window. (The other programs' are checked by
// the test programs that build their windows.)
#include "tests/atelier/shell/forms_fixture.h"

#include "tests/demo/ReadmeMenus.h"

namespace {

TEST(Readme, EveryMenuPathIsQuotedWholeAfterTheProgramItBelongsTo)
{
    const std::vector<demotest::MenuPath> paths = demotest::readmeMenuPaths();
    ASSERT_FALSE(paths.empty()) << "the README gives no menu path in double quotes";
    qsizetype steps = 0;
    for (const demotest::MenuPath& p : paths) {
        EXPECT_TRUE(demotest::programNames().contains(p.program))
            << "no program is named before \"" << p.text.toStdString() << "\"";
        steps += p.items.size() - 1;
    }
    // A path written outside quotes, or quoted in parts, would escape the check.
    EXPECT_EQ(demotest::readmeText().count(" > "), steps);
}

class ReadmeOnTheAtelier : public shelltest::FormsTest {};

TEST_F(ReadmeOnTheAtelier, TheReadmesMenuPathsLeadToCommandsOfTheMainWindow)
{
    demotest::expectReadmePathsLeadToCommands("VorlaneAtelier", *Form16);
}

} // namespace
