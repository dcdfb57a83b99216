// A full disk for the tests, for any user and on every machine: a file-size limit.
#pragma once

#include <cstdint>
#include <functional>

namespace testsupport {

// Runs the check in a child process whose files cannot grow past `limit` bytes (RLIMIT_FSIZE,
// with SIGXFSZ ignored): a write that would pass it writes what fits and then fails (EFBIG), as
// a write to a full disk does (ENOSPC), and so does reserving space past it. It needs no
// privilege and binds the superuser too. The child's test failures, an exception that escapes the
// check or a crash are the calling test's own; what the check changes in memory stays in the
// child, so the caller reads the results back from disk. It may be nested in runUnprivileged.
void runWithFileSizeLimit(std::uint64_t limit, const std::function<void()>& check);

} // namespace testsupport
