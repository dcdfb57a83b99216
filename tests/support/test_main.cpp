// Test entry: a QApplication on the offscreen platform, so forms can be built and driven, in
// the same machine state on every machine. Whatever desktop, language, time zone, home folder
// or display the machine running the tests has, the tests see none of it: each test program
// gets a home folder of its own, the neutral language, universal time and no desktop session.
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

void neutralMachineState(const std::string& home)
{
    // Language and time zone: dates, numbers and messages come out the same everywhere.
    set("LC_ALL", "C.UTF-8");
    set("LANG", "C.UTF-8");
    ::unsetenv("LANGUAGE");
    set("TZ", "UTC");
    ::tzset();
    // New files get the usual permissions whatever the user's mask.
    ::umask(022);
    // The user's own files and settings are never read or written.
    set("HOME", home);
    set("XDG_CONFIG_HOME", home + "/.config");
    set("XDG_DATA_HOME", home + "/.local/share");
    set("XDG_CACHE_HOME", home + "/.cache");
    set("XDG_STATE_HOME", home + "/.local/state");
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
        const std::string dir = home + "/.runtime";
        ::mkdir(dir.c_str(), 0700);
        set("XDG_RUNTIME_DIR", dir);
    }
    // No desktop session: the desktop's tools answer from the files alone, and no desktop
    // theme changes Qt's dialogs, style or scaling.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                             "LXQT_SESSION_CONFIG", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORMTHEME",
                             "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
        ::unsetenv(name);
    // On the offscreen platform no program a test starts reaches the machine's display either.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")) {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    neutralMachineState(home.path().toStdString());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
