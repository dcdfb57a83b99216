// The real runner stops a program that never ends when its stop flag is set, together with the
// programs it started, and says that it was stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <QTimer>

#include "platform/Files.h"
#include "platform/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace platform;

namespace {

// A program that never ends: it starts a second one that never ends either, notes that one's
// process id, then waits for ever.
fs::path writeEndlessProgram(const fs::path& folder)
{
    fs::path program = folder / "endless";
    testsupport::writeFile(program, std::string("#!/bin/sh\n"
                                                "( while :; do sleep 1; done ) &\n"
                                                "echo $! > child.pid\n"
                                                "echo started\n"
                                                "while :; do sleep 1; done\n"));
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::replace);
    return program;
}

// Whether the process has ended (gone, or a zombie waiting to be collected).
bool ended(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

// Waits, as a watchdog and not as a measure of speed, for a condition that must come.
template <typename Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 6000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

long childPid(const fs::path& folder)
{
    std::ifstream in(folder / "child.pid");
    long pid = 0;
    in >> pid;
    return pid;
}

} // namespace

TEST(RealRunner, StopsAProgramThatNeverEndsAndWhatItStarted)
{
    testsupport::TempDir t;
    const fs::path program = writeEndlessProgram(t.path());
    std::atomic<bool> stop{false};
    std::string output;
    // Stopped from another thread, as a window stops a worker's program.
    std::thread stopper([&] {
        if (eventually([&] { return childPid(t.path()) > 0; })) stop = true;
    });
    RunResult r = runner().run(program, {}, t.path(), [&](const std::string& chunk) { output += chunk; }, false, &stop);
    stopper.join();
    EXPECT_TRUE(r.started) << r.error;
    EXPECT_TRUE(r.stopped);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(output.find("started"), std::string::npos) << output;
    const long child = childPid(t.path());
    ASSERT_GT(child, 0);
    EXPECT_TRUE(eventually([&] { return ended(child); })) << "the program's own child is still running";
}

TEST(RealRunner, StopsAProgramWhileTheWindowKeepsResponding)
{
    testsupport::TempDir t;
    const fs::path program = writeEndlessProgram(t.path());
    std::atomic<bool> stop{false};
    // The window's own events set the flag (a "Stop" button), while run() serves them.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (childPid(t.path()) > 0) stop = true;
    });
    poll.start(20);
    RunResult r = runner().run(program, {}, t.path(), {}, true, &stop);
    EXPECT_TRUE(r.started) << r.error;
    EXPECT_TRUE(r.stopped);
}

TEST(RealRunner, AProgramThatEndsByItselfIsNotStopped)
{
    testsupport::TempDir t;
    fs::path program = t / "quick";
    testsupport::writeFile(program, std::string("#!/bin/sh\nexit 3\n"));
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::replace);
    std::atomic<bool> stop{false};
    RunResult r = runner().run(program, {}, t.path(), {}, false, &stop);
    EXPECT_TRUE(r.started) << r.error;
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.exitCode, 3);
}
