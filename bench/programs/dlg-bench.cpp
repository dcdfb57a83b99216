// Times Parleyer's work on a 10,000-line dialog file: loading, saving, and describing a line
// whose tests and results name entries of the module's message files (first with the message
// files still unread, then with them kept in the cache). Then the line tools "Blank line before
// speaker lines" and "Delete empty lines" on dialogs of growing size, as functions and as the
// main window's commands, on a mixed dialog and on a dense one (see makeToolDialog):
//   dlg-bench [LINES [TOOL-ROWS...]]   (defaults 10000; 25000 50000 100000 200000)
// A tool whose run takes longer than a minute is not run on the larger dialogs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QApplication>

#include "parleyer/core/Config.h"
#include "parleyer/core/Describe.h"
#include "parleyer/core/DialogFile.h"
#include "parleyer/core/LineTools.h"
#include "parleyer/core/TxtConsts.h"
#include "parleyer/forms/MainWindow.h"
#include "bench/programs/PrintedDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string makeDialog(int lines)
{
    std::string text;
    for (int n = 1; n <= lines; ++n) {
        if (n % 10 == 1) {
            text += "//block " + std::to_string(n) + "\r\n";
            text += "{" + std::to_string(n) + "}{G:0 fl 5,1 " + std::to_string(n + 1) + ",2 0}{}{}{}{}{}\r\n";
        } else if (n % 10 == 5) {
            text += "\r\n";
        } else {
            text += "{" + std::to_string(n) + "}{Answer number " + std::to_string(n) + "}{}{5}{gf" +
                    std::to_string(n % 500) + " 1,qu" + std::to_string(n % 50) + " 2,in" + std::to_string(n % 300) +
                    "}{" + std::to_string(n + 1) + "}{gv" + std::to_string(n % 400) + " 3,rp" + std::to_string(n % 40) +
                    " 1,jo0 " + std::to_string(n + 2) + "}\r\n";
        }
    }
    return text;
}

// Processor time of this process: on a machine busy with other work it counts this work only.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// A dialog for the line tools. Mixed: blocks of a speaker line led by a run of two comment lines
// (the first a row of its own), answers, and an empty row in every other block. Dense: every row
// a speaker line, so that Blank line before speaker lines puts an empty row before each and
// Delete empty lines then takes every other row.
std::string makeToolDialog(int rows, bool dense)
{
    std::string text;
    int made = 0;
    for (int n = 1; made < rows; ++n) {
        if (dense) {
            text += "{" + std::to_string(n) + "}{Well met, traveller.}{}{}{}{}{" + std::to_string(n + 1) + "}\r\n";
            ++made;
        } else if (n % 8 == 1) {
            text += "//block " + std::to_string(n) + "\r\n//speaker " + std::to_string(n) + "\r\n";
            text += "{" + std::to_string(n) + "}{Well met, traveller.}{}{}{}{}{}\r\n";
            made += 2;
        } else if (n % 16 == 6) {
            text += "\r\n";
            ++made;
        } else {
            text += "{" + std::to_string(n) + "}{Answer " + std::to_string(n) + "}{}{5}{gf1 1}{" + std::to_string(n + 1) +
                    "}{}\r\n";
            ++made;
        }
    }
    return text;
}

std::string makeMes(int entries)
{
    std::string text = "// generated\r\n";
    for (int n = 0; n < entries; ++n) text += "{" + std::to_string(n) + "}{Entry text " + std::to_string(n) + "}\r\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    const std::filesystem::path work = platform::privateTempFolder() / "dlg-bench";
    const std::filesystem::path module = work / "modules" / "Bench";
    platform::ensureFolder(module / "dlg");
    for (auto file : parleyer::MesFiles) {
        auto path = platform::join(module, file);
        platform::ensureFolder(path.parent_path());
        platform::writeFileAtomic(path, makeMes(5000));
    }
    const auto dlg = module / "dlg" / "00100bench.dlg";
    const int lines = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
    platform::writeFileAtomic(dlg, makeDialog(lines));

    parleyer::LanguageTables lang;
    std::filesystem::path english = source / "parleyer" / "data" / "english.lng";
    if (std::filesystem::exists(english)) lang = parleyer::LoadLanguageFile(english);

    // The best of a few rounds, so that a busy machine disturbs the figures less.
    const int tries = 5;
    double loadMs = 1e9, parseMs = 1e9, saveMs = 1e9;
    parleyer::DialogGrid grid;
    const std::string text = platform::readFileText(dlg);
    for (int i = 0; i < tries; ++i) {
        auto t0 = Clock::now();
        parleyer::DialogGrid loaded;
        parleyer::LoadDlgFile(loaded, dlg);
        loadMs = std::min(loadMs, msSince(t0));
        t0 = Clock::now();
        grid.loadText(text);
        parseMs = std::min(parseMs, msSince(t0));
        t0 = Clock::now();
        parleyer::SaveDlgFile(grid, work / "saved.dlg");
        saveMs = std::min(saveMs, msSince(t0));
    }
    bool identical = platform::readFileText(work / "saved.dlg") == platform::readFileText(dlg);

    parleyer::MessageFileCache cache;
    parleyer::LineDescriber describer(lang, cache, parleyer::ModuleFolderFor(dlg));
    const int row = grid.rowCount() / 2 + 2;
    auto t0 = Clock::now();
    auto first = describer.MakeLineDescr(grid, row);
    double coldMs = msSince(t0);

    const int rounds = 200;
    t0 = Clock::now();
    std::size_t total = 0;
    for (int i = 0; i < rounds; ++i) total += describer.MakeLineDescr(grid, 2 + (i * 37) % (grid.rowCount() - 2)).lines.size();
    double warmMs = msSince(t0) / rounds;

    std::printf("dialog lines        %d (grid rows %d)\n", lines, grid.rowCount() - 1);
    std::printf("load                %.2f ms (of which reading the lines into rows %.2f ms)\n", loadMs, parseMs);
    std::printf("save                %.2f ms (byte-identical: %s)\n", saveMs, identical ? "yes" : "no");
    std::printf("describe, cold      %.2f ms (%zu lines, message files read: %d)\n", coldMs, first.lines.size(),
                cache.reads());
    std::printf("describe, cached    %.3f ms per line (%zu lines described)\n", warmMs, total);

    // The line tools. Processor time of this process, so that other work on the machine counts less.
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::max(10, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {25000, 50000, 100000, 200000};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::PrintedDialogs boxes;
    platform::setDialogs(&boxes);
    platform::copyFile(english, work / "english.lng");
    platform::setProgramFolder(work);
    constexpr double kCapMs = 60000;
    std::map<std::string, bool> stopped;
    auto timed = [&](const std::string& what, int rows, const std::function<int()>& step) {
        if (stopped[what]) {
            std::printf("%-54s %7d rows   (not run: a smaller dialog took over a minute)\n", what.c_str(), rows);
            return;
        }
        const double start = cpuMs();
        const int changed = step();
        const double ms = cpuMs() - start;
        std::printf("%-54s %7d rows %10.1f ms  %8.3f us/row  (%d rows changed)\n", what.c_str(), rows, ms,
                    ms * 1000.0 / rows, changed);
        std::fflush(stdout);
        if (ms > kCapMs) stopped[what] = true;
    };
    const auto toolFile = module / "dlg" / "00101tools.dlg";
    auto runTools = [&](bool dense, int rows) {
        const std::string shape = dense ? "dense: " : "mixed: ";
        const std::string dialog = makeToolDialog(rows, dense);
        parleyer::DialogGrid tools;
        tools.loadText(dialog);
        const int gridRows = tools.rowCount() - 1;
        timed(shape + "BlankLineBeforeSpeakers", gridRows, [&] { return parleyer::BlankLineBeforeSpeakers(tools); });
        timed(shape + "DeleteEmptyLines", tools.rowCount() - 1, [&] { return parleyer::DeleteEmptyLines(tools); });

        platform::writeFileAtomic(toolFile, dialog);
        parleyer::TMainForm window;
        window.LoadDlg(toolFile);
        window.setCurrentRow(gridRows / 2);
        timed(shape + "window: Blank line before speaker lines", gridRows, [&] {
            window.BlankBeforeSpeakerItemClick();
            QCoreApplication::processEvents();
            return window.grid().rowCount() - 1 - gridRows;
        });
        const int before = window.grid().rowCount() - 1;
        timed(shape + "window: Delete empty lines", before, [&] {
            window.DeleteEmptyItemClick();
            QCoreApplication::processEvents();
            return before - (window.grid().rowCount() - 1);
        });
        window.setModified(false);
    };
    for (const bool dense : {false, true})
        for (int rows : sizes) runTools(dense, rows);
    platform::deleteTree(work);
    return identical ? 0 : 1;
}
