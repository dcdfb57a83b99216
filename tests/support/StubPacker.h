// A stand-in for the packer "Kegmaker.exe" behind a StubRunner: run as "Kegmaker.exe -r NAME
// MASK..." in its folder, it writes NAME listing every file below that folder whose name matches
// one of the masks, one "relative/path size" line each, so a test can see what was packed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/StubRunner.h"

namespace testsupport {

struct StubPackerOptions {
    int exitCode = 0;
    bool writeModule = true;
};

// The module text the stub packer writes for the folder and masks.
std::string stubModuleText(const std::filesystem::path& folder, const std::vector<std::string>& masks);

// A StubRunner behaviour acting as the packer (other programs just succeed).
StubRunner::Behaviour stubPacker(StubPackerOptions options = {});

} // namespace testsupport
