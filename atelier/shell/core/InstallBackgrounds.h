// The background list the game reads: the game's base list "Conf\backgrnd_tmp.mes" followed by
// the project's filled background slots of "Conf\backgrnd.mes", renumbered from 790 upwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace atelier {

// The project's background slots: five entries each, from 790 to 1780 in steps of ten.
inline constexpr std::int32_t kFirstProjectBackgroundSlot = 790;
inline constexpr std::int32_t kLastBackgroundSlot = 1780;

// The text of the generated list from the two files. Throws platform::IoError when either is missing.
std::string buildBackgroundListText(const std::filesystem::path& baseList,
                                    const std::filesystem::path& slotFile);

// Rebuilds "Conf\backgrnd2.mes" of the project folder whole. Throws platform::IoError when
// "Conf\backgrnd.mes" or "Conf\backgrnd_tmp.mes" is missing or the list cannot be written.
void BuildBackgroundList();

} // namespace atelier
