// Checks that need file permissions to bind the user running them (a read-only folder, a file
// owned by someone else), whoever runs the tests: an ordinary user, or the superuser in CI.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include <sys/types.h>

namespace testsupport {

// The user the checks become when the tests run as the superuser: nobody.
inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

// True when file permissions bind the user running the tests.
bool permissionsBindThisUser();

// Runs the check as a user whom file permissions bind, its test failures counted as the
// calling test's own. An ordinary user runs it in place. The superuser gives each of the
// folders (with everything below them, links not followed) to the unprivileged user, then runs
// the check in a child process that has become that user; the folders' parents must be
// reachable by anyone (the temporary folder is). The child's temporary folder (TMPDIR) is one of
// its own, whether or not it may write the system's. The child's failures, a crash or an
// exception that escapes the check are reported here. Whatever the check changes in memory stays in
// the child: it reads its results back itself (from disk or its own objects).
void runUnprivileged(const std::vector<std::filesystem::path>& folders, const std::function<void()>& check);

} // namespace testsupport
