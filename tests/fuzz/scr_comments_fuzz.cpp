// Fuzz target for the comment file (".cmt") through the window's own steps: the input is the
// comment file beside a small compiled script, opened as Runeslate opens a script (statement
// text with the comments laid in at their line numbers), compiled unchanged as the script view
// is, and saved. A file that is refused leaves the record as it was (the window then opens the
// script without its comments and keeps the file). One that is read is written back as the
// comment-file writer writes what it read, and the script as the bytes it was read from; the
// window's own rule makes one difference: an entry that is not a comment is loaded as one, with
// "//" put in front (and the window says so).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/Files.h"
#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/ScriptSession.h"
#include "runeslate/core/ScriptText.h"
#include "runeslate/core/Words.h"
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

// A script of three lines with flags, compiled from its statement text and written as a ".scr".
std::filesystem::path scriptFile()
{
    static const std::filesystem::path path = [] {
        const std::vector<std::string> view = {
            "description \"comments\"", "MAX_LINES_ALLOCATED 10", "flags RADIUS_TWO ", "",
            "0. IF Player is dead", "    THEN destroy Local Object 5", "    ELSE print Global Flag 7", "",
            "1. print 17", "", "2. destroy Player", ""};
        runeslate::scriptrec script;
        runeslate::CompileHooks hooks;
        hooks.log = [](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); };
        runeslate::ScriptCompiler loud(rstest::syntheticTables(), hooks);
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
    const platform::Bytes scrBytes = platform::readFile(scr);
    fuzzwork::put("00001Fuzz.cmt", data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);

    static runeslate::scriptrec untouched;
    runeslate::scriptrec script = untouched;
    try {
        runeslate::LoadScriptFile(script, scr);
    } catch (const std::exception&) {
        if (!(script == untouched)) fail("a refused comment file changed the record");
        return 0;
    }
    if (script.comments.size() > std::size_t(runeslate::kMaxComments)) fail("more comments than a script holds");

    // The window's load: the record and its statement text, every entry a comment.
    runeslate::scriptrec shown;
    std::vector<std::string> problems, warnings;
    const std::vector<std::string> view = runeslate::LoadScriptAsText(shown, scr, rstest::syntheticTables(), {},
                                                                      &problems, &warnings);
    if (!problems.empty()) fail("the fixture script reads as damaged");
    const std::vector<runeslate::ScriptComment> read = runeslate::ParseCommentFile(input);
    if (shown.comments.size() != read.size()) fail("the window loaded another number of comments");
    for (std::size_t k = 0; k < read.size(); ++k) {
        const bool comment = runeslate::StripLeadingBlanks(read[k].text).rfind("//", 0) == 0;
        const std::string expected = comment ? read[k].text : "//" + read[k].text;
        if (shown.comments[k].text != expected || shown.comments[k].line != read[k].line)
            fail("the window changed a comment it loaded");
    }

    // Compiled unchanged and saved: the same script bytes, and the comments as they were loaded.
    const std::filesystem::path out = fuzzwork::folder() / "00001Saved.scr";
    std::error_code ec;
    std::filesystem::remove(runeslate::CommentPathFor(out), ec);
    runeslate::scriptrec record = shown;
    runeslate::CompileViewResult r;
    try {
        r = runeslate::CompileView(compiler(), record, view, false, rstest::syntheticTables(), {}, fuzzwork::folder());
    } catch (const std::exception&) {
        fail("an unchanged view could not be compiled");
    }
    if (!r.compiled || r.mismatch) fail("an unchanged view did not compile");
    if (r.text != view) fail("compiling an unchanged view changed its text");
    runeslate::SaveScriptFile(record, out);
    if (platform::readFile(out) != scrBytes) fail("the script saved unchanged is not the bytes it was read from");
    const std::filesystem::path cmt = runeslate::CommentPathFor(out);
    if (shown.comments.empty()) {
        if (std::filesystem::exists(cmt, ec)) fail("a script without comments was saved with a comment file");
    } else if (platform::readFileText(cmt) != runeslate::CommentFileText(shown)) {
        fail("the comments saved unchanged are not the ones loaded");
    }
    return 0;
}
