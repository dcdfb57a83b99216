// Checks run as a user whom file permissions bind, whoever runs the tests (the superuser in CI).
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;

TEST(Unprivileged, TheCheckRunsAsAUserWhomPermissionsBindInItsOwnFolder)
{
    testsupport::TempDir t;
    testsupport::writeFile(t / "sub" / "locked.txt", "locked");
    fs::permissions(t / "sub" / "locked.txt", fs::perms::owner_read, fs::perm_options::replace);
    testsupport::runUnprivileged({t.path()}, [&] {
        EXPECT_NE(::geteuid(), 0u);
        EXPECT_NE(::access((t / "sub" / "locked.txt").c_str(), W_OK), 0);
        testsupport::writeFile(t / "sub" / "written.txt", "written");
        // A temporary folder of its own, whether or not it may write the system's.
        EXPECT_EQ(::access(fs::temp_directory_path().c_str(), W_OK), 0) << fs::temp_directory_path();
    });
    EXPECT_EQ(platform::readFileText(t / "sub" / "written.txt"), "written");
}

TEST(Unprivileged, FailuresAndExceptionsOfTheCheckAreTheTestsOwn)
{
    testsupport::TempDir t;
    EXPECT_NONFATAL_FAILURE(testsupport::runUnprivileged({t.path()}, [] { ADD_FAILURE() << "seen by the check"; }),
                            "seen by the check");
    if (!testsupport::permissionsBindThisUser())  // in place an exception is the caller's own
        EXPECT_NONFATAL_FAILURE(
            testsupport::runUnprivileged({t.path()}, [] { throw std::runtime_error("thrown by the check"); }),
            "thrown by the check");
}
