// Fuzz target for the statement compiler: any text, split into lines, compiles or stops with a
// logged error; it never writes past the script's 501 lines or 121 comments. Each input is
// also expanded through a few macros first, as the script view's compile does.
#include <cstdint>
#include <string>

#include "platform/Files.h"
#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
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
    std::string text(reinterpret_cast<const char*>(data), size);
    static const runeslate::OpcodeMacros macros =
        runeslate::ParseOpcodeMacros("[Opcode Macros]\ncount=2\nmacro1=bd|do nothing\nmacro2=tp|IF always\\nTHEN bd\n");
    std::vector<std::string> view = {"description \"\"", "MAX_LINES_ALLOCATED 10", ""};
    for (auto& line : platform::splitLines(text)) view.push_back(line);
    static runeslate::ScriptCompiler compiler(tables());
    static runeslate::scriptrec script;
    script.clearLines();
    script.lineCount = 0;
    compiler.CompileLines(runeslate::BuildCompileInput(view, false, macros), script);
    compiler.CompileLines(platform::splitLines(text), script);
    if (script.lineCount < 0 || script.lineCount > runeslate::kMaxLines) __builtin_trap();
    if (script.comments.size() > static_cast<std::size_t>(runeslate::kMaxComments)) __builtin_trap();
    return 0;
}
