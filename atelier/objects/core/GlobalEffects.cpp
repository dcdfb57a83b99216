// Effect rows of the global-effects editor and the entry lines it writes.
#include "atelier/objects/core/GlobalEffects.h"

#include <cctype>
#include <cstdio>

#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "platform/Errors.h"

namespace atelier {

const std::array<const char*, kEffectStatCount> kEffectStatNames = {
    "ST", "DX", "CN", "IN", "WP", "PE", "BE", "CH", "AC", "Age", "Speed", "Carry", "Alignment", "Aptitude",
    "Reaction", "GoodReactionAdj", "BadReactionAdj", "BeautyReaction", "MaxHPs", "MaxFatigue", "CritHitEffect",
    "CritFailEffect", "CritHitChance", "CritFailChance", "HealRate", "PoisonRate", "MaxFollowers", "XpGain",
    "MagicPts", "TechPts", "ResistDamage", "ResistFire", "ResistElectrical", "ResistPoison", "ResistMagic",
    kEffectStatSeparator, "Bow", "Dodge", "Melee", "Throwing", "BackStab", "PickPocket", "Prowling", "SpotTrap",
    "Gambling", "Haggle", "Heal", "Persuasion", "Firearms", "PickLock", "ArmTrap", "Repair",
    "ExpertiseChemistry", "ExpertiseExplosives", "ExpertiseGun_Smithy", "ExpertiseAnatomical",
    "ExpertiseElectric", "ExpertiseMechanical", "ExpertiseSmithy", "ExpertiseTherapeutics"};

namespace {

std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// Text typed into a one-line box may not carry braces or line breaks into the message file:
// they would open or close entries of their own.
std::string entrySafe(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '{' && c != '}' && c != '\r' && c != '\n') out += c;
    return out;
}

} // namespace

EffectListRow MakeEffectRow(std::int32_t n, const std::string& entryText)
{
    std::string text;
    for (char c : entryText)
        if (c != '\t') text += c;
    EffectListRow r;
    std::size_t comment = text.find("//");
    std::string changes = comment == std::string::npos ? text : text.substr(0, comment);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%.4d: ", n);
    r.row = prefix + trim(changes);
    if (comment != std::string::npos) r.comment = trim(text.substr(comment + 2));
    return r;
}

bool EffectLineIsWhole(const std::string& line, std::int32_t n)
{
    const std::string key = "{" + std::to_string(n) + "}{";
    if (line.compare(0, key.size(), key) != 0) return false;  // the entry alone, from the line's start
    const std::size_t close = line.find('}', key.size());
    if (close == std::string::npos) return false;  // the entry goes on over further lines
    const std::string own = line.substr(key.size(), close - key.size());
    if (own.find('{') != std::string::npos || own.find("//") != std::string::npos) return false;
    // A leading quote makes the reader take the quoted part alone.
    if (trim(own).rfind('"', 0) == 0) return false;
    // Behind the entry: nothing, or a comment without braces (a brace is no text of a comment the
    // reader gives back, and a second "{n}{" would be another entry on the same line).
    const std::string rest = line.substr(close + 1);
    if (rest.find_first_of("{}") != std::string::npos) return false;
    const std::string behind = trim(rest);
    return behind.empty() || behind.rfind("//", 0) == 0;
}

std::vector<EffectListRow> LoadEffectRows(const std::filesystem::path& file, std::int32_t last)
{
    std::vector<EffectListRow> rows;
    MesSequentialLine = 0;
    std::shared_ptr<const MesFileData> data;
    try {
        data = loadMesFile(file);
    } catch (const platform::IoError&) {
        return rows;
    }
    if (!data) return rows;
    // The file is parsed once; each look-up keeps ReadMesEntry's sequential rule.
    for (std::int32_t n = 50; n <= last; ++n) {
        if (static_cast<std::size_t>(MesSequentialLine) >= data->lines.size()) break;
        std::int32_t at = -1;
        // Taken whole: the editor writes the entry back, so a "#" in it is text of the entry,
        // not the start of a remark to be cut.
        std::string text = mesEntryText(*data, n, MesSequentialLine, &at, MesRemark::Keep);
        if (text.empty()) continue;
        MesSequentialLine = at;
        if (!EffectLineIsWhole(data->lines[static_cast<std::size_t>(at)], n)) {
            EffectListRow r;
            r.row = MakeEffectRow(n, "").row + trim(text);
            r.whole = false;
            rows.push_back(r);
            continue;
        }
        rows.push_back(MakeEffectRow(n, text));
    }
    return rows;
}

std::vector<std::string> EffectRowChanges(const std::string& row)
{
    std::vector<std::string> parts;
    std::size_t colon = row.find(':');
    if (colon == std::string::npos) return parts;
    // Everything after the number's colon: a change may hold a ":" of its own.
    std::string text = row.substr(colon + 1);
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty() && part.front() == ' ') part.erase(0, 1);
        parts.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() == 1 && trim(parts[0]).empty()) parts.clear();
    return parts;
}

std::string EffectChangeText(const std::string& statName, const std::string& op, const std::string& value,
                             bool percent)
{
    std::string name;
    for (char c : statName) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + " " + op + value + (percent ? "%" : "");
}

namespace {

std::string joinChanges(const std::vector<std::string>& changes)
{
    std::string out;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (i) out += ", ";
        out += changes[i];
    }
    return out;
}

} // namespace

std::string EffectRowAfterSave(const std::string& row, const std::vector<std::string>& changes)
{
    return row.substr(0, 4) + ": " + joinChanges(changes);
}

std::string EffectEntryLine(std::int32_t n, const std::vector<std::string>& changes, const std::string& comment)
{
    std::string text = entrySafe(joinChanges(changes));
    if (text.empty()) text = " ";
    return "{" + std::to_string(n) + "}{" + text + "} //" + entrySafe(comment);
}

bool SaveEffectEntry(const std::filesystem::path& file, std::int32_t n, const std::vector<std::string>& changes,
                     const std::string& comment)
{
    return ReplaceMesLine(file, n, EffectEntryLine(n, changes, comment));
}

} // namespace atelier
