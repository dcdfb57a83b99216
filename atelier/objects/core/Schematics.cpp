// Schematic item prototypes, formula slots and their texts.
#include "atelier/objects/core/Schematics.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

#include "atelier/objects/core/NameLists.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/ProtoIndex.h"
#include "platform/Bytes.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

namespace fs = std::filesystem;

namespace {

// Reads and writes schematic prototypes, and the formulas they point to, which are spread over
// several .mes files. Prototype access goes through one table of fields and offsets, so reading,
// patching and template making share a layout. A formula occupies entries n to n+6 of
// schematic.mes: the numbers of its title and description in schematic_text.mes, the drawing, two
// components, the result and the amount. ReadFormulaView turns these into display rows, and
// SaveFormula compares new values with what the same helpers read before it changes anything. The
// last functions name prototype files and list their slots.
struct FieldAt {
    std::uint32_t SchematicRecord::*field;
    std::size_t offset;
    const char* name;
};

// The first three rows must stay first and in this order: ReadSchematicProto loads them alone to
// decide whether the file is a schematic at all. The order of the others is free.
const FieldAt kFields[] = {
    {&SchematicRecord::protoNumber, 0x24, "prototype number"},
    {&SchematicRecord::objectType, 0x34, "object type"},
    {&SchematicRecord::kindValue, 0x1C6, "kind value"},
    {&SchematicRecord::formulaSlot, 0x1CA, "formula slot"},
    {&SchematicRecord::internalName, 0x13F, "internal name"},
    {&SchematicRecord::unknownDesc, 0x198, "unknown description"},
    {&SchematicRecord::nameDesc, 0x143, "name"},
    {&SchematicRecord::itemEffect, 0x19C, "item effect"},
    {&SchematicRecord::worth, 0x17C, "worth"},
    {&SchematicRecord::weight, 0x174, "weight"},
    {&SchematicRecord::magTech, 0x190, "magick/tech value"},
};

// The whole string has to be a number: "12a", "+12" and " 12" all fail, while "-12" passes. After
// a failure n may still have changed, since "12a" stores 12 before the end check rejects it.
bool parseInt(const std::string& s, std::int32_t& n)
{
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string entry(const fs::path& file, std::int32_t n) { return ReadMesEntry(file, n, false); }

// Splits at the blank character alone, so a tab or line break stays inside its word. Runs of
// blanks give no empty words.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t b = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > b) out.push_back(text.substr(b, i - b));
    }
    return out;
}

// The art name up to its first "." or blank.
std::string namePart(const std::string& art)
{
    return art.substr(0, art.find_first_of(". "));
}

// Braces delimit the entries of a .mes file, so one inside a text would end or open an entry
// early. Titles and numbers also lose their line breaks; descriptions keep them.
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

// The row of the last line naming entry n exactly; `none` when no line does.
std::string lastRowOf(const std::vector<std::string>& rows, std::uint32_t n, const std::string& none)
{
    std::string found = none;
    // The loop runs to the end instead of stopping at the first match, so that with duplicate
    // numbers the later row wins.
    for (const auto& row : rows) {
        std::int32_t k = 0;
        if (numberOfRow(row, k) && static_cast<std::uint32_t>(k) == n) found = row;
    }
    return found;
}

} // namespace

// Accepts object type 13 with kind value 5, a formula slot other than 0, internal name 5200 and a
// prototype number from 14062 to 14999, both ends included.
bool IsValidSchematic(const SchematicRecord& r)
{
    return r.objectType == 13 && r.kindValue == 5 && r.formulaSlot != 0 && r.internalName == 5200 &&
           r.protoNumber >= 14062u && r.protoNumber <= 14999u;
}

// Reports the outcome as a code. The record is untouched when the file is missing or unreadable;
// with SchematicNotValid it holds either the first three fields or all of them, depending on which
// check failed.
int ReadSchematicProto(SchematicRecord& r, const fs::path& path)
{
    fs::path file = platform::resolveCase(path);
    std::error_code ec;
    // The error_code overload does not throw, so a path whose status cannot be read counts as
    // missing.
    if (!fs::is_regular_file(file, ec)) return SchematicMissing;
    platform::Bytes b;
    try {
        b = platform::readFile(file);
    } catch (const platform::IoError&) {
        return SchematicUnreadable;
    }
    if (b.size() < kSchematicProtoSize) return SchematicUnreadable;
    for (int i = 0; i < 3; ++i) r.*kFields[i].field = platform::getU32(b, kFields[i].offset, kFields[i].name);
    // Checked before the other offsets are read, because they mean something only in a schematic.
    if (r.objectType != 13 || r.kindValue != 5) return SchematicNotValid;
    for (std::size_t i = 3; i < std::size(kFields); ++i)
        r.*kFields[i].field = platform::getU32(b, kFields[i].offset, kFields[i].name);
    return IsValidSchematic(r) ? SchematicOk : SchematicNotValid;
}

// Overwrites just the eleven fields of kFields and leaves the other bytes alone, which is how a
// written schematic inherits the rest of its template. The size is checked first, so a short
// buffer is refused before a byte changes.
void WriteSchematicProtoBytes(const SchematicRecord& r, std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kSchematicProtoSize) throw platform::FormatError("The prototype is too short to hold a schematic.");
    for (const FieldAt& f : kFields) platform::putU32(bytes, f.offset, r.*f.field, f.name);
}

void WriteSchematicProto(const SchematicRecord& r, const fs::path& templatePath, const fs::path& path)
{
    platform::Bytes b = platform::readFile(platform::resolveCase(templatePath));
    // Tested here as well as in WriteSchematicProtoBytes so that the message can name the
    // template. It also comes before the folder is created.
    if (b.size() < kSchematicProtoSize)
        throw platform::FormatError("The schematic template \"" + templatePath.filename().string() +
                                    "\" is too short to hold a schematic.");
    WriteSchematicProtoBytes(r, b);
    platform::ensureFolder(path.parent_path());
    platform::writeFileAtomic(path, b);
}

// Makes a zeroed image with the fixed values IsValidSchematic looks for and the lowest prototype
// number it accepts. A size below the minimum is raised to it; fields not set here take the
// defaults of SchematicRecord.
std::vector<std::uint8_t> MakeSchematicTemplate(std::size_t size)
{
    if (size < kSchematicProtoSize) size = kSchematicProtoSize;
    platform::Bytes b(size, 0);
    SchematicRecord r;
    r.protoNumber = 14062;
    r.objectType = 13;
    r.kindValue = 5;
    r.formulaSlot = kFirstProjectFormulaSlot;
    r.internalName = 5200;
    for (const FieldAt& f : kFields) platform::putU32(b, f.offset, r.*f.field, f.name);
    return b;
}

std::string FirstWord(const std::string& text)
{
    auto w = words(text);
    return w.empty() ? std::string() : w[0];
}

// Walks the formula slots in steps of 10 and collects the drawings and slots for the lists, then
// adds the drawings found in interface.mes entries 850 to 949. The two sources are not merged, so
// a drawing can appear in both.
FormulaLists LoadFormulaLists(const fs::path& conf, bool showGameFormulas)
{
    FormulaLists lists;
    const fs::path schematic = platform::join(conf, "schematic.mes");
    const fs::path texts = platform::join(conf, "schematic_text.mes");
    const fs::path interface = platform::join(conf, "interface.mes");
    // Shared state that goes with the reads passing true: it is set back to 0 before the pass
    // through schematic.mes and again before the one through interface.mes.
    MesSequentialLine = 0;
    std::string lastDrawing;
    bool anyDrawing = false;
    for (std::int32_t n = kFirstFormulaSlot; n <= kLastFormulaSlot; n += 10) {
        std::string drawingEntry = ReadMesEntry(schematic, n + 2, true);
        // A slot without a drawing entry counts as empty and gets no row in either list, even if
        // it has a title.
        if (drawingEntry.empty()) continue;
        std::string g = FirstWord(drawingEntry);
        std::int32_t gn = 0;
        std::string art = parseInt(g, gn) ? entry(interface, gn) : std::string();
        // Compares with the previous drawing only. Slots using 860, 860, 870, 860 give the rows
        // 860, 870, 860.
        if (!anyDrawing || g != lastDrawing) {
            lists.drawingRows.push_back(g + "- " + namePart(art));
            lastDrawing = g;
            anyDrawing = true;
        }
        std::int32_t t = 0;
        std::string title = parseInt(FirstWord(entry(schematic, n)), t) ? entry(texts, t) : std::string();
        // With game formulas shown, a slot needs a title to be listed. Otherwise the project slots
        // are listed even without one, so that a new formula can be picked.
        bool listed = showGameFormulas ? !title.empty() : (n >= kFirstProjectFormulaSlot && n <= kLastFormulaSlot);
        if (!listed) continue;
        char number[16];
        std::snprintf(number, sizeof number, "%.4d", n);
        lists.slotRows.push_back(std::string(number) + "- " + title);
    }
    MesSequentialLine = 0;
    for (std::int32_t k = 850; k <= 949; ++k) {
        std::string text = ReadMesEntry(interface, k, true);
        if (text.empty() || text == "blank_scheme.art") continue;
        // Drops the last four characters, the length of ".art": "sword.art" becomes "sword". A
        // text shorter than that leaves an empty name instead of wrapping the subtraction.
        lists.drawingRows.push_back(std::to_string(k) + "- " + text.substr(0, text.size() >= 4 ? text.size() - 4 : 0));
    }
    return lists;
}

namespace {

// The description as the atelier shows it: the entry's text up to any further "{", the quoting
// rule, cut before the first "/" when it holds "//", without a last empty line. `trailingBreak`
// tells that the closing brace stood on a line of its own, which a rewrite keeps.
struct DescriptionText {
    std::string text;
    bool trailingBreak = false;
};

DescriptionText descriptionOf(const MesEntry& e)
{
    DescriptionText d;
    if (e.state == MesEntryState::Missing) return d;
    std::string_view body = e.body;
    body = body.substr(0, body.find('{'));
    d.text = mesFieldValue(body);
    // The cut falls at the first "/" of the text, which may stand before the "//": "1/2 ore //
    // note" is shown as "1". The comparison with the stored body then marks such a text read-only.
    if (d.text.find("//") != std::string::npos) d.text.erase(d.text.find('/'));
    std::size_t lastBreak = d.text.rfind("\r\n");
    // Only one final line break is taken off: "A\r\n\r\n" is shown as "A\r\n", with trailingBreak
    // set.
    if (lastBreak != std::string::npos && lastBreak + 2 == d.text.size()) {
        d.text.erase(lastBreak);
        d.trailingBreak = true;
    }
    return d;
}

// The way back from descriptionOf. Rebuilding the body from the shown text and comparing it with
// the stored one reveals whether a rewrite would lose anything.
std::string descriptionBody(const std::string& text, bool trailingBreak)
{
    return withoutBraces(text, true) + (trailingBreak ? "\r\n" : "");
}

// Why an entry of the texts cannot be written back as the atelier shows it ("" when it can).
std::string textNotWhole(const MesFile& file, std::int32_t n, bool givesBack)
{
    const MesEntry e = file.entry(n);
    if (e.state == MesEntryState::Missing) return {};
    const std::string where = "entry " + std::to_string(n) + " of \"" + file.path().filename().string() + "\"";
    if (!e.writable()) return where + ": " + mesEntryStateText(e.state);
    if (!givesBack) return where + ": the atelier cannot show all of it";
    return {};
}

// The numbers a component entry holds as the atelier reads them: word 0, then, when sized (a
// word 1 without "//"), words 1 and 2 as far as they are there and hold no "//".
std::vector<std::string> componentNumbers(const std::string& entryText)
{
    // For example "12 3 4" gives all three numbers, "12 // ore" gives 12 alone, and a blank entry
    // gives none. Callers take more than one number to mean a sized component.
    std::vector<std::string> w = words(entryText);
    std::vector<std::string> out;
    if (!w.empty()) out.push_back(w[0]);
    if (w.size() > 1 && w[1].find("//") == std::string::npos) {
        out.push_back(w[1]);
        if (w.size() > 2 && w[2].find("//") == std::string::npos) out.push_back(w[2]);
    }
    return out;
}

} // namespace

// Gathers what the atelier shows for the formula at slot n. A reference that is not a number
// leaves its part of the view empty instead of failing, and the read-only texts say why a title or
// description may not be edited.
FormulaView ReadFormulaView(const fs::path& conf, std::int32_t n)
{
    const fs::path interface = platform::join(conf, "interface.mes");
    const MesFile texts(platform::join(conf, "schematic_text.mes"));
    // Each entry's own text: a comment behind its closing brace is no part of it.
    const std::optional<MesFile> schematicFile = MesFile::open(platform::join(conf, "schematic.mes"));
    // Without schematic.mes each entry reads as empty, so the view comes back with little more
    // than its slot number.
    auto own = [&](std::int32_t k) { return schematicFile ? schematicFile->ownText(k) : std::string(); };
    FormulaView v;
    std::int32_t t = 0, d = 0, g = 0;
    if (parseInt(FirstWord(own(n)), t)) {
        v.title = texts.ownText(t);
        v.titleReadOnly = textNotWhole(texts, t, withoutBraces(v.title, false) == texts.entry(t).body);
    }
    if (parseInt(FirstWord(own(n + 1)), d)) {
        const MesEntry e = texts.entry(d);
        const DescriptionText shown = descriptionOf(e);
        v.description = shown.text;
        v.descriptionReadOnly = textNotWhole(texts, d, descriptionBody(shown.text, shown.trailingBreak) == e.body);
    }
    std::string gText = FirstWord(own(n + 2));
    if (parseInt(gText, g)) {
        v.pictureName = namePart(entry(interface, g));
        v.drawingRow = gText + "- " + v.pictureName;
    }
    ProtoIndex index;
    for (int c = 0; c < 3; ++c) {
        std::vector<std::string> w = componentNumbers(own(n + 3 + c));
        // A number shows with its name; one without a name still shows, so that it is kept.
        auto rowOf = [&](std::size_t i) -> std::string {
            std::int32_t k = 0;
            if (i >= w.size() || !parseInt(w[i], k)) return {};
            // Component numbers lie 20 below the prototype numbers, so 8004 is looked up as
            // prototype 8024, while the row keeps the number as stored.
            return w[i] + "- " + index.protoName(k + 20);
        };
        FormulaComponent& comp = v.components[static_cast<std::size_t>(c)];
        comp.rows[0] = rowOf(0);
        comp.sized = w.size() > 1;
        if (comp.sized) {
            comp.rows[1] = rowOf(1);
            comp.rows[2] = rowOf(2);
        }
        // One sized component is enough to mark the whole formula as sized.
        v.sized = v.sized || comp.sized;
    }
    v.amount = FirstWord(own(n + 6));
    v.slotRow = std::to_string(n) + "- " + v.title;
    return v;
}

// Gives the number in front of a list row by turning the first "-" into the separator: "860-
// sword" becomes "860* sword" and yields "860". Later dashes in the name do no harm.
std::string RowNumberText(const std::string& row)
{
    std::string s = row;
    std::size_t dash = s.find('-');
    if (dash != std::string::npos) s[dash] = '*';
    std::vector<std::string> fields;
    SplitDelimited('*', s, fields);
    return fields.empty() ? std::string() : fields[0];
}

// Works in three stages: plan the seven entries, check them all, then set and save those that
// changed. It returns early with written not set when the title or description reference is no
// number, or when a planned entry is missing; textsFound tells the two apart. An entry that cannot
// be rewritten without loss throws MesEntryLocked.
FormulaSaveResult SaveFormula(const fs::path& conf, std::int32_t n, const FormulaSave& data)
{
    MesFile schematic(platform::join(conf, "schematic.mes"));
    MesFile texts(platform::join(conf, "schematic_text.mes"));
    FormulaSaveResult result;
    std::int32_t t = 0, d = 0;
    if (!parseInt(FirstWord(schematic.ownText(n)), t) || !parseInt(FirstWord(schematic.ownText(n + 1)), d))
        return result;
    result.textsFound = true;

    // Each entry with what the atelier reads from it now and what it is to hold; `whole` tells
    // whether rewriting it from what the atelier reads would keep all it holds.
    struct Planned {
        MesFile* file;
        std::int32_t n;
        bool same;
        bool whole;
        std::string body;
        const char* comment;  // written behind an entry that has nothing behind its brace
    };
    std::vector<Planned> plan;
    const std::string title = withoutBraces(data.title, false);
    plan.push_back({&texts, t, texts.ownText(t) == title, texts.ownText(t) == texts.entry(t).body, title, nullptr});
    const MesEntry descEntry = texts.entry(d);
    const DescriptionText desc = descriptionOf(descEntry);
    const std::string description = withoutBraces(data.description, true);
    // The comparison uses the shown text, while the body gets its final line break back, so an
    // untouched description counts as unchanged.
    plan.push_back({&texts, d, desc.text == description, descriptionBody(desc.text, desc.trailingBreak) == descEntry.body,
                    descriptionBody(description, desc.trailingBreak), nullptr});
    auto numbersEntry = [&](std::int32_t k, const std::vector<std::string>& now, const std::vector<std::string>& want,
                            const char* comment) {
        std::string body;
        for (const auto& w : want) body += (body.empty() ? "" : " ") + withoutBraces(w, false);
        // Rewritten from what the atelier reads, it keeps all the entry holds when its words are
        // those numbers (the blanks between them are written single).
        plan.push_back({&schematic, k, now == want, words(schematic.entry(k).body) == now, body, comment});
    };
    auto firstWordOf = [&](std::int32_t k) {
        const std::string w = FirstWord(schematic.ownText(k));
        return w.empty() ? std::vector<std::string>{} : std::vector<std::string>{w};
    };
    // An empty field becomes an empty list, as firstWordOf does for an empty entry. Held as a list
    // with one empty string it would differ from that entry and force a needless rewrite.
    auto one = [](const std::string& s) { return s.empty() ? std::vector<std::string>{} : std::vector<std::string>{s}; };
    numbersEntry(n + 2, firstWordOf(n + 2), one(data.drawing), "Drawing");
    static const char* const comments[] = {"component 1", "component 2", "result"};
    for (int c = 0; c < 3; ++c) {
        const auto& items = data.items[static_cast<std::size_t>(c)];
        std::vector<std::string> want = one(items[0]);
        // Clearing the sized mark drops the second and third numbers from all three components,
        // even if the fields still hold them.
        if (data.sized)
            for (int s = 1; s < 3; ++s)
                if (!items[static_cast<std::size_t>(s)].empty()) want.push_back(items[static_cast<std::size_t>(s)]);
        numbersEntry(n + 3 + c, componentNumbers(schematic.ownText(n + 3 + c)), want, comments[c]);
    }
    numbersEntry(n + 6, firstWordOf(n + 6), one(data.amount), "amount");

    // Every entry is checked before the first one is written.
    for (const Planned& p : plan)
        if (p.file->state(p.n) == MesEntryState::Missing) return result;
    for (const Planned& p : plan) {
        // An unchanged entry is not rewritten, so one that is locked or not whole does not stop
        // the others from being saved.
        if (p.same) continue;
        const MesEntry e = p.file->entry(p.n);
        if (!e.writable() || !p.whole)
            throw MesEntryLocked("Entry " + std::to_string(p.n) + " of \"" + p.file->path().filename().string() +
                                 "\" cannot be written back as it stands: " +
                                 (e.writable() ? std::string("the atelier cannot show all of it")
                                               : mesEntryStateText(e.state)) +
                                 ". Nothing was saved; mend it in the file itself.");
    }
    for (const Planned& p : plan) {
        if (p.same) continue;
        const MesEntry e = p.file->entry(p.n);
        // The standard comment is added only where nothing follows the closing brace. Titles and
        // descriptions plan no comment.
        if (p.comment && e.tail.empty())
            p.file->setEntry(p.n, p.body, std::string(" //") + p.comment);
        else
            p.file->setEntry(p.n, p.body);
    }
    saveMesFiles({&texts, &schematic});
    // Counts the planned entries, including those skipped as unchanged.
    result.written = 7;
    return result;
}

SchematicNames BuildSchematicNames(const fs::path& conf, const SchematicRecord& r)
{
    SchematicNames names;
    auto description = requireMesFile(platform::join(conf, "description.mes"));
    auto oname = requireMesFile(platform::join(conf, "oname.mes"));
    auto effects = requireMesFile(platform::join(conf, "item_effect.mes"));
    names.descriptions = buildNameRows(description->lines, NameRowStyle::Names).rows;
    names.internals = buildNameRows(oname->lines, NameRowStyle::Names).rows;
    names.effects = buildNameRows(effects->lines, NameRowStyle::Effects).rows;
    names.name = lastRowOf(names.descriptions, r.nameDesc, std::string());
    names.unknown = lastRowOf(names.descriptions, r.unknownDesc, std::string());
    names.internal = lastRowOf(names.internals, r.internalName, std::string());
    // An effect without a row gets a placeholder that keeps its number, such as "7- <EMPTY>"; the
    // other three names stay empty when no row matches.
    names.effect = lastRowOf(names.effects, r.itemEffect, std::to_string(r.itemEffect) + "- <EMPTY>");
    return names;
}

// The number is padded to six digits, so 14062 gives "014062 - Written.pro". SchematicMask must
// use the same padding to find the file.
std::string SchematicFileName(std::int32_t n)
{
    char name[32];
    std::snprintf(name, sizeof name, "%.6d - Written.pro", n);
    return name;
}

std::string SchematicMask(std::int32_t n)
{
    char name[32];
    std::snprintf(name, sizeof name, "%.6d - *.pro", n);
    return name;
}

std::string SchematicSlotFreeRow(std::int32_t n)
{
    return std::to_string(n) + "- [NEW]  ";
}

namespace {

SlotRow slotRow(std::int32_t n, const std::string& description, const std::string& file)
{
    if (file.empty()) return {n, SchematicSlotFreeRow(n), {}};
    // The used row is built from the free row's text, so a change to SchematicSlotFreeRow reaches
    // used slots too.
    return {n, usedSlotRowText(SchematicSlotFreeRow(n), description, file), file};
}

} // namespace

// Maps the whole folder to answer for a single number. For a range use SchematicSlotRows, which
// builds the map once.
std::string SchematicSlotFile(const fs::path& folder, std::int32_t n)
{
    auto files = slotFilesByNumber(folder);
    auto it = files.find(n);
    return it == files.end() ? std::string() : it->second;
}

SlotRow SchematicSlotRow(const fs::path& folder, std::int32_t n)
{
    std::string file = SchematicSlotFile(folder, n);
    return slotRow(n, file.empty() ? std::string() : ReadProtoDescription(slotFilePath(folder, file)), file);
}

// Gives one row per number, both ends included, with free slots listed too; first above last gives
// no rows. The file map and the ProtoIndex are shared by the whole loop.
std::vector<SlotRow> SchematicSlotRows(const fs::path& folder, std::int32_t first, std::int32_t last)
{
    std::vector<SlotRow> rows;
    std::map<std::int32_t, std::string> files = slotFilesByNumber(folder);
    ProtoIndex index;
    for (std::int32_t n = first; n <= last; ++n) {
        auto it = files.find(n);
        std::string file = it == files.end() ? std::string() : it->second;
        rows.push_back(slotRow(n, file.empty() ? std::string() : index.description(slotFilePath(folder, file)), file));
    }
    return rows;
}

} // namespace atelier
