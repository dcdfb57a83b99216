// Whole-process timing of the compiled-script conversions:
//   scr-bench text WORDING_FOLDER SCRIPT.scr            prints the statement text
//   scr-bench compile WORDING_FOLDER TEXT_FILE OUT.scr  compiles a statement-text file
//   scr-bench roundtrip WORDING_FOLDER SCRIPT_FOLDER    writes and compiles every ".scr" of the
//                                                       folder, counts those that came back identical
//   scr-bench generate WORDING_FOLDER SCRIPT_FOLDER N [SEED]
//                                                       writes the synthetic wording files and N
//                                                       random canonical scripts (bench input)
// WORDING_FOLDER holds "action.mes", "condition.mes", "focus.mes" and "value.mes".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/Files.h"
#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/ScriptText.h"
#include "runeslate/core/Words.h"
#include "tests/runeslate/ScriptGenerator.h"

namespace fs = std::filesystem;
using namespace runeslate;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: scr-bench text WORDING_FOLDER SCRIPT.scr\n"
                 "       scr-bench compile WORDING_FOLDER TEXT_FILE OUT.scr\n"
                 "       scr-bench roundtrip WORDING_FOLDER SCRIPT_FOLDER\n"
                 "       scr-bench generate WORDING_FOLDER SCRIPT_FOLDER COUNT [SEED]\n");
    return 2;
}

// Messages from the loader go to stderr, so stdout carries nothing but the command's own result.
OpcodeTables loadTables(const fs::path& folder)
{
    OpcodeTables tables;
    LoadOpcodeTablesFromFolder(tables, folder, [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
    return tables;
}

CompileHooks printingHooks()
{
    CompileHooks hooks;
    hooks.log = [](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); };
    return hooks;
}

// Compiles statement text as the script view holds it: the statements from view line 3 on
// (line numbers taken off), into a record that keeps its header fields. With `readHeader`, the
// header lines (description, MAX_LINES_ALLOCATED, flags) are compiled first.
bool compileView(ScriptCompiler& compiler, const std::vector<std::string>& view, scriptrec& script, bool readHeader)
{
    // Drops the old statements but leaves the other fields alone. With `readHeader` false, the
    // header is therefore whatever the caller put into the record.
    script.clearLines();
    script.lineCount = 0;
    if (readHeader) {
        // Takes at most three lines; the min keeps the end iterator inside a view shorter than
        // that.
        std::vector<std::string> header(view.begin(),
                                        view.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, view.size())));
        if (!compiler.CompileLines(header, script)) return false;
        // Counting starts again from 0, so that compiling the header leaves no trace in the number
        // of statements.
        script.lineCount = 0;
    }
    return compiler.CompileLines(BuildCompileInput(view, false, {}), script);
}

// Problems found while making the text are collected and printed to stderr after it. They do not
// change the exit code, which is 0 unless something throws.
int text(const fs::path& wording, const fs::path& scr)
{
    OpcodeTables tables = loadTables(wording);
    scriptrec script;
    LoadScriptFile(script, scr);
    std::vector<std::string> problems;
    for (const auto& line : ScriptTextLines(script, tables, {}, &problems)) std::printf("%s\n", line.c_str());
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    return 0;
}

// The record starts out empty, so the header is compiled from the text too. The script id comes
// from the name of OUT, not from the text. A failed compile returns before the save, so OUT is not
// written.
int compile(const fs::path& wording, const fs::path& textFile, const fs::path& out)
{
    OpcodeTables tables = loadTables(wording);
    ScriptCompiler compiler(tables, printingHooks());
    scriptrec script;
    if (!compileView(compiler, platform::readLines(textFile), script, true)) return 1;
    script.scriptId = ScriptIdNumber(out.string());
    SaveScriptFile(script, out);
    std::printf("%d line(s) compiled into %s\n", script.lineCount, out.string().c_str());
    return 0;
}

// Works in memory and writes no script: each one is loaded, turned into text, compiled into a copy
// and compared with the original. The tables are loaded before the clock starts; listing, loading
// and comparing are inside the timed span.
int roundtrip(const fs::path& wording, const fs::path& folder)
{
    OpcodeTables tables = loadTables(wording);
    ScriptCompiler compiler(tables);
    auto start = std::chrono::steady_clock::now();
    int same = 0, differ = 0, failed = 0;
    scriptrec original, back;
    // The folder is listed once; comment files are found in that list, ignoring case.
    std::unordered_map<std::string, fs::path> byName;
    std::vector<fs::path> scripts;
    // Lists with "*" rather than "*.scr" because the comment files have to end up in `byName` as
    // well.
    for (const fs::path& file : platform::listFolder(folder, "*")) {
        // Keys are in lower case to match the lookup below. emplace keeps the first entry when two
        // names differ only in case.
        byName.emplace(ToLower(file.filename().string()), file);
        if (platform::wildcardMatch("*.scr", file.filename().string())) scripts.push_back(file);
    }
    for (const fs::path& file : scripts) {
        try {
            // `original` is reused from one script to the next, so it is reset here; nothing from
            // the previous file may carry over into this load.
            original = scriptrec{};
            auto cmt = byName.find(ToLower(CommentPathFor(file).filename().string()));
            // An empty path tells the loader that the folder has no comment file for this script.
            LoadScriptFile(original, file, cmt == byName.end() ? fs::path() : cmt->second);
            // compileView is called without the header, so the copy supplies the header fields;
            // the statements in it are replaced by the compiled ones.
            back = original;
            bool ok = compileView(compiler, ScriptTextLines(original, tables, {}), back, false);
            // A script that fails to compile is counted as not identical, and `ok` comes first so
            // that its half-built record is not compared.
            if (ok && ScriptFileBytes(back) == ScriptFileBytes(original) && back.comments == original.comments)
                ++same;
            else {
                ++differ;
                std::fprintf(stderr, "not identical: %s\n", file.string().c_str());
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", file.string().c_str(), e.what());
            ++failed;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("identical: %d\nnot identical: %d\nunreadable: %d\nseconds: %.3f\n", same, differ, failed, seconds);
    // An empty folder counts as success, with all three counts at 0.
    return differ == 0 && failed == 0 ? 0 : 1;
}

int generate(const fs::path& wording, const fs::path& folder, int count, std::uint32_t seed)
{
    // Must come before loadTables, which reads the wording files written here; the generator then
    // works from those tables.
    rstest::writeSyntheticWording(wording);
    OpcodeTables tables = loadTables(wording);
    rstest::ScriptGenerator gen(tables, seed);
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        scriptrec x = gen.next(gen.pick(0, 3) == 0 ? 60 : 15);
        // Ids wrap at 100,000, so script 100007 gets id 7 again. The file name also holds the full
        // `i`, which keeps the two files apart.
        x.scriptId = i % 100000;
        SaveScriptFile(x, folder / (FormatScriptId(x.scriptId) + "bench" + std::to_string(i) + ".scr"));
    }
    std::printf("%d script(s) written to %s\n", count, folder.string().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage();
    std::string cmd = argv[1];
    try {
        if (cmd == "text" && argc == 4) return text(argv[2], argv[3]);
        if (cmd == "compile" && argc == 5) return compile(argv[2], argv[3], argv[4]);
        if (cmd == "roundtrip" && argc == 4) return roundtrip(argv[2], argv[3]);
        // Without SEED the seed is 1, so repeated runs start the generator the same way. A COUNT
        // that is not a number becomes 0 through atoi, and then no scripts are written.
        if (cmd == "generate" && (argc == 5 || argc == 6))
            return generate(argv[2], argv[3], std::atoi(argv[4]),
                            argc == 6 ? static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10)) : 1u);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scr-bench: %s\n", e.what());
        return 1;
    }
    // Reached for an unknown command and for a known one with the wrong number of arguments.
    return usage();
}
