// Saving and deleting art sets.
#include "atelier/art/core/ArtSet.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "atelier/art/core/ArtNames.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"

namespace art {

namespace fs = std::filesystem;

namespace {

// One row of this table holds everything in which the kinds differ, so saving and deleting share
// one code path. The vectors are read in parallel: missingTexts and previewFolders by view,
// viewOfList by list. The length of missingTexts is also the number of views a request must bring,
// so a kind that gains a view needs a new element in both per-view vectors.
struct KindInfo {
    const char* noun;                       // "Armor"
    std::vector<const char*> lists;         // art-name lists, in entry order
    const char* artFolder;                  // packing folder of the art files
    const char* placeholder;                // the free-slot entry
    std::vector<const char*> missingTexts;  // per view
    const char* missingCaption;
    std::vector<const char*> previewFolders;  // per view, below "Conf\Pics\" and "Conf\NewContent\Pics\"
    // For armor {1, 0, 2} pairs with the lists in their order: item_inven.mes takes view 1
    // (inventory), item_ground.mes view 0 (ground), item_paper.mes view 2.
    std::vector<int> viewOfList;            // which view's art name each list receives
    const char* schemeFolder;               // below "Conf\", empty when the kind has no scheme
    // Counts the slot number, the dash and the space: "2180- " is 6 characters, "300- " is 5. It
    // must match the lines that slotListContent builds.
    std::size_t keepOnSave;                 // characters of the slot line kept on saving
    // For armor and weapons one less than keepOnSave, which leaves "2180-" without the space.
    // Items and schematics keep the space, since the placeholder is appended after it.
    std::size_t keepOnDelete;
};

// Views: 0 ground, 1 inventory, 2 paper doll (schematics: 0 the drawing).
const KindInfo& info(ArtSetKind kind)
{
    // The rows are function statics, built on the first call, so the returned reference stays
    // valid between calls.
    static const KindInfo armor{
        "Armor", {"Conf\\item_inven.mes", "Conf\\item_ground.mes", "Conf\\item_paper.mes"},
        "Pack\\Current\\art\\item\\", "needart.art",
        {"Please select a Ground Art ...", "Please select an Inventory Art ...", "Please select a PaperDoll Art ..."},
        "Missing Files", {"Ground\\", "Inventory\\", "Inventory\\"}, {1, 0, 2},
        "GraphicSchemes\\", 6, 5};
    static const KindInfo weapon{
        "Weapon", {"Conf\\item_inven.mes", "Conf\\item_ground.mes", "Conf\\item_paper.mes"},
        "Pack\\Current\\art\\item\\", "needart.art",
        {"Please select a Ground Art ...", "Please select an Inventory Art ...", "Please select a PaperDoll Art ..."},
        "Missing Files", {"Ground\\", "Inventory\\", "Inventory\\"}, {1, 0, 2},
        "GraphicSchemes\\Weapon\\", 5, 4};
    static const KindInfo item{
        "Item", {"Conf\\item_inven.mes", "Conf\\item_ground.mes"},
        "Pack\\Current\\art\\item\\", "needart.art",
        {"Please select a Ground Art ...", "Please select an Inventory Art ..."},
        "Missing Files", {"Ground\\", "Inventory\\"}, {1, 0}, "", 6, 6};
    static const KindInfo schematic{
        "Schematic", {"Conf\\interface.mes"}, "Pack\\Current\\art\\interface\\", "blank_scheme.art",
        {"Please select a Schematic Art ..."}, "Missing File", {"Interface\\"}, {0}, "", 5, 5};
    switch (kind) {
    case ArtSetKind::Armor: return armor;
    case ArtSetKind::Weapon: return weapon;
    case ArtSetKind::Item: return item;
    case ArtSetKind::Schematic: return schematic;
    }
    // Reached just for a value outside the enumeration, since the switch returns for each
    // enumerator.
    return armor;
}

// Hands the caller's slot line back untouched, which is how a refused or failed request leaves the
// slot list as it was.
ArtSetResult failure(const std::string& caption, const std::string& message, const std::string& slotLine,
                     ArtSetIcon icon = ArtSetIcon::Information)
{
    return {false, caption, message, icon, slotLine};
}

std::string lower(std::string s)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whether the key "{n}{" stands on a line that is not commented out before it.
bool holdsEntryLine(const fs::path& list, std::int32_t n)
{
    auto data = atelier::loadMesFile(list);
    // A list that cannot be loaded counts as holding no entry, so SaveArtSet refuses the save
    // instead of going on without that list.
    if (!data) return false;
    const std::string key = atelier::mesSearchKey(n);
    auto it = data->keyLines.find(n);
    if (it == data->keyLines.end()) return false;
    // A number can stand on several lines; one live line is enough. "// {2180}{a.art}" has its
    // "//" before the key and does not count, while "{2180}{a.art} // note" does.
    for (std::int32_t i : it->second) {
        const std::string& line = data->lines[static_cast<std::size_t>(i)];
        std::size_t k = line.find(key), c = line.find("//");
        if (k != std::string::npos && (c == std::string::npos || c > k)) return true;
    }
    return false;
}

// Every art name that an entry of the list names, leaving out the entries of `exceptSlot`.
void collectNames(const fs::path& list, std::int32_t exceptSlot, std::set<std::string>& names)
{
    // Reads the raw lines instead of looking numbers up, so repeated entries of one number are all
    // seen. A list that cannot be loaded adds no names.
    auto data = atelier::loadMesFile(list);
    if (!data) return;
    for (const std::string& line : data->lines) {
        std::size_t open = line.find('{');
        // Starting at 0 when there is no "{" just keeps the search valid; the next line drops such
        // a line anyway.
        std::size_t mid = line.find("}{", open == std::string::npos ? 0 : open);
        if (open == std::string::npos || mid == std::string::npos) continue;
        std::size_t comment = line.find("//");
        if (comment != std::string::npos && comment < open) continue;
        // For "{4100}{abc.art}" open is 0 and mid is 5, so the number is "4100"; the text starts
        // at 7 and ends before the brace at 14, giving "abc.art".
        std::string number = line.substr(open + 1, mid - open - 1);
        if (number == std::to_string(exceptSlot)) continue;
        std::size_t close = line.find('}', mid + 2);
        // Without a closing brace the rest of the line is taken as the name.
        std::string text = line.substr(mid + 2, close == std::string::npos ? std::string::npos : close - mid - 2);
        // Stored in lower case because DeleteArtSet looks names up in lower case; "Sword.ART" and
        // "sword.art" must count as the same art.
        names.insert(lower(text));
    }
}

std::string slotText(std::int32_t slot) { return std::to_string(slot); }

// Root "Conf\Pics\", folder "Ground\" and base "sword" give "Conf\Pics\Ground\sword_0_0_0.bmp".
// The base is expected without ".art" and already in the file-name encoding.
fs::path preview(const std::string& root, const std::string& folder, const std::string& base)
{
    return atelier::projectPath(root + folder + base + "_0_0_0.bmp");
}

// The schemes of a slot ("S-*.gart") in a folder, in listing order.
std::vector<fs::path> slotSchemes(const fs::path& folder, std::int32_t slot)
{
    // The dash right after the number ends it, so a search for slot 300 does not pick up names
    // that begin with 3001.
    return platform::listFolder(folder, slotText(slot) + "-*.gart", platform::ListKind::Files);
}

} // namespace

// Both ends of a range belong to it. The same numbers stand in armorSlotGroup and slotListContent,
// which offer the slots to the user; a range changed in one place must be changed in the other, or
// the editor lists slots that saving refuses.
const std::vector<SlotRange>& artSetSlots(ArtSetKind kind)
{
    static const std::vector<SlotRange> armor = {{2180, 2279}, {2320, 2399}, {2420, 2499}, {2520, 2599},
                                                 {2620, 2699}, {2720, 2799}, {2830, 2899}};
    static const std::vector<SlotRange> weapon = {{300, 499}};
    static const std::vector<SlotRange> item = {{4100, 4199}};
    static const std::vector<SlotRange> schematic = {{850, 949}};
    switch (kind) {
    case ArtSetKind::Armor: return armor;
    case ArtSetKind::Weapon: return weapon;
    case ArtSetKind::Item: return item;
    case ArtSetKind::Schematic: return schematic;
    }
    return armor;
}

bool isArtSetSlot(ArtSetKind kind, std::int32_t slot)
{
    // The armor ranges have gaps: 2279 is a slot, 2280 to 2319 are not, and 2320 is again.
    for (const SlotRange& r : artSetSlots(kind))
        if (slot >= r.first && slot <= r.last) return true;
    return false;
}

// Works in numbered steps: refusals come first, then files, then list entries, then the scheme. A
// copy that fails in step 3 returns before the entries change, so the lists are not pointed at art
// that was not copied; files copied up to then stay.
ArtSetResult SaveArtSet(const ArtSetRequest& rq)
{
    const KindInfo& k = info(rq.kind);
    const bool withScheme = rq.kind == ArtSetKind::Armor || rq.kind == ArtSetKind::Weapon;
    if (!isArtSetSlot(rq.kind, rq.slot))
        return failure("Wrong Slot", slotText(rq.slot) + " is not a slot of " + lower(k.noun) + " art sets.",
                       rq.slotLine, ArtSetIcon::Warning);
    // Later steps index the views by the table's per-view vectors, so the count must match
    // exactly. The message names the first view that is absent: one view for armor gives index 1,
    // the inventory text. Too many views are clamped to the last text.
    if (rq.views.size() != k.missingTexts.size())
        return failure("Missing Files", k.missingTexts[std::min(rq.views.size(), k.missingTexts.size() - 1)],
                       rq.slotLine);

    // 1. Every view is checked before anything is copied. The art names go into the lists in the
    // game's code page (a chosen file's name it cannot hold is refused here, by
    // platform::UnrepresentableText); the copies keep the chosen files' names.
    std::vector<std::string> artNames;
    // Fills artNames with one name per view, in view order; the preview check, the copies and
    // viewOfList all rely on that order.
    for (std::size_t v = 0; v < rq.views.size(); ++v) {
        const ArtSetView& view = rq.views[v];
        // With an error code, is_regular_file answers false for a path it cannot examine instead
        // of throwing, so such a path ends in the "please select" message.
        std::error_code ec;
        if (view.useGameArt && rq.kind != ArtSetKind::Schematic) {
            // An empty choice stays empty instead of becoming ".art", so the test for empty names
            // below can catch it.
            artNames.push_back(view.gameArtName.empty() ? std::string() : view.gameArtName + ".art");
        } else if (fs::is_regular_file(view.picture, ec) && fs::is_regular_file(view.artFile, ec)) {
            artNames.push_back(platform::fileNameToGameText(view.artFile.filename().string()));
        } else {
            return failure(k.missingCaption, k.missingTexts[v], rq.slotLine);
        }
    }
    // For armor and weapons an empty art name and an empty set name share one message. The other
    // kinds have no set name, so there just the art names matter.
    bool anyEmpty = std::any_of(artNames.begin(), artNames.end(), [](const std::string& s) { return s.empty(); });
    if (withScheme) {
        if (anyEmpty || rq.setName.empty())
            return failure("Missing Name", "Please select a Name for your set.", rq.slotLine);
    } else if (anyEmpty) {
        return failure("Missing Something", "Something went wrong. Please try to restart Vorlane Atelier.",
                       rq.slotLine);
    }
    for (std::size_t v = 0; v < artNames.size(); ++v) {
        const std::string& name = artNames[v];
        // More than four characters are required because the last four are cut off below and in
        // step 3; a shorter name would make size() - 4 wrap around.
        if (!platform::isPlainName(name) || name.size() <= 4)
            return failure("Wrong Name", "\"" + name + "\" is not a plain art file name.", rq.slotLine,
                           ArtSetIcon::Warning);
        // The preview of a chosen art is named after it: a name the folder cannot hold stops the
        // save before anything is written.
        if (rq.views[v].useGameArt && rq.kind != ArtSetKind::Schematic) continue;
        // "sword.art" gives "sword_0_0_0.bmp", six bytes longer than the art name, so a preview
        // can be too long where the art file itself would still fit.
        const std::string previewName = platform::gameTextToFileName(name.substr(0, name.size() - 4)) + "_0_0_0.bmp";
        if (const std::string why = whyNotAFileName(previewName); !why.empty())
            return failure("Wrong Name", "The preview of \"" + name + "\" cannot be named after it: " + why + ".",
                           rq.slotLine, ArtSetIcon::Warning);
    }
    // The set name is game text (Windows-1252); the scheme's file is named in the file system's encoding.
    const std::string schemeName =
        platform::gameTextToFileName(slotText(rq.slot) + "- " + rq.setName + ".gart");
    // A name such as "2180- Dragon.gart" begins with the slot number and a dash, which is what
    // slotSchemes and the slot list search for.
    if (withScheme) {
        if (const std::string why = whyNotAFileName(schemeName); !why.empty())
            return failure("Wrong Name", "The set name \"" + rq.setName + "\" cannot be part of a file name: " + why + ".",
                           rq.slotLine, ArtSetIcon::Warning);
    }

    // 2. The lists must hold the slot's entry line, the skin must reach the slot.
    for (const char* list : k.lists)
        if (!holdsEntryLine(atelier::projectPath(list), rq.slot))
            return failure("Missing Entry", std::string("\"") + list + "\" holds no entry for slot " +
                                                slotText(rq.slot) + "; nothing was saved.",
                           rq.slotLine, ArtSetIcon::Warning);
    // Kept for step 5, where the same base goes into the art word; the check below therefore
    // covers the very slot and base that are encoded. Kinds without a scheme leave it at 0 and do
    // not use it.
    std::uint16_t base = withScheme ? skinBaseNumber(rq.skin) : 0;
    if (withScheme && !slotFitsSkin(rq.slot, base))
        return failure("Wrong Slot", "Slot " + slotText(rq.slot) + " lies outside the range of the chosen skin "
                                     "(art numbers from " + std::to_string(base) + ").",
                       rq.slotLine, ArtSetIcon::Warning);

    // 3. Art files and previews.
    const fs::path artFolder = atelier::projectPath(k.artFolder);
    platform::ensureFolder(artFolder);
    for (std::size_t v = 0; v < rq.views.size(); ++v) {
        const ArtSetView& view = rq.views[v];
        // The same condition as in the checks above: views skipped there had no preview name
        // tested, so they must be skipped here too.
        if (view.useGameArt && rq.kind != ArtSetKind::Schematic) continue;
        // The copies are named after the art name the lists give, as the game finds them.
        const std::string fileName = platform::gameTextToFileName(artNames[v]);
        // Built in the same way as the preview name tested in step 1, so the name that was checked
        // is the name that is written.
        const std::string base4 = platform::gameTextToFileName(artNames[v].substr(0, artNames[v].size() - 4));
        bool copied = platform::copyFile(view.artFile, artFolder / fileName);
        // The picture goes below both roots; gameArtPreview reads the one below "Conf\Pics\".
        for (const char* root : {"Conf\\Pics\\", "Conf\\NewContent\\Pics\\"}) {
            fs::path to = preview(root, k.previewFolders[v], base4);
            platform::ensureFolder(to.parent_path());
            // The copy stands before "&& copied" so that it is still tried after an earlier one
            // failed; one failure is enough to end the save after this view.
            copied = platform::copyFile(view.picture, to) && copied;
        }
        if (!copied)
            return failure("Art Not Saved", "The files of \"" + artNames[v] + "\" could not be copied.",
                           rq.slotLine, ArtSetIcon::Error);
    }

    // 4. Entries.
    for (std::size_t l = 0; l < k.lists.size(); ++l) {
        // For armor slot 2180 the first list, item_inven.mes, receives artNames[1], for instance
        // "{2180}{sword.art}". Step 2 has made sure that each list holds a line for the slot.
        const std::string line = "{" + slotText(rq.slot) + "}{" + artNames[static_cast<std::size_t>(k.viewOfList[l])] + "}";
        atelier::ReplaceMesLine(atelier::projectPath(k.lists[l]), rq.slot, line);
    }

    // 5. The scheme: the new one is written before the slot's old ones are deleted.
    if (withScheme) {
        GraphicScheme s;
        s.name = rq.setName;
        s.kind = rq.skin.kind;
        // The new set starts as a copy of the current skin's words; just words 1, 5 and 7 are
        // replaced, all three by the same word for the slot.
        s.words = rq.skin.words;
        std::uint16_t w = EncodeSetArtWord(rq.slot, base, rq.skin.kind);
        s.words[1] = w;  // inventory
        s.words[5] = w;  // worn
        s.words[7] = w;  // ground
        for (const std::string root : {"Conf\\", "Conf\\NewContent\\Schemes\\"}) {
            // The two roots are laid out differently: a weapon scheme goes to
            // "Conf\GraphicSchemes\Weapon\" and to "Conf\NewContent\Schemes\Weapon\", an armor
            // scheme to the same folders without "Weapon\". DeleteArtSet spells out the same
            // pairs.
            std::string sub = root == "Conf\\" ? k.schemeFolder : (rq.kind == ArtSetKind::Weapon ? "Weapon\\" : "");
            fs::path folder = atelier::projectPath(root + sub);
            platform::ensureFolder(folder);
            fs::path target = folder / schemeName;
            writeGraphicScheme(target, s);
            // Case is ignored because a Windows folder treats "2180- dragon.gart" and "2180-
            // Dragon.gart" as one file; an exact comparison could delete the scheme just written
            // when the listing shows the older spelling.
            for (const fs::path& old : slotSchemes(folder, rq.slot))
                if (!platform::equalsIgnoringCase(old.filename().string(), schemeName)) {
                    // An old scheme that cannot be removed does not fail the save, since the new
                    // one is already in place.
                    std::error_code ec;
                    fs::remove(old, ec);
                }
        }
    }

    ArtSetResult r;
    r.ok = true;
    r.caption = "Art Saved";
    r.message = std::string(k.noun) + " Art has been saved successfully!\n\rYour new art won't appear until you restart the Atelier.";
    // Matches what slotListContent shows for these kinds: the item_inven.mes entry for an item,
    // which is view 1, and the single interface.mes entry for a schematic.
    std::string tail = withScheme ? rq.setName : rq.kind == ArtSetKind::Item ? artNames[1] : artNames[0];
    // "2180- Old" with the name "Dragon" becomes "2180- Dragon".
    r.slotLine = rq.slotLine.substr(0, std::min(k.keepOnSave, rq.slotLine.size())) + tail;
    return r;
}

std::string deleteArtSetQuestion(ArtSetKind kind)
{
    return kind == ArtSetKind::Schematic ? "Delete this art set?\n\rYou may need to change items using this set."
                                         : "Delete this art set?\n\rYou may need to change items using this.";
}

// The names are read first, because resetting the entries to the placeholder wipes them out. Then
// the schemes, the entries and last the art files go. Preview pictures are not touched.
ArtSetResult DeleteArtSet(ArtSetKind kind, std::int32_t slot, const std::string& slotLine)
{
    const KindInfo& k = info(kind);
    if (!isArtSetSlot(kind, slot))
        return failure("Wrong Slot", slotText(slot) + " is not a slot of " + lower(k.noun) + " art sets.", slotLine,
                       ArtSetIcon::Warning);
    // For armor just the schemes are deleted; its entries and art files stay.
    const bool deletesArt = kind != ArtSetKind::Armor;

    // The art files the slot names, each checked to be a plain name inside the packing folder.
    std::vector<std::string> named;
    if (deletesArt) {
        std::vector<const char*> order = k.lists;
        // This order decides which bad entry is reported when several lists hold one.
        if (kind == ArtSetKind::Weapon) order = {"Conf\\item_inven.mes", "Conf\\item_paper.mes", "Conf\\item_ground.mes"};
        for (const char* list : order) {
            std::string text = atelier::ReadMesEntry(atelier::projectPath(list), slot, false);
            // A list without a name for the slot is no error; there is simply no file to consider
            // for it.
            if (text.empty()) continue;
            if (!platform::isPlainName(text))
                return failure("Wrong Entry", "Entry " + slotText(slot) + " of \"" + list +
                                                  "\" names \"" + text + "\", which is not a plain art file name; "
                                                  "nothing was deleted.",
                               slotLine, ArtSetIcon::Warning);
            named.push_back(text);
        }
    }

    if (!std::string(k.schemeFolder).empty()) {
        fs::path folder = atelier::projectPath(std::string("Conf\\") + k.schemeFolder);
        fs::path copies = atelier::projectPath(kind == ArtSetKind::Weapon ? "Conf\\NewContent\\Schemes\\Weapon\\"
                                                                          : "Conf\\NewContent\\Schemes\\");
        // Just the main folder is listed; the copy is found through the same file name. Errors are
        // ignored, so a copy that is already gone does not stop the deletion.
        for (const fs::path& scheme : slotSchemes(folder, slot)) {
            std::error_code ec;
            fs::remove(platform::join(copies, scheme.filename().string()), ec);
            fs::remove(scheme, ec);
        }
    }

    if (deletesArt) {
        // The entry line stays with its number, for instance "{300}{needart.art}", so
        // holdsEntryLine still finds it and the slot can be saved again.
        const std::string placeholder = "{" + slotText(slot) + "}{" + k.placeholder + "}";
        for (const char* list : k.lists) atelier::ReplaceMesLine(atelier::projectPath(list), slot, placeholder);
        // Art that another entry still names stays.
        std::set<std::string> stillNamed;
        // All four lists are searched whatever the kind, because a name may also be used by an
        // entry in a list that this kind does not write.
        for (const char* list : {"Conf\\item_inven.mes", "Conf\\item_ground.mes", "Conf\\item_paper.mes",
                                 "Conf\\interface.mes"})
            collectNames(atelier::projectPath(list), slot, stillNamed);
        // A slot that is already free names the placeholder art itself; without this line,
        // deleting such a slot could remove the file that the free slots share.
        stillNamed.insert(lower(k.placeholder));
        const fs::path artFolder = atelier::projectPath(k.artFolder);
        for (const std::string& name : named) {
            if (stillNamed.count(lower(name))) continue;
            // The entry is game text; the file carries its name in the file system's encoding.
            fs::path file = platform::join(artFolder, platform::gameTextToFileName(name));
            std::error_code ec;
            // Folders are left alone and a missing file is passed over. That also covers a weapon
            // whose lists name one art twice: the second round finds nothing to remove.
            if (fs::is_regular_file(file, ec)) fs::remove(file, ec);
        }
    }

    ArtSetResult r;
    r.ok = true;
    r.caption = "Art Deleted";
    // An armor line "2180- Dragon" becomes "2180-", an item line "4100- abc.art" becomes "4100-
    // needart.art".
    r.slotLine = slotLine.substr(0, std::min(k.keepOnDelete, slotLine.size()));
    if (kind == ArtSetKind::Item || kind == ArtSetKind::Schematic) r.slotLine += k.placeholder;
    return r;
}

} // namespace art
