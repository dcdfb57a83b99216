// The real program runner over QProcess.
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/Files.h"

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Starts outside programs, either waited for with their output passed on or detached, and opens
// documents through the desktop. A launch is first checked by whyCannotStart, then nativeCommand
// turns the program into the executable and arguments to use, which off Windows may mean a shell
// script or wine. Failures come back as text in RunResult. Callers reach all this through
// runner(), which prefers the replacement in g_runner; that object is not owned here.
ProgramRunner* g_runner = nullptr;

QStringList toQt(const std::vector<std::string>& args)
{
    QStringList out;
    for (const auto& a : args) out << QString::fromStdString(a);
    return out;
}

bool hasExtension(const std::filesystem::path& p, const char* ext)
{
    return equalsIgnoringCase(p.extension().string(), ext);
}

// Ends a program that run() was asked to stop, and what it started: on POSIX systems it leads a
// process group of its own, which is asked to end and, after a grace period, made to.
void stopProcess(QProcess& p)
{
#ifndef _WIN32
    const auto group = static_cast<pid_t>(p.processId());
    // The id is 0 once the program is not running, and kill with 0 would signal this application's
    // own group.
    if (group > 0) {
        ::kill(-group, SIGTERM);
        // Returns as soon as the program itself ends, at the latest after 2 seconds.
        p.waitForFinished(2000);
        // Whatever of the group is left (a child that ignores the request) ends now.
        ::kill(-group, SIGKILL);
    }
#endif
    p.kill();
    p.waitForFinished(-1);
}

} // namespace

// Off Windows, "/g/Run.bat" becomes /bin/sh with "/g/Run.sh" when that script exists beside it,
// otherwise wine with "cmd", "/C", "/g/Run.bat". An .exe goes to wine directly, and anything else
// runs as it is. The caller's arguments always come last.
std::pair<std::string, std::vector<std::string>> nativeCommand(const std::filesystem::path& program,
                                                               const std::vector<std::string>& args)
{
#ifdef _WIN32
    if (hasExtension(program, ".bat") || hasExtension(program, ".cmd")) {
        std::vector<std::string> a{"/C", program.string()};
        a.insert(a.end(), args.begin(), args.end());
        return {"cmd.exe", a};
    }
    return {program.string(), args};
#else
    std::filesystem::path prog = resolveCase(program);
    if (hasExtension(prog, ".bat") || hasExtension(prog, ".cmd")) {
        std::filesystem::path script = prog;
        script.replace_extension(".sh");
        // Resolved again because the new ".sh" ending may be on disk in another letter case, such
        // as "Run.SH".
        script = resolveCase(script);
        std::error_code ec;
        if (std::filesystem::exists(script, ec)) {
            std::vector<std::string> a{script.string()};
            a.insert(a.end(), args.begin(), args.end());
            return {"/bin/sh", a};
        }
        std::vector<std::string> a{"cmd", "/C", prog.string()};
        a.insert(a.end(), args.begin(), args.end());
        return {"wine", a};
    }
    if (hasExtension(prog, ".exe")) {
        std::vector<std::string> a{prog.string()};
        a.insert(a.end(), args.begin(), args.end());
        return {"wine", a};
    }
    return {prog.string(), args};
#endif
}

// Blocks until the program ends or *stop becomes true. Output goes to onOutput in chunks as it
// arrives, so a chunk may end in the middle of a line.
RunResult ProgramRunner::run(const std::filesystem::path& program, const std::vector<std::string>& args,
                             const std::filesystem::path& workDir, const OutputHandler& onOutput,
                             bool pumpEvents, const std::atomic<bool>* stop)
{
    RunResult r;
    r.error = whyCannotStart(program);
    if (!r.error.empty()) return r;
    auto [exe, a] = nativeCommand(program, args);
    QProcess p;
    // Error output joins normal output, so one read in drain gets both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.empty()) p.setWorkingDirectory(QString::fromStdString(workDir.string()));
#ifndef _WIN32
    // A process group of its own, so that a stop also ends the programs it started (wine
    // starts several).
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    p.start(QString::fromStdString(exe), toQt(a));
    if (!p.waitForStarted(-1)) {
        r.error = "the system refused to start it (" + p.errorString().toStdString() + ")";
        return r;
    }
    r.started = true;
    // A program that reads its input sees the end of it at once instead of waiting for text that
    // will not come.
    p.closeWriteChannel();
    auto drain = [&] {
        QByteArray chunk = p.readAll();
        if (!chunk.isEmpty() && onOutput) onOutput(chunk.toStdString());
    };
    // A stop is looked at between slices of waiting.
    const int slice = pumpEvents ? 50 : stop ? 100 : 1000;
    while (p.state() != QProcess::NotRunning) {
        if (stop && *stop) {
            stopProcess(p);
            r.stopped = true;
            break;
        }
        // Returns early when output arrives, so the slice only bounds how long a quiet program can
        // delay a look at stop or the event loop: 50 ms with events, 100 ms with a stop flag.
        p.waitForReadyRead(slice);
        drain();
        if (pumpEvents && QCoreApplication::instance()) QCoreApplication::processEvents();
    }
    p.waitForFinished(-1);
    // Picks up output that came between the last drain in the loop and the program's end.
    drain();
    // A stopped or crashed program has no exit code of its own and reports -1.
    r.exitCode = !r.stopped && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// A program given with a folder must exist; a bare name is left to the search path. What is
// searched for is the executable from nativeCommand, so an existing "/g/Game.exe" still fails off
// Windows when wine is not found.
std::string whyCannotStart(const std::filesystem::path& program)
{
    std::filesystem::path prog = resolveCase(program);
    std::error_code ec;
    if (prog.has_parent_path() && !std::filesystem::exists(prog, ec))
        return "the file " + prog.string() + " does not exist";
    auto [exe, a] = nativeCommand(prog, {});
    (void)a;
    if (!std::filesystem::path(exe).has_parent_path() &&
        QStandardPaths::findExecutable(QString::fromStdString(exe)).isEmpty()) {
        if (exe == "wine") return "it is a Windows program and wine is not installed";
        return exe + " is not installed";
    }
    return {};
}

std::string ProgramRunner::cannotStart(const std::filesystem::path& program)
{
    return whyCannotStart(program);
}

// Launches detached and returns at once: started tells only that the launch worked, and no output
// or exit code follows.
RunResult ProgramRunner::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                               const std::filesystem::path& workDir)
{
    RunResult r;
    r.error = whyCannotStart(program);
    if (!r.error.empty()) return r;
    auto [exe, a] = nativeCommand(program, args);
    r.started = QProcess::startDetached(QString::fromStdString(exe), toQt(a),
                                        QString::fromStdString(workDir.string()));
    if (!r.started) r.error = "the system refused to start it";
    return r;
}

// Programs go through start in their own folder; any other existing target is opened by the
// desktop, and args are then not used.
RunResult ProgramRunner::shellOpen(const std::filesystem::path& target, const std::vector<std::string>& args)
{
    std::filesystem::path t = resolveCase(target);
    QFileInfo info(QString::fromStdString(t.string()));
    // A program named without a folder (an editor in the settings) is looked for on the search
    // path, as the shell does.
    if (!t.has_parent_path() && !info.exists()) {
        QString found = QStandardPaths::findExecutable(QString::fromStdString(t.string()));
        if (!found.isEmpty()) return start(found.toStdString(), args, {});
    }
    // isFile is needed because folders usually carry the execute permission too.
    bool program = hasExtension(t, ".exe") || hasExtension(t, ".bat") ||
                   (info.isFile() && info.isExecutable());
    if (program) return start(t, args, t.parent_path());
    RunResult r;
    if (!info.exists()) {
        r.error = "the file " + t.string() + " does not exist";
        return r;
    }
    r.started = QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (!r.started) r.error = "no program is set up on this system to open it";
    return r;
}

ProgramRunner& runner()
{
    static ProgramRunner real;
    // The pointer is read on each call, so a reference kept from before setRunner still means the
    // earlier runner.
    return g_runner ? *g_runner : real;
}

// Null brings back the real runner. The object must outlive its time as the installed one.
void setRunner(ProgramRunner* r)
{
    g_runner = r;
}

} // namespace platform
