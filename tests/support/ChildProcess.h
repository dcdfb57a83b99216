// Runs a check in a child process of its own (under another user, a file-size limit, ...), its
// test failures counted as the calling test's own.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

// Forks; in the child runs `prepare` (which sets up what the child differs in and returns an
// error text, empty when it could) and then `check`. The child's test failures, an exception that
// escapes the check, a crash or a failed `prepare` are reported here, each message led by `as`
// (e.g. "as the unprivileged user"). Whatever the check changes in memory stays in the child: it
// reads its results back itself (from disk or its own objects).
void runInChildProcess(const std::string& as, const std::function<std::string()>& prepare,
                       const std::function<void()>& check);

} // namespace testsupport
