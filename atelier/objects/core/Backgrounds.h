// Character backgrounds: the five-entry slots of "Conf\backgrnd.mes" (gameback number, effect,
// races, gold, starting items) and their title and description in "Conf\gameback.mes".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace atelier {

inline constexpr std::int32_t kFirstBackgroundSlot = 0;
inline constexpr std::int32_t kProjectBackgroundSlot = 790;
inline constexpr std::int32_t kFinalBackgroundSlot = 1780;  // install takes the slots up to here too
inline constexpr std::int32_t kFirstProjectGameBack = 1077;
inline constexpr const char* kDefaultBackgroundEffect = "86";

// The race and sex codes in the order of the "Usable By" boxes; the last is "Everyone".
inline constexpr std::size_t kRaceBoxCount = 18;
inline constexpr std::array<const char*, kRaceBoxCount> kRaceCodes = {
    "HUF", "HUM", "DWF", "DWM", "ELF", "ELM", "HEF", "HEM", "GNF",
    "GNM", "HAF", "HAM", "HOF", "HOM", "HGF", "HGM", "NPC", "ANY"};
inline constexpr std::array<const char*, kRaceBoxCount> kRaceCaptions = {
    "Human-F",    "Human-M",    "Dwarf-F",   "Dwarf-M",   "Elf-F",      "Elf-M",
    "HalfElf-F",  "HalfElf-M",  "Gnome-F",   "Gnome-M",   "Halfling-F", "Halfling-M",
    "HalfOrc-F",  "HalfOrc-M",  "HalfOgre-F", "HalfOgre-M", "NPCs",     "Everyone"};
inline constexpr std::size_t kEveryoneBox = kRaceBoxCount - 1;

using RaceBoxes = std::array<bool, kRaceBoxCount>;

// The parts of a slot whose entries the editor cannot write back as they stand: it shows them
// read-only, and a save into the same slot leaves those entries as they are. Each names the
// entry and why ("" when the part can be edited).
struct BackgroundReadOnly {
    std::string texts;  // the gameback entry (title and description)
    std::string effect, races, gold, items;
    bool any() const { return !(texts.empty() && effect.empty() && races.empty() && gold.empty() && items.empty()); }
};

// A slot as the editor shows it.
struct BackgroundSlot {
    std::string gameBack;     // entry S: the gameback number (comment cut off)
    std::string title;        // first line of the gameback entry
    std::string description;  // its description, lines joined by CR LF
    std::string effect;       // entry S+1, "86" when empty
    RaceBoxes races{};        // from entry S+2
    std::string gold;         // entry S+3
    std::vector<std::string> items;  // entry S+4, split at blanks
    BackgroundReadOnly readOnly;
};

// What a slot writes.
struct BackgroundSave {
    std::string title;
    std::string description;
    std::string effect;
    RaceBoxes races{};
    std::string gold;
    std::vector<std::string> items;
};

// A save writes every entry or none: when one is missing nothing is written.
struct BackgroundSaveResult {
    bool gameBackWritten = false;  // the gameback entry was found and holds the texts now
    int slotLinesWritten = 0;      // of the five slot entries, those found and holding the values now
    bool complete() const { return gameBackWritten && slotLinesWritten == 5; }
};

// The gameback number of entry S's text: the part before its first "/" when it holds "//".
std::string GameBackOfEntry(const std::string& entryText);
// The gameback entry a slot writes: entry S of the slot file below 790, 1077 + (S-790)/10 above.
std::string GameBackForSlot(std::int32_t slot, const std::filesystem::path& slotFile);

RaceBoxes RacesFromEntry(const std::string& entry);
std::string RacesEntry(const RaceBoxes& boxes);

// The description of gameback entry G: the lines of the entry after its title and the empty
// line below it (a second line that is not empty counts as description too), up to the closing
// brace; empty when the entry is missing or written on one line. Throws platform::IoError when
// the file is missing.
std::string ReadGameBackText(const std::filesystem::path& gameBackFile, std::int32_t g);

// Rewrites gameback entry G as the title line, an empty line and the description followed by
// "}", in place of the entry's own lines (what follows its closing brace stays). False when the
// entry is missing (nothing is added). Throws platform::IoError when the file is missing and
// MesEntryLocked, writing nothing, when the entry cannot be rewritten in one place.
bool ReplaceMesEntryWithTitle(const std::filesystem::path& file, std::int32_t g, const std::string& titleLine,
                              const std::string& descriptionText);

BackgroundSlot ReadBackgroundSlot(const std::filesystem::path& slotFile, const std::filesystem::path& gameBackFile,
                                  std::int32_t slot);
// Writes the values into slot S: an entry that already holds its value as the editor reads it
// is left as it is, byte for byte; the others are rewritten in place. Nothing is written when
// an entry is missing (see the result) or cannot be rewritten (MesEntryLocked naming it).
BackgroundSaveResult WriteBackgroundSlot(const std::filesystem::path& slotFile,
                                         const std::filesystem::path& gameBackFile, std::int32_t slot,
                                         const BackgroundSave& data);
// Writes the empty slot {S}{}, {S+1}{}, {S+2}{}, {S+3}{400}, {S+4}{}; the number of entries found
// (nothing is written unless all five are, and MesEntryLocked when one cannot be rewritten).
int EmptyBackgroundSlot(const std::filesystem::path& slotFile, std::int32_t slot);

// The rows of the slot list: "S- title" for every slot 0..1780.
std::vector<std::string> BackgroundSlotRows(const std::filesystem::path& slotFile,
                                            const std::filesystem::path& gameBackFile);

// The number in front of a row's first "-" (slot and inventory rows); false when there is none.
bool RowNumber(const std::string& row, std::int32_t& n);
// The text in front of a row's first "-".
std::string RowPrefix(const std::string& row);

} // namespace atelier
