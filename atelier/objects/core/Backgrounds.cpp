// Reading and writing background slots and their gameback texts.
#include "atelier/objects/core/Backgrounds.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "atelier/shell/core/MesFiles.h"
#include "platform/Errors.h"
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

std::vector<std::string> splitBlanks(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t blank = text.find(' ', start);
        std::string word = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        if (!word.empty()) words.push_back(word);
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return words;
}

std::string joinBlanks(const std::vector<std::string>& words)
{
    std::string out;
    for (const auto& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// The lines of an entry's body (joined by CR LF in the model).
std::vector<std::string> bodyLines(const std::string& body)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t at = body.find("\r\n", start);
        lines.push_back(body.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return lines;
        start = at + 2;
    }
}

// The texts of a gameback entry as the editor shows them.
struct GameBackTexts {
    std::string title, description;
    bool oneLine = true;  // the entry stands on one line (title only)
};

GameBackTexts gameBackTexts(const MesFile& file, std::int32_t g)
{
    GameBackTexts t;
    const MesEntry e = file.entry(g);
    if (e.state == MesEntryState::Missing) return t;
    t.title = file.ownText(g);
    const std::vector<std::string> lines = bodyLines(e.body);
    t.oneLine = lines.size() == 1;
    // Line 2 is the empty line between title and description; one that holds text is shown with
    // the description rather than lost (the entry is then read-only, see below).
    std::size_t from = lines.size() > 1 && lines[1].empty() ? 2 : 1;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (i > from) t.description += "\r\n";
        t.description += lines[i];
    }
    return t;
}

// The body the editor writes for a gameback entry: the title, an empty line and the description;
// the title alone where the entry stands on one line and no description is given.
std::string gameBackBody(const std::string& title, const std::string& description, bool oneLine)
{
    const std::string t = withoutBraces(title, false);
    const std::string d = withoutBraces(description, true);
    if (oneLine && d.empty()) return t;
    return t + "\r\n\r\n" + d;
}

// Why an entry cannot be written back as the editor shows it ("" when it can): its place in the
// file, or the text the editor would write for it differing from the one it holds.
std::string notWhole(const MesFile& file, std::int32_t n, bool givesBack)
{
    const MesEntry e = file.entry(n);
    if (e.state == MesEntryState::Missing) return {};
    std::string where = "entry " + std::to_string(n) + " of \"" + file.path().filename().string() + "\"";
    if (!e.writable()) return where + ": " + mesEntryStateText(e.state);
    if (!givesBack) return where + ": the editor cannot show all of it";
    return {};
}

// The five slot entries as the editor reads them, each compared by its meaning.
std::string effectOf(const std::string& text) { return text.empty() ? kDefaultBackgroundEffect : text; }

bool sameRaces(const std::string& a, const std::string& b) { return RacesFromEntry(a) == RacesFromEntry(b); }

// Whether writing the race codes of the boxes keeps everything the entry says: every word of it
// a code of a box (in any order), or "ANY", or nothing.
bool racesWhole(const std::string& text)
{
    if (text.empty() || text == "ANY") return true;
    for (const std::string& w : splitBlanks(text))
        if (std::find(kRaceCodes.begin(), kRaceCodes.end() - 1, w) == kRaceCodes.end() - 1) return false;
    return true;
}

std::string gameBackNumber(const MesFile& slots, std::int32_t slot)
{
    if (slot >= kProjectBackgroundSlot)
        return std::to_string(kFirstProjectGameBack + (slot - kProjectBackgroundSlot) / 10);
    return GameBackOfEntry(slots.ownText(slot));
}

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
    return GameBackOfEntry(ReadMesEntry(slotFile, slot, false));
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
    return gameBackTexts(MesFile(gameBackFile), g).description;
}

bool ReplaceMesEntryWithTitle(const fs::path& file, std::int32_t g, const std::string& titleLine,
                              const std::string& descriptionText)
{
    MesFile mes(file);
    if (mes.state(g) == MesEntryState::Missing) return false;
    const std::string k = mesSearchKey(g);
    const std::string title = titleLine.rfind(k, 0) == 0 ? titleLine.substr(k.size()) : titleLine;
    mes.setEntry(g, title + "\r\n\r\n" + descriptionText);
    mes.save();
    return true;
}

BackgroundSlot ReadBackgroundSlot(const fs::path& slotFile, const fs::path& gameBackFile, std::int32_t slot)
{
    BackgroundSlot s;
    std::optional<MesFile> slots;
    try {
        slots = MesFile::open(slotFile);
    } catch (const platform::IoError&) {
    }
    // Each entry's own text: a comment behind its closing brace is no part of it and stays.
    auto text = [&](int k) { return slots ? slots->ownText(slot + k) : std::string(); };
    s.gameBack = GameBackOfEntry(text(0));
    std::int32_t g = 0;
    if (parseInt(s.gameBack, g)) {
        const MesFile texts(gameBackFile);
        const GameBackTexts t = gameBackTexts(texts, g);
        s.title = t.title;
        s.description = t.description;
        s.readOnly.texts = notWhole(texts, g, gameBackBody(t.title, t.description, t.oneLine) == texts.entry(g).body);
    }
    s.effect = effectOf(text(1));
    s.races = RacesFromEntry(text(2));
    s.gold = text(3);
    s.items = splitBlanks(text(4));
    if (!slots) return s;
    // What the editor would write back for each part, against what the entry holds.
    auto body = [&](int k) { return slots->entry(slot + k).body; };
    s.readOnly.effect = notWhole(*slots, slot + 1, body(1).empty() || body(1) == s.effect);
    s.readOnly.races = notWhole(*slots, slot + 2, text(2) == body(2) && racesWhole(body(2)));
    s.readOnly.gold = notWhole(*slots, slot + 3, body(3) == s.gold);
    // An item is shown as the row "n- name" and read back from before its first "-"; the blanks
    // between items are written single.
    const bool itemsWhole = splitBlanks(body(4)) == s.items &&
                            std::none_of(s.items.begin(), s.items.end(),
                                         [](const std::string& i) { return i.find('-') != std::string::npos; });
    s.readOnly.items = notWhole(*slots, slot + 4, itemsWhole);
    return s;
}

namespace {

// One entry a save is to write: left alone when it already holds the value as the editor reads it.
struct PlannedEntry {
    MesFile* file;
    std::int32_t n;
    bool same;
    std::string body;
};

// Every entry is checked before the first is written: all found, and each one to change
// writable where it stands. False (nothing written) when one is missing.
bool writeAll(std::vector<PlannedEntry>& plan)
{
    for (const PlannedEntry& p : plan)
        if (p.file->state(p.n) == MesEntryState::Missing) return false;
    for (const PlannedEntry& p : plan) {
        const MesEntry e = p.file->entry(p.n);
        if (!p.same && !e.writable())
            throw MesEntryLocked("Entry " + std::to_string(p.n) + " of \"" + p.file->path().filename().string() +
                                 "\" cannot be written where it stands: " + mesEntryStateText(e.state) +
                                 ". Nothing was saved; mend it in the file itself.");
    }
    for (const PlannedEntry& p : plan)
        if (!p.same) p.file->setEntry(p.n, p.body);
    return true;
}

} // namespace

BackgroundSaveResult WriteBackgroundSlot(const fs::path& slotFile, const fs::path& gameBackFile, std::int32_t slot,
                                         const BackgroundSave& data)
{
    BackgroundSaveResult result;
    MesFile slots(slotFile);
    const std::string g = gameBackNumber(slots, slot);
    std::int32_t gNumber = 0;
    // A slot whose entry names no text entry cannot be saved whole: neither file is touched.
    if (!parseInt(g, gNumber)) return result;
    MesFile texts(gameBackFile);

    const std::string title = withoutBraces(data.title, false);
    const std::string description = withoutBraces(data.description, true);
    const GameBackTexts now = gameBackTexts(texts, gNumber);
    auto text = [&](int k) { return slots.ownText(slot + k); };
    const std::string races = RacesEntry(data.races);
    const std::string gold = withoutBraces(data.gold, false);
    std::vector<std::string> items;
    for (const auto& item : data.items) items.push_back(withoutBraces(item, false));
    const std::string effect = withoutBraces(data.effect, false);
    std::vector<PlannedEntry> plan = {
        {&texts, gNumber, now.title == title && now.description == description,
         gameBackBody(title, description, now.oneLine)},
        {&slots, slot, GameBackOfEntry(text(0)) == g, g},
        {&slots, slot + 1, effectOf(text(1)) == effect, effect},
        {&slots, slot + 2, sameRaces(text(2), races), races},
        {&slots, slot + 3, text(3) == gold, gold},
        {&slots, slot + 4, splitBlanks(text(4)) == items, joinBlanks(items)},
    };
    result.gameBackWritten = texts.state(gNumber) != MesEntryState::Missing;
    for (int k = 0; k < 5; ++k) result.slotLinesWritten += slots.state(slot + k) != MesEntryState::Missing ? 1 : 0;
    if (!writeAll(plan)) {
        result.gameBackWritten = false;
        result.slotLinesWritten = 0;
        return result;
    }
    saveMesFiles({&texts, &slots});
    return result;
}

int EmptyBackgroundSlot(const fs::path& slotFile, std::int32_t slot)
{
    MesFile slots(slotFile);
    std::vector<PlannedEntry> plan;
    int found = 0;
    for (int k = 0; k < 5; ++k) {
        const std::string body = k == 3 ? "400" : "";
        const MesEntry e = slots.entry(slot + k);
        if (e.state != MesEntryState::Missing) ++found;
        plan.push_back({&slots, slot + k, e.writable() && e.body == body, body});
    }
    if (!writeAll(plan)) return found;
    slots.save();
    return found;
}

std::vector<std::string> BackgroundSlotRows(const fs::path& slotFile, const fs::path& gameBackFile)
{
    std::vector<std::string> rows;
    std::optional<MesFile> slots, texts;
    try {
        slots = MesFile::open(slotFile);
        texts = MesFile::open(gameBackFile);
    } catch (const platform::IoError&) {
    }
    for (std::int32_t s = kFirstBackgroundSlot; s <= kFinalBackgroundSlot; s += 10) {
        std::string t = slots ? slots->ownText(s) : std::string();
        std::int32_t g = 0;
        if (!t.empty()) t = parseInt(GameBackOfEntry(t), g) && texts ? texts->ownText(g) : std::string();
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
