// The shared helpers of the ateliers.
#include "atelier/shell/core/Helpers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>

#include "atelier/shell/core/Config.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/ProtoIndex.h"
#include "atelier/shell/core/State.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Process.h"

namespace atelier {

namespace fs = std::filesystem;

namespace {

// Byte position in a prototype file of the 32-bit number that keys its line in description.mes;
// readDescriptionNumber seeks here.
constexpr std::uint32_t kDescriptionOffset = 0x143;

std::string maskText(const fs::path& mask)
{
    return mask.string();
}

// Reads the whole file, lets `patch` change it and writes it back through a temporary copy,
// keeping the file's permissions. Throws IoError (the file untouched) when it is too short.
template <typename Patch>
void patchFile(const fs::path& file, std::uint64_t offset, std::size_t width, Patch patch)
{
    platform::Bytes data = platform::readFile(file);
    // Checked before the patch runs, so a file that is too short is never written. The 64-bit
    // offset keeps the sum from wrapping for the 32-bit offsets the writers pass.
    if (offset + width > data.size())
        throw platform::IoError("\"" + file.string() + "\" is too short (" + std::to_string(data.size()) +
                                " bytes) to be patched at offset " + std::to_string(offset));
    patch(data);
    std::error_code ec;
    // Taken before the write, because the file that replaces this one need not carry its
    // permissions. If they cannot be read, ec is set and they are not put back.
    fs::perms perms = fs::status(file, ec).permissions();
    platform::writeFileAtomic(file, data);
    if (!ec) fs::permissions(file, perms, ec);
}

// Strips spaces and control characters from both ends. The unsigned casts keep bytes from 0x80 up,
// which a signed char would make negative and so count as blank.
std::string trimBlanks(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

// Succeeds only if the whole trimmed text is one number that fits 32 bits: " +12 " gives 12, "12a"
// fails. Use out only on true, since "12a" has already stored 12 in it.
bool parseInt(std::string_view s, std::int32_t& out)
{
    std::string t = trimBlanks(s);
    if (t.empty()) return false;
    const char* b = t.data();
    // from_chars accepts a minus sign but no plus sign, so a leading plus is skipped here.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

} // namespace

// ---- File helpers ------------------------------------------------------------------------

std::string FindLastFileName(const fs::path& mask)
{
    auto found = platform::listByMask(maskText(mask), platform::ListKind::Both);
    return found.empty() ? std::string() : found.back().filename().string();
}

bool IsFileIgnoringCase(const fs::path& path)
{
    // The error_code overload turns a failed look-up into false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(platform::resolveCase(path), ec);
}

// Returns how many entries matched, counting folders, which are kept, and files that could not be
// removed. A caller that must know what is left lists the mask again, as RestoreGame does.
std::int32_t DeleteFilesByMask(const fs::path& mask)
{
    auto found = platform::listByMask(maskText(mask), platform::ListKind::Both);
    for (const auto& p : found) {
        std::error_code ec;
        if (!fs::is_directory(p, ec)) fs::remove(p, ec);
    }
    return static_cast<std::int32_t>(found.size());
}

// The count is again of matches, so skipped folders and failed copies are in it. Files land
// directly in destFolder under their own names.
std::int32_t CopyFilesByMask(const fs::path& mask, const fs::path& destFolder, bool overwrite)
{
    auto found = platform::listByMask(maskText(mask), platform::ListKind::Both);
    for (const auto& p : found) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) continue;
        platform::copyFile(p, platform::join(destFolder, p.filename().string()), overwrite);
    }
    return static_cast<std::int32_t>(found.size());
}

std::chrono::system_clock::time_point FileModifiedTime(const fs::path& file)
{
    return platform::fileModifiedTime(file);
}

std::chrono::system_clock::time_point FileCreatedTime(const fs::path& file)
{
    return platform::fileCreatedTime(file);
}

// Returns whether the program started; its exit code is not reported, even when waitForExit is
// set. errorCode is 0 on success and 2 when the start fails.
bool RunProcess(const fs::path& exe, const std::vector<std::string>& args, const fs::path& folder,
                bool /*minimised*/, bool /*waitForIdle*/, bool waitForExit, std::uint32_t& errorCode)
{
    // Without a folder, the program runs in the one that holds it.
    fs::path workDir = folder.empty() ? exe.parent_path() : folder;
    errorCode = 0;
    if (waitForExit) {
        platform::RunResult r = platform::runner().run(exe, args, workDir, {}, true);
        if (!r.started) {
            errorCode = 2;  // the program could not be started
            return false;
        }
        return true;
    }
    if (!platform::runner().start(exe, args, workDir).started) {
        errorCode = 2;
        return false;
    }
    return true;
}

// ---- Number and text helpers -------------------------------------------------------------

std::string NormalizeSignedNumber(const std::string& text)
{
    if (text.empty() || text == "-" || text == "-0") return "0";
    // Text without a minus sign is returned as it is, with no check that it is a number.
    if (text.find('-') == std::string::npos) return text;
    std::string digits;
    for (char c : text)
        if (c != '-') digits += c;
    // Nothing but minus signs ("--") has no number in it.
    if (digits.empty()) return "0";
    // A minus sign anywhere makes the whole number negative: "5-" and "--5" both become "-5".
    return "-" + digits;
}

// Splits at the delimiter and also at blanks outside quotes, so "a b" gives two fields. Inside
// quotes both are kept and a doubled quote stands for one. With a comma as delimiter, the text a,
// "b ""c""", gives three fields: a, then b "c", then an empty one.
void SplitDelimited(char delimiter, std::string_view text, std::vector<std::string>& list)
{
    list.clear();
    // The text ends at a NUL, as the list reader it follows did.
    std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t p = 0;
    const std::size_t n = text.size();
    while (p < n && blank(text[p])) ++p;
    while (p < n) {
        std::string field;
        if (text[p] == '"') {
            ++p;
            // A quoted field with no closing quote runs to the end of the text.
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += text[p++];
            }
        } else {
            // At a delimiter this field is empty, which is how two delimiters in a row yield an
            // empty entry.
            std::size_t s = p;
            while (p < n && !blank(text[p]) && text[p] != delimiter) ++p;
            field.assign(text.substr(s, p - s));
        }
        list.push_back(std::move(field));
        while (p < n && blank(text[p])) ++p;
        if (p < n && text[p] == delimiter) {
            // A delimiter as the very last character adds a final empty field; one followed by
            // blanks does not.
            if (p + 1 == n) list.emplace_back();
            do {
                ++p;
            } while (p < n && blank(text[p]));
        }
    }
}

// Bit 0 is the lowest here, while GetFlagBit counts from 1: a flag set as bit 3 is read back as
// bit 4. Numbers out of range leave the word alone.
void SetFlagBit(std::uint32_t& word, int bit, bool value)
{
    if (bit < 0 || bit > 31) return;
    const std::uint32_t m = std::uint32_t{1} << bit;
    word = value ? (word | m) : (word & ~m);
}

bool GetFlagBit(std::uint32_t word, int bit)
{
    // Out of range, bit 0 included, reads as not set. The check also keeps the shift below 32,
    // beyond which it would be undefined.
    if (bit < 1 || bit > 32) return false;
    return (word >> (bit - 1)) & 1u;
}

void SetFlagBitByte(std::uint8_t& byte, int bit, bool value)
{
    if (bit < 1 || bit > 8) return;
    const std::uint8_t m = static_cast<std::uint8_t>(1u << (bit - 1));
    byte = value ? static_cast<std::uint8_t>(byte | m) : static_cast<std::uint8_t>(byte & ~m);
}

bool GetFlagBitByte(std::uint8_t byte, int bit)
{
    if (bit < 1 || bit > 8) return false;
    return (byte >> (bit - 1)) & 1u;
}

// Unpacks the bit fields of a and b and computes the art number from them. For a = 0x4183 and b =
// 0x15, field2 is 3, field4 is 6 and field3 is 1, so the base is 3000 + 120 + 300 + 400 = 3820;
// field6 is 21, whose half, 10, makes the art number 3830.
std::uint16_t DecodeArtId(ArtIdFields& f, std::uint16_t a, std::uint16_t b)
{
    auto u16 = [](unsigned v) { return static_cast<std::uint16_t>(v & 0xFFFFu); };
    f.field1 = u16((a >> 12) & 3);
    f.field2 = u16(a & 15);
    f.field3 = u16((a >> 14) & 3);
    f.field4 = u16((a >> 6) & 63);
    f.field5 = u16((a >> 4) & 3);
    f.field6 = u16(b & 0xFFF);
    std::uint16_t base = u16(f.field2 * 1000u + f.field4 * 20u);
    // With field2 at 2 and field4 at 0 the extra 200 applies even when field3 is 0, so the base is
    // 2200 rather than 2000.
    if (f.field3 > 0 || (f.field2 == 2 && f.field4 == 0)) {
        base = u16(base + 200u + f.field3 * 100u);
        if (b & 1) base = u16(base + 400u);
    }
    f.baseNumber = base;
    // The lowest bit of b is dropped by the shift; it counts through oddFlag and, in the branch
    // above, the extra 400. The largest possible sum is 19207, so 16 bits suffice.
    f.artNumber = u16(base + (f.field6 >> 1));
    f.oddFlag = u16(b & 1);
    return f.artNumber;
}

// ---- Prototype look-ups ------------------------------------------------------------------

std::string descriptionText(const MesFileData& desc, std::int32_t d)
{
    // A number without a line in the list gives an empty text.
    std::int32_t at = desc.firstKeyLine(d, 0);
    if (at < 0) return {};
    // Every "{" goes, every "}" separates: the second field is the text, up to any "*".
    std::string s;
    for (char c : desc.lines[static_cast<std::size_t>(at)])
        if (c != '{') s += c;
    std::size_t first = s.find('}');
    std::string_view rest = std::string_view(s).substr(first + 1);
    std::string text = mesFieldValue(rest.substr(0, rest.find('}')));
    std::size_t star = text.find('*');
    if (star != std::string::npos) text.erase(star);
    return text;
}

// Leaves d untouched when it returns false, for a file that cannot be opened or is too short.
bool readDescriptionNumber(const fs::path& protoFile, std::int32_t& d)
{
    std::ifstream in(platform::resolveCase(protoFile), std::ios::binary);
    if (!in) return false;
    unsigned char b[4];
    in.seekg(kDescriptionOffset);
    if (!in.read(reinterpret_cast<char*>(b), 4)) return false;  // too short to hold the number
    // Assembled byte by byte, lowest first, so the result does not depend on the machine's byte
    // order.
    d = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                  std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    return true;
}

std::string ReadProtoDescription(const fs::path& protoFile)
{
    std::error_code ec;
    if (!fs::is_regular_file(platform::resolveCase(protoFile), ec)) return {};
    std::int32_t d = 0;
    if (!readDescriptionNumber(protoFile, d)) return {};
    auto desc = requireMesFile(projectPath("Conf\\description.mes"));
    return descriptionText(*desc, d);
}

// The ranges are tried in this order and the first that holds n wins; a number in none of them
// belongs to the game's own prototype folder.
fs::path ProtoFolderForNumber(std::int32_t n)
{
    const ProtoRangeTable& r = ProtoRanges;
    if (r.weapons.contains(n)) return projectPath(r.weapons.folder);
    if (r.armor.contains(n)) return projectPath(r.armor.folder);
    if (r.schematics.contains(n)) return projectPath(r.schematics.folder);
    if (!r.items.contains(n)) return gamePath("data\\proto\\");
    return projectPath(r.items.folder);
}

// Builds an index for this one look-up; LoadCustomProtoLists shares a single one across its loops.
std::string ProtoNameForNumber(std::int32_t n)
{
    ProtoIndex index;
    return index.protoName(n);
}

// Fills projectList from the prototype files found in the project's folders, and descriptionList
// from the numbers in description.mes. Both are cleared first, and an exception can leave them
// partly filled.
void LoadCustomProtoLists(std::vector<std::string>& projectList, std::vector<std::string>& descriptionList)
{
    showProgress("Loading Custom Protos ...");
    projectList.clear();
    descriptionList.clear();
    ProtoIndex index;
    const ProtoRangeTable& r = ProtoRanges;
    try {
        for (const ProtoRange* range : {&r.armor, &r.schematics, &r.weapons, &r.items}) {
            fs::path folder = projectPath(range->folder);
            for (std::int32_t n = range->first; n <= range->last; ++n) {
                std::string name = index.lastFile(folder, n);
                if (name.empty()) continue;
                // The lists show the prototype number less 20, the same numbering as
                // description.mes: prototype 6040 appears as "6020- ", and the second loop adds
                // the 20 back.
                projectList.push_back(std::to_string(n - 20) + "- " +
                                      index.description(platform::join(folder, name)));
            }
        }
        auto desc = requireMesFile(projectPath("Conf\\description.mes"));
        for (const std::string& line : desc->lines) {
            if (line.find('{') == std::string::npos || line.find('}') == std::string::npos) continue;
            std::string s;
            for (char c : line)
                if (c != '{') s += c;
            std::size_t b = s.find('}');
            // Turns "{6020}{Sword}" into "6020- Sword"; the number is then read from the part
            // before the first "-".
            s.replace(b, 1, "- ");
            std::size_t next = s.find('}', b + 2);
            if (next != std::string::npos) s.erase(next, 1);
            std::int32_t d = 0;
            // A number part that is no number (a comment, stray braces) names no prototype.
            if (!parseInt(std::string_view(s).substr(0, s.find('-')), d)) continue;
            // Both limits are exclusive, so 6001 to 15999 are listed. The name shown comes from
            // the prototype index, not from the line's own text.
            if (d > 6000 && d < 16000)
                descriptionList.push_back(std::to_string(d) + "- " + index.protoName(d + 20));
        }
    } catch (...) {
        // The progress display must be closed on failure too, before the exception goes on to the
        // caller.
        closeProgress();
        throw;
    }
    closeProgress();
}

// ---- Game executable patch I/O -----------------------------------------------------------

bool ReadExeOffsets()
{
    // Answers whether the configured game executable is a supported build. checkGameExecutable
    // takes an exception from here as a no.
    return IsSupportedGameBuild(gameExeFile());
}

std::uint32_t WriteExeInt32(const fs::path& file, std::uint32_t offset, std::uint32_t value)
{
    fs::path p = platform::resolveCase(file);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return 0;
    std::uint32_t old = 0;
    patchFile(p, offset, 4, [&](platform::Bytes& data) {
        // The old value has to be read before the new one overwrites it in the same buffer.
        old = platform::getU32(data, offset, "patch point");
        platform::putU32(data, offset, value, "patch point");
    });
    return old;
}

std::uint8_t WriteExeByte(const fs::path& file, std::uint32_t offset, std::uint8_t value)
{
    fs::path p = platform::resolveCase(file);
    std::error_code ec;
    // Returned for a missing file, so a caller cannot tell it from an old byte of 88.
    if (!fs::is_regular_file(p, ec)) return 88;
    std::uint8_t old = 0;
    patchFile(p, offset, 1, [&](platform::Bytes& data) {
        old = platform::getU8(data, offset, "patch point");
        platform::putU8(data, offset, value, "patch point");
    });
    return old;
}

} // namespace atelier
