// Opcode macros ("opcode_macros.ini"): shortcuts typed in the script view that expand into
// statements or whole script templates when compiling, and that the text writer puts back for
// the words they mark; and the dialogue override constants ("override_consts.cfg").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runeslate/core/ScriptMes.h"

namespace runeslate {

inline constexpr int kMaxMacros = 501;
inline constexpr int kMaxOverrideConsts = 101;
inline constexpr const char* kMacroSection = "Opcode Macros";

struct opcodemacro {
    std::string sectionDescriptor;
    std::string shortcut;
    std::string description;
    std::uint8_t valid = 0;       // takes part in putting shortcuts back
    std::int32_t actionOpcode = 0;
    std::string replacement;      // "\n" (two characters) stands for a line break
    std::int32_t wordNumber = 0;
};

// Slots 0 upwards; macro K of the file is slot K - 1.
using OpcodeMacros = std::vector<opcodemacro>;

// Reads the macros; a missing file gives none. A "section_valid_opcode" value that is not
// four numbers is reported through `warn` and ignored; macros past 501 are refused the same way,
// and a macro that reads without a replacement (never expanded) is named there too.
OpcodeMacros LoadOpcodeMacros(const std::filesystem::path& path, const MessageSink& warn = {});
OpcodeMacros ParseOpcodeMacros(std::string_view iniText, const MessageSink& warn = {});

// Replaces every whole-word occurrence of `word` (letters, digits, "_" and bytes above 127
// make up words), left to right.
std::string ReplaceWholeWord(std::string_view text, std::string_view word, std::string_view replacement);
// The same, finding the word in any letter case.
std::string ReplaceWholeWordIgnoringCase(std::string_view text, std::string_view word, std::string_view replacement);

// Expands the shortcuts of one script-view line, from the last macro to the first: the shortcut
// as a whole word in any letter case; then "\n" becomes CR LF. A comment (from the first "//"
// of a line on), typed or brought in by a template, is not expanded; nor is a macro without a
// shortcut or a replacement.
std::string ExpandMacros(std::string_view line, const OpcodeMacros& macros);

// For word numbers from..to (counted with blanks only): a valid macro of this action whose word
// number plus the offset is the word number, and whose replacement is that word exactly, puts
// its shortcut in place of the word.
std::string PutMacrosBack(std::string_view text, std::int32_t opcode, long wordOffset, long fromWord, long toWord,
                          const OpcodeMacros& macros);

// The compile input from the script view: view lines 3 to the last and one empty line beyond,
// each without its line number (unless `keepNumbers`), with its macros expanded; an expansion
// holding line breaks gives several input lines. `viewLineOf`, when given, receives for each
// input line the view line it came from (the view's line count for the line beyond).
std::vector<std::string> BuildCompileInput(const std::vector<std::string>& viewLines, bool keepNumbers,
                                           const OpcodeMacros& macros,
                                           std::vector<std::size_t>* viewLineOf = nullptr);

// "Generate script template": the template text made from the script view (see
// BuildCompileInput for the lines used); it begins with "\n". Comments are stored as written.
std::string ScriptTemplateText(const std::vector<std::string>& viewLines, const OpcodeMacros& macros);

inline constexpr const char* kTemplateQuestion =
    "This will create a script template from the currently compiled script.\r\nAre you sure you want to do this?";
inline constexpr const char* kTemplateCaption = "Script Template";
inline constexpr const char* kTemplateShortcutPrompt = "Enter a shortcut string for this macro:";
inline constexpr const char* kTemplateDescriptionPrompt = "Enter a description:";
std::string TemplateAddedMessage(const std::string& shortcut);

// Whether a macro stored as "shortcut|replacement|description" in the macro file by its
// writer reads back from it as the same shortcut, replacement and description: the value cannot
// hold a line break (IniFile::readsBack), and the file's reader skips empty fields. A shortcut
// with a blank at an end is refused too: it would match the blanks between a statement's words.
bool MacroReadsBack(const std::string& shortcut, const std::string& replacement, const std::string& description);

// Stores a new macro in the next slot and writes "macro" (count + 1) and "count" to the ini
// file. Refuses (returns the message, adds nothing) an empty shortcut, a "|" in any field, a
// macro that would not read back as it is (MacroReadsBack), and a full table.
std::string AddTemplateMacro(OpcodeMacros& macros, const std::filesystem::path& iniPath, const std::string& shortcut,
                             const std::string& description, const std::string& templateText);

// The Reference Sheet: lines in order; a heading line is set in bold at size 12.
struct ReferenceSheetLine {
    std::string text;
    bool heading = false;
};
std::vector<ReferenceSheetLine> ReferenceSheetText(const OpcodeMacros& macros);

struct gdconst {
    std::int32_t number = 0;
    std::string name;
    std::string text;
};

// Every line without "//" is one constant by the comma-text rule: name, number, text. Blank
// lines are passed over; a line whose number is not a number and constants past 101 are
// reported through `warn` and left out. Throws IoError when the file cannot be read.
std::vector<gdconst> LoadOverrideConsts(const std::filesystem::path& path, const MessageSink& warn = {});
std::vector<gdconst> ParseOverrideConsts(std::string_view text, const MessageSink& warn = {});

} // namespace runeslate
