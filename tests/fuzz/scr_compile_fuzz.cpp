// Fuzz target for the statement compiler: any text, split into lines, compiles or stops with a
// logged error; it never writes past the script's 501 lines or 121 comments. Each input is
// also expanded through a few macros first, as the script view's compile does.
#include <cstdint>
#include <string>

#include "platform/Files.h"
#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
#include "tests/runeslate/SyntheticWording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    static const runeslate::OpcodeMacros macros =
        runeslate::ParseOpcodeMacros("[Opcode Macros]\ncount=2\nmacro1=bd|do nothing\nmacro2=tp|IF always\\nTHEN bd\n");
    std::vector<std::string> view = {"description \"\"", "MAX_LINES_ALLOCATED 10", ""};
    for (auto& line : platform::splitLines(text)) view.push_back(line);
    static runeslate::ScriptCompiler compiler(rstest::syntheticTables());
    static runeslate::scriptrec script;
    script.clearLines();
    script.lineCount = 0;
    compiler.CompileLines(runeslate::BuildCompileInput(view, false, macros), script);
    compiler.CompileLines(platform::splitLines(text), script);
    if (script.lineCount < 0 || script.lineCount > runeslate::kMaxLines) __builtin_trap();
    if (script.comments.size() > static_cast<std::size_t>(runeslate::kMaxComments)) __builtin_trap();
    return 0;
}
