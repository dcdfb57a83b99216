/*
 * Runs a check in a forked copy of the test process and brings its failures back through a pipe.
 * The child collects them with a googletest reporter, sends them as NUL-ended fields and leaves by
 * _exit. The parent reads to the end of the pipe, then waits for the child, and raises each record
 * again as a failure of its own. Reading has to come before waiting, since a child blocked on a
 * full pipe would never end.
 */
#include "tests/support/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// write may take only part of the data, so the loop goes on from what was accepted: if 4 of 10
// bytes went out, the next call offers the remaining 6.
bool writeAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One failure as "file NUL line NUL message NUL".
std::string encode(const testing::TestPartResult& r)
{
    std::string out = r.file_name() ? r.file_name() : "";
    out += '\0';
    out += std::to_string(r.line_number());
    out += '\0';
    out += r.message();
    out += '\0';
    return out;
}

[[noreturn]] void runChild(int fd, const std::function<std::string()>& prepare, const std::function<void()>& check)
{
    testing::TestPartResultArray results;
    {
        // Only failures raised on this thread are collected. The inner scope removes the reporter
        // before the results are sent.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        if (std::string error = prepare(); !error.empty()) {
            ADD_FAILURE() << error;
        } else {
            try {
                check();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "exception: " << e.what();
            } catch (...) {
                ADD_FAILURE() << "unknown exception";
            }
        }
    }
    // The write comes before "&& ok", so one failed write does not keep later failures from being
    // tried; it still leads to exit code 3.
    bool ok = true;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed()) ok = writeAll(fd, encode(results.GetTestPartResult(i))) && ok;
    ::close(fd);
    // No exit handlers: the parent's objects copied into the child are the parent's to end.
    ::_exit(ok ? 0 : 3);
}

} // namespace

void runInChildProcess(const std::string& as, const std::function<std::string()>& prepare,
                       const std::function<void()>& check)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0) << std::strerror(errno);
    // Output still in the stdio buffers would be copied by the fork and could then appear twice.
    fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1) << "cannot start a child process: " << std::strerror(errno);
    if (child == 0) {
        ::close(pipeFds[0]);
        runChild(pipeFds[1], prepare, check);
    }
    ::close(pipeFds[1]);
    std::string reported;
    char buffer[4096];
    // The pipe ends only when no process holds its write end, which is why the parent closed its
    // own copy above.
    for (;;) {
        ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reported.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Each failure is "file NUL line NUL message NUL".
    std::size_t at = 0;
    // For "a.cpp", "12" and "bad" the NULs are at 5, 8 and 12, which leaves the position at 13,
    // the start of the next record.
    while (at < reported.size()) {
        std::string fields[3];
        for (std::string& field : fields) {
            std::size_t end = reported.find('\0', at);
            if (end == std::string::npos) end = reported.size();
            field = reported.substr(at, end - at);
            at = end + 1;
        }
        const int line = std::atoi(fields[1].c_str());
        if (fields[0].empty())
            ADD_FAILURE() << as << ": " << fields[2];
        else
            ADD_FAILURE_AT(fields[0].c_str(), line) << as << ": " << fields[2];
    }
    // Failures passed back leave exit code 0, so they are not counted again here.
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the check " << as << " ended by signal " << WTERMSIG(status);
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the check " << as << " ended with code " << WEXITSTATUS(status)
                      << (WEXITSTATUS(status) == 3 ? " (its failures could not be passed back)" : "");
}

} // namespace testsupport
