/*
 * Runs a check under a user whom file permissions bind. An ordinary user runs it directly; for the
 * superuser the folders are handed over first, a private temporary folder is made, and a child
 * process drops its rights before the check. The preparations need the superuser's rights, so they
 * all come before the child starts. Errors travel as strings, where an empty one means success,
 * and become test failures in the calling test.
 */
#include "tests/support/Unprivileged.h"

#include <grp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Gives a folder and everything below it to the unprivileged user; an error names the path.
std::string handOver(const fs::path& folder)
{
    auto give = [](const fs::path& p) -> std::string {
        // lchown changes a link itself and not its target, so nothing outside the folder changes
        // owner through a link.
        if (::lchown(p.c_str(), kUnprivilegedUser, kUnprivilegedGroup) != 0)
            return "cannot give \"" + p.string() + "\" to the unprivileged user: " + std::strerror(errno);
        return {};
    };
    // The iterator below does not visit the starting folder, so that one is given first.
    if (std::string error = give(folder); !error.empty()) return error;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (std::string error = give(it->path()); !error.empty()) return error;
    // This catches a failure to open the folder as well as one that ended the loop partway.
    if (ec) return "cannot list \"" + folder.string() + "\": " + ec.message();
    return {};
}

// A temporary folder of the unprivileged user's own, made in the system's temporary folder,
// which that user may not be allowed to write; removed at the end of its scope.
class ChildTempFolder {
public:
    ChildTempFolder()
    {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "unprivileged-XXXXXX").string();
        if (ec) {
            error_ = "no temporary folder: " + ec.message();
            return;
        }
        // mkdtemp writes the final name over the six X's in place, which is why the pattern is a
        // modifiable string.
        if (!::mkdtemp(pattern.data())) {
            error_ = "cannot make a temporary folder for the unprivileged user: " + std::string(std::strerror(errno));
            return;
        }
        // The path is stored before the hand-over, so the destructor removes the folder even if
        // that fails.
        path_ = pattern;
        error_ = handOver(path_);
    }
    ~ChildTempFolder()
    {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    fs::path path_;
    std::string error_;
};

} // namespace

bool permissionsBindThisUser()
{
    // The effective user is the one the system checks file access against.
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
    const ChildTempFolder temp;
    if (!temp.error().empty()) {
        ADD_FAILURE() << temp.error();
        return;
    }
    auto become = [&]() -> std::string {
        // The groups must go first: after setuid the process no longer has the right to change
        // them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGroup) != 0 || ::setuid(kUnprivilegedUser) != 0 ||
            ::geteuid() != kUnprivilegedUser)
            return "cannot become the unprivileged user: " + std::string(std::strerror(errno));
        // access() tests the real user, which setuid has changed too, and it also fails when a
        // parent folder cannot be entered.
        for (const fs::path& folder : folders)
            if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
                return "the unprivileged user cannot reach \"" + folder.string() +
                       "\" (is the temporary folder reachable by anyone?)";
        ::setenv("TMPDIR", temp.path().c_str(), 1);
        return {};
    };
    runInChildProcess("as the unprivileged user", become, check);
}

} // namespace testsupport
