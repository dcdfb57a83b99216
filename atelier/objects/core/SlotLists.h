// The saved-slot lists of armor and weapons: one prototype file per slot number in the
// project's "Armors\" or "Weapons\" folder. Builds the list rows, takes a chosen row apart and
// moves the atelier's current file into a slot so that the slot holds exactly one file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace atelier {

// "8313- [NEW]  " for a free slot; with "<description>  <file name>" behind it for a used one.
// `usedOnly` leaves the free slots out (the edit lists).
std::vector<std::string> slotListRows(const std::filesystem::path& folder, std::int32_t first,
                                      std::int32_t last, bool usedOnly);

// The slot number of a row: its text up to the first "-"; nothing when that is not a number.
std::optional<std::int32_t> slotNumberOfRow(const std::string& row);
// The file name of a used row: the text between its last "<" and its last ">" (the description
// in front may hold either); empty when the row has none or the name would leave the folder.
std::string fileNameOfRow(const std::string& row);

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
