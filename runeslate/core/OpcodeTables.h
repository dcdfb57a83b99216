// The four opcode tables built from the game's script wording files ("action.mes",
// "condition.mes", "focus.mes", "value.mes"), and the template and object-name routines.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runeslate/core/ScriptMes.h"

namespace runeslate {

inline constexpr int kActionSlots = 201;
inline constexpr int kConditionSlots = 101;
inline constexpr int kLastCondition = 52;
inline constexpr int kFocusSlots = 24;
inline constexpr int kValueKindSlots = 7;

enum class OpcodeKind { Action, Condition };

struct OpcodeTables {
    std::array<std::string, kActionSlots> ActionNames{};
    int lastAction = -1;   // the last index in use (entries - 1)
    std::array<std::string, kConditionSlots> ConditionNames{};
    std::array<std::string, kFocusSlots> FocusNames{};
    std::array<std::string, kValueKindSlots> ValueKindNames{};

    // Fills the tables from the four wording files' texts (already read). Templates shared by
    // several opcodes are named through `warn` (DuplicateTemplates).
    void fill(const ScriptMesFile& action, const ScriptMesFile& condition, const ScriptMesFile& focus,
              const ScriptMesFile& value, const MessageSink& warn = {});

    // ActionNames or ConditionNames slot n; empty for a number outside the table.
    const std::string& OpcodeTemplate(std::int32_t n, OpcodeKind kind) const;
    // Whether n names a filled slot of the table (condition 1..52, action 0..last).
    bool isKnownOpcode(std::int32_t n, OpcodeKind kind) const;

    // Index of the first object name equal to the name ignoring case (underscores read as
    // blanks); 0 when there is none.
    int FocusIndex(std::string_view name) const;
    bool IsFocusName(std::string_view name) const;
    // The first object name, in table order, that the text spells at any word position from
    // a to the last word (blank and colon separate words); empty when none.
    std::string MatchFocusName(long a, std::string_view text) const;

    // The first slot whose template equals the text ignoring case (underscores read as
    // blanks): actions 0..last, conditions 0..52; 0 when none.
    int findTemplate(std::string_view text, OpcodeKind kind) const;

    // Call after changing the tables by hand (fill does it).
    void rebuildIndexes();

private:
    struct FocusPattern {
        std::vector<std::string> words;   // lower case
    };
    std::array<FocusPattern, kFocusSlots> focusPatterns_{};
    std::unordered_map<std::string, int> actionIndex_;
    std::unordered_map<std::string, int> conditionIndex_;
    std::unordered_map<std::string, int> focusIndex_;
    // The compiler asks about one statement text several times running: its lower-case words
    // are kept for the last text asked about.
    mutable std::string matchText_;
    mutable std::vector<std::string> matchWords_;
};

// The opcodes that share a template (compared ignoring case, "_" read as a blank), one line per
// template: "actions 13 and 14: \"dup (num)\""; empty when every template is its own. The
// lookup finds the first of them: statements of the others are told apart by the statement
// they were read from (CompileView).
std::string DuplicateTemplates(const OpcodeTables& tables);

int CountPlaceholders(std::string_view templ);
// Word number (from 1) of the k-th placeholder (k from 0); 0 when there are fewer.
long PlaceholderWordIndex(int k, std::string_view templ);
// "(num)" or "(obj)" for the k-th placeholder; empty when there are fewer.
std::string PlaceholderKind(int k, std::string_view templ);

// Where the tables come from.
struct WordingSource {
    std::filesystem::path dataFolder;   // the "DATPath" setting
    bool useCompressedData = false;     // archive mode
};

// Folder mode: reads D\semes\*.mes (or D\data\semes when D\semes is missing, after the
// message). Archive mode: extracts the four members from the game's archives into a private
// temporary folder, reads them there and removes them again. `message` receives error boxes
// and notices, `warn` (`message` when empty) the warnings about the wording (templates shared
// by several opcodes, entries left out). Throws IoError or FormatError when a wording file
// cannot be read.
void LoadOpcodeTables(OpcodeTables& tables, const WordingSource& source, const MessageSink& message,
                      const MessageSink& warn = {});

// Folder mode on one folder holding the four files (no "semes" lookup).
void LoadOpcodeTablesFromFolder(OpcodeTables& tables, const std::filesystem::path& folder,
                                const MessageSink& message, const MessageSink& warn = {});

} // namespace runeslate
