// Fuzz target for the compiled-script reader and writer, and for the comment-file reader and
// writer, on the same bytes. What a reader accepts its writer writes back as the same bytes,
// except where the format's own rule makes a difference:
// - ".scr": the file is the 64-byte header and 132 bytes per line of its line count; bytes after
//   the last line are not part of the script (the window says so when it loads such a file).
// - ".cmt": lines end in CR LF (an LF alone, or no end on the last line, becomes CR LF); the
//   count and the line numbers are written as plain decimal numbers ("+3" and "03" become "3");
//   empty lines after the last comment are not part of the file.
// A script that reads is also written as statement text (damage marked) and compiled back: a
// damaged script never compiles.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/ScriptText.h"
#include "runeslate/core/Words.h"
#include "tests/runeslate/SyntheticWording.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "scr_reader_fuzz: %s\n", what);
    std::abort();
}

// Lines ended by CR LF alone (the writer's line ends).
std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) fail("the comment file written does not end its last line");
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void commentFileLaw(const std::string& text)
{
    std::vector<runeslate::ScriptComment> comments;
    try {
        comments = runeslate::ParseCommentFile(text);
    } catch (const platform::FormatError&) {
        return;
    }
    runeslate::scriptrec holder;
    holder.comments = comments;
    const std::string written = runeslate::CommentFileText(holder);
    if (runeslate::ParseCommentFile(written) != comments) fail("the comment file written reads back otherwise");

    std::vector<std::string> in = platform::splitLines(text);
    while (!in.empty() && in.back().empty()) in.pop_back();   // empty lines after the last comment
    const std::vector<std::string> out = crlfLines(written);
    if (in.size() != out.size()) fail("the comment file written has other lines than the one read");
    for (std::size_t i = 0; i < in.size(); ++i) {
        const bool numberLine = i % 2 == 0;   // the count, then each comment's line number
        if (!numberLine) {
            if (in[i] != out[i]) fail("a comment's text is not written back as it was read");
            continue;
        }
        if (runeslate::ToNumber(in[i]) != runeslate::ToNumber(out[i]) ||
            out[i] != std::to_string(runeslate::ToNumber(out[i])))
            fail("a number of the comment file is not written back as its plain decimal form");
    }
    // A file already in the writer's form comes back byte for byte.
    std::string canonical;
    for (const std::string& l : in) canonical += l + "\r\n";
    bool plainNumbers = true;
    for (std::size_t i = 0; i < in.size(); i += 2) plainNumbers = plainNumbers && in[i] == out[i];
    if (plainNumbers && canonical != written) fail("a comment file in the writer's form is not written back whole");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::Bytes bytes(data, data + size);
    commentFileLaw(std::string(bytes.begin(), bytes.end()));

    runeslate::scriptrec script;
    try {
        runeslate::ReadScriptBytes(bytes, script);
    } catch (const platform::FormatError&) {
        return 0;
    }
    const std::size_t used = runeslate::kHeaderSize + runeslate::kLineSize * static_cast<std::size_t>(script.lineCount);
    if (used > bytes.size()) fail("a script was read past the end of its file");
    if (runeslate::ScriptFileBytes(script) != platform::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used)))
        fail("the script is not written back as the bytes it was read from");

    std::vector<std::string> problems;
    auto lines = runeslate::ScriptTextLines(script, rstest::syntheticTables(), {}, &problems);
    static runeslate::ScriptCompiler compiler(rstest::syntheticTables());
    runeslate::scriptrec back = script;
    back.clearLines();
    back.lineCount = 0;
    bool ok = compiler.CompileLines(runeslate::BuildCompileInput(lines, false, {}), back);
    if (!problems.empty() && ok) fail("a damaged script compiled");
    return 0;
}
