// A temporary folder removed at the end of the test.
#pragma once

#include <filesystem>
#include <system_error>

#include <QTemporaryDir>

namespace testsupport {

class TempDir {
public:
    TempDir() : dir_() {}
    // Removed by its bytes first: names that are not valid UTF-8 are beyond QTemporaryDir.
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path(), ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path() const { return std::filesystem::path(dir_.path().toStdString()); }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path() / rel; }

private:
    QTemporaryDir dir_;
};

} // namespace testsupport
