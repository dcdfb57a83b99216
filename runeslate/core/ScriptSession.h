// The main window's work on the one script, without widgets: a new script, loading a script
// into statement text, counting the view's lines, compiling the view with its check (the
// compiled script written out, read back, turned into text again and compared), and saving.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
#include "runeslate/core/OpcodeTables.h"
#include "runeslate/core/ScriptFile.h"

namespace runeslate {

inline constexpr const char* kUntitled = "untitled";

// New Script on the record: ID, line count, comments, flags, counters, reserved word and
// attached-variable bits 0, description all NUL, every line slot zero; MAX_LINES_ALLOCATED
// stays.
void ResetForNewScript(scriptrec& script);
// The three view lines of a new script.
std::vector<std::string> NewScriptViewLines(std::int32_t maxLinesAllocated);

// View lines whose first word (separators blank and ".") is a non-empty number.
int CountNumberedLines(const std::vector<std::string>& viewLines);
// MAX_LINES_ALLOCATED for a line count: rounded up to a multiple of 10, at least 10; above
// 120 lines the previous value stays.
std::int32_t MaxLinesForCount(int lineCount, std::int32_t previous);

// Loads a ".scr" (and its ".cmt") and gives its statement text. The record changes only when
// the whole file was read (its line slots past the file's lines are cleared, as is the
// description). Damaged statements are described in `problems`. Throws IoError/FormatError.
std::vector<std::string> LoadScriptAsText(scriptrec& script, const std::filesystem::path& path,
                                          const OpcodeTables& tables, const OpcodeMacros& macros,
                                          std::vector<std::string>* problems = nullptr);

// Compares the compile input with the text written from the compiled script, logging as the
// check does; true when a pair with the same line number changed.
bool CompareCompiledText(std::vector<std::string> input, std::vector<std::string> result,
                         const std::function<void(const std::string&)>& log);

struct CompileViewHooks {
    std::function<void(const std::string&)> log;
    std::function<void(std::size_t)> fileSize;   // bytes written so far while the check saves
};

struct CompileViewResult {
    bool compiled = false;       // the compiler accepted every line
    bool mismatch = false;       // the check found a changed line
    std::vector<std::string> text;   // the statement text of the compiled script (when compiled)
};

// Compiles view lines 3 onwards (line numbers removed unless `debugMode`, macros expanded)
// into the record, after clearing its line slots and line count. When it compiles, the record
// is written to "<ID>temp.scr" in `tempFolder`, read back, and its statement text compared
// with the input; the temporary files are removed again. Throws IoError/FormatError.
CompileViewResult CompileView(ScriptCompiler& compiler, scriptrec& script, const std::vector<std::string>& viewLines,
                              bool debugMode, const OpcodeTables& tables, const OpcodeMacros& macros,
                              const std::filesystem::path& tempFolder, const CompileViewHooks& hooks = {});

// Where Save Script writes an untitled script: the chosen folder, the five-digit ID and the
// chosen file name (a name that already begins with that ID is kept as it is).
std::filesystem::path SavePathWithId(const std::filesystem::path& chosen, std::int32_t scriptId);
// The name Save Script As proposes: the file name without a five-character numeric prefix,
// else the current path as it is.
std::string ProposedSaveName(const std::string& currentScriptFile);

} // namespace runeslate
