// Effect rows of the global-effects editor and the entry lines it writes.
#include "atelier/objects/core/GlobalEffects.h"

#include <cctype>
#include <cstdio>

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

namespace {

// Whether the row made from entry n, saved as it is, keeps all the entry says: the same changes
// as the entry's own text holds (only the separators between them may be written otherwise: ", "),
// and the same tail, comment and the blanks around it.
bool givesBack(const MesFile& file, std::int32_t n, std::int32_t line, const EffectListRow& row)
{
    const MesEntry e = file.entry(n);
    if (!e.writable() || e.first != line) return false;
    return EffectRowChanges(MakeEffectRow(n, "").row + e.body) == EffectRowChanges(row.row) &&
           EffectEntryTail(e.tail, row.comment) == e.tail;
}

} // namespace

std::vector<EffectListRow> LoadEffectRows(const std::filesystem::path& file, std::int32_t last)
{
    std::vector<EffectListRow> rows;
    MesSequentialLine = 0;
    std::optional<MesFile> mes;
    try {
        mes = MesFile::open(file);
    } catch (const platform::IoError&) {
        return rows;
    }
    if (!mes) return rows;
    // The file is parsed once; each look-up keeps ReadMesEntry's sequential rule.
    for (std::int32_t n = 50; n <= last; ++n) {
        if (static_cast<std::size_t>(MesSequentialLine) >= mes->data().lines.size()) break;
        std::int32_t at = -1;
        // Taken whole: the editor writes the entry back, so a "#" in it is text of the entry,
        // not the start of a remark to be cut.
        std::string text = mes->text(n, MesSequentialLine, &at, MesRemark::Keep);
        if (text.empty()) continue;
        MesSequentialLine = at;
        EffectListRow r = MakeEffectRow(n, text);
        if (!givesBack(*mes, n, at, r)) {
            r.row = MakeEffectRow(n, "").row + trim(text);
            r.comment.clear();
            r.whole = false;
        }
        rows.push_back(r);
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
    return "{" + std::to_string(n) + "}{" + EffectEntryBody(changes) + "} //" + entrySafe(comment);
}

std::string EffectEntryBody(const std::vector<std::string>& changes)
{
    std::string text = entrySafe(joinChanges(changes));
    return text.empty() ? " " : text;
}

std::string EffectEntryTail(const std::string& tail, const std::string& comment)
{
    const std::size_t mark = tail.find("//");
    if (mark == std::string::npos) return comment.empty() ? tail : " //" + entrySafe(comment);
    // The comment's own blanks stay where they were: after "//" and at the end of the line.
    std::size_t b = mark + 2, e = tail.size();
    while (b < e && static_cast<unsigned char>(tail[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(tail[e - 1]) <= ' ') --e;
    return tail.substr(0, b) + entrySafe(comment) + tail.substr(e);
}

bool SaveEffectEntry(const std::filesystem::path& file, std::int32_t n, const std::vector<std::string>& changes,
                     const std::string& comment)
{
    MesFile mes(file);
    const MesEntry e = mes.entry(n);
    if (e.state == MesEntryState::Missing) return false;
    // The changes the entry already holds keep their own separators ("st +1,dx -1" stays so).
    const bool sameChanges = EffectRowChanges(MakeEffectRow(n, "").row + e.body) == changes;
    const std::string body = sameChanges ? e.body : EffectEntryBody(changes);
    const std::string tail = EffectEntryTail(e.tail, comment);
    if (body == e.body && tail == e.tail) return true;
    // The entry as the file holds it now (it may have changed since the list was read) must be
    // one the editor gives back whole, or the edit would drop what the row does not show.
    std::int32_t at = -1;
    const std::string text = mes.text(n, 0, &at, MesRemark::Keep);
    if (text.empty() || !givesBack(mes, n, at, MakeEffectRow(n, text)))
        throw MesEntryLocked("Effect " + std::to_string(n) + " of \"effect.mes\" cannot be written back as it " +
                             "stands (" + (e.writable() ? std::string("the editor cannot show all of it")
                                                        : mesEntryStateText(e.state)) +
                             "). Nothing was saved; edit it in the file itself.");
    mes.setEntry(n, body, tail);
    mes.save();
    return true;
}

} // namespace atelier
