// The main window's script work without widgets.
#include "runeslate/core/ScriptSession.h"

#include <algorithm>
#include <system_error>

#include "platform/Files.h"
#include "runeslate/core/ScriptText.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace fs = std::filesystem;

void ResetForNewScript(scriptrec& script)
{
    script.scriptId = 0;
    script.lineCount = 0;
    script.comments.clear();
    script.flags = 0;
    script.counters.fill(0);
    script.reserved = 0;
    // Always cleared: bits of the previous script must not slip into a new one.
    script.attachedBits = 0;
    script.description.fill('\0');
    script.clearLines();
}

std::vector<std::string> NewScriptViewLines(std::int32_t maxLinesAllocated)
{
    return {"description \"\"", "MAX_LINES_ALLOCATED " + std::to_string(maxLinesAllocated), ""};
}

int CountNumberedLines(const std::vector<std::string>& viewLines)
{
    int count = 0;
    for (const std::string& line : viewLines) {
        std::string first = GetWord(1, line, kBlankDot);
        if (!first.empty() && IsNumber(first)) ++count;
    }
    return count;
}

std::int32_t MaxLinesForCount(int lineCount, std::int32_t previous)
{
    if (lineCount > 120) return previous;
    if (lineCount <= 10) return 10;
    return ((lineCount + 9) / 10) * 10;
}

std::vector<std::string> LoadScriptAsText(scriptrec& script, const fs::path& path, const OpcodeTables& tables,
                                          const OpcodeMacros& macros, std::vector<std::string>* problems)
{
    scriptrec loaded = script;
    loaded.lineCount = 0;
    loaded.description.fill('\0');
    loaded.clearLines();
    LoadScriptFile(loaded, path);
    std::vector<std::string> text = ScriptTextLines(loaded, tables, macros, problems);
    script = std::move(loaded);
    return text;
}

namespace {

bool numberedFirstWord(const std::string& line, std::string& first)
{
    first = GetWord(1, line, kBlankDot);
    return !first.empty() && IsNumber(first);
}

} // namespace

bool CompareCompiledText(std::vector<std::string> a, std::vector<std::string> b,
                         const std::function<void(const std::string&)>& log)
{
    auto say = [&](const std::string& s) {
        if (log) log(s);
    };
    if (a.size() < b.size()) a.emplace_back();
    else if (b.size() < a.size()) b.emplace_back();
    const std::size_t count = std::min(a.size(), b.size());
    bool mismatch = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& x = a[i];
        const std::string& y = b[i];
        if (EqualsIgnoringCase(x, y)) continue;
        if (x.empty() != y.empty()) continue;
        if (x.find('.') == std::string::npos || y.find('.') == std::string::npos) continue;
        std::string fx, fy;
        if (!numberedFirstWord(x, fx) || !numberedFirstWord(y, fy)) continue;
        say("Comparing..");
        if (fx != fy) {
            say(fx + " & " + fy + " - OK");
            continue;
        }
        say("Warning: Line " + std::to_string(i) + " has changed during syntax check.");
        say("Original line \"" + x);
        say("Line after check \"" + y);
        say("");
        mismatch = true;
    }
    return mismatch;
}

CompileViewResult CompileView(ScriptCompiler& compiler, scriptrec& script, const std::vector<std::string>& viewLines,
                              bool debugMode, const OpcodeTables& tables, const OpcodeMacros& macros,
                              const fs::path& tempFolder, const CompileViewHooks& hooks)
{
    CompileViewResult result;
    std::vector<std::string> input = BuildCompileInput(viewLines, debugMode, macros);
    script.clearLines();
    script.lineCount = 0;
    if (!compiler.CompileLines(input, script)) return result;
    result.compiled = true;

    const fs::path temp = tempFolder / (FormatScriptId(script.scriptId) + "temp.scr");
    struct Cleanup {
        fs::path scr;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove(scr, ec);
            fs::remove(CommentPathFor(scr), ec);
        }
    } cleanup{temp};
    const std::int32_t id = script.scriptId;
    SaveScriptFile(script, temp, hooks.fileSize);
    LoadScriptFile(script, temp);
    script.scriptId = id;
    result.text = ScriptTextLines(script, tables, macros);
    result.mismatch = CompareCompiledText(input, result.text, hooks.log);
    return result;
}

fs::path SavePathWithId(const fs::path& chosen, std::int32_t scriptId)
{
    const std::string prefix = FormatScriptId(scriptId);
    const std::string name = chosen.filename().string();
    // A name that already carries this ID (an existing script chosen again) keeps it once.
    if (name.rfind(prefix, 0) == 0) return chosen;
    return chosen.parent_path() / (prefix + name);
}

std::string ProposedSaveName(const std::string& currentScriptFile)
{
    return ScriptNameWithoutId(currentScriptFile);
}

} // namespace runeslate
