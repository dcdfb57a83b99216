// The folder of the files that ship with Parleyer (parleyer/data of the source tree).
#pragma once

#include <filesystem>

namespace parleyer_test {

inline std::filesystem::path shippedData()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "parleyer" / "data";
}

} // namespace parleyer_test
