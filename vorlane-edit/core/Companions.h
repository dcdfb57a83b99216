// The 27 companions the editor can select: their menu items, the name shown and the byte
// pattern that precedes each one's statistics block in a save file.
#pragma once

#include <array>
#include <string_view>

namespace voredit {

struct Companion {
    std::string_view menuItem;  // control name of the menu item
    std::string_view caption;   // menu caption
    int menu;                   // 1 = "Character", 2 = "Character 2"
    std::string_view name;      // the name shown in the name box
    std::string_view pattern;   // hexadecimal text, two digits a byte
};

inline constexpr int kCompanionCount = 27;
const std::array<Companion, kCompanionCount>& companions();

// The row whose name shown equals the name (exact, case-sensitive); -1 when none.
int companionIndex(std::string_view name);

} // namespace voredit
