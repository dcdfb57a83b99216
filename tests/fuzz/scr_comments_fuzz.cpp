// Fuzz target for the comment file (".cmt"): the input is the comment file beside a small
// compiled script, loaded as Runeslate opens a script. A file that is refused leaves the record
// as it was; one that is read is laid into the statement text at its line numbers, compiled
// back as the script view does, and written and read again as a comment file to the same
// comments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/Files.h"
#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/ScriptText.h"
#include "tests/fuzz/fuzz_work_folder.h"
#include "tests/runeslate/SyntheticWording.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "scr_comments_fuzz: %s\n", what);
    std::abort();
}

runeslate::ScriptCompiler& compiler()
{
    static runeslate::ScriptCompiler c(rstest::syntheticTables());
    return c;
}

// A script of three lines, compiled from its statement text and written as a ".scr".
std::filesystem::path scriptFile()
{
    static const std::filesystem::path path = [] {
        const std::vector<std::string> view = {
            "description \"comments\"", "MAX_LINES_ALLOCATED 10", "",
            "0. IF Player is dead", "    THEN destroy Local Object 5", "    ELSE print Global Flag 7",
            "1. print 17", "2. destroy Player"};
        runeslate::scriptrec script;
        runeslate::ScriptCompiler loud(rstest::syntheticTables(), {[](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); }});
        if (!loud.CompileLines(view, script) || script.lineCount == 0) fail("the fixture script does not compile");
        const std::filesystem::path p = fuzzwork::folder() / "00001Fuzz.scr";
        platform::writeFileAtomic(p, runeslate::ScriptFileBytes(script));
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path scr = scriptFile();
    fuzzwork::put("00001Fuzz.cmt", data, size);

    static runeslate::scriptrec untouched;
    runeslate::scriptrec script = untouched;
    try {
        runeslate::LoadScriptFile(script, scr);
    } catch (const std::exception&) {
        if (!(script == untouched)) fail("a refused comment file changed the record");
        return 0;
    }
    if (script.comments.size() > std::size_t(runeslate::kMaxComments)) fail("more comments than a script holds");

    std::vector<std::string> problems;
    const std::vector<std::string> lines = runeslate::ScriptTextLines(script, rstest::syntheticTables(), {}, &problems);
    if (!problems.empty()) fail("the fixture script reads as damaged");
    runeslate::scriptrec back;
    compiler().CompileLines(runeslate::BuildCompileInput(lines, false, {}), back);
    if (back.lineCount < 0 || back.lineCount > runeslate::kMaxLines) fail("the compiled line count is out of range");
    if (back.comments.size() > std::size_t(runeslate::kMaxComments)) fail("the compiled script has too many comments");

    if (runeslate::ParseCommentFile(runeslate::CommentFileText(script)) != script.comments)
        fail("the comments do not read back as written");
    return 0;
}
