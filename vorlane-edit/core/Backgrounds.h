// The character backgrounds the editor knows, by id, and the fixed shifts of the companions.
// A background is shown with its statistic shifts; the editor never writes it.
#pragma once

#include <string_view>
#include <vector>

#include "vorlane-edit/core/SaveImage.h"

namespace voredit {

struct Shift {
    Stat stat;
    int delta;
};

struct BackgroundRow {
    int id;
    std::string_view name;
    std::vector<Shift> shifts;
    bool soldSoul = false;  // lowers the alignment stepper's maximum to -20
};

inline constexpr int kSoldSoulAlignmentMax = -20;

const std::vector<BackgroundRow>& backgroundTable();
// The row of a background id; nothing for an unknown id.
const BackgroundRow* findBackground(int id);
// The shifts of a companion by the name shown; nothing for a name that is no companion.
const std::vector<Shift>* companionShifts(std::string_view name);

} // namespace voredit
