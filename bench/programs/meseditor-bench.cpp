// Whole-process timing of the message-file text editor, running the same code as the editor:
//   meseditor-bench replace [N...]   "Yes to all" replacing "a" by "b" in one line holding N
//                                    matches ("{1}{a a ... a}"), in the core alone and through
//                                    the editor window (default N: 10000 20000 40000 80000 160000)
//   meseditor-bench load FILE        the editor loading a message file, then saving it
//   meseditor-bench sizes [MB...]    message files of ordinary lines ("{N}{text}" CR LF) of these
//                                    sizes (default 10 20 47) opened with File > Open, the
//                                    progress window up, then saved unchanged and compared
//   meseditor-bench work [MB]        the long commands on a file of ordinary lines (default 47 MB):
//                                    F2 and F3, Replace with "Yes to all", undo of it, redo, Save;
//                                    then the same replace, undo and redo on a file of MB/6
//                                    megabytes holding half as many matches as bytes ("a a a ..."),
//                                    in lines of 100 matches, then in one line
// Prints the processor time each step took; for replace also the time per match, which stays flat when
// the work grows in proportion to the text; for sizes also the time per megabyte, the wall-clock
// time and the longest time between two passes of the event loop while loading.
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <chrono>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include "atelier/shell/core/MesEditorSearch.h"
#include "atelier/shell/core/MesEditorText.h"
#include "atelier/shell/forms/ConfirmReplaceDialog.h"
#include "atelier/shell/forms/MesEditorForm.h"
#include "atelier/shell/forms/MesEditorModal.h"
#include "atelier/shell/forms/ProgressForm.h"
#include "atelier/shell/forms/SearchTextDialog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

namespace {

// Processor time of this process: on a machine busy with other work it counts this work only.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
    }
};

double msSince(double start)
{
    return Clock::now() - start;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: meseditor-bench replace [N...]\n"
                 "       meseditor-bench load FILE\n"
                 "       meseditor-bench sizes [MB...]\n"
                 "       meseditor-bench work [MB]\n");
    return 2;
}

std::string manyMatches(long n)
{
    std::string line = "{1}{";
    line.reserve(static_cast<std::size_t>(n) * 2 + 8);
    for (long i = 0; i < n; ++i) line += "a ";
    return line + "}";
}

// The editor's Replace dialog answered with these texts ("a" and "b"), the first confirmation
// with "Yes to all".
void answerReplaceAll(const QString& search = "a", const QString& replace = "b")
{
    atelierforms::setModalHandler([search, replace](QDialog& d) {
        if (dynamic_cast<TConfirmReplaceDialog*>(&d)) return int(TConfirmReplaceDialog::mrYesToAll);
        auto& r = dynamic_cast<TTextReplaceDialog&>(d);
        r.setSearchText(search);
        r.setReplaceText(replace);
        r.accept();
        return int(QDialog::Accepted);
    });
}

int replaceBench(const std::vector<long>& counts)
{
    QTemporaryDir dir;
    std::printf("%10s %12s %14s %12s %14s\n", "matches", "core ms", "core us/match", "editor ms", "editor us/match");
    for (long n : counts) {
        const std::string line = manyMatches(n);

        atelier::MesTextState state{line, 0, 0, 0};
        atelier::MesSearchCallbacks callbacks;
        callbacks.confirm = [](const atelier::MesMatch&, const auto&) {
            return atelier::MesReplaceAction::ReplaceAll;
        };
        auto start = Clock::now();
        atelier::MesSearchResult r = atelier::SearchAndReplace(state, "a", "b", {}, true, callbacks);
        const double core = msSince(start);
        if (r.replaced != static_cast<std::size_t>(n)) {
            std::fprintf(stderr, "core replaced %zu of %ld\n", r.replaced, n);
            return 1;
        }

        const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "gamedesc.mes";
        platform::writeFileAtomic(file, line + "\r\n");
        TSearchReplaceDemoForm form;
        form.resize(760, 560);
        form.show();
        form.loadFile(file);
        QApplication::processEvents();
        atelier::MesSearch = atelier::MesSearchSettings{};
        answerReplaceAll();
        start = Clock::now();
        form.Replace1Click();
        QApplication::processEvents();  // the repaint that follows
        const double editor = msSince(start);
        if (form.SynEditor->document()->findBlockByNumber(0).text().count('b') != n) {
            std::fprintf(stderr, "the editor did not replace every match\n");
            return 1;
        }
        std::printf("%10ld %12.1f %14.3f %12.1f %14.3f\n", n, core, core * 1000.0 / double(n), editor,
                    editor * 1000.0 / double(n));
        std::fflush(stdout);
    }
    atelierforms::setModalHandler({});
    return 0;
}

int loadBench(const std::filesystem::path& file)
{
    TSearchReplaceDemoForm form;
    form.resize(760, 560);
    form.show();
    auto start = Clock::now();
    form.loadFile(file);
    QApplication::processEvents();
    std::printf("load: %d lines in %.1f ms\n", form.SynEditor->document()->blockCount(), msSince(start));
    QTemporaryDir dir;
    const std::filesystem::path copy = std::filesystem::path(dir.path().toStdString()) / "copy.mes";
    platform::writeFileAtomic(copy, std::string());
    form.CurrentFile = copy;
    start = Clock::now();
    form.Save1Click();
    std::printf("save: %.1f ms\n", msSince(start));
    return 0;
}


// The Open dialog answered with one file.
class OpenAnswer : public platform::DialogService {
public:
    explicit OpenAnswer(QString file) : file_(std::move(file)) { platform::setDialogs(this); }
    ~OpenAnswer() override { platform::setDialogs(nullptr); }
    platform::MsgResult message(QWidget*, const QString&, const QString& text, platform::MsgIcon,
                                platform::MsgButtons) override
    {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
        return platform::MsgResult::Ok;
    }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFile(QWidget*, const platform::FileDialogOptions&) override { return file_; }
    std::optional<QStringList> openFiles(QWidget*, const platform::FileDialogOptions&) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFile(QWidget*, const platform::FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> selectFolder(QWidget*, const QString&, const QString&) override { return std::nullopt; }

private:
    QString file_;
};

// Ordinary message lines to about `megabytes` million bytes.
std::string messageLines(long megabytes)
{
    static const char* const words[] = {"the", "sword", "of", "ancient", "rune", "merchant", "guard", "gold",
                                        "potion", "healing", "fire", "stone", "village", "road"};
    const std::size_t size = static_cast<std::size_t>(megabytes) * 1000 * 1000;
    std::string bytes;
    bytes.reserve(size + 128);
    unsigned seed = 1;
    for (long n = 0; bytes.size() < size; ++n) {
        bytes += "{" + std::to_string(n) + "}{";
        seed = seed * 1103515245u + 12345u;
        const unsigned count = 3 + (seed >> 16) % 10;
        for (unsigned w = 0; w < count; ++w) {
            seed = seed * 1103515245u + 12345u;
            if (w) bytes += ' ';
            bytes += words[(seed >> 16) % (sizeof words / sizeof *words)];
        }
        bytes += "}\r\n";
    }
    return bytes;
}

int sizesBench(const std::vector<long>& sizes)
{
    QTemporaryDir dir;
    TForm14 progress;
    std::printf("%6s %9s %12s %12s %10s %12s %10s %6s\n", "MB", "lines", "load cpu ms", "cpu ms/MB", "wall ms",
                "longest ms", "save ms", "same");
    for (long mb : sizes) {
        const std::string bytes = messageLines(mb);
        const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "big.mes";
        platform::writeFileAtomic(file, bytes);
        TSearchReplaceDemoForm form;
        form.show();
        QApplication::processEvents();
        // The longest stretch without a pass of the event loop while the file loads.
        QElapsedTimer sinceLast;
        qint64 longest = 0;
        QTimer pass;
        pass.setInterval(0);
        QObject::connect(&pass, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceLast.restart());
        });
        OpenAnswer answer(QString::fromStdString(file.string()));
        const auto wall = std::chrono::steady_clock::now();
        auto start = Clock::now();
        sinceLast.start();
        pass.start();
        form.Open1->trigger();
        pass.stop();
        longest = std::max(longest, sinceLast.elapsed());
        const double load = msSince(start);
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
        start = Clock::now();
        form.Save1->trigger();
        const double save = msSince(start);
        const bool same = platform::readFileText(file) == bytes;
        std::printf("%6ld %9d %12.1f %12.1f %10.1f %12lld %10.1f %6s\n", mb, form.SynEditor->document()->blockCount(),
                    load, load / double(mb), wallMs, static_cast<long long>(longest), save, same ? "yes" : "NO");
        std::fflush(stdout);
        if (!same) return 1;
    }
    return 0;
}

// Lines "{N}{a a a ... a}" of 100 matches each to about `megabytes` million bytes.
std::string denseMatches(double megabytes)
{
    const auto size = static_cast<std::size_t>(megabytes * 1000 * 1000);
    std::string line;
    for (int i = 0; i < 100; ++i) line += i ? " a" : "a";
    std::string bytes;
    bytes.reserve(size + 256);
    for (long n = 0; bytes.size() < size; ++n) bytes += "{" + std::to_string(n) + "}{" + line + "}\r\n";
    return bytes;
}

// Wall-clock and processor time of one step, and the longest time the event loop waited.
struct Step {
    double wall = 0, cpu = 0;
    qint64 longest = 0;
};

template <typename Work>
Step timed(Work work)
{
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    QTimer pass;
    pass.setInterval(0);
    QObject::connect(&pass, &QTimer::timeout, [&] { longest = std::max(longest, sinceLast.restart()); });
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = Clock::now();
    sinceLast.start();
    pass.start();
    work();
    QApplication::processEvents();  // the repaint that follows
    pass.stop();
    Step s;
    s.longest = std::max(longest, sinceLast.elapsed());
    s.cpu = msSince(cpu);
    s.wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    return s;
}

void printStep(const char* name, const Step& s, const std::string& note = {})
{
    std::printf("%-28s %10.1f %10.1f %12lld  %s\n", name, s.wall, s.cpu, static_cast<long long>(s.longest),
                note.c_str());
    std::fflush(stdout);
}

// The long commands of the editor on one file: open, F3, replace all, undo, redo, save.
int workOn(const std::string& bytes, const QString& search, const QString& replace, bool withSearch,
           const std::filesystem::path& file)
{
    platform::writeFileAtomic(file, bytes);
    TSearchReplaceDemoForm form;
    form.resize(760, 560);
    form.show();
    QApplication::processEvents();
    OpenAnswer answer(QString::fromStdString(file.string()));
    const Step open = timed([&] { form.Open1->trigger(); });
    printStep("open", open, std::to_string(form.SynEditor->document()->blockCount()) + " lines");
    atelier::MesSearch = atelier::MesSearchSettings{};
    if (withSearch) {
        atelier::MesSearch.searchText = search.toStdString();
        // From the end of the text back to its start, as far as a search can go.
        QTextCursor end(form.SynEditor->document());
        end.movePosition(QTextCursor::End);
        form.SynEditor->setTextCursor(end);
        form.SearchFromCaret = true;
        printStep("F2 from the end", timed([&] { form.Prev1->trigger(); }));
        form.SynEditor->setTextCursor(end);
        printStep("F3 at the end (not found)", timed([&] { form.Next1->trigger(); }));
        form.SynEditor->setTextCursor(QTextCursor(form.SynEditor->document()));
        printStep("F3 from the start (found)", timed([&] { form.Next1->trigger(); }));
        // A text that is nowhere: the search goes over every line.
        atelier::MesSearch.searchText = "not in the file";
        form.SynEditor->setTextCursor(QTextCursor(form.SynEditor->document()));
        printStep("F3 over the whole text", timed([&] { form.Next1->trigger(); }),
                  form.StatusBar->text().toStdString());
        form.SynEditor->setTextCursor(QTextCursor(form.SynEditor->document()));
        form.SearchFromCaret = false;
    }
    answerReplaceAll(search, replace);
    form.SynEditor->setTextCursor(QTextCursor(form.SynEditor->document()));
    const Step all = timed([&] { form.Replace1->trigger(); });
    printStep("replace, Yes to all", all);
    printStep("undo", timed([&] { form.SynEditor->undo(); }));
    const bool undone = form.editorText() == atelier::MesEditorText(bytes, true);
    printStep("redo", timed([&] { form.SynEditor->redo(); }), undone ? "undo gave the text back" : "UNDO DIFFERS");
    printStep("save", timed([&] { form.Save1->trigger(); }));
    atelierforms::setModalHandler({});
    return undone ? 0 : 1;
}

int workBench(double megabytes)
{
    QTemporaryDir dir;
    TForm14 progress;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "big.mes";
    std::printf("%-28s %10s %10s %12s\n", "step", "wall ms", "cpu ms", "longest ms");
    std::printf("-- %.0f MB of ordinary lines, \"sword\" -> \"blade\"\n", megabytes);
    int failed = workOn(messageLines(static_cast<long>(megabytes)), "sword", "blade", true, file);
    const std::string dense = denseMatches(megabytes / 6);
    std::printf("-- %.1f MB of \"a a a ...\" lines, \"a\" -> \"b\"\n", megabytes / 6);
    failed |= workOn(dense, "a", "b", false, file);
    const auto matches = static_cast<long>(megabytes / 6 * 1000 * 1000 / 2);
    std::printf("-- one line of %.1f MB, %ld matches of \"a\" -> \"b\"\n", megabytes / 6, matches);
    failed |= workOn(manyMatches(matches) + "\r\n", "a", "b", false, file);
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) return usage();
    const std::string command = argv[1];
    try {
        if (command == "replace") {
            std::vector<long> counts;
            for (int i = 2; i < argc; ++i) counts.push_back(std::strtol(argv[i], nullptr, 10));
            if (counts.empty()) counts = {10000, 20000, 40000, 80000, 160000};
            return replaceBench(counts);
        }
        if (command == "load" && argc == 3) return loadBench(argv[2]);
        if (command == "sizes") {
            std::vector<long> sizes;
            for (int i = 2; i < argc; ++i) sizes.push_back(std::strtol(argv[i], nullptr, 10));
            if (sizes.empty()) sizes = {10, 20, 47};
            return sizesBench(sizes);
        }
        if (command == "work") return workBench(argc > 2 ? std::strtod(argv[2], nullptr) : 47.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return usage();
}
