// Settings file and language files.
#include "parleyer/core/Config.h"

#include <algorithm>

#include "parleyer/core/Misc.h"
#include "platform/Files.h"

namespace parleyer {

// Starts from the default Settings and overrides what the text names. Unknown keys are passed
// over, and when a key is repeated the later usable value wins.
Settings ParseConfig(std::string_view text)
{
    Settings s;
    for (const auto& line : platform::splitLines(text)) {
        if (line == "EOF") break;
        std::string key = WordAt(line, 1);
        if (key == "DefLanguage") {
            s.language = WordAt(line, 2);
        } else if (key == "DefWindowSize") {
            int w = StrToIntOr(WordAt(line, 2));
            int h = StrToIntOr(WordAt(line, 3));
            // Width and height are taken together or not at all: "DefWindowSize 800 0" leaves both
            // as they were.
            if (w > 0 && h > 0) {
                s.width = w;
                s.height = h;
            }
        } else if (key == "DefColWidths") {
            for (int i = 0; i < 8; ++i) {
                // Word 1 is the key, so the eight widths are words 2 to 9. Each is judged alone:
                // one that is not positive keeps its earlier value while its neighbours are still
                // taken.
                int v = StrToIntOr(WordAt(line, i + 2));
                if (v > 0) s.colWidths[static_cast<std::size_t>(i)] = v;
            }
        }
    }
    return s;
}

// A missing or unreadable file yields the defaults, so the caller gets usable settings without
// handling an error. The error_code overload keeps the file check itself from throwing.
Settings LoadConfig(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Settings{};
    try {
        return ParseConfig(platform::readFileText(path));
    } catch (const std::exception&) {
        return Settings{};
    }
}

// Only ever shrinks. A screen size of 0 or less skips that direction. Each column is limited on
// its own, so together they may still be wider than the screen: with 1024, a column of 1500
// becomes 1024 and one of 300 stays.
void FitToScreen(Settings& s, int screenWidth, int screenHeight)
{
    if (screenWidth > 0) {
        s.width = std::min(s.width, screenWidth);
        for (int& w : s.colWidths) w = std::min(w, screenWidth);
    }
    if (screenHeight > 0) s.height = std::min(s.height, screenHeight);
}

// Writes the same three keys that ParseConfig looks for, with the values in the order it reads
// them; a change to one needs the same change in the other.
std::string ConfigText(const Settings& s)
{
    std::string out = "DefLanguage       " + s.language + "\r\n";
    out += "DefWindowSize     " + IntToText(s.width) + " " + IntToText(s.height) + "\r\n";
    out += "DefColWidths      ";
    for (int w : s.colWidths) out += IntToText(w) + " ";
    out += "\r\n";
    return out;
}

void SaveConfig(const std::filesystem::path& path, const Settings& settings)
{
    platform::writeFileAtomic(path, ConfigText(settings));
}

std::string LanguageTables::caption(int k, std::string_view fallback) const
{
    // An empty caption is treated like a missing one, so a gap in the language file shows the
    // fallback and not a blank.
    if (k >= 0 && k < static_cast<int>(captions.size()) && !captions[static_cast<std::size_t>(k)].empty())
        return captions[static_cast<std::size_t>(k)];
    return std::string(fallback);
}

const std::string& LanguageTables::label(int k) const
{
    // The function returns a reference, so an index out of range needs a string that outlives the
    // call. For a valid index the reference points into this table and lasts no longer than it
    // does.
    static const std::string empty;
    if (k < 0 || k >= static_cast<int>(mainDescription.size())) return empty;
    return mainDescription[static_cast<std::size_t>(k)];
}

namespace {

// Reads the lines of a language file the way its sections are laid out.
class LanguageReader {
public:
    explicit LanguageReader(std::string_view text) : lines_(platform::splitLines(text)) {}

    // The next line; false at the end of the file or at a line reading "EOF".
    bool readConfigLine(std::string& line)
    {
        if (next_ >= lines_.size()) {
            // Running out of lines looks the same to the caller as meeting an "EOF" line.
            line = "EOF";
            return false;
        }
        // The position moves past an "EOF" line as well, so another call would read on behind it.
        // Callers have to stop at the first false.
        line = lines_[next_++];
        return line != "EOF";
    }

    // Reads up to the next header line; its section number (22 for an unknown name), 0 at the end.
    int seekSection()
    {
        std::string line;
        while (readConfigLine(line)) {
            if (line.size() > 2 && line[0] == '[') {
                std::size_t close = line.find(']', 1);
                // "[QUESTS] text" gives QUESTS: what follows the closing bracket is ignored.
                std::string name = close == std::string::npos ? line.substr(1, line.size() - 2)
                                                              : line.substr(1, close - 1);
                UpperCaseText(name);
                // Starts at 1 because 0 is the answer for the end of the file. The name has just
                // been put in upper case, so the case used in the file does not matter.
                for (std::size_t i = 1; i < SectionNames.size(); ++i)
                    if (name == SectionNames[i]) return static_cast<int>(i);
                return 22;
            }
        }
        return 0;
    }

private:
    std::vector<std::string> lines_;
    // Index of the next unread line; it only moves forward, so sections are handled in file order.
    std::size_t next_ = 0;
};

// The width counts bytes. With npos, the default in putLine, nothing is ever cut.
std::string cut(const std::string& text, std::size_t width)
{
    return text.size() > width ? text.substr(0, width) : text;
}

// The first two characters are the code, and the rest after any spaces is the template: "AB   some
// text" gives "AB" and "some text". A line of two characters or fewer leaves the template empty.
TTR vocabularyEntry(const std::string& line)
{
    TTR entry;
    entry.code = line.substr(0, std::min<std::size_t>(2, line.size()));
    std::size_t i = 2;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i < line.size()) entry.templ = line.substr(i);
    return entry;
}

template <std::size_t N>
void putLine(std::array<std::string, N>& table, int index, const std::string& line,
             std::size_t width = std::string::npos)
{
    // Lines beyond the table are dropped silently, so a section that is too long cannot write
    // outside it.
    if (index >= 0 && static_cast<std::size_t>(index) < N)
        table[static_cast<std::size_t>(index)] = cut(line, width);
}

} // namespace

LanguageTables ParseLanguage(std::string_view text)
{
    LanguageTables t;
    LanguageReader reader(text);
    // These sections fill from entry 1, so entry 0 is not set from the file. The counters live
    // outside the loop: a section that appears twice continues where it stopped, whereas those
    // placed by lineNo start again at 0 and overwrite.
    int counted[8] = {1, 1, 1, 1, 1, 1, 1, 1};  // next entry of QUESTS .. COLLEGES (index by section)
    bool atEnd = false;
    while (!atEnd) {
        int section = reader.seekSection();
        if (section == 0) break;
        int lineNo = 0;
        std::string line;
        while (true) {
            if (!reader.readConfigLine(line)) {
                atEnd = true;
                break;
            }
            // A blank line ends the section, and seekSection then skips to the next header.
            // Without that blank line, a header would be taken as data of the current section. The
            // test also ensures that line[0] below exists.
            if (WordAt(line, 1).empty() && WordAt(line, 2).empty()) break;
            // Skipped before lineNo is raised, so comment lines do not shift the entries after
            // them.
            if (line[0] == '/') continue;
            switch (section) {
            case 1:
                if (t.testTable.size() < 50) t.testTable.push_back(vocabularyEntry(line));
                break;
            case 2:
                if (t.resultTable.size() < 50) t.resultTable.push_back(vocabularyEntry(line));
                break;
            case 3: putLine(t.quests, counted[3]++, line, 40); break;
            case 4: putLine(t.degree, counted[4]++, line, 20); break;
            case 5: putLine(t.skills, counted[5]++, line, 30); break;
            case 6: putLine(t.races, counted[6]++, line, 25); break;
            case 7: putLine(t.colleges, counted[7]++, line, 35); break;
            case 8: putLine(t.mainMenu, lineNo, line); break;
            case 9: putLine(t.mainDescription, lineNo, line, 50); break;
            case 10: putLine(t.player, lineNo, line, 20); break;
            case 11: putLine(t.gender, lineNo, line, 50); break;
            case 12: putLine(t.in, lineNo, line, 20); break;
            case 13: putLine(t.captions, lineNo, line); break;
            case 14: {
                TDLGKind kind;
                // Flags are clamped to fit a byte: 300 becomes 255 and -1 becomes 0.
                int flags = StrToIntOr(WordAt(line, 1));
                kind.flags = static_cast<std::uint8_t>(std::clamp(flags, 0, 255));
                kind.name = WordAt(line, 2);
                kind.description = WordAt(line, 3);
                std::string templ;
                // Each entry takes two lines, and the second is used as it stands, even when blank
                // or starting with '/'. lineNo therefore counts pairs here. If the file ends
                // between the two, the entry is still stored, without its template.
                if (!reader.readConfigLine(templ)) atEnd = true;
                else kind.templ = templ;
                if (lineNo >= 0 && lineNo < 26) t.dialogKinds[static_cast<std::size_t>(lineNo)] = kind;
                break;
            }
            case 15: putLine(t.skillKind, lineNo, line); break;
            case 16: putLine(t.testButtonsHints, lineNo, line); break;
            case 17: putLine(t.resultButtonsHints, lineNo, line); break;
            case 18: putLine(t.testButtons, lineNo, line); break;
            case 19: putLine(t.resultButtons, lineNo, line); break;
            case 20: putLine(t.greetingTests, lineNo, line, 100); break;
            case 21: putLine(t.spells, lineNo, line, 40); break;
            default: break;  // unknown section: skipped whole
            }
            ++lineNo;
            // The breaks in the switch leave only the switch, so an end of file met in case 14 has
            // to be acted on here.
            if (atEnd) break;
        }
    }
    return t;
}

// Unlike LoadConfig, this catches nothing: a read error goes to the caller, who must decide what
// to show instead.
LanguageTables LoadLanguageFile(const std::filesystem::path& path)
{
    return ParseLanguage(platform::readFileText(path));
}

} // namespace parleyer
