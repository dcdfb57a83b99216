// Case-insensitive lookup, wildcard matching, sorted listings and atomic writes.
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/builders/GameBuilder.h"

using namespace platform;
using testsupport::TempDir;

// The tests check name matching, path joining, listings, line splitting and the ways of saving a
// file. Those that touch the disk build a small tree in their own TempDir, act on it, and then
// look at what is really there: contents, permissions, links and the number of entries, which
// gives away a leftover temporary file. A refused save shows as an IoError from writeFileAtomic,
// writeLines and a StreamedSave, but as false from copyFile. Tests that take rights away from a
// folder do so inside runUnprivileged and give them back before leaving it.
TEST(Wildcard, MatchesAsWindowsDoes)
{
    // The whole name has to match, so "*.mes" does not take "x.mes.back". A "?" stands for exactly
    // one character, and both "*.*" and "*." take a name without a dot.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.pro", "008313 - Plate.PRO", true},
        {"008313 - *.pro", "008313 - Plate.pro", true},
        {"008313 - *.pro", "008314 - Plate.pro", false},
        {"*.*", "README", true},
        {"*.", "README", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*", "", true},
        {"*.mes", "x.mes.back", false},
    };
    for (const auto& c : cases) EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(Paths, JoinFindsExistingComponentsIgnoringCase)
{
    TempDir t;
    fs::create_directories(t / "Conf");
    testsupport::writeFile(t / "Conf" / "Config.conf", std::string("x"));
    // Each component is looked up ignoring case and the spelling on disk is returned: "conf"
    // becomes "Conf".
    EXPECT_EQ(join(t.path(), "conf\\CONFIG.conf"), t / "Conf" / "Config.conf");
    // From the first component that does not exist, the rest is kept as it was asked for.
    EXPECT_EQ(join(t.path(), "Conf\\new\\file.txt"), t / "Conf" / "new" / "file.txt");
}

TEST(Paths, ContainmentRefusesEscapes)
{
    EXPECT_TRUE(isContainedRelativePath("art\\item\\x.art"));
    EXPECT_FALSE(isContainedRelativePath("..\\..\\x"));
    EXPECT_FALSE(isContainedRelativePath("\\windows\\x"));
    EXPECT_FALSE(isContainedRelativePath("C:\\x"));
    // The first ".." only cancels "a"; the second climbs above the start, so the path has to be
    // followed step by step to see it.
    EXPECT_FALSE(isContainedRelativePath("a/../../b"));
    EXPECT_TRUE(isPlainName("My Mod"));
    EXPECT_FALSE(isPlainName(".."));
    EXPECT_FALSE(isPlainName("a\\b"));
}

TEST(Listing, SortedIgnoringCaseAndFiltered)
{
    TempDir t;
    for (const char* n : {"b.mes", "A.mes", "c.txt", "a2.MES"}) testsupport::writeFile(t / n, std::string("x"));
    // A folder whose name fits the pattern: left out of the default listing, and the fourth entry
    // when both kinds are asked for.
    fs::create_directories(t / "sub.mes");
    auto files = listFolder(t.path(), "*.mes");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].filename(), "A.mes");
    EXPECT_EQ(files[1].filename(), "a2.MES");
    EXPECT_EQ(files[2].filename(), "b.mes");
    EXPECT_EQ(listFolder(t.path(), "*.mes", ListKind::Both).size(), 4u);
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(listFolder(t / "missing", "*").empty());
}

TEST(Listing, RecursiveGivesFullNamesOnlyFiles)
{
    TempDir t;
    testsupport::writeFile(t / "x" / "B.art", std::string("1"));
    testsupport::writeFile(t / "a.art", std::string("1"));
    testsupport::writeFile(t / "x" / "y" / "c.txt", std::string("1"));
    auto all = listRecursive(t.path(), "*.art");
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], t / "a.art");
    EXPECT_EQ(all[1], t / "x" / "B.art");
}

// What the packers pack: a folder reached through a link is listed as any folder (one leading
// back above is not entered again), and a folder that cannot be read refuses the whole list
// instead of leaving its files, and those listed after it, out without a word.
TEST(Listing, RecursiveFollowsLinksToFoldersAndRefusesAFolderItCannotRead)
{
    TempDir t;
    const fs::path tree = t / "Current";
    testsupport::writeFile(tree / "a.mes", std::string("1"));
    testsupport::writeFile(t / "shared" / "b.mes", std::string("1"));
    testsupport::writeFile(tree / "locked" / "c.mes", std::string("1"));
    // A relative target counts from the folder holding the link, so this leads from "Current" to
    // "shared" beside it.
    fs::create_symlink("../shared", tree / "linked");
    // This leads from "locked" back to the tree itself; entering it would list the same files
    // again and again.
    fs::create_symlink("..", tree / "locked" / "back");
    // Files behind the link appear under the link's path, not under "shared".
    EXPECT_EQ(listRecursive(tree, "*.mes"),
              (std::vector<fs::path>{tree / "a.mes", tree / "linked" / "b.mes", tree / "locked" / "c.mes"}));
    // Permission bits do not hold root back, so the unreadable folder only means something without
    // those privileges.
    testsupport::runUnprivileged({t.path()}, [&] {
        fs::permissions(tree / "locked", fs::perms::none, fs::perm_options::replace);
        try {
            listRecursive(tree, "*.mes");
            ADD_FAILURE() << "a folder that cannot be read was left out of the list";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find((tree / "locked").string()), std::string::npos) << e.what();
        }
        // Reached after a refusal too, as the IoError is caught above; without the rights back,
        // the folder could not be emptied by an ordinary user.
        fs::permissions(tree / "locked", fs::perms::owner_all, fs::perm_options::replace);
    });
}

TEST(AtomicWrite, ReplacesWholeAndLeavesNoTemporary)
{
    TempDir t;
    writeFileAtomic(t / "f.bin", std::string("old"));
    writeFileAtomic(t / "f.bin", std::string("new content"));
    EXPECT_EQ(readFileText(t / "f.bin"), "new content");
    // Both kinds are counted, so anything left beside the file would show.
    EXPECT_EQ(listFolder(t.path(), "*", ListKind::Both).size(), 1u);
    // The save does not create missing folders on the way.
    EXPECT_THROW(writeFileAtomic(t / "missing" / "f.bin", std::string("x")), IoError);
    EXPECT_THROW(readFile(t / "nothing"), IoError);
}

// The save routine writes the user's file, never a replacement of it: a link is written
// through, the permissions stay, and a file that is not writable is refused with its name.
TEST(SaveRoutine, ReadOnlyFileIsRefusedNamedAndUnchanged)
{
    TempDir t;
    fs::path file = t / "locked.tfaf";
    writeFileAtomic(file, std::string("original"));
    // Renaming a new file over this one would need only the right to write the folder, so the
    // refusal has to come from looking at the file's own permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    try {
        writeFileAtomic(file, std::string("changed"));
        FAIL() << "a read-only file was replaced";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(readFileText(file), "original");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(listFolder(t.path(), "*", ListKind::Both).size(), 1u) << "a temporary file was left";
}

TEST(SaveRoutine, LinkedFileIsWrittenThroughTheLink)
{
    TempDir t;
    fs::create_directories(t / "real");
    fs::path real = t / "real" / "save.tfaf";
    writeFileAtomic(real, std::string("old"));
    struct Case {
        const char* what;
        fs::path link;
        fs::path target;  // as stored in the link
    } cases[] = {
        {"absolute link", t / "abs.tfaf", real},
        {"relative link", t / "rel.tfaf", fs::path("real") / "save.tfaf"},
        {"link to a link", t / "chain.tfaf", t / "abs.tfaf"},
    };
    int n = 0;
    // The order matters: the third link points at the first, which must have been made by then.
    for (const auto& c : cases) {
        fs::create_symlink(c.target, c.link);
        // The text differs in each round, so what an earlier round wrote cannot pass for this one.
        std::string content = "written through " + std::to_string(++n);
        writeFileAtomic(c.link, content);
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.what << ": the link became a plain file";
        EXPECT_EQ(readFileText(real), content) << c.what;
    }
    // Counted in the real file's folder, not the link's, to find a temporary file made beside the
    // target.
    EXPECT_EQ(listFolder(t / "real", "*", ListKind::Both).size(), 1u) << "a temporary file was left";
}

// A link whose target is no file yet: the file is made where it points, in another folder too;
// a link into a folder that is missing, round in a circle or to a folder is refused. Either way
// the link stays the link it was, through the save routine, a copy and a streamed save.
TEST(SaveRoutine, ALinkToNoFileMakesItsTargetOrIsRefusedAndStaysALink)
{
    TempDir t;
    fs::create_directories(t / "links");
    fs::create_directories(t / "other");
    testsupport::writeFile(t / "source.tfaf", std::string("copied"));
    struct Case {
        const char* what;
        const char* link;
        const char* target;  // as stored in the link, from the folder "links"
        const char* made;    // the file the save makes, from t; empty: refused
    } cases[] = {
        {"dangling into another folder", "dangling", "../other/new.tfaf", "other/new.tfaf"},
        {"into a missing folder", "missing", "../none/new.tfaf", ""},
        {"round in a circle", "circle", "circle2", ""},
        {"to a folder", "folder", "../other", ""},
    };
    // The other half of the circle: "circle" is made in the loop and points here. It is also the
    // fifth entry in the count of links at the end.
    fs::create_symlink("circle", t / "links" / "circle2");
    // Save comes first, so it is the way that makes the target of the dangling link; the other two
    // find that file there and replace its contents.
    enum Way { Save, Copy, Streamed };
    for (const Case& c : cases) {
        const fs::path link = t / "links" / c.link;
        fs::create_symlink(c.target, link);
        for (Way way : {Save, Copy, Streamed}) {
            SCOPED_TRACE(std::string(c.what) + ", way " + std::to_string(way));
            // Stays false when a way throws, so an error and a copy that returns false are judged
            // by the same check.
            bool saved = false;
            try {
                if (way == Save) {
                    writeFileAtomic(link, std::string("saved"));
                    saved = true;
                } else if (way == Copy) {
                    saved = copyFile(t / "source.tfaf", link);
                } else {
                    // A streamed save has two steps: the contents go to tempPath(), and only
                    // commit() brings them to the target.
                    StreamedSave save(link);
                    testsupport::writeFile(save.tempPath(), std::string("streamed"));
                    save.commit();
                    saved = true;
                }
            } catch (const IoError& e) {
                const std::string why = e.what();  // names the link, or the file it leads to
                EXPECT_TRUE(why.find(c.link) != std::string::npos || why.find(c.target) != std::string::npos) << why;
            }
            // An empty "made" marks a case that must be refused.
            EXPECT_EQ(saved, *c.made != '\0');
            EXPECT_TRUE(fs::is_symlink(link)) << "the link became a plain file";
            // Reads the path stored in the link, so a link remade to point elsewhere is noticed as
            // well.
            EXPECT_EQ(fs::read_symlink(link), fs::path(c.target));
            if (saved) {
                EXPECT_EQ(readFileText(t / c.made), way == Save ? "saved" : way == Copy ? "copied" : "streamed");
            }
        }
    }
    EXPECT_EQ(listFolder(t / "links", "*", ListKind::Both).size(), 5u) << "a file was added beside the links";
    EXPECT_EQ(listFolder(t / "other", "*", ListKind::Both).size(), 1u) << "a temporary file was left";
}

TEST(SaveRoutine, PermissionsAreKept)
{
    using fs::perms;
    TempDir t;
    // The modes are 0600, 0755 and 0660. The last has the group's write bit, which a usual umask
    // of 022 takes from a newly made file, so it survives only if the mode is carried over.
    for (perms p : {perms::owner_read | perms::owner_write,
                    perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                        perms::others_exec,
                    perms::owner_read | perms::owner_write | perms::group_read | perms::group_write}) {
        fs::path file = t / "f.bin";
        writeFileAtomic(file, std::string("one"));
        fs::permissions(file, p, fs::perm_options::replace);
        writeFileAtomic(file, std::string("two"));
        EXPECT_EQ(fs::status(file).permissions(), p);
        EXPECT_EQ(readFileText(file), "two");
        // The next round starts from a new file, not from one with this round's mode.
        fs::remove(file);
    }
}

// A file the user may write, in a folder the user may not write (no temporary file can be made
// beside it), is written in place: through a link too, its permissions kept. A read-only file
// there is still refused, and so is a new file, which could only be made in the folder.
TEST(SaveRoutine, WritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace)
{
    using fs::perms;
    TempDir t;
    const fs::path folder = t / "theirs";
    const fs::path file = folder / "save.tfaf", locked = folder / "locked.tfaf", link = t / "link.tfaf";
    fs::create_directories(folder);
    // Longer than the "new" written over it, so a write in place that did not cut the file would
    // leave the old tail behind.
    writeFileAtomic(file, std::string("old contents of the save"));
    writeFileAtomic(locked, std::string("locked"));
    fs::permissions(file, perms::owner_read | perms::owner_write | perms::group_read, fs::perm_options::replace);
    fs::permissions(locked, perms::owner_read, fs::perm_options::replace);
    // The link lies outside the closed folder, so a save that looked only at the link's own folder
    // would judge wrongly whether a temporary file can be made.
    fs::create_symlink(file, link);
    testsupport::runUnprivileged({t.path()}, [&] {
        // The execute bits stay, because without them the files inside could not be reached at
        // all; only adding and removing entries is barred.
        const perms readOnlyFolder = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec;
        fs::permissions(folder, readOnlyFolder, fs::perm_options::replace);
        EXPECT_NO_THROW(writeFileAtomic(file, std::string("new")));
        EXPECT_EQ(readFileText(file), "new");
        EXPECT_NO_THROW(writeFileAtomic(link, std::string("through the link")));
        // Refused for different reasons: the first by its own mode, the second because a new entry
        // needs the right to write the folder.
        for (const fs::path& refused : {locked, folder / "new.tfaf"}) {
            try {
                writeFileAtomic(refused, std::string("x"));
                ADD_FAILURE() << refused << " was written";
            } catch (const IoError& e) {
                EXPECT_NE(std::string(e.what()).find(refused.string()), std::string::npos) << e.what();
            }
        }
        // The rights come back before the checks below, which list the folder.
        fs::permissions(folder, perms::owner_all, fs::perm_options::replace);
    });
    EXPECT_EQ(readFileText(file), "through the link");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(file).permissions(), perms::owner_read | perms::owner_write | perms::group_read);
    EXPECT_EQ(readFileText(locked), "locked");
    // The two are the save and the locked file; the link lies one level up.
    EXPECT_EQ(listFolder(folder, "*", ListKind::Both).size(), 2u) << "a file was added to the folder";
}

TEST(SaveRoutine, LinesAndCopiesRefuseAReadOnlyFileToo)
{
    TempDir t;
    fs::path file = t / "Config.conf";
    writeLines(file, {"a"});
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_THROW(writeLines(file, {"b"}), IoError);
    writeLines(t / "other.conf", {"c"});
    // A copy reports the refusal through its result, where writeLines throws.
    EXPECT_FALSE(copyFile(t / "other.conf", file));
    // Still the first text; writeLines ends a line with CR LF, so "a" is three bytes on disk.
    EXPECT_EQ(readFileText(file), "a\r\n");
}

TEST(Lines, SplitKeepsEmptyLinesAndBothEndings)
{
    // The empty text between the two line feeds is a line of its own, and the last line counts
    // without an ending.
    EXPECT_EQ(splitLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    // An ending closes its line and does not open another, so no empty line follows.
    EXPECT_EQ(splitLines("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(splitLines("").empty());
}

TEST(Reading, AFolderOrMissingFileIsRefusedWithAReadErrorNotAHugeAllocation)
{
    TempDir t;
    // On Linux a folder can be opened for reading and fails only at the read itself, so a
    // successful open does not prove there is a file.
    fs::create_directories(t / "broken.dlg");
    for (const fs::path& p : {t / "broken.dlg", t / "missing.dlg"}) {
        EXPECT_THROW(readFile(p), IoError) << p;
        EXPECT_THROW(readFileText(p), IoError) << p;
    }
}
