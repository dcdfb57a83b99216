// The saved-slot lists of armor and weapons: one prototype file per slot number in the
// project's "Armors\" or "Weapons\" folder. Builds the list rows, takes a chosen row apart and
// moves the atelier's current file into a slot so that the slot holds exactly one file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace atelier {

// One row of a slot list (armor, weapons, items, schematics): the text shown and, kept beside
// it, the slot's number and the name of the file the row stands for (empty for a free slot).
// Load and Delete act on the name kept here, never on one read back out of the text, where a
// description or a file name holding "<", ">" or "-" could point at another slot's file.
struct SlotRow {
    std::int32_t slot = 0;
    std::string text;
    std::string fileName;
    bool operator==(const SlotRow&) const = default;
};

// The slot files of a folder by number: the files (not folders) named by six digits, " - " and
// a name ending in ".pro"; for each number the last of its files in the sorted listing, as the
// mask search by number would find it.
std::map<std::int32_t, std::string> slotFilesByNumber(const std::filesystem::path& folder);

// "8313- [NEW]  " for a free slot; with "<description>  <file name>" behind it for a used one.
// `usedOnly` leaves the free slots out (the edit lists).
std::vector<SlotRow> slotListRows(const std::filesystem::path& folder, std::int32_t first, std::int32_t last,
                                  bool usedOnly);

// The file name a slot gets from the atelier's internal-name text: "00" + slot + " -" + the text
// after its first "-" + ".pro" ("5012- Leather Armor" gives "008313 - Leather Armor.pro").
// Nothing when the text has no "-" or the name would not be a plain file name.
std::optional<std::string> slotFileName(std::int32_t slot, const std::string& internalNameText);

// Puts a copy of `current` into the slot under `newName` and removes every other file of the
// slot ("00" + slot + " -*.pro"). The new file is written whole before anything is removed, so
// the slot never stands empty; `current` may itself be the slot's file. Throws platform::IoError
// when `current` cannot be read or the new file cannot be written (the slot is then unchanged).
std::filesystem::path moveIntoSlot(const std::filesystem::path& folder, std::int32_t slot,
                                   const std::filesystem::path& current, const std::string& newName);

} // namespace atelier
