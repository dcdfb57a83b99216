// A synthetic project folder and game folder for the install, restore and package tests: the
// project's working message files, background lists, prototypes, art, scripts, dialogs,
// portraits and packing folder with a packer, and a game folder of the supported build. The
// shell's global state points at both while the fixture lives.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atelier/shell/core/InstallSpace.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "tests/support/StubPacker.h"
#include "tests/support/StubRunner.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace installtest {

namespace fs = std::filesystem;

// Collects the main window's log lines.
class LogCapture : public atelier::LogSink {
public:
    // The destructor sets the sink to null and does not put an earlier one back, so the lifetimes
    // of two captures must not overlap.
    LogCapture() { atelier::setLogSink(this); }
    ~LogCapture() override { atelier::setLogSink(nullptr); }
    void addLogLine(const std::string& line) override { lines.push_back(line); }
    // Matches the end of a line, so text in front of the event is ignored: "Restored..." is found
    // in "x - Restored..." but not in "Restored... again". An empty event matches as soon as one
    // line has been captured.
    bool has(const std::string& event) const
    {
        // The length test must come first: with a line shorter than the event the unsigned
        // subtraction would wrap, and compare would throw std::out_of_range.
        for (const auto& l : lines)
            if (l.size() >= event.size() && l.compare(l.size() - event.size(), event.size(), event) == 0)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Every file below a folder with its bytes, to show that nothing changed.
inline std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> out;
    // Keys are relative to the root with forward slashes, so snapshots taken before and after a
    // command compare with a plain ==.
    for (const fs::path& f : platform::listRecursive(root, "*"))
        out[fs::relative(f, root).generic_string()] = platform::readFileText(f);
    return out;
}

inline std::string read(const fs::path& p)
{
    return platform::readFileText(p);
}

// A file no one may write (the read-only attribute, which binds the superuser too).
inline void markReadOnly(const fs::path& file)
{
    // With replace the mode becomes exactly these three read bits, so write permission goes for
    // owner, group and others alike.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
}

inline std::uint32_t wordAt(const fs::path& file, std::size_t offset)
{
    // The tests read the game's exe this way at 0x1B3860, expecting 6380 after an install and 6179
    // after a restore.
    return platform::getU32(platform::readFile(file), offset, "test word");
}

// A derived fixture calls this SetUp before its own work and this TearDown after it, as
// MainWindowInstall does, so that its forms exist only while the globals point at the temporary
// folders.
class InstallWorld : public ::testing::Test {
protected:
    // The options are only kept here; SetUp builds the game folder from them.
    explicit InstallWorld(testsupport::GameFolderOptions options = {}) : options_(options) {}

    void SetUp() override
    {
        // The globals are saved before being overwritten, since TearDown restores them from these
        // copies.
        savedFolder_ = atelier::AtelierFolder;
        savedExe_ = atelier::GameExePath;
        savedEditor_ = atelier::WorldEditorPath;
        project = tmp / "Atelier";
        game = testsupport::makeGameFolder(tmp / "Game", options_);
        atelier::AtelierFolder = project;
        atelier::GameExePath = game.exe.string();
        atelier::WorldEditorPath = game.worldEditor.empty() ? "NONE" : game.worldEditor.string();
        // This is the default answer to a packer run; a test that needs another calls onRun again
        // with its own callback.
        runner.onRun(testsupport::stubPacker());

        using testsupport::writeFile;
        // Each file holds its own name as entry 1, for example {1}{gamedesc.mes}, so a file copied
        // to the wrong place shows in its content.
        for (const char* name : {"gamedesc.mes", "gameitemeffect.mes", "gameoname.mes", "InvenSource.mes",
                                 "schematic.mes", "schematic_text.mes", "interface.mes", "item_inven.mes",
                                 "item_ground.mes", "item_paper.mes", "gameback.mes", "effect.mes",
                                 "description.mes", "oname.mes", "item_effect.mes"})
            writeFile(project / "Conf" / name, std::string("{1}{") + name + "}\r\n");
        writeFile(project / "Conf/backgrnd_tmp.mes", "{0}{1000}\r\n{1}{86}\r\n");
        testsupport::writeMesFile(project / "Conf/backgrnd.mes",
                                  {{790, "1077"}, {791, "12"}, {792, "ANY"}, {793, "400"}, {794, "6179"},
                                   {800, ""}, {801, ""}, {802, ""}, {803, "400"}, {804, ""}});
        // In these prototypes the number passed is the file name's number less 20: 6000 gives 5980
        // and 14150 gives 14130.
        testsupport::writePrototype(project / "Conf/CleanBackup/006000 - Clean.pro", 5980);
        testsupport::writePrototype(project / "Weapons/006199 - Sword.pro", 6179);
        testsupport::writePrototype(project / "Armors/008313 - Mail.pro", 8293);
        testsupport::writePrototype(project / "Items/010165 - Food.pro", 10145);
        testsupport::writePrototype(project / "Schematics/014150 - Written.pro", 14130);
        testsupport::writePrototype(project / "EditedGameProtos/006001 - Axe.pro", 5981);
        writeFile(project / "Pack/Current/Kegmaker.exe", "MZ stub");
        writeFile(project / "Pack/Current/art/item/sword_inv.art", "ART1");
        writeFile(project / "Pack/Current/art/interface/sword_paper.art", "ART2");
        writeFile(project / "Scr/00001Sword.scr", "SCR");
        writeFile(project / "Dlg/00001Smith.dlg", "{1}{Hello}{}{}{}{}{}\r\n");
        writeFile(project / "Portraits/hero.bmp", "BM");
        writeFile(project / "Portraits/userport.mes", "{1}{hero}\r\n");
        // No file is written here, so the folder has to be made explicitly, and it starts empty.
        fs::create_directories(project / "Pack/Compiled");
    }

    void TearDown() override
    {
        // Drops a query a test may have set, so that it does not reach the next test.
        atelier::setFreeSpaceQuery({});
        atelier::AtelierFolder = savedFolder_;
        atelier::GameExePath = savedExe_;
        atelier::WorldEditorPath = savedEditor_;
    }

    fs::path gamePath(const std::string& rel) const { return game.root / rel; }

    // Declared first and so destroyed last: the folder outlives the runner and the log.
    testsupport::TempDir tmp;
    testsupport::StubRunner runner;
    LogCapture log;
    fs::path project;
    testsupport::GameFolder game;

private:
    testsupport::GameFolderOptions options_;
    fs::path savedFolder_;
    std::string savedExe_, savedEditor_;
};

} // namespace installtest
