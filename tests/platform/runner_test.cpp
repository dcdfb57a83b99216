// The real runner says when a program could not be started, and why, in words for the user:
// a missing file, no wine for a Windows program, no program of the desktop to open a file.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/Files.h"
#include "platform/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace platform;

namespace {

// Runs with a search path that holds no program at all (no wine, no desktop opener).
class EmptySearchPath {
public:
    explicit EmptySearchPath(const fs::path& folder) : saved_(qgetenv("PATH"))
    {
        qputenv("PATH", QByteArray::fromStdString(folder.string()));
    }
    ~EmptySearchPath() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

} // namespace

TEST(RealRunner, SaysWhyAProgramCouldNotBeStarted)
{
    testsupport::TempDir t;
    fs::create_directories(t / "empty");
    testsupport::writeFile(t / "Game" / "Vorlane.exe", std::string("MZ"));
    testsupport::writeFile(t / "Game" / "ReadMe.txt", std::string("read me"));
    EmptySearchPath noPrograms(t / "empty");

    struct Case {
        const char* what;
        RunResult result;
        const char* reasonPart;
    } cases[] = {
        {"start a missing file", runner().start(t / "Game" / "Missing.exe", {}, t.path()), "does not exist"},
        {"start without wine", runner().start(t / "Game" / "Vorlane.exe", {"-no3d"}, t.path()), "wine"},
        {"open a missing file", runner().shellOpen(t / "Game" / "Missing.txt"), "does not exist"},
        {"open a program without wine", runner().shellOpen(t / "Game" / "Vorlane.exe"), "wine"},
        {"open with no desktop opener", runner().shellOpen(t / "Game" / "ReadMe.txt"), ""},
        {"open a missing editor", runner().shellOpen("no-such-editor", {"x.mes"}), "no-such-editor"},
        {"run a missing program", runner().run(t / "Game" / "Missing.bat", {}, t.path()), "does not exist"},
        {"run without wine", runner().run(t / "Game" / "Vorlane.exe", {}, t.path()), "wine"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result.started) << c.what;
        EXPECT_FALSE(c.result.error.empty()) << c.what << ": no reason given";
        EXPECT_NE(c.result.error.find(c.reasonPart), std::string::npos) << c.what << ": " << c.result.error;
    }
}

TEST(RealRunner, OpensAnEditorNamedWithoutAFolderFromTheSearchPath)
{
    testsupport::TempDir t;
    fs::path editor = t / "bin" / "my-editor";
    testsupport::writeFile(editor, std::string("#!/bin/sh\nexit 0\n"));
    fs::permissions(editor, fs::perms::owner_all, fs::perm_options::replace);
    EmptySearchPath onlyEditor(t / "bin");
    RunResult r = runner().shellOpen("my-editor", {"x.mes"});
    EXPECT_TRUE(r.started) << r.error;
}
