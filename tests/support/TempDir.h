// A temporary folder removed at the end of the test.
#pragma once

#include <filesystem>

#include <QTemporaryDir>

namespace testsupport {

class TempDir {
public:
    TempDir() : dir_() {}
    std::filesystem::path path() const { return std::filesystem::path(dir_.path().toStdString()); }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path() / rel; }

private:
    QTemporaryDir dir_;
};

} // namespace testsupport
