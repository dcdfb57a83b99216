// The patch lists of install and restore, built from the patch points and the number ranges.
#include "atelier/shell/core/InstallTables.h"

#include "atelier/shell/core/State.h"

namespace atelier {

namespace {

// The limit written for a range: its last prototype number − 19.
std::uint32_t installLimit(const ProtoRange& range)
{
    // For example, a range whose last number is 1000 gives 981.
    return static_cast<std::uint32_t>(range.last - 19);
}

// Width 4 makes applyPatches write the value as a whole 32-bit word.
ExePatch word(std::uint32_t offset, std::uint32_t value)
{
    return {offset, value, 4};
}

} // namespace

// Takes its values from the number ranges, so a changed range moves the limit without an edit
// here. The order of the entries does not matter as long as no two patch points overlap.
std::vector<ExePatch> gameInstallPatches()
{
    std::vector<ExePatch> p{
        word(kWeaponsLimit.gameOffset, installLimit(ProtoRanges.weapons)),
        word(kSchematicsLimit.gameOffset, installLimit(ProtoRanges.schematics)),
        word(kArmorLimit.gameOffset, installLimit(ProtoRanges.armor)),
        word(kItemsLimit.gameOffset, installLimit(ProtoRanges.items)),
    };
    // The same count goes to every listed offset; they have to agree, so a new place belongs in
    // kEffectCountOffsets.
    for (std::uint32_t offset : kEffectCountOffsets)
        p.push_back(word(offset, static_cast<std::uint32_t>(EffectCount)));
    return p;
}

// The same four limits as in the game, at the editor's own offsets and without the effect count.
// Both lists must use the same ranges, or the game and the editor would disagree on the numbers.
std::vector<ExePatch> editorInstallPatches()
{
    return {
        word(kWeaponsLimit.editorOffset, installLimit(ProtoRanges.weapons)),
        word(kSchematicsLimit.editorOffset, installLimit(ProtoRanges.schematics)),
        word(kArmorLimit.editorOffset, installLimit(ProtoRanges.armor)),
        word(kItemsLimit.editorOffset, installLimit(ProtoRanges.items)),
    };
}

// Writes the fixed restoreValue of each limit, independent of the project's ranges.
std::vector<ExePatch> gameRestorePatches()
{
    return {
        word(kWeaponsLimit.gameOffset, kWeaponsLimit.restoreValue),
        word(kArmorLimit.gameOffset, kArmorLimit.restoreValue),
        word(kSchematicsLimit.gameOffset, kSchematicsLimit.restoreValue),
        word(kItemsLimit.gameOffset, kItemsLimit.restoreValue),
        {kRestoreByteGameOffset, kRestoreByte, 1},
    };
}

// The same values as gameRestorePatches at the editor's offsets. The last entry has width 1, so
// the bytes next to it stay untouched.
std::vector<ExePatch> editorRestorePatches()
{
    return {
        word(kWeaponsLimit.editorOffset, kWeaponsLimit.restoreValue),
        word(kSchematicsLimit.editorOffset, kSchematicsLimit.restoreValue),
        word(kArmorLimit.editorOffset, kArmorLimit.restoreValue),
        word(kItemsLimit.editorOffset, kItemsLimit.restoreValue),
        {kRestoreByteEditorOffset, kRestoreByte, 1},
    };
}

} // namespace atelier
