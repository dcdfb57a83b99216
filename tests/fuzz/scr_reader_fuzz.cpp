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
    auto lines = runeslate::ScriptTextLines(script, rstest::syntheticTables(), {}, &problems);
    static runeslate::ScriptCompiler compiler(rstest::syntheticTables());
    runeslate::scriptrec back = script;
    back.clearLines();
    back.lineCount = 0;
    bool ok = compiler.CompileLines(runeslate::BuildCompileInput(lines, false, {}), back);
    if (!problems.empty() && ok) __builtin_trap();   // a damaged script must never compile
    return 0;
}
