// Names that made the programs lose, garble or mislist files: the one table that every place
// making a file name from game text (slot files, skins, sets, portraits, packages), or showing a
// file name, is run through.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct OddName {
    const char* label;        // for the test's failure message
    std::string text;         // the name as typed or as meant, UTF-8
    bool inCodePage;          // Windows-1252 holds every letter of it
    bool plainName = true;    // alone, it can be the name of one file in a folder (no separator,
                              // "..", drive colon, nor longer than a file name can be)
};

// Each name is a whole name ("Fermière", not a path); a place that adds a number or an extension
// adds it to these.
inline const std::vector<OddName>& oddNames()
{
    static const std::vector<OddName> names = {
        {"e acute", "Fermi\xC3\xA8re", true},
        {"OE ligature", "\xC5\x92uvre", true},
        {"euro sign", "Price 5 \xE2\x82\xAC", true},
        {"Cyrillic", "\xD0\x9A\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x87\xD1\x83\xD0\xB3\xD0\xB0", false},
        {"o double acute", "K\xC5\x91", false},
        {"less than", "a<b", true},
        {"star and question mark", "what*?", true},
        {"tab", "tab\there", true},
        {"leading blank", " lead", true},
        {"slash", "a/b", true, false},
        {"backslash", "a\\b", true, false},
        {"dot dot", "..", true, false},
        {"drive letter", "C:x", true, false},
        {"300 characters", std::string(300, 'n'), true, false},
    };
    return names;
}

// Two names that differ only in letter case: a folder that ignores case holds one file for both.
inline const char* caseOnlyLower() { return "leather armor"; }
inline const char* caseOnlyUpper() { return "Leather Armor"; }

// A file name read from disk whose bytes are not valid UTF-8 (a Windows-1252 byte in it): it is
// kept as its bytes from the listing to the file call.
inline std::string nonUtf8FileName() { return "Caf\xE9"; }

} // namespace testsupport
