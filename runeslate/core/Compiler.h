// The statement compiler: statement text back into the script record. For each statement it
// rebuilds the wording template by turning the line's values and object names back into
// "(num)" and "(obj)", looks the template up in the opcode tables, and reads the arguments out
// of the line by word arithmetic around the template's placeholder positions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runeslate/core/OpcodeTables.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/ScriptText.h"

namespace runeslate {

// Where the compiler's messages and progress go.
struct CompileHooks {
    std::function<void(const std::string&)> log;          // the message log
    std::function<void(const std::string&)> linesPanel;   // "Lines compiled: " panel
    std::function<void()> processEvents;                  // one turn of the window messages
};

// Where one compiled statement came from: its input line, and the script line and statement it
// was stored in.
struct CompiledStatement {
    std::size_t input = 0;
    int line = 0;
    StatementSlot slot = StatementSlot::Then;
};

class ScriptCompiler {
public:
    explicit ScriptCompiler(const OpcodeTables& tables, CompileHooks hooks = {});

    // Compiles the statement text into the record (whose line slots the caller has cleared).
    // True when every line compiled; false after the first error, which is in the log.
    bool CompileScriptText(const std::filesystem::path& path, scriptrec& script);
    bool CompileLines(const std::vector<std::string>& lines, scriptrec& script);

    // The opcode of one statement line (0 when none was found; then, with `report`, the two
    // log lines and the error flag).
    std::int32_t StatementOpcode(const std::string& line, OpcodeKind kind, bool& error, bool report);
    std::int32_t LookupOpcode(std::string text, OpcodeKind kind) const;
    // Fills the statement's argument types, values and extras from the line.
    bool ParseArguments(const std::string& line, const std::string& templ, int count, std::string& errorText,
                        ScriptStatement& statement);

    // What the last compile stored: each statement with its input line, in input order, and
    // the input line of each comment of the record, in the record's order.
    const std::vector<CompiledStatement>& compiledStatements() const { return statements_; }
    const std::vector<std::size_t>& commentInputs() const { return commentInputs_; }

    // The number text that argument searches leave behind; it carries over between arguments,
    // statements and compiles, as the word arithmetic expects.
    const std::string& numberText() const { return numberText_; }

private:
    bool compileStatement(const std::string& line, OpcodeKind kind, ScriptStatement& statement);
    void log(const std::string& text) const;
    void turn() const;

    const OpcodeTables& tables_;
    CompileHooks hooks_;
    std::string numberText_;   // R
    long shift_ = 0;           // ArgumentShift
    int lineNumber_ = 0;       // N, for messages
    std::vector<CompiledStatement> statements_;
    std::vector<std::size_t> commentInputs_;
};

} // namespace runeslate
