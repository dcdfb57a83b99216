// Schematic item prototypes, formula slots and their texts.
#include "atelier/objects/core/Schematics.h"

#include <charconv>
#include <cstdio>
#include <map>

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

struct FieldAt {
    std::uint32_t SchematicRecord::*field;
    std::size_t offset;
    const char* name;
};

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

bool parseInt(const std::string& s, std::int32_t& n)
{
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string entry(const fs::path& file, std::int32_t n) { return ReadMesEntry(file, n, false); }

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
    for (const auto& row : rows) {
        std::int32_t k = 0;
        if (numberOfRow(row, k) && static_cast<std::uint32_t>(k) == n) found = row;
    }
    return found;
}

} // namespace

bool IsValidSchematic(const SchematicRecord& r)
{
    return r.objectType == 13 && r.kindValue == 5 && r.formulaSlot != 0 && r.internalName == 5200 &&
           r.protoNumber >= 14062u && r.protoNumber <= 14999u;
}

int ReadSchematicProto(SchematicRecord& r, const fs::path& path)
{
    fs::path file = platform::resolveCase(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return SchematicMissing;
    platform::Bytes b;
    try {
        b = platform::readFile(file);
    } catch (const platform::IoError&) {
        return SchematicUnreadable;
    }
    if (b.size() < kSchematicProtoSize) return SchematicUnreadable;
    for (int i = 0; i < 3; ++i) r.*kFields[i].field = platform::getU32(b, kFields[i].offset, kFields[i].name);
    if (r.objectType != 13 || r.kindValue != 5) return SchematicNotValid;
    for (std::size_t i = 3; i < std::size(kFields); ++i)
        r.*kFields[i].field = platform::getU32(b, kFields[i].offset, kFields[i].name);
    return IsValidSchematic(r) ? SchematicOk : SchematicNotValid;
}

void WriteSchematicProtoBytes(const SchematicRecord& r, std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kSchematicProtoSize) throw platform::FormatError("The prototype is too short to hold a schematic.");
    for (const FieldAt& f : kFields) platform::putU32(bytes, f.offset, r.*f.field, f.name);
}

void WriteSchematicProto(const SchematicRecord& r, const fs::path& templatePath, const fs::path& path)
{
    platform::Bytes b = platform::readFile(platform::resolveCase(templatePath));
    if (b.size() < kSchematicProtoSize)
        throw platform::FormatError("The schematic template \"" + templatePath.filename().string() +
                                    "\" is too short to hold a schematic.");
    WriteSchematicProtoBytes(r, b);
    platform::ensureFolder(path.parent_path());
    platform::writeFileAtomic(path, b);
}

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

FormulaLists LoadFormulaLists(const fs::path& conf, bool showGameFormulas)
{
    FormulaLists lists;
    const fs::path schematic = platform::join(conf, "schematic.mes");
    const fs::path texts = platform::join(conf, "schematic_text.mes");
    const fs::path interface = platform::join(conf, "interface.mes");
    MesSequentialLine = 0;
    std::string lastDrawing;
    bool anyDrawing = false;
    for (std::int32_t n = kFirstFormulaSlot; n <= kLastFormulaSlot; n += 10) {
        std::string drawingEntry = ReadMesEntry(schematic, n + 2, true);
        if (drawingEntry.empty()) continue;
        std::string g = FirstWord(drawingEntry);
        std::int32_t gn = 0;
        std::string art = parseInt(g, gn) ? entry(interface, gn) : std::string();
        if (!anyDrawing || g != lastDrawing) {
            lists.drawingRows.push_back(g + "- " + namePart(art));
            lastDrawing = g;
            anyDrawing = true;
        }
        std::int32_t t = 0;
        std::string title = parseInt(FirstWord(entry(schematic, n)), t) ? entry(texts, t) : std::string();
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
        lists.drawingRows.push_back(std::to_string(k) + "- " + text.substr(0, text.size() >= 4 ? text.size() - 4 : 0));
    }
    return lists;
}

FormulaView ReadFormulaView(const fs::path& conf, std::int32_t n)
{
    const fs::path schematic = platform::join(conf, "schematic.mes");
    const fs::path texts = platform::join(conf, "schematic_text.mes");
    const fs::path interface = platform::join(conf, "interface.mes");
    FormulaView v;
    std::int32_t t = 0, d = 0, g = 0;
    if (parseInt(FirstWord(entry(schematic, n)), t)) v.title = entry(texts, t);
    if (parseInt(FirstWord(entry(schematic, n + 1)), d)) {
        v.description = ReadMesEntryMultiline(texts, d, true);
        std::size_t lastBreak = v.description.rfind("\r\n");
        if (lastBreak != std::string::npos && lastBreak + 2 == v.description.size()) v.description.erase(lastBreak);
    } else {
        requireMesFile(texts);  // a missing text file is an error even for a slot without texts
    }
    std::string gText = FirstWord(entry(schematic, n + 2));
    if (parseInt(gText, g)) {
        v.pictureName = namePart(entry(interface, g));
        v.drawingRow = gText + "- " + v.pictureName;
    }
    ProtoIndex index;
    for (int c = 0; c < 3; ++c) {
        std::vector<std::string> w = words(entry(schematic, n + 3 + c));
        auto rowOf = [&](std::size_t i) -> std::string {
            std::int32_t k = 0;
            if (i >= w.size() || !parseInt(w[i], k)) return {};
            std::string name = index.protoName(k + 20);
            return name.empty() ? std::string() : w[i] + "- " + name;
        };
        FormulaComponent& comp = v.components[static_cast<std::size_t>(c)];
        comp.rows[0] = rowOf(0);
        if (w.size() > 1 && w[1].find("//") == std::string::npos) {
            comp.sized = true;
            comp.rows[1] = rowOf(1);
            if (w.size() > 2 && w[2].find("//") == std::string::npos) comp.rows[2] = rowOf(2);
        }
        v.sized = v.sized || comp.sized;
    }
    v.amount = FirstWord(entry(schematic, n + 6));
    v.slotRow = std::to_string(n) + "- " + v.title;
    return v;
}

std::string RowNumberText(const std::string& row)
{
    std::string s = row;
    std::size_t dash = s.find('-');
    if (dash != std::string::npos) s[dash] = '*';
    std::vector<std::string> fields;
    SplitDelimited('*', s, fields);
    return fields.empty() ? std::string() : fields[0];
}

FormulaSaveResult SaveFormula(const fs::path& conf, std::int32_t n, const FormulaSave& data)
{
    const fs::path schematic = platform::join(conf, "schematic.mes");
    const fs::path texts = platform::join(conf, "schematic_text.mes");
    FormulaSaveResult result;
    std::int32_t t = 0, d = 0;
    if (!parseInt(FirstWord(entry(schematic, n)), t) || !parseInt(FirstWord(entry(schematic, n + 1)), d))
        return result;
    result.textsFound = true;
    auto count = [&](bool replaced) { result.written += replaced ? 1 : 0; };
    count(ReplaceMesLine(texts, t, "{" + std::to_string(t) + "}{" + withoutBraces(data.title, false) + "}"));
    count(ReplaceMesEntryMultiline(texts, d,
                                   "{" + std::to_string(d) + "}{" + withoutBraces(data.description, true) + "}"));
    auto line = [](std::int32_t k, const std::string& text, const char* comment) {
        return "{" + std::to_string(k) + "}{" + withoutBraces(text, false) + "} //" + comment;
    };
    count(ReplaceMesLine(schematic, n + 2, line(n + 2, data.drawing, "Drawing")));
    static const char* const comments[] = {"component 1", "component 2", "result"};
    for (int c = 0; c < 3; ++c) {
        const auto& items = data.items[static_cast<std::size_t>(c)];
        std::string numbers = items[0];
        if (data.sized)
            for (int s = 1; s < 3; ++s)
                if (!items[static_cast<std::size_t>(s)].empty()) numbers += " " + items[static_cast<std::size_t>(s)];
        count(ReplaceMesLine(schematic, n + 3 + c, line(n + 3 + c, numbers, comments[c])));
    }
    count(ReplaceMesLine(schematic, n + 6, line(n + 6, data.amount, "amount")));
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
    names.effect = lastRowOf(names.effects, r.itemEffect, std::to_string(r.itemEffect) + "- <EMPTY>");
    return names;
}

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
    return {n, usedSlotRowText(SchematicSlotFreeRow(n), description, file), file};
}

} // namespace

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
