#include "tests/support/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Gives a folder and everything below it to the unprivileged user; an error names the path.
std::string handOver(const fs::path& folder)
{
    auto give = [](const fs::path& p) -> std::string {
        if (::lchown(p.c_str(), kUnprivilegedUser, kUnprivilegedGroup) != 0)
            return "cannot give \"" + p.string() + "\" to the unprivileged user: " + std::strerror(errno);
        return {};
    };
    if (std::string error = give(folder); !error.empty()) return error;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (std::string error = give(it->path()); !error.empty()) return error;
    if (ec) return "cannot list \"" + folder.string() + "\": " + ec.message();
    return {};
}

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

[[noreturn]] void runChild(int fd, const std::vector<fs::path>& folders, const std::function<void()>& check)
{
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGroup) != 0 || ::setuid(kUnprivilegedUser) != 0 ||
            ::geteuid() != kUnprivilegedUser) {
            ADD_FAILURE() << "cannot become the unprivileged user: " << std::strerror(errno);
        } else {
            bool reachable = true;
            for (const fs::path& folder : folders)
                if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
                    ADD_FAILURE() << "the unprivileged user cannot reach \"" << folder.string()
                                  << "\" (is the temporary folder reachable by anyone?)";
                    reachable = false;
                }
            if (reachable) {
                try {
                    check();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "exception: " << e.what();
                } catch (...) {
                    ADD_FAILURE() << "unknown exception";
                }
            }
        }
    }
    bool ok = true;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed()) ok = writeAll(fd, encode(results.GetTestPartResult(i))) && ok;
    ::close(fd);
    // No exit handlers: the parent's objects copied into the child are the parent's to end.
    ::_exit(ok ? 0 : 3);
}

} // namespace

bool permissionsBindThisUser()
{
    return ::geteuid() != 0;
}

void runUnprivileged(const std::vector<fs::path>& folders, const std::function<void()>& check)
{
    if (permissionsBindThisUser()) {
        check();
        return;
    }
    for (const fs::path& folder : folders)
        if (std::string error = handOver(folder); !error.empty()) {
            ADD_FAILURE() << error;
            return;
        }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0) << std::strerror(errno);
    fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1) << "cannot start a child process: " << std::strerror(errno);
    if (child == 0) {
        ::close(pipeFds[0]);
        runChild(pipeFds[1], folders, check);
    }
    ::close(pipeFds[1]);
    std::string reported;
    char buffer[4096];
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
            ADD_FAILURE() << "as the unprivileged user: " << fields[2];
        else
            ADD_FAILURE_AT(fields[0].c_str(), line) << "as the unprivileged user: " << fields[2];
    }
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the check as the unprivileged user ended by signal " << WTERMSIG(status);
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the check as the unprivileged user ended with code " << WEXITSTATUS(status)
                      << (WEXITSTATUS(status) == 3 ? " (its failures could not be passed back)" : "");
}

} // namespace testsupport
