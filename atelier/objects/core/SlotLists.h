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

// One row of a slot list (armor, weapons, items, schematics): the text shown (UTF-8) and, kept
// beside it, the slot's number and the name of the file the row stands for, as its bytes on disk
// (empty for a free slot). Load and Delete act on the name kept here, never on one read back out
// of the text, where a description or a file name holding "<", ">" or "-" could point at another
// slot's file, and a name whose bytes are no text at all could not be found again.
struct SlotRow {
    std::int32_t slot = 0;
    std::string text;
    std::string fileName;
    bool operator==(const SlotRow&) const = default;
};

// The shown text of a used slot's row: `head` (the number part), the description (game text, in
// the game's code page) and "  <" + the file name + ">" (shown through the platform's file-name
// decoding), as UTF-8.
std::string usedSlotRowText(const std::string& head, const std::string& description, const std::string& fileName);

// The slot files of a folder by number: the files (not folders) named by six digits, " - " and
// a name ending in ".pro"; for each number the last of its files in the sorted listing, as the
// mask search by number would find it.
std::map<std::int32_t, std::string> slotFilesByNumber(const std::filesystem::path& folder);

// "8313- [NEW]  " for a free slot; with "<description>  <file name>" behind it for a used one.
// `usedOnly` leaves the free slots out (the edit lists).
std::vector<SlotRow> slotListRows(const std::filesystem::path& folder, std::int32_t first, std::int32_t last,
                                  bool usedOnly);

// The file a row stands for: its name taken as it is on disk (its bytes; a "\\" in it is a
// letter of the name, not a separator), in the folder the rows were listed from.
std::filesystem::path slotFilePath(const std::filesystem::path& folder, const std::string& fileName);

// Whether slot `number` of the folder holds a file ("dddddd - *.pro"), as the folder holds it now.
bool slotHasFile(const std::filesystem::path& folder, std::int32_t number);

// The file name a slot gets from the atelier's internal-name text (game text, in the game's code
// page): "00" + slot + " -" + the text after its first "-", made a file name through the
// platform's game-text to file-name rule, + ".pro" ("5012- Leather Armor" gives
// "008313 - Leather Armor.pro"). Nothing, with the reason in `why`, when the text has no "-"
// or the name would not be a plain file name of the folder (a separator, a drive, too long).
std::optional<std::string> slotFileName(std::int32_t slot, const std::string& internalNameText,
                                        std::string* why = nullptr);

// Puts a copy of `current` into the slot under `newName` and removes every other file of the
// slot ("00" + slot + " -*.pro"). The new file is written whole before anything is removed, so
// the slot never stands empty; `current` may itself be the slot's file. The name is looked up
// ignoring letter case, as every file is: a slot file named so in another case is the file
// written, and it is the one file kept. Returns the path written. Throws platform::IoError
// when `current` cannot be read or the new file cannot be written (the slot is then unchanged).
std::filesystem::path moveIntoSlot(const std::filesystem::path& folder, std::int32_t slot,
                                   const std::filesystem::path& current, const std::string& newName);

} // namespace atelier
