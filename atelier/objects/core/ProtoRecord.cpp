// Object prototype reader and writer.
#include "atelier/objects/core/ProtoRecord.h"

#include <cstdio>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

// Reads prototype files into fixed blocks and rows, and writes armor and weapon prototypes back in
// one canonical layout. SizedArray handles the variable-length arrays: a header, the packed
// elements and a bitset telling which index each element belongs to. readItemProto walks header,
// common block, scripts and item block, and leaves in kindBlockOffset the place where the armor or
// weapon reader goes on. The save functions load the target, rebuild it in memory and replace the
// file last. Damaged data raises FormatError, a bad accessor offset std::out_of_range. The names
// below are indexed by attach point.
const std::array<const char*, kScriptCount> kScriptAttachPointNames = {
    "Examine",    "Use",         "Destroy",       "Unlock",        "Get",        "Drop",
    "Throw",      "Hit",         "Miss",          "Dialog",        "1st HeartBeat", "ThiefPC",
    "Dying",      "CombatEnter", "CombatExit",    "CombatStart",   "CombatEnd",  "BuyObject",
    "Resurrect",  "HeartBeat",   "LeaderKilling", "InsertItem",    "WillKOS",    "TakingDmg",
    "WieldOn",    "WieldOff",    "CritterHits",   "NewSector",     "RemoveItem", "LeaderSleeping",
    "Bust",       "DialogOverride", "Transfer",   "CaughtThief",   "CriticalHit", "CriticalMiss"};

namespace {

[[noreturn]] void malformed(const std::string& what, const std::string& why)
{
    throw platform::FormatError("The prototype is damaged: " + what + " " + why + ".");
}

// Compares by subtraction, since offset + n could wrap around for a huge count from a damaged
// file. The first test keeps the subtraction itself from going below zero.
void need(const platform::Bytes& data, std::size_t offset, std::uint64_t n, const std::string& what)
{
    if (offset > data.size() || n > data.size() - offset)
        malformed(what, "runs past the end of the file (" + std::to_string(data.size()) + " bytes)");
}

template <std::size_t N>
void copyOut(const platform::Bytes& data, std::size_t offset, std::array<std::uint8_t, N>& out,
             const char* what)
{
    need(data, offset, N, what);
    std::copy(data.begin() + static_cast<std::ptrdiff_t>(offset),
              data.begin() + static_cast<std::ptrdiff_t>(offset + N), out.begin());
}

// Overwrites in place and grows the file with zeros when the range ends behind it, so a gap before
// the offset is zero-filled. It never shortens the file.
void putBytes(platform::Bytes& data, std::size_t offset, const std::uint8_t* src, std::size_t n)
{
    if (data.size() < offset + n) data.resize(offset + n, 0);
    std::copy(src, src + n, data.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Builds the value byte by byte, independent of the machine's byte order and alignment. The caller
// must have checked that four bytes are there.
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
void setLe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// Turns an offset counted from the start of the file into an index of the common array; the full
// width must fit, so a word at the block's last byte is refused.
std::size_t commonIndex(std::size_t fileOffset, std::size_t width)
{
    if (fileOffset < kCommonOffset || fileOffset + width > kCommonOffset + kCommonSize)
        throw std::out_of_range("common block offset " + std::to_string(fileOffset));
    return fileOffset - kCommonOffset;
}
// Item offsets count from the start of the item block, not of the file, because that block moves
// with the size of the scripts array.
std::size_t itemIndex(std::size_t r, std::size_t width)
{
    if (r + width > kItemSize) throw std::out_of_range("item block offset " + std::to_string(r));
    return r;
}

// A row of five values from an array: each stored element goes to the column of its set bit. An
// element that its bitset gives no column (too few bits set among bits 0 to 4, or more elements
// than columns) would be dropped by the next save, so such a file is refused rather than read in
// part, as a script array is.
std::array<std::uint32_t, 5> rowOf(const SizedArray& a, const char* what)
{
    // Columns without a stored element stay 0, and an absent array gives a row of zeros. With bits
    // 1 and 3 set, two elements a and b give {0, a, 0, b, 0}.
    std::array<std::uint32_t, 5> row{};
    if (!a.present) return row;
    // dword takes at most four bytes, so wider elements would lose their upper part. An array with
    // no elements may state any size.
    if (a.count > 0 && (a.elementSize == 0 || a.elementSize > 4))
        malformed(what, "has elements of " + std::to_string(a.elementSize) + " bytes");
    const auto placed = a.storedIndices(5);
    if (placed.size() < a.count)
        malformed(what, "stores " + std::to_string(a.count) + " values but its bitset of " +
                            std::to_string(a.bitset.size()) + " words gives only " + std::to_string(placed.size()) +
                            " of them a column");
    for (auto [element, index] : placed) row[index] = a.dword(element);
    return row;
}

} // namespace

// ---- SizedArray -----------------------------------------------------------------------------

SizedArray SizedArray::read(const platform::Bytes& data, std::size_t offset, bool hasPresenceByte,
                            const char* what, std::size_t& end)
{
    // The offset is passed by value, so callers can hand in the same variable as offset and end
    // and chain the reads. If a check throws, end keeps its old value.
    SizedArray a;
    std::size_t pos = offset;
    if (hasPresenceByte) {
        need(data, pos, 1, what);
        // Any value other than 1 counts as absent, and then just this one byte is consumed.
        a.present = data[pos] == 1;
        pos += 1;
        if (!a.present) {
            end = pos;
            return a;
        }
    } else {
        a.present = true;
    }
    need(data, pos, 12, what);
    a.elementSize = le32(&data[pos]);
    a.count = le32(&data[pos + 4]);
    a.tag = le32(&data[pos + 8]);
    pos += 12;
    // Computed in 64 bits because the product of two 32-bit fields can exceed 32 bits. The 4 added
    // in the check below covers the bitset's word count, read right after the elements.
    std::uint64_t payload = std::uint64_t(a.elementSize) * a.count;
    need(data, pos, payload + 4, std::string(what) + " (" + std::to_string(a.count) + " elements)");
    a.elements.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                      data.begin() + static_cast<std::ptrdiff_t>(pos + payload));
    pos += static_cast<std::size_t>(payload);
    std::uint32_t words = le32(&data[pos]);
    pos += 4;
    // Checked before the resize, so a damaged word count cannot ask for a huge allocation.
    need(data, pos, std::uint64_t(words) * 4, std::string(what) + " bitset");
    a.bitset.resize(words);
    for (std::uint32_t i = 0; i < words; ++i, pos += 4) a.bitset[i] = le32(&data[pos]);
    end = pos;
    return a;
}

// Element i belongs to index i, so the lowest bits are set without gaps: five values give the
// words 0x1F and 0. The two words have room for 64 values, which is the most a caller may pass.
SizedArray SizedArray::denseDwords(std::uint32_t tag, const std::vector<std::uint32_t>& values)
{
    SizedArray a;
    a.present = true;
    a.elementSize = 4;
    a.count = static_cast<std::uint32_t>(values.size());
    a.tag = tag;
    a.elements.resize(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i) setLe32(&a.elements[i * 4], values[i]);
    a.bitset = {0, 0};
    for (std::size_t i = 0; i < values.size(); ++i) a.bitset[i / 32] |= 1u << (i % 32);
    return a;
}

// Pairs each set bit, from the lowest up, with the next packed element. The walk ends at the
// limit, at the last element or at the end of the bitset, so a result shorter than count means
// that some elements have no index; rowOf and readItemProto refuse such arrays.
std::vector<std::pair<std::size_t, unsigned>> SizedArray::storedIndices(unsigned limit) const
{
    std::vector<std::pair<std::size_t, unsigned>> out;
    std::size_t element = 0;
    for (unsigned bit = 0; bit < limit && element < count; ++bit) {
        std::size_t word = bit / 32;
        if (word >= bitset.size()) break;
        if (bitset[word] & (1u << (bit % 32))) out.emplace_back(element++, bit);
    }
    return out;
}

// Elements narrower than four bytes are zero-extended: the two bytes 34 12 (hex) give 0x1234. An
// element outside the stored bytes throws std::out_of_range through at().
std::uint32_t SizedArray::dword(std::size_t i) const
{
    std::uint32_t v = 0;
    std::size_t n = std::min<std::size_t>(elementSize, 4);
    for (std::size_t b = 0; b < n; ++b) v |= std::uint32_t(elements.at(i * elementSize + b)) << (8 * b);
    return v;
}

// Must agree with write. Five dwords with a two-word bitset and the presence byte take 1 + 12 + 20
// + 4 + 8 = 45 bytes.
std::size_t SizedArray::byteSize(bool withPresenceByte) const
{
    std::size_t head = withPresenceByte ? 1 : 0;
    if (!present) return head;
    return head + 12 + elements.size() + 4 + 4 * bitset.size();
}

// Mirrors the order in which read takes the fields. An absent array written without a presence
// byte leaves no trace, so its absence has to be recorded elsewhere.
void SizedArray::write(platform::ByteWriter& out, bool withPresenceByte) const
{
    if (withPresenceByte) out.u8(present ? 1 : 0);
    if (!present) return;
    out.u32(elementSize);
    out.u32(count);
    out.u32(tag);
    out.bytes(elements);
    out.u32(static_cast<std::uint32_t>(bitset.size()));
    for (std::uint32_t w : bitset) out.u32(w);
}

// ---- ItemProtoRecord ----------------------------------------------------------------------------

ProtoHeader readProtoHeader(const platform::Bytes& file)
{
    // This one check covers both direct reads below, which do not test their bounds.
    if (file.size() < kProtoHeaderSize)
        throw platform::FormatError("The file is too short to be a prototype (" +
                                    std::to_string(file.size()) + " bytes).");
    return {le32(&file[kProtoNumberOffset]), le32(&file[kObjectTypeOffset])};
}

std::uint8_t ItemProtoRecord::commonByte(std::size_t o) const { return common[commonIndex(o, 1)]; }
std::uint16_t ItemProtoRecord::commonWord(std::size_t o) const
{
    std::size_t i = commonIndex(o, 2);
    return std::uint16_t(common[i] | common[i + 1] << 8);
}
std::int32_t ItemProtoRecord::commonInt(std::size_t o) const
{
    // The cast keeps the bit pattern, so stored FF FF FF FF reads as -1.
    return static_cast<std::int32_t>(le32(&common[commonIndex(o, 4)]));
}
void ItemProtoRecord::setCommonByte(std::size_t o, std::uint8_t v) { common[commonIndex(o, 1)] = v; }
void ItemProtoRecord::setCommonWord(std::size_t o, std::uint16_t v)
{
    std::size_t i = commonIndex(o, 2);
    common[i] = std::uint8_t(v);
    common[i + 1] = std::uint8_t(v >> 8);
}
void ItemProtoRecord::setCommonInt(std::size_t o, std::int32_t v)
{
    setLe32(&common[commonIndex(o, 4)], static_cast<std::uint32_t>(v));
}
std::uint8_t ItemProtoRecord::itemByte(std::size_t r) const { return item[itemIndex(r, 1)]; }
std::uint16_t ItemProtoRecord::itemWord(std::size_t r) const
{
    std::size_t i = itemIndex(r, 2);
    return std::uint16_t(item[i] | item[i + 1] << 8);
}
std::int32_t ItemProtoRecord::itemInt(std::size_t r) const
{
    return static_cast<std::int32_t>(le32(&item[itemIndex(r, 4)]));
}
void ItemProtoRecord::setItemByte(std::size_t r, std::uint8_t v) { item[itemIndex(r, 1)] = v; }
void ItemProtoRecord::setItemWord(std::size_t r, std::uint16_t v)
{
    std::size_t i = itemIndex(r, 2);
    item[i] = std::uint8_t(v);
    item[i + 1] = std::uint8_t(v >> 8);
}
void ItemProtoRecord::setItemInt(std::size_t r, std::int32_t v)
{
    setLe32(&item[itemIndex(r, 4)], static_cast<std::uint32_t>(v));
}

// The last byte of the common block is the presence byte of the scripts array. It is set to 1
// because the cleared entries are still written as a full array.
void ItemProtoRecord::resetScripts()
{
    scripts.fill(ScriptEntry{});
    common[kCommonSize - 1] = 1;
}

ItemProtoRecord readItemProto(const platform::Bytes& file)
{
    ItemProtoRecord r;
    ProtoHeader h = readProtoHeader(file);
    r.protoNumber = h.protoNumber;
    r.objectType = h.objectType;
    copyOut(file, kCommonOffset, r.common, "common block");

    // The presence byte is 1 (an array follows) or 0 (none). Any other value was read as "none"
    // and the next save would insert an array the file never had: such a file is refused.
    const std::uint8_t presence = r.common[kCommonSize - 1];
    if (presence > 1)
        malformed("script array", "has the presence byte " + std::to_string(presence) + " (1 or 0 expected)");
    // Without an array the item block starts right where the array would have; otherwise read
    // moves this to the array's end.
    std::size_t itemStart = kScriptArrayOffset;
    if (r.scriptArrayPresent()) {
        // No presence byte is expected here, since it is the last byte of the common block and has
        // just been checked.
        SizedArray a = SizedArray::read(file, kScriptArrayOffset, false, "script array", itemStart);
        if (a.count > 0 && a.elementSize != kScriptEntrySize)
            malformed("script array", "has entries of " + std::to_string(a.elementSize) + " bytes");
        // Each stored entry belongs to the attach point of its set bit. An entry that finds no
        // attach point (a bitset of one word or none, too few bits set among bits 0 to 35, or more
        // entries than attach points) would be dropped by the next save, so such a file is
        // refused rather than read in part.
        const std::size_t placed = a.storedIndices(kScriptCount).size();
        if (placed < a.count)
            malformed("script array", "stores " + std::to_string(a.count) + " entries but its bitset of " +
                                          std::to_string(a.bitset.size()) + " words gives only " +
                                          std::to_string(placed) + " of them an attach point");
        for (auto [element, index] : a.storedIndices(kScriptCount)) {
            // An entry is 12 bytes: flags at 0, four counter bytes at 4 and the script number at
            // 8. Attach points without a stored entry keep the default ScriptEntry.
            const std::uint8_t* p = &a.elements[element * kScriptEntrySize];
            ScriptEntry& e = r.scripts[index];
            e.flags = le32(p);
            std::copy(p + 4, p + 8, e.counters.begin());
            e.script = le32(p + 8);
        }
    }
    copyOut(file, itemStart, r.item, "item block");
    // Taken from the array's real size, not the canonical one. The kind block readers start here,
    // and ItemRecord.cpp works out the array's size from it.
    r.kindBlockOffset = itemStart + kItemSize;
    return r;
}

// Stores all 36 entries, empty ones too, so the result has a fixed size and what follows it a
// fixed offset: 12 + 36 x 12 + 4 + 8 = 456 bytes.
platform::Bytes canonicalScriptArray(const std::array<ScriptEntry, kScriptCount>& scripts)
{
    platform::ByteWriter w;
    w.u32(kScriptEntrySize);
    w.u32(kScriptCount);
    w.u32(kScriptArrayTag);
    for (const ScriptEntry& e : scripts) {
        w.u32(e.flags);
        for (std::uint8_t c : e.counters) w.u8(c);
        w.u32(e.script);
    }
    // The bitset has two words: 32 bits in the first and the low 4 of the second mark all 36
    // entries as stored.
    w.u32(2);
    w.u32(0xFFFFFFFFu);
    w.u32(0x0000000Fu);
    return w.take();
}

// ---- kind blocks --------------------------------------------------------------------------------

std::int32_t WeaponKindBlock::intAt(std::size_t index) const
{
    // The values are kept as raw bytes, four for each index, so index 14 covers bytes 56 to 59.
    if (index >= 15) throw std::out_of_range("weapon int index");
    return static_cast<std::int32_t>(le32(&ints[index * 4]));
}
void WeaponKindBlock::setIntAt(std::size_t index, std::int32_t v)
{
    if (index >= 15) throw std::out_of_range("weapon int index");
    setLe32(&ints[index * 4], static_cast<std::uint32_t>(v));
}

// The offset is the kindBlockOffset of the same file. The arrays vary in length, so each one's
// start is known once the one before it has been read.
ArmorKindBlock readArmorKindBlock(const platform::Bytes& file, std::size_t offset)
{
    ArmorKindBlock k;
    std::size_t pos = offset;
    SizedArray res = SizedArray::read(file, pos, true, "resistance array", pos);
    SizedArray mag = SizedArray::read(file, pos, true, "magic resistance array", pos);
    k.resistance = rowOf(res, "resistance array");
    k.magicResistance = rowOf(mag, "magic resistance array");
    need(file, pos, 8, "silent move");
    k.silentMove = static_cast<std::int32_t>(le32(&file[pos]));
    k.magicSilentMove = static_cast<std::int32_t>(le32(&file[pos + 4]));
    return k;
}

// The three arrays have nothing that this reader checks to tell them apart; their order alone
// does, and writeWeaponProto has to keep the same one.
WeaponKindBlock readWeaponKindBlock(const platform::Bytes& file, std::size_t offset)
{
    WeaponKindBlock k;
    std::size_t pos = offset;
    SizedArray lo = SizedArray::read(file, pos, true, "minimum damage array", pos);
    SizedArray hi = SizedArray::read(file, pos, true, "maximum damage array", pos);
    SizedArray mag = SizedArray::read(file, pos, true, "magic damage array", pos);
    k.minDamage = rowOf(lo, "minimum damage array");
    k.maxDamage = rowOf(hi, "maximum damage array");
    k.magicDamage = rowOf(mag, "magic damage array");
    copyOut(file, pos, k.ints, "weapon values");
    return k;
}

namespace {

// The end of the file's own layout (behind its kind block's arrays, the value block and the 14
// zero bytes); 0 when the file cannot be read that way.
std::size_t storedLayoutEnd(const platform::Bytes& file, int arrays, std::size_t values)
{
    try {
        std::size_t pos = readItemProto(file).kindBlockOffset;
        // The arrays are parsed just to move the position forward; their contents are dropped.
        for (int i = 0; i < arrays; ++i) SizedArray::read(file, pos, true, "kind block array", pos);
        // The sum may lie behind the end of a file that stops early; tailBehindLayout then finds
        // no tail.
        return pos + values + kKindZeroBytes;
    } catch (const platform::FormatError&) {
        return 0;
    }
}

// A file of another layout is rewritten in the canonical one: its header is kept and whatever
// followed its own layout follows the canonical layout. A file that cannot be read that way is
// patched in place.
platform::Bytes tailBehindLayout(platform::Bytes& file, int arrays, std::size_t values)
{
    std::size_t end = storedLayoutEnd(file, arrays, values);
    // The file keeps its full length here, so the later writes go over its old bytes and whatever
    // lies behind them stays where it is.
    if (end == 0) return {};
    platform::Bytes tail;
    if (end < file.size()) tail.assign(file.begin() + static_cast<std::ptrdiff_t>(end), file.end());
    // Comes after the tail is saved. Cutting back to the header keeps bytes of a longer old layout
    // from surviving between the new blocks and the tail.
    file.resize(kCommonOffset);
    return tail;
}

// Of the header, just the prototype number is written; record.objectType is not used. The fixed
// offsets hold because canonicalScriptArray has a constant size, whatever array the file had
// before.
void writeItemParts(platform::Bytes& file, const ItemProtoRecord& record)
{
    std::uint8_t number[4];
    setLe32(number, record.protoNumber);
    putBytes(file, kProtoNumberOffset, number, 4);
    // Works on a copy, as the record is const and its own presence byte may be 0.
    std::array<std::uint8_t, kCommonSize> common = record.common;
    common[kCommonSize - 1] = 1;  // the canonical script array always follows
    putBytes(file, kCommonOffset, common.data(), common.size());
    platform::Bytes scripts = canonicalScriptArray(record.scripts);
    putBytes(file, kScriptArrayOffset, scripts.data(), scripts.size());
    putBytes(file, kItemOffset, record.item.data(), record.item.size());
}

std::vector<std::uint32_t> values(const std::array<std::uint32_t, 5>& row)
{
    return {row.begin(), row.end()};
}

// Written explicitly because a file patched in place may hold other bytes there.
void writeZeros(platform::Bytes& file, std::size_t offset)
{
    std::uint8_t zeros[kKindZeroBytes] = {};
    putBytes(file, offset, zeros, kKindZeroBytes);
}

void checkTarget(const std::filesystem::path& path, const platform::Bytes& file)
{
    ProtoHeader h = readProtoHeader(file);
    if (!isItemObjectType(h.objectType))
        throw platform::FormatError("\"" + path.filename().string() + "\" is not an armor or weapon "
                                    "prototype (object type " + std::to_string(h.objectType) +
                                    "); nothing was written.");
}

platform::Bytes readTarget(const std::filesystem::path& path)
{
    // With an error code, a path that cannot be examined ends in the IoError below instead of a
    // filesystem exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw platform::IoError("The prototype \"" + path.string() + "\" does not exist.");
    platform::Bytes file = platform::readFile(path);
    checkTarget(path, file);
    return file;
}

} // namespace

void writeArmorProto(platform::Bytes& file, const ItemProtoRecord& record, const ArmorKindBlock& kind)
{
    // Must run before anything is written, since it measures the old layout. The arguments are the
    // two arrays and the 8 bytes of the two silent-move values.
    platform::Bytes tail = tailBehindLayout(file, 2, 8);
    writeItemParts(file, record);
    platform::ByteWriter w;
    SizedArray::denseDwords(4, values(kind.resistance)).write(w, true);
    SizedArray::denseDwords(3, values(kind.magicResistance)).write(w, true);
    w.i32(kind.silentMove);
    w.i32(kind.magicSilentMove);
    // Each array takes 45 bytes and the two integers 8, so the kind block is always 98 bytes and
    // the zeros can sit at a fixed offset.
    putBytes(file, kKindOffset, w.data().data(), w.size());
    writeZeros(file, kArmorZerosOffset);
    // Puts back what followed the old layout; for a file patched in place the tail is empty and
    // nothing is added.
    file.insert(file.end(), tail.begin(), tail.end());
}

void writeWeaponProto(platform::Bytes& file, const ItemProtoRecord& record, const WeaponKindBlock& kind)
{
    platform::Bytes tail = tailBehindLayout(file, 3, kWeaponIntsSize);
    writeItemParts(file, record);
    platform::ByteWriter w;
    // Each column is stored, zeros included, so an array that was absent or sparse in the file
    // comes back with five elements.
    SizedArray::denseDwords(4, values(kind.minDamage)).write(w, true);
    SizedArray::denseDwords(3, values(kind.maxDamage)).write(w, true);
    SizedArray::denseDwords(0, values(kind.magicDamage)).write(w, true);
    for (std::uint8_t b : kind.ints) w.u8(b);
    putBytes(file, kKindOffset, w.data().data(), w.size());
    writeZeros(file, kWeaponZerosOffset);
    file.insert(file.end(), tail.begin(), tail.end());
}

void saveArmorProtoFile(const std::filesystem::path& path, const ItemProtoRecord& record,
                        const ArmorKindBlock& kind)
{
    // The type check in readTarget and the rebuild both happen in memory, so a failure in either
    // leaves the file on disk as it was.
    platform::Bytes file = readTarget(path);
    writeArmorProto(file, record, kind);
    platform::writeFileAtomic(path, file);
}

void saveWeaponProtoFile(const std::filesystem::path& path, const ItemProtoRecord& record,
                         const WeaponKindBlock& kind)
{
    platform::Bytes file = readTarget(path);
    writeWeaponProto(file, record, kind);
    platform::writeFileAtomic(path, file);
}

std::string protoFileName(std::int32_t number, const std::string& name)
{
    char digits[16];
    // Pads to at least six digits and never cuts: 165 gives "000165" and 1234567 stays whole. The
    // longest 32-bit value with its sign has 11 characters and fits the buffer.
    std::snprintf(digits, sizeof digits, "%.6d", number);
    return std::string(digits) + " - " + name + ".pro";
}

std::string protoFileMask(std::int32_t number)
{
    // The star takes the place of the name, so 10165 gives "010165 - *.pro" and matches the slot's
    // file whatever its name.
    return protoFileName(number, "*");
}

} // namespace atelier
