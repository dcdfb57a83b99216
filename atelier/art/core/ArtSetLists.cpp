// Skin, game-art and slot lists of the art-set editors.
#include "atelier/art/core/ArtSetLists.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"

namespace art {

namespace fs = std::filesystem;

namespace {

using MesFilePtr = std::shared_ptr<const atelier::MesFileData>;

// Must name the same folders as schemeFolder in the table of ArtSet.cpp. Skins and saved sets
// share these folders and are told apart by number: armor skins from 8000 to 8600, armor slots
// from 2180 to 2899.
const char* schemeFolderOf(ArtSetKind kind)
{
    return kind == ArtSetKind::Weapon ? "Conf\\GraphicSchemes\\Weapon\\" : "Conf\\GraphicSchemes\\";
}

// The name without its last four characters (the ".art"); nothing is left of a shorter name.
std::string withoutArtExtension(const std::string& name)
{
    return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

// Entry n of a parsed art-name list, as ReadMesEntry gives it (empty for a missing file).
std::string entryOf(const MesFilePtr& data, std::int32_t n)
{
    // The null test lets callers go through a whole range of numbers without checking first
    // whether the list was loaded.
    return data ? atelier::mesEntryText(*data, n, 0) : std::string();
}

// The last scheme name (listing order) of each slot prefix: "S-" followed by anything and
// ending in ".gart", as FindLastFileName finds it with S "-*.gart".
std::map<std::string, std::string> lastSchemeBySlot(const fs::path& folder)
{
    std::map<std::string, std::string> last;
    // One listing serves all slots, instead of one folder search per slot. The pattern requires a
    // dash, so the find below succeeds.
    for (const fs::path& p : platform::listFolder(folder, "*-*.gart", platform::ListKind::Both)) {
        const std::string name = p.filename().string();
        // The first dash ends the prefix: "2180- Red-Blue.gart" is filed under "2180". The key
        // stays text, so callers look it up with std::to_string of the slot.
        const std::size_t dash = name.find('-');
        last[name.substr(0, dash)] = name;
    }
    return last;
}

// A missing, empty or unreadable file gives an empty string, so one bad scheme leaves its slot
// without a name instead of breaking the whole slot list.
std::string firstLineOf(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    try {
        const std::vector<std::string> lines = platform::splitLines(platform::readFileText(file));
        return lines.empty() ? std::string() : lines.front();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

// The map keeps one file per number, a later one in the listing replacing an earlier one, and
// hands them out in ascending order whatever the order of the listing.
std::vector<SkinScheme> skinList(ArtSetKind kind)
{
    const bool weapon = kind == ArtSetKind::Weapon;
    const std::int32_t first = weapon ? 6000 : 8000;
    const std::int32_t last = weapon ? 6300 : 8600;
    // Every number of the range is four digits long, so a name belongs to the number its first
    // four characters spell.
    std::map<std::int32_t, fs::path> lastByNumber;
    for (const fs::path& p : platform::listFolder(atelier::projectPath(schemeFolderOf(kind)), "*.gart",
                                                  platform::ListKind::Both)) {
        const std::string name = p.filename().string();
        std::int32_t n = 0;
        // All four characters must be digits: "8012- Iron.gart" gives 8012, while "80a2" stops
        // after two characters and is passed over. from_chars accepts a minus sign, hence the
        // separate test for it.
        auto [end, ec] = std::from_chars(name.data(), name.data() + std::min<std::size_t>(4, name.size()), n);
        if (ec != std::errc() || end != name.data() + 4 || name[0] == '-' || n < first || n > last) continue;
        lastByNumber[n] = p;
    }
    std::vector<SkinScheme> out;
    for (const auto& [n, file] : lastByNumber) {
        const std::string name = file.filename().string();
        // Cuts the five characters of ".gart", so "8012- Iron.gart" is shown as "8012- Iron".
        out.push_back({file, name.substr(0, name.size() - 5)});
    }
    return out;
}

// The numbers lie outside the slots of artSetSlots, for example weapons 20 to 299 against slots
// 300 to 499, so saved sets are not offered as game arts. The three lists are filled
// independently: the same position in two of them need not mean the same art number.
GameArtLists gameArtLists(ArtSetKind kind)
{
    std::vector<SlotRange> ranges;
    switch (kind) {
    case ArtSetKind::Armor:
        ranges = {{2020, 2175}, {2300, 2312}, {2400, 2419}, {2500, 2510}, {2600, 2610}, {2700, 2714}, {2800, 2825}};
        break;
    case ArtSetKind::Weapon: ranges = {{20, 299}}; break;
    case ArtSetKind::Item: ranges = {{4000, 4099}, {9000, 9199}}; break;
    case ArtSetKind::Schematic: return {};
    }
    const bool item = kind == ArtSetKind::Item;
    const MesFilePtr groundList = atelier::loadMesFile(atelier::projectPath("Conf\\item_ground.mes"));
    const MesFilePtr invenList = atelier::loadMesFile(atelier::projectPath("Conf\\item_inven.mes"));
    // Items have no paper doll view; the null pointer is not read for them, since the loop skips
    // that list.
    const MesFilePtr paperList = item ? nullptr : atelier::loadMesFile(atelier::projectPath("Conf\\item_paper.mes"));

    GameArtLists lists;
    // An optional, because an item's name may be empty: a first empty name still differs from
    // "nothing added yet" and is listed. Just neighbouring repeats are dropped, so A, A, B, A
    // gives A, B, A.
    std::optional<std::string> lastGround;  // the ground art added last
    for (const SlotRange& r : ranges) {
        for (std::int32_t n = r.first; n <= r.last; ++n) {
            const std::string ground = entryOf(groundList, n);
            if (!ground.empty()) {
                if (item) {
                    // Item ground arts are named up to ".ART" in capitals; any other entry
                    // gives an empty name.
                    const std::size_t at = ground.find(".ART");
                    const std::string name = at == std::string::npos ? std::string() : ground.substr(0, at);
                    if (name != lastGround) {
                        lists.ground.push_back(name);
                        lastGround = name;
                    }
                } else if (ground != lastGround) {
                    // The comparison uses the whole entry, the list receives it without its
                    // extension. An empty entry leaves lastGround alone, so equal arts on either
                    // side of a gap still count as repeats.
                    lists.ground.push_back(withoutArtExtension(ground));
                    lastGround = ground;
                }
            }
            const std::string inven = entryOf(invenList, n);
            if (!inven.empty()) lists.inventory.push_back(withoutArtExtension(inven));
            if (!item) {
                const std::string paper = entryOf(paperList, n);
                if (!paper.empty()) lists.paperDoll.push_back(withoutArtExtension(paper));
            }
        }
    }
    return lists;
}

// The paper doll shares the Inventory folder, where SaveArtSet also puts its previews.
fs::path gameArtPreview(ArtView view, const std::string& name)
{
    return atelier::previewPicture(view == ArtView::Ground ? "Conf\\Pics\\Ground\\" : "Conf\\Pics\\Inventory\\", name);
}

// The order of the tests matters: field3 counts just when field4 is 0, and the lowest bit of
// words[1] just when field3 is neither 0 nor 3. With field4 0 and field3 1, an odd word gives
// rings (2720 to 2799), an even one shields (2320 to 2399).
ArmorSlotGroup armorSlotGroup(const ArtSkin& skin)
{
    atelier::ArtIdFields f{};
    atelier::DecodeArtId(f, skin.words[0], skin.words[1]);
    const bool odd = (skin.words[1] & 1) != 0;
    if (f.field4 != 0) return {"  Chest Art  ", {2180, 2279}};
    if (f.field3 == 0) return {"  Boots Art  ", {2620, 2699}};
    if (f.field3 == 3) return {"  Gloves Art  ", {2520, 2599}};
    if (f.field3 == 1) return odd ? ArmorSlotGroup{"  Ring Art  ", {2720, 2799}} : ArmorSlotGroup{"  Shield Art  ", {2320, 2399}};
    return odd ? ArmorSlotGroup{"  Medaillon Art  ", {2830, 2899}} : ArmorSlotGroup{"  Helmet Art  ", {2420, 2499}};
}

SlotListContent slotListContent(ArtSetKind kind, const ArtSkin& skin)
{
    SlotListContent c;
    if (kind == ArtSetKind::Armor || kind == ArtSetKind::Weapon) {
        // The weapon range is the default; armor replaces it and the caption with those of the
        // skin's group.
        SlotRange range{300, 499};
        c.caption = "  Chose a name and slot  ";
        if (kind == ArtSetKind::Armor) {
            const ArmorSlotGroup g = armorSlotGroup(skin);
            c.caption = g.caption;
            range = g.range;
        }
        const fs::path folder = atelier::projectPath(schemeFolderOf(kind));
        const auto schemes = lastSchemeBySlot(folder);
        for (std::int32_t s = range.first; s <= range.last; ++s) {
            // The number, dash and space form the prefix that SaveArtSet and DeleteArtSet keep
            // when they rewrite a line. A slot without a scheme shows just this prefix.
            std::string line = std::to_string(s) + "- ";
            auto it = schemes.find(std::to_string(s));
            if (it != schemes.end()) line += firstLineOf(platform::join(folder, it->second));
            c.lines.push_back(line);
        }
        return c;
    }
    const bool item = kind == ArtSetKind::Item;
    c.caption = item ? "  Potion Art  " : "  Schematic Art  ";
    const MesFilePtr list = atelier::loadMesFile(atelier::projectPath(item ? "Conf\\item_inven.mes" : "Conf\\interface.mes"));
    const SlotRange range = item ? SlotRange{4100, 4199} : SlotRange{850, 949};
    // When the list file is missing, each slot still gets its line, with nothing after the prefix.
    for (std::int32_t s = range.first; s <= range.last; ++s) c.lines.push_back(std::to_string(s) + "- " + entryOf(list, s));
    return c;
}

// Reads back the prefix that slotListContent writes: "2180- Dragon" gives 2180 for armor, "300-
// Axe" gives 300 for weapons. Whether the number is a slot of the kind is left to isArtSetSlot.
std::optional<std::int32_t> slotOfLine(ArtSetKind kind, std::string_view line)
{
    const std::size_t width = (kind == ArtSetKind::Armor || kind == ArtSetKind::Item) ? 4 : 3;
    const std::string_view digits = line.substr(0, std::min(width, line.size()));
    std::int32_t slot = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
    // The whole width must be digits: "30- " for a weapon is cut to "30-", parsing stops before
    // the dash, and nothing is returned. The test for an empty line comes first, so digits[0] is
    // not read there.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || digits[0] == '-') return std::nullopt;
    return slot;
}

} // namespace art
