// Patching an executable's number limits all at once: every offset is checked against the file
// size first, and the patched image replaces the file whole, so it is patched completely or
// not at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "atelier/shell/core/InstallTables.h"

namespace atelier {

// The smallest file size that holds every patch point of the list.
std::size_t requiredPatchSize(const std::vector<ExePatch>& patches);

// Whether the file exists and is large enough for every patch point.
bool fitsPatches(const std::filesystem::path& file, const std::vector<ExePatch>& patches);

// Writes every patch into the file. Throws platform::FormatError when the file is too small and
// platform::IoError when it cannot be read or replaced; in both cases the file is unchanged.
void applyPatches(const std::filesystem::path& file, const std::vector<ExePatch>& patches);

} // namespace atelier
