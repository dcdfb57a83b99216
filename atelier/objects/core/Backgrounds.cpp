// Reading and writing background slots and their gameback texts.
#include "atelier/objects/core/Backgrounds.h"

#include <charconv>

#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "platform/Files.h"

namespace atelier {

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

bool parseInt(const std::string& text, std::int32_t& n)
{
    std::string s = trim(text);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && end == s.data() + s.size();
}

// Braces typed by the user would open or close message-file entries of their own.
std::string withoutBraces(const std::string& s, bool keepLineBreaks)
{
    std::string out;
    for (char c : s) {
        if (c == '{' || c == '}') continue;
        if (!keepLineBreaks && (c == '\r' || c == '\n')) continue;
        out += c;
    }
    return out;
}

std::string key(std::int32_t n) { return "{" + std::to_string(n) + "}{"; }

// A line holding the key of G after "//" is commented out and is no entry.
bool holdsLiveKey(const std::string& line, const std::string& k)
{
    std::size_t at = line.find(k);
    if (at == std::string::npos) return false;
    std::size_t comment = line.find("//");
    return comment == std::string::npos || comment > at;
}

// The entry closes on its own line: a "}" follows the key.
bool closesOnKeyLine(const std::string& line, const std::string& k)
{
    return line.find('}', line.find(k) + k.size()) != std::string::npos;
}

// A line that starts another entry: "{digits}{" after optional blanks.
bool startsEntry(const std::string& line)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '{') return false;
    std::size_t p = i + 1, d = p;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
    return p > d && p + 1 < line.size() && line[p] == '}' && line[p + 1] == '{';
}

std::string readEntry(const fs::path& file, std::int32_t n) { return ReadMesEntry(file, n, false); }

} // namespace

std::string GameBackOfEntry(const std::string& entryText)
{
    std::string t = entryText;
    if (t.find("//") != std::string::npos) t.erase(t.find('/'));
    return trim(t);
}

std::string GameBackForSlot(std::int32_t slot, const fs::path& slotFile)
{
    if (slot >= kProjectBackgroundSlot) return std::to_string(kFirstProjectGameBack + (slot - kProjectBackgroundSlot) / 10);
    return GameBackOfEntry(readEntry(slotFile, slot));
}

RaceBoxes RacesFromEntry(const std::string& entry)
{
    RaceBoxes boxes{};
    if (entry.empty() || entry == "ANY") {
        boxes.fill(true);
        return boxes;
    }
    for (std::size_t i = 0; i < kEveryoneBox; ++i) boxes[i] = entry.find(kRaceCodes[i]) != std::string::npos;
    return boxes;
}

std::string RacesEntry(const RaceBoxes& boxes)
{
    if (boxes[kEveryoneBox]) return "ANY";
    std::string out;
    for (std::size_t i = 0; i < kEveryoneBox; ++i) {
        if (!boxes[i]) continue;
        if (!out.empty()) out += ' ';
        out += kRaceCodes[i];
    }
    return out;
}

std::string ReadGameBackText(const fs::path& gameBackFile, std::int32_t g)
{
    auto data = requireMesFile(gameBackFile);
    const auto& lines = data->lines;
    const std::string k = key(g);
    std::size_t i = 0;
    while (i < lines.size() && !holdsLiveKey(lines[i], k)) ++i;
    if (i == lines.size()) return {};
    // An entry written on one line has its text there and no description below it.
    if (closesOnKeyLine(lines[i], k)) return {};
    i += 2;  // the title line and the empty line after it
    if (i >= lines.size()) return {};
    std::string text = lines[i];
    for (++i; text.find('}') == std::string::npos && i < lines.size() && !startsEntry(lines[i]); ++i) {
        text += "\r\n";
        text += lines[i];
    }
    std::string out;
    for (char c : text)
        if (c != '}') out += c;
    return out;
}

bool ReplaceMesEntryWithTitle(const fs::path& file, std::int32_t g, const std::string& titleLine,
                              const std::string& descriptionText)
{
    auto data = requireMesFile(file);
    const auto& in = data->lines;
    const std::string k = key(g);
    std::vector<std::string> description = platform::splitLines(descriptionText + "}");
    if (description.empty()) description.push_back("}");
    std::vector<std::string> out;
    out.reserve(in.size() + description.size() + 2);
    bool replaced = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!holdsLiveKey(in[i], k)) {
            out.push_back(in[i]);
            continue;
        }
        replaced = true;
        if (!closesOnKeyLine(in[i], k)) {
            // The old entry runs to its closing brace; one that never closes ends before the
            // next entry, so no other entry is dropped with it.
            std::size_t j = i + 1;
            while (j < in.size() && !startsEntry(in[j])) {
                bool closes = in[j].find('}') != std::string::npos;
                ++j;
                if (closes) break;
            }
            i = j - 1;
        }
        out.push_back(titleLine);
        out.push_back(std::string());
        out.insert(out.end(), description.begin(), description.end());
    }
    if (!replaced) return false;
    std::string text = data->byteOrderMark ? "\xEF\xBB\xBF" : "";
    for (const auto& l : out) {
        text += l;
        text += "\r\n";
    }
    fs::path target = platform::resolveCase(file);
    platform::writeFileAtomic(target, text);
    forgetMesFile(target);
    return true;
}

BackgroundSlot ReadBackgroundSlot(const fs::path& slotFile, const fs::path& gameBackFile, std::int32_t slot)
{
    BackgroundSlot s;
    s.gameBack = GameBackOfEntry(readEntry(slotFile, slot));
    std::int32_t g = 0;
    if (parseInt(s.gameBack, g)) {
        s.title = readEntry(gameBackFile, g);
        s.description = ReadGameBackText(gameBackFile, g);
    }
    s.effect = readEntry(slotFile, slot + 1);
    if (s.effect.empty()) s.effect = kDefaultBackgroundEffect;
    s.races = RacesFromEntry(readEntry(slotFile, slot + 2));
    s.gold = readEntry(slotFile, slot + 3);
    std::string items = readEntry(slotFile, slot + 4);
    std::size_t start = 0;
    while (start <= items.size()) {
        std::size_t blank = items.find(' ', start);
        std::string word = items.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        if (!word.empty()) s.items.push_back(word);
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return s;
}

BackgroundSaveResult WriteBackgroundSlot(const fs::path& slotFile, const fs::path& gameBackFile, std::int32_t slot,
                                         const BackgroundSave& data)
{
    BackgroundSaveResult result;
    std::string g = GameBackForSlot(slot, slotFile);
    std::int32_t gNumber = 0;
    // A slot whose entry names no text entry cannot be saved whole: neither file is touched.
    if (!parseInt(g, gNumber)) return result;
    std::string title = withoutBraces(data.title, false);
    std::string description = withoutBraces(data.description, true);
    result.gameBackWritten =
        ReplaceMesEntryWithTitle(gameBackFile, gNumber, "{" + std::to_string(gNumber) + "}{" + title, description);
    std::string items;
    for (const auto& item : data.items) {
        if (!items.empty()) items += ' ';
        items += item;
    }
    const std::string lines[5] = {g, data.effect, RacesEntry(data.races), data.gold, items};
    for (int k = 0; k < 5; ++k) {
        std::string line = "{" + std::to_string(slot + k) + "}{" + withoutBraces(lines[k], false) + "}";
        if (ReplaceMesLine(slotFile, slot + k, line)) ++result.slotLinesWritten;
    }
    return result;
}

int EmptyBackgroundSlot(const fs::path& slotFile, std::int32_t slot)
{
    int written = 0;
    for (int k = 0; k < 5; ++k) {
        std::string line = "{" + std::to_string(slot + k) + "}{" + (k == 3 ? "400" : "") + "}";
        if (ReplaceMesLine(slotFile, slot + k, line)) ++written;
    }
    return written;
}

std::vector<std::string> BackgroundSlotRows(const fs::path& slotFile, const fs::path& gameBackFile)
{
    std::vector<std::string> rows;
    for (std::int32_t s = kFirstBackgroundSlot; s <= kFinalBackgroundSlot; s += 10) {
        std::string t = readEntry(slotFile, s);
        std::int32_t g = 0;
        if (!t.empty()) t = parseInt(GameBackOfEntry(t), g) ? readEntry(gameBackFile, g) : std::string();
        rows.push_back(std::to_string(s) + "- " + t);
    }
    return rows;
}

std::string RowPrefix(const std::string& row)
{
    std::size_t dash = row.find('-');
    return dash == std::string::npos ? row : row.substr(0, dash);
}

bool RowNumber(const std::string& row, std::int32_t& n)
{
    return parseInt(RowPrefix(row), n);
}

} // namespace atelier
