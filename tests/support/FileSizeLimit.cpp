/*
 * Lowers the file-size limit inside a child process, so the calling test process keeps its own
 * limit and signal handling.
 */
#include "tests/support/FileSizeLimit.h"

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "tests/support/ChildProcess.h"

namespace testsupport {

void runWithFileSizeLimit(std::uint64_t limit, const std::function<void()>& check)
{
    auto limitFiles = [limit]() -> std::string {
        // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
        // check can observe.
        if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) return "cannot ignore SIGXFSZ";
        struct rlimit lim {};
        if (::getrlimit(RLIMIT_FSIZE, &lim) != 0) return "cannot read the file-size limit: " + std::string(std::strerror(errno));
        // Only the soft limit changes. It may not exceed the hard one, so a hard limit below the
        // requested size is reported as an error.
        lim.rlim_cur = static_cast<rlim_t>(limit);
        if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < lim.rlim_cur)
            return "the file-size limit cannot be raised to " + std::to_string(limit) + " bytes";
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return "cannot set a file-size limit: " + std::string(std::strerror(errno));
        return {};
    };
    runInChildProcess("under a file-size limit of " + std::to_string(limit) + " bytes", limitFiles, check);
}

} // namespace testsupport
