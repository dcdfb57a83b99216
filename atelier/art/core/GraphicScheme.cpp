// Graphic scheme files and the art words of new sets.
#include "atelier/art/core/GraphicScheme.h"

#include <charconv>
#include <map>

#include "atelier/shell/core/Helpers.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"

namespace art {

namespace {

// Converts twelve-line scheme text to a GraphicScheme and back, computes art words for sets, and
// picks the schemes that suit an armor kind. Reading runs from readGraphicScheme through
// parseGraphicScheme to parseWord, and malformed text surfaces as a FormatError. The skin readers
// and the list builder use the same number parsing but turn exceptions into false, so one bad file
// does not stop them.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::uint16_t parseWord(std::string_view line, std::size_t lineNumber)
{
    std::string_view t = trimmed(line);
    // The minus sign is taken off by hand because from_chars accepts none for an unsigned type. A
    // blank between the sign and the digits is still refused.
    bool negative = !t.empty() && t.front() == '-';
    if (negative) t.remove_prefix(1);
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Refuses a blank line or lone minus, a value beyond 64 bits, and trailing text such as "12a",
    // where end stops before the last character.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        throw platform::FormatError("line " + std::to_string(lineNumber) + " of the graphic scheme is not a number: \"" +
                                    platform::gameTextInMessage(line) + "\"");
    // Kept as a 16-bit word, as the ateliers store it.
    std::uint16_t w = static_cast<std::uint16_t>(v & 0xFFFF);
    // Negation wraps within 16 bits, so "-1" becomes 65535.
    return negative ? static_cast<std::uint16_t>(-w) : w;
}

// Reads the first two lines (name, kind) only; false when they are missing or malformed.
bool readKind(const std::filesystem::path& file, std::uint16_t& kind)
{
    try {
        std::vector<std::string> lines = platform::splitLines(platform::readFileText(file));
        if (lines.size() < 2) return false;
        kind = parseWord(lines[1], 2);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool readSkin(const std::filesystem::path& file, ArtSkin& skin)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    try {
        // Parsed into a local first: skin is touched only after all twelve lines proved good.
        GraphicScheme s = readGraphicScheme(file);
        skin.kind = s.kind;
        skin.words = s.words;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

GraphicScheme parseGraphicScheme(std::string_view text)
{
    std::vector<std::string> lines = platform::splitLines(text);
    // Lines after the twelfth are ignored.
    if (lines.size() < 12)
        throw platform::FormatError("the graphic scheme holds " + std::to_string(lines.size()) +
                                    " lines instead of 12");
    GraphicScheme s;
    s.name = lines[0];
    s.kind = parseWord(lines[1], 2);
    for (std::size_t i = 0; i < 10; ++i) s.words[i] = parseWord(lines[2 + i], 3 + i);
    return s;
}

GraphicScheme readGraphicScheme(const std::filesystem::path& file)
{
    try {
        return parseGraphicScheme(platform::readFileText(file));
    } catch (const platform::FormatError& e) {
        // The parser knows only line numbers, so the file's name is put in front here.
        throw platform::FormatError("\"" + file.filename().string() + "\": " + e.what());
    }
}

std::string graphicSchemeText(const GraphicScheme& scheme)
{
    // Words are written unsigned, so one read from "-1" goes out as 65535.
    std::string out = scheme.name + "\r\n" + std::to_string(scheme.kind) + "\r\n";
    for (std::uint16_t w : scheme.words) out += std::to_string(w) + "\r\n";
    return out;
}

void writeGraphicScheme(const std::filesystem::path& file, const GraphicScheme& scheme)
{
    platform::writeFileAtomic(file, graphicSchemeText(scheme));
}

bool ReadArmorArtScheme(const std::filesystem::path& file, ArtSkin& skin) { return readSkin(file, skin); }
bool ReadWeaponArtScheme(const std::filesystem::path& file, ArtSkin& skin) { return readSkin(file, skin); }

std::uint16_t skinBaseNumber(const ArtSkin& skin)
{
    atelier::ArtIdFields f{};
    atelier::DecodeArtId(f, skin.words[0], skin.words[1]);
    return f.baseNumber;
}

std::uint16_t EncodeSetArtWord(std::int32_t slot, std::uint16_t base, std::int32_t kind)
{
    std::uint32_t odd = (kind >= 9 && kind <= 11) ? 1u : 0u;
    // Unsigned arithmetic lets a slot below the base wrap instead of overflowing. Slot 105 with
    // base 100 and kind 9 gives 5 * 2 + 1 = 11, so the word is 0x600B.
    std::uint32_t offset = (static_cast<std::uint32_t>(slot - base) * 2u + odd) & 0xFFFFu;
    return static_cast<std::uint16_t>(offset + 0x6000u);
}

bool slotFitsSkin(std::int32_t slot, std::uint16_t base)
{
    // The largest offset gives 2047 * 2 + 1 = 0xFFF, which keeps the word at or below 0x6FFF.
    // EncodeSetArtWord makes no such check itself.
    return slot >= base && slot - base <= 2047;
}

std::vector<std::string> armorSchemeList(const std::filesystem::path& schemesFolder,
                                         std::int32_t lastDescription, std::uint8_t currentKind)
{
    // The last file (in listing order) for each four-digit prefix D.
    std::map<std::int32_t, std::string> lastByNumber;
    for (const auto& path : platform::listFolder(schemesFolder, "*.gart", platform::ListKind::Both)) {
        std::string name = path.filename().string();
        // The parse below reads exactly four characters, so shorter names must be gone by then.
        if (name.size() < 4) continue;
        std::int32_t d = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + 4, d);
        if (ec != std::errc() || end != name.data() + 4) continue;
        // A later file replaces an earlier one before its kind is known: if the last one does not
        // suit, the earlier ones are not tried.
        lastByNumber[d] = name;
    }
    std::vector<std::string> out;
    auto consider = [&](std::int32_t d) {
        auto it = lastByNumber.find(d);
        if (it == lastByNumber.end()) return;
        std::uint16_t kind = 0;
        if (!readKind(platform::join(schemesFolder, it->second), kind)) return;
        // With current kind 9 only kind 9 suits; with current kind 3 kinds 0 to 7 do.
        bool suits = currentKind > 7 ? kind == currentKind : kind < 8;
        if (suits) out.push_back(it->second);
    };
    // A lastDescription below 8000 leaves this range empty, and only the second one is searched.
    for (std::int32_t d = 8000; d <= lastDescription; ++d) consider(d);
    for (std::int32_t d = 2180; d <= 2900; ++d) consider(d);
    return out;
}

} // namespace art
