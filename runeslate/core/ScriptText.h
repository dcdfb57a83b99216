// Statement text: the readable form of a compiled script. The writer fills each statement's
// wording template with its arguments and lays lines out with numbers and IF/THEN/ELSE.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runeslate/core/Macros.h"
#include "runeslate/core/OpcodeTables.h"
#include "runeslate/core/ScriptFile.h"

namespace runeslate {

// Begins every marker that the writer prints in place of something a damaged script holds
// (an opcode, object or value type outside the tables); the compiler refuses such lines.
inline constexpr std::string_view kDamageMarker = "<damaged";

// The flag bit of a flag word compared ignoring case; 0 for any other word.
std::int32_t FlagValueFromName(std::string_view word);
// "flags " and the word of every set bit, each followed by a blank; empty for flags <= 0.
std::string FlagsLineText(std::int32_t flags);

// The line text with its placeholders replaced by the statement's arguments. Arguments that
// index past the tables become damage markers and are described in `problem` (when given).
std::string FillPlaceholders(const ScriptStatement& statement, std::string_view lineText, OpcodeKind kind,
                             const OpcodeTables& tables, std::string* problem = nullptr);

// Which statement of a script line.
enum class StatementSlot { Condition, Then, Else };

// The filled wording of one statement as the writer prints it after the line number and the
// IF, THEN or ELSE word: its template (or a damage marker) with the arguments filled in.
std::string StatementWording(const ScriptStatement& statement, OpcodeKind kind, const OpcodeTables& tables,
                             std::string* problem = nullptr);

// Lines before the first statement in the written text: description, MAX_LINES_ALLOCATED, the
// flags line when there are flags, and one empty line.
int HeaderLineCount(const scriptrec& script);
// Index of the line that holds the statement in the written text without comments; -1 when the
// writer prints no such line (a line past the count, an ELSE without condition or opcode 0).
int StatementTextLine(const scriptrec& script, int line, StatementSlot slot);

// The statement text of the script without its comments, as the file's records give it. Every
// damaged statement is described in `problems`.
std::vector<std::string> ScriptStatementLines(const scriptrec& script, const OpcodeTables& tables,
                                              const OpcodeMacros& macros,
                                              std::vector<std::string>* problems = nullptr);
// The lines with the comments inserted in their order at their line numbers (a comment whose
// line lies past the end goes at the end, one whose line lies in header lines 0 to 2 goes to
// line 3, where compiling reads it again).
std::vector<std::string> WithComments(std::vector<std::string> lines, const std::vector<ScriptComment>& comments);
// Where WithComments inserts the comment into text of `lineCount` lines (the comments before it
// inserted already).
std::size_t CommentInsertAt(const ScriptComment& comment, std::size_t lineCount);

// The statement text of the script with its comments (ScriptStatementLines, then WithComments).
std::vector<std::string> ScriptTextLines(const scriptrec& script, const OpcodeTables& tables,
                                         const OpcodeMacros& macros, std::vector<std::string>* problems = nullptr);

// Writes the statement text to the file (whole, CR LF line ends).
void WriteScriptText(const scriptrec& script, const std::filesystem::path& path, const OpcodeTables& tables,
                     const OpcodeMacros& macros, std::vector<std::string>* problems = nullptr);

} // namespace runeslate
