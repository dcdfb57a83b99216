// The settings file ("parleyer.ctl" beside the program) and the language files: sections of
// texts, the test and result vocabulary with its description templates, the generated-dialog
// kinds and the lookup tables that descriptions and the wizard use.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace parleyer {

struct Settings {
    std::string language;  // "DefLanguage", relative to the program folder
    int width = 750;
    int height = 500;
    std::array<int, 8> colWidths = {30, 250, 250, 20, 70, 20, 70, 20};
};

// Defaults, then the file's values over them; a missing file keeps the defaults.
Settings LoadConfig(const std::filesystem::path& path);
Settings ParseConfig(std::string_view text);
std::string ConfigText(const Settings& settings);
// Keeps the window and every column within a screen of the given size: a stored size larger
// than the screen is cut down to it.
void FitToScreen(Settings& settings, int screenWidth, int screenHeight);
// Writes the three lines whole. Throws platform::IoError.
void SaveConfig(const std::filesystem::path& path, const Settings& settings);

// One entry of the test or result vocabulary.
struct TTR {
    std::string code;      // at most 2 characters
    std::string templ;     // description template
};

// One generated-dialog kind (letters A to Z).
struct TDLGKind {
    std::uint8_t flags = 0;  // 1: offered on speaker lines, 2: on player lines, above 4: has parameters
    std::string name;
    std::string description;
    std::string templ;
};

// Section numbers 1 to 21 (0 none, 22 unknown).
inline constexpr std::array<std::string_view, 22> SectionNames = {
    "",         "TEST",       "RESULT",        "QUESTS",           "DEGREE",
    "SKILLS",   "RACES",      "COLLEGES",      "MAINMENU",         "MAINDESCRIPTION",
    "PLAYER",   "GENDER",     "IN",            "CAPTIONS",         "GENERATEDDIALOG",
    "SKILLKIND", "TESTBUTTONSHINTS", "RESULTBUTTONSHINTS", "TESTBUTTONS", "RESULTBUTTONS",
    "GREETINGTESTS", "SPELLS"};

// Everything a language file holds. Lookup tables are indexed as the file counts them from 1
// (index 0 unused); line tables from 0.
// Lines of the "CAPTIONS" section after the controls' own (0 to 35): the texts of buttons that
// have no caption line of their own, and of the program's messages.
enum ExtraCaption {
    CapCancel = 36,
    CapReload,
    CapApply,
    CapBracesRefused,
    CapCannotReadLanguage,
    CapCannotReadDialog,
    CapCannotWriteDialog,
    CapCannotWriteSettings,
    CapCannotWriteBuffer,
    CapCannotRegister,
    CapDesktopNotUpdated,
    CapWarning,
    CapError,
    CapInsideEarlierField,
    CapCopyBrace,
    CapNotRewritten,
    CapBraceKept,
    CapLineBreak,
    CapCodePage,
    CapNotSaved,
    CapNoNumber,
    CapCommentMoves,
    CapRow,
    CapMore,
    CapCutRefused,
    CaptionCount
};

struct LanguageTables {
    std::vector<TTR> testTable;                // up to 50
    std::vector<TTR> resultTable;              // up to 50
    std::array<std::string, 8> quests;         // 1..7
    std::array<std::string, 5> degree;         // 1..4
    std::array<std::string, 17> skills;        // 1..16
    std::array<std::string, 12> races;         // 1..11
    std::array<std::string, 17> colleges;      // 1..16
    std::array<std::string, 41> mainMenu;
    std::array<std::string, 47> mainDescription;
    std::array<std::string, 2> player;
    std::array<std::string, 6> gender;
    std::array<std::string, 2> in;
    std::array<std::string, CaptionCount> captions;
    std::array<TDLGKind, 26> dialogKinds;
    std::array<std::string, 4> skillKind;
    std::array<std::string, 20> testButtonsHints;
    std::array<std::string, 20> resultButtonsHints;
    std::array<std::string, 61> testButtons;
    std::array<std::string, 41> resultButtons;
    std::array<std::string, 19> greetingTests;
    std::array<std::string, 80> spells;

    // Label k of the description section (empty outside the table).
    const std::string& label(int k) const;
    // Caption line k, or the fallback when the file leaves it empty.
    std::string caption(int k, std::string_view fallback) const;
};

// Parses a language file's text into fresh tables.
LanguageTables ParseLanguage(std::string_view text);
// Reads and parses a language file. Throws platform::IoError when it cannot be read.
LanguageTables LoadLanguageFile(const std::filesystem::path& path);

} // namespace parleyer
