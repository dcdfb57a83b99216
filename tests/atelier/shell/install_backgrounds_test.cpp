// The generated background list "backgrnd2.mes": the base list followed by the project's filled
// slots renumbered from 790, the last slot 1780 included.
#include <gtest/gtest.h>

#include "atelier/shell/core/InstallBackgrounds.h"
#include "tests/atelier/shell/install_fixture.h"

namespace {

using namespace installtest;

// Builds the background list in a project folder and compares the whole text of the result. The
// builder starts from "backgrnd_tmp.mes", appends the filled slots of "backgrnd.mes" from 790 on
// in steps of ten, and writes "backgrnd2.mes". A missing input must raise an error before the old
// result is touched.
class BackgroundList : public InstallWorld {};

TEST_F(BackgroundList, FilledSlotsAreRenumberedInTheirOrder)
{
    // The game slot at 0 is not copied, since the base list already supplies the start. Slot 800
    // counts as empty because its first entry is blank, although others are filled. So 790 stays,
    // 810 moves to 800 and 1780 moves to 810.
    testsupport::writeMesFile(project / "Conf/backgrnd.mes",
                              {{0, "1000"}, {1, "86"}, {2, "ANY"}, {3, "100"}, {4, ""},          // a game slot
                               {790, "1077"}, {791, "12"}, {792, "HUF ELM"}, {793, "400"}, {794, "6179 8293"},
                               {800, ""}, {801, "5"}, {802, "ANY"}, {803, "400"}, {804, ""},     // empty slot
                               {810, "1079"}, {811, ""}, {812, "ANY"}, {813, "50"}, {814, ""},
                               {1780, "1176 // last"}, {1781, "90"}, {1782, "NPC"}, {1783, "7"}, {1784, "10145"}});
    atelier::BuildBackgroundList();
    EXPECT_EQ(read(project / "Conf/backgrnd2.mes"),
              "{0}{1000}\r\n{1}{86}\r\n"
              "\r\n{790}{1077}\r\n{791}{12}\r\n{792}{HUF ELM}\r\n{793}{400}\r\n{794}{6179 8293}\r\n"
              "\r\n{800}{1079}\r\n{801}{}\r\n{802}{ANY}\r\n{803}{50}\r\n{804}{}\r\n"
              "\r\n{810}{1176 // last}\r\n{811}{90}\r\n{812}{NPC}\r\n{813}{7}\r\n{814}{10145}\r\n");
}

TEST_F(BackgroundList, RebuiltFromScratchEachTime)
{
    atelier::BuildBackgroundList();
    std::string first = read(project / "Conf/backgrnd2.mes");
    // Appending to the earlier result would repeat the slot at 790.
    atelier::BuildBackgroundList();
    EXPECT_EQ(read(project / "Conf/backgrnd2.mes"), first);
    EXPECT_EQ(first, "{0}{1000}\r\n{1}{86}\r\n\r\n{790}{1077}\r\n{791}{12}\r\n{792}{ANY}\r\n{793}{400}\r\n{794}{6179}\r\n");
}

TEST_F(BackgroundList, MissingListThrowsAndKeepsTheOldResult)
{
    testsupport::writeFile(project / "Conf/backgrnd2.mes", "previous");
    fs::remove(project / "Conf/backgrnd_tmp.mes");
    EXPECT_THROW(atelier::BuildBackgroundList(), platform::IoError);
    EXPECT_EQ(read(project / "Conf/backgrnd2.mes"), "previous");
}

} // namespace
