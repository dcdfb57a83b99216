// Gathering the game's message files as the game loads them: later archives win over earlier
// ones, loose files below data\ win over every archive.
#include <gtest/gtest.h>

#include "atelier/shell/tools/MesGather.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ArchiveMembers;

// One copy of the message file and the place it is put. Within a case the texts differ, so the
// gathered text alone tells which copy won.
struct Source {
    std::string where;  // archive path below the game folder, or "loose"
    std::string text;   // the content of mes\description.mes there
};

struct OrderCase {
    const char* what;
    std::vector<Source> sources;  // made in this order (the order does not decide)
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description in its
// messages instead of the struct's raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class GatherOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(GatherOrder, TheCopyTheGameSeesWins)
{
    testsupport::TempDir tmp;
    fs::path game = tmp / "game";
    fs::create_directories(game / "modules");
    // Where several copies compete, the cases list the winner first, so it is written before the
    // others. A Gather that took the most recently written file would fail here.
    for (const Source& s : GetParam().sources) {
        if (s.where == "loose")
            testsupport::writeFile(game / "data" / "mes" / "description.mes", s.text);
        else
            testsupport::writeArchive(game / s.where, ArchiveMembers{{"mes\\description.mes", s.text}});
    }
    std::vector<std::string> lines;
    // The request pairs an output name with the member paths that may supply it; here there is a
    // single path, so only the choice between archives and the loose file is tested.
    int missing = mesgather::Gather(game, tmp / "out", {{"description.mes", {"mes\\description.mes"}}},
                                    [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(platform::readFileText(tmp / "out" / "description.mes"), GetParam().expected);
}

// Ten against nine shows the numeric order: compared as text, "10" sorts before "9" and "nine"
// would win, but as numbers 10 comes later, so "ten" is expected. Some names also vary in case,
// such as "Vorlane.PATCH6" beside "Vorlane.patch2".
INSTANTIATE_TEST_SUITE_P(
    Cases, GatherOrder,
    ::testing::Values(
        OrderCase{"only in an archive", {{"vorlane1.dat", "one"}}, "one"},
        OrderCase{"a later numbered archive", {{"vorlane2.dat", "two"}, {"vorlane1.dat", "one"}}, "two"},
        OrderCase{"numbers, not letters, order", {{"Vorlane10.dat", "ten"}, {"vorlane9.dat", "nine"}}, "ten"},
        OrderCase{"the module after the game", {{"modules/Vorlane.dat", "module"}, {"vorlane4.dat", "four"}}, "module"},
        OrderCase{"a patch after the module",
                  {{"modules/Vorlane.PATCH6", "patch6"}, {"modules/Vorlane.patch2", "patch2"}, {"modules/Vorlane.dat", "m"}},
                  "patch6"},
        OrderCase{"another module is not loaded", {{"modules/Other.dat", "other"}, {"vorlane1.dat", "one"}}, "one"},
        OrderCase{"loose wins", {{"loose", "loose"}, {"modules/Vorlane.patch6", "patch"}, {"vorlane1.dat", "one"}},
                  "loose"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "loose wins" becomes
        // "loose_wins". Descriptions must still differ after this replacement, since names in a
        // suite have to be unique.
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(GatherMes, GameCopyOrItsWorkingFileAndMissingFilesAreReported)
{
    testsupport::TempDir tmp;
    fs::path game = tmp / "game";
    testsupport::writeArchive(game / "vorlane1.dat", ArchiveMembers{{"mes\\description.mes", "desc"},
                                                                     {"oemes\\gameoname.mes", "game names"},
                                                                     {"oemes\\oname.mes", "names"}});
    std::vector<std::string> lines;
    // The paths of an entry are tried in order. The archive has no gamedesc.mes, so
    // description.mes supplies "desc"; it has both name files, so the first, gameoname.mes, wins;
    // effect.mes has no source and makes the count 1.
    int missing = mesgather::Gather(game, tmp / "out",
                                    {{"gamedesc.mes", {"mes\\gamedesc.mes", "mes\\description.mes"}},
                                     {"gameoname.mes", {"oemes\\gameoname.mes", "oemes\\oname.mes"}},
                                     {"effect.mes", {"rules\\effect.mes"}}},
                                    [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(platform::readFileText(tmp / "out" / "gamedesc.mes"), "desc");
    EXPECT_EQ(platform::readFileText(tmp / "out" / "gameoname.mes"), "game names");
    // A file that was not found must not leave an empty output behind.
    EXPECT_FALSE(fs::exists(tmp / "out" / "effect.mes"));
    EXPECT_EQ(lines.back(), "Not found: data\\rules\\effect.mes");
}

TEST(GatherMes, ADamagedArchiveIsSkippedAndTheOthersStillServe)
{
    testsupport::TempDir tmp;
    fs::path game = tmp / "game";
    testsupport::writeArchive(game / "vorlane1.dat", ArchiveMembers{{"mes\\description.mes", "good"}});
    // The damaged archive has the higher number, so it would take precedence if it could be read;
    // "good" has to come from the earlier one.
    testsupport::writeFile(game / "vorlane2.dat", std::string("not an archive at all"));
    std::vector<std::string> lines;
    int missing = mesgather::Gather(game, tmp / "out", {{"description.mes", {"mes\\description.mes"}}},
                                    [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(platform::readFileText(tmp / "out" / "description.mes"), "good");
    // Stops the test before front() is called on an empty vector, which would be undefined.
    ASSERT_FALSE(lines.empty());
    // Only the start of the line is compared, so the reason after the colon may be worded freely.
    EXPECT_EQ(lines.front().rfind("Skipped vorlane2.dat: ", 0), 0u) << lines.front();
}

} // namespace
