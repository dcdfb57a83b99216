// The folder of the files that ship with Parleyer (parleyer/data of the source tree).
#pragma once

#include <filesystem>

namespace parleyer_test {

inline std::filesystem::path shippedData()
{
    return std::filesystem::path(VORLANE_SOURCE_DIR) / "parleyer" / "data";
}

} // namespace parleyer_test
