// Fuzz target for the compiled-script reader: any bytes either read as a script or are refused
// with an error; a script that reads is written as statement text (damage marked) and compiled
// back without crashing. The comment-file reader gets the same bytes.
#include <cstdint>
#include <string>

#include "platform/Errors.h"
#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/ScriptText.h"
#include "tests/runeslate/SyntheticWording.h"

namespace {

const runeslate::OpcodeTables& tables()
{
    static const runeslate::OpcodeTables t = [] {
        auto mes = [](const std::vector<std::string>& texts, int first) {
            std::string s;
            for (std::size_t i = 0; i < texts.size(); ++i)
                s += "{" + std::to_string(first + static_cast<int>(i)) + "}{" + texts[i] + "}\r\n";
            return runeslate::ScriptMesFile::parse(s);
        };
        runeslate::OpcodeTables filled;
        filled.fill(mes(rstest::syntheticActions(), 0), mes(rstest::syntheticConditions(), 1),
                    mes(rstest::syntheticFocus(), 0), mes(rstest::syntheticValueKinds(), 0));
        return filled;
    }();
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Bytes bytes(data, data + size);
    try {
        runeslate::ParseCommentFile(std::string(bytes.begin(), bytes.end()));
    } catch (const platform::FormatError&) {
    }
    static runeslate::scriptrec script;
    try {
        runeslate::ReadScriptBytes(bytes, script);
    } catch (const platform::FormatError&) {
        return 0;
    }
    std::vector<std::string> problems;
    auto lines = runeslate::ScriptTextLines(script, tables(), {}, &problems);
    static runeslate::ScriptCompiler compiler(tables());
    runeslate::scriptrec back = script;
    back.clearLines();
    back.lineCount = 0;
    bool ok = compiler.CompileLines(runeslate::BuildCompileInput(lines, false, {}), back);
    if (!problems.empty() && ok) __builtin_trap();   // a damaged script must never compile
    return 0;
}
