// The main window's work on the one script, without widgets: a new script, loading a script
// into statement text, counting the view's lines, compiling the view with its check (the
// compiled script written out, read back, turned into text again and compared), and saving.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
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
// The view lines of a new script: the three header lines and an empty line 3, the first
// statement line.
std::vector<std::string> NewScriptViewLines(std::int32_t maxLinesAllocated);

// View lines whose first word (separators blank and ".") is a non-empty number.
int CountNumberedLines(const std::vector<std::string>& viewLines);
// MAX_LINES_ALLOCATED for a line count: rounded up to a multiple of 10, at least 10; above
// 120 lines the previous value stays.
std::int32_t MaxLinesForCount(int lineCount, std::int32_t previous);

// Loads a ".scr" (and its ".cmt") and gives its statement text. The record changes only when
// the whole file was read (its line slots past the file's lines are cleared, as is the
// description). Damaged statements are described in `problems`; a ".cmt" that could not be
// read (the script then comes without comments) or that held an entry which is not a comment is
// described in `commentWarnings`. Throws IoError/FormatError.
std::vector<std::string> LoadScriptAsText(scriptrec& script, const std::filesystem::path& path,
                                          const OpcodeTables& tables, const OpcodeMacros& macros,
                                          std::vector<std::string>* problems = nullptr,
                                          std::vector<std::string>* commentWarnings = nullptr);

// Takes the description and the flags from the view's header lines (0 to 2) into the record.
// Text there that compiling would drop (a statement typed into a header line, an unknown flag
// word, a description longer than 40 characters) is reported through `log`, and then the
// result is false and the record unchanged.
bool TakeViewHeader(const std::vector<std::string>& viewLines, scriptrec& script,
                    const std::function<void(const std::string&)>& log);

// The words of a statement line as the check compares them: without leading blanks, line
// number and IF/THEN/ELSE word, underscores read as blanks, single blanks between words.
std::string StatementWords(std::string_view line);

struct CompileViewHooks {
    std::function<void(const std::string&)> log;
    std::function<void(std::size_t)> fileSize;   // bytes written so far while the check saves
};

struct CompileViewResult {
    bool compiled = false;       // the header and the compiler accepted every line
    bool mismatch = false;       // the check found a statement whose text changes
    std::vector<std::string> text;   // the statement text of the compiled script (when compiled)
};

// Compiles view lines 3 onwards (line numbers removed unless `debugMode`, macros expanded)
// into the record, after clearing its line slots and line count; the description and flags
// come from the header lines (TakeViewHeader). When it compiles, the record is written to
// "<ID>temp.scr" in `tempFolder` and read back, and every compiled statement is written out
// again and compared with the line it came from: a statement whose text would change (a word
// the compiler read otherwise, a value that does not fit the file) is logged with its view
// line, the text typed and the text it would become, and makes a mismatch. What the user left
// as the record showed it (found by comparing the view with the text the record gives, so lines
// inserted, deleted or renumbered around it do not matter) is kept as it was read: such a
// statement is the one it was read from, whole (its opcode where the wording gives several
// opcodes one template, the bytes the text does not show), and such a script line the line it
// was read from. Comments keep their place beside the statements of the view, and their stored
// line numbers while those put them where they stand. The record changes only when the view
// compiles without a mismatch; until then it keeps what the view was shown from. The temporary
// files are removed again. Throws IoError/FormatError.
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
