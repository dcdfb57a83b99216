// Schematics: the schematic item prototype (eleven fields at fixed offsets of a copy of the
// schematic template), the formula slots of "Conf\schematic.mes" (seven entries N..N+6) and
// their title and description entries in "Conf\schematic_text.mes".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "atelier/objects/core/SlotLists.h"

namespace atelier {

struct SchematicRecord {
    std::uint32_t protoNumber = 0;   // 0x24
    std::uint32_t objectType = 0;    // 0x34, 13 for a schematic
    std::uint32_t kindValue = 0;     // 0x1C6, 5 for a schematic
    std::uint32_t formulaSlot = 0;   // 0x1CA
    std::uint32_t internalName = 0;  // 0x13F, entry of "Conf\oname.mes"
    std::uint32_t unknownDesc = 0;   // 0x198, unidentified description
    std::uint32_t nameDesc = 0;      // 0x143, the item's name
    std::uint32_t itemEffect = 0;    // 0x19C, entry of "Conf\item_effect.mes"
    std::uint32_t worth = 0;         // 0x17C
    std::uint32_t weight = 0;        // 0x174
    std::uint32_t magTech = 0;       // 0x190
    bool operator==(const SchematicRecord&) const = default;
};

inline constexpr std::size_t kSchematicProtoSize = 0x1CE;  // the last field ends here
inline constexpr const char* kSchematicTemplate = "Template\\Generic Schematic.pro";
inline constexpr std::int32_t kFirstFormulaSlot = 2000;
inline constexpr std::int32_t kFirstProjectFormulaSlot = 7000;
inline constexpr std::int32_t kLastFormulaSlot = 7900;

bool IsValidSchematic(const SchematicRecord& r);

enum SchematicReadResult { SchematicOk = 0, SchematicMissing = 1, SchematicNotValid = 2, SchematicUnreadable = 3 };
// Missing file (1), or a file that cannot be read or is too short for the fields (3): the record
// stays as it was. Otherwise the fields are read; 2 when the result is not a schematic.
int ReadSchematicProto(SchematicRecord& r, const std::filesystem::path& path);
// The template's bytes with the eleven fields written in, saved whole over path. Throws
// platform::IoError when the template cannot be read and platform::FormatError when it is too
// short to hold the fields; path is left as it was then.
void WriteSchematicProto(const SchematicRecord& r, const std::filesystem::path& templatePath,
                         const std::filesystem::path& path);
// Writes the eleven fields into a prototype image; throws platform::FormatError when it is too short.
void WriteSchematicProtoBytes(const SchematicRecord& r, std::vector<std::uint8_t>& bytes);
// A template of our own: a schematic prototype of the given size with its fixed fields.
std::vector<std::uint8_t> MakeSchematicTemplate(std::size_t size = 0x200);

// The first blank-separated word of an entry text.
std::string FirstWord(const std::string& text);

// The drawing and formula-slot rows of the atelier's lists.
struct FormulaLists {
    std::vector<std::string> drawingRows;  // "G- name"
    std::vector<std::string> slotRows;  // "NNNN- title"
};
FormulaLists LoadFormulaLists(const std::filesystem::path& conf, bool showGameFormulas);

// A formula slot as the atelier shows it.
struct FormulaComponent {
    std::array<std::string, 3> rows;  // main, small, large ("n- name" or empty)
    bool sized = false;
};
struct FormulaView {
    std::string title;
    std::string description;   // CR LF between lines
    std::string drawingRow;    // "G- name"
    std::string pictureName;   // the art name before its first "." or blank
    std::array<FormulaComponent, 3> components;  // source 1, source 2, result
    bool sized = false;
    std::string amount;
    std::string slotRow;       // "N- title"
    // Why the title or the description cannot be written back as it stands ("" when it can):
    // the atelier shows such a text read-only and "Save Formula" leaves its entry as it is.
    std::string titleReadOnly, descriptionReadOnly;
};
// Throws platform::IoError when "Conf\schematic_text.mes" is missing.
FormulaView ReadFormulaView(const std::filesystem::path& conf, std::int32_t n);

struct FormulaSave {
    std::string title;
    std::string description;
    std::string drawing;  // the drawing number
    std::array<std::array<std::string, 3>, 3> items;  // item numbers: main, small, large
    bool sized = false;
    std::string amount;
};
struct FormulaSaveResult {
    bool textsFound = false;  // the slot names a title and a description entry
    int written = 0;          // entries found and holding their values now, of seven
    bool complete() const { return textsFound && written == 7; }
};
// Writes the title, description and the entries N+2..N+6: an entry that already holds its value
// as the atelier reads it is left as it is, byte for byte; the others are rewritten in place
// (what follows an entry's closing brace stays; an entry without it gets its comment). Nothing
// is written when entry N or N+1 names no text entry, when an entry is missing (see the result),
// or when an entry to change cannot be written back as it stands (MesEntryLocked naming it).
FormulaSaveResult SaveFormula(const std::filesystem::path& conf, std::int32_t n, const FormulaSave& data);

// The number of a chosen row: the text before its first "-" or blank.
std::string RowNumberText(const std::string& row);

// The name lists of the inventory-item group and the rows they show for a record.
struct SchematicNames {
    std::vector<std::string> descriptions;  // "Name :" and "Unknown :"
    std::vector<std::string> internals;     // "Internal :"
    std::vector<std::string> effects;       // "Effect :"
    std::string name, unknown, internal, effect;
};
// Throws platform::IoError when "Conf\description.mes", "Conf\oname.mes" or
// "Conf\item_effect.mes" is missing.
SchematicNames BuildSchematicNames(const std::filesystem::path& conf, const SchematicRecord& r);

// The slot list of schematic items: one row per number of the schematic range; a used row keeps
// its file name beside its text. Only files count as slot files, never a folder named like one.
std::string SchematicSlotFreeRow(std::int32_t n);
SlotRow SchematicSlotRow(const std::filesystem::path& folder, std::int32_t n);
std::vector<SlotRow> SchematicSlotRows(const std::filesystem::path& folder, std::int32_t first, std::int32_t last);
// The name of slot n's file (the last file matching "dddddd - *.pro"); empty when it has none.
std::string SchematicSlotFile(const std::filesystem::path& folder, std::int32_t n);
std::string SchematicFileName(std::int32_t n);  // "014150 - Written.pro"
std::string SchematicMask(std::int32_t n);      // "014150 - *.pro"

} // namespace atelier
