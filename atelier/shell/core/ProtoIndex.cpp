// Per-command index of prototype folders and descriptions.
#include "atelier/shell/core/ProtoIndex.h"

#include <cctype>
#include <cstdio>
#include <system_error>

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"

namespace atelier {

namespace {

// Bucket key for the listing: the first six characters in lower case, so names differing only in
// case share a bucket. A name shorter than six characters is its own key.
std::string prefixKey(std::string_view name)
{
    std::string k(name.substr(0, 6));
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

} // namespace

ProtoIndex::ProtoIndex()
    : weapons_(projectPath(ProtoRanges.weapons.folder)),
      armor_(projectPath(ProtoRanges.armor.folder)),
      items_(projectPath(ProtoRanges.items.folder)),
      schematics_(projectPath(ProtoRanges.schematics.folder)),
      gameProto_(gamePath("data\\proto\\"))
{
}

// Lists a folder on its first request and answers from that listing afterwards, so files added or
// removed later go unseen by this index.
const ProtoIndex::Folder& ProtoIndex::folder(const std::filesystem::path& path)
{
    std::string key = path.string();
    auto it = folders_.find(key);
    if (it != folders_.end()) return it->second;
    Folder f;
    // A folder that is not absolute (no game configured) lists nothing rather than the
    // current folder.
    if (path.is_absolute()) {
        for (const auto& p : platform::listFolder(path, "*", platform::ListKind::Both)) {
            f.names.push_back(p.filename().string());
            // Buckets hold positions in names, in listing order, which lastFile relies on.
            f.byPrefix[prefixKey(f.names.back())].push_back(f.names.size() - 1);
        }
    }
    return folders_.emplace(key, std::move(f)).first->second;
}

// Builds the mask from n and tests only the names in its bucket: 1234 gives "001234 - *.pro" and
// the bucket "001234".
std::string ProtoIndex::lastFile(const std::filesystem::path& path, std::int32_t n)
{
    char mask[32];
    std::snprintf(mask, sizeof mask, "%.6d - *.pro", n);
    const Folder& f = folder(path);
    auto it = f.byPrefix.find(prefixKey(mask));
    if (it == f.byPrefix.end()) return {};
    // Walking backwards makes the last listed match win when several files carry the same number.
    for (auto i = it->second.rbegin(); i != it->second.rend(); ++i)
        if (platform::wildcardMatch(mask, f.names[*i])) return f.names[*i];
    return {};
}

std::shared_ptr<const MesFileData> ProtoIndex::descriptions()
{
    if (!desc_) desc_ = requireMesFile(projectPath("Conf\\description.mes"));
    return desc_;
}

// Empty when the path is no regular file, such as a folder whose name matched the mask, or when no
// description number can be read from it.
std::string ProtoIndex::description(const std::filesystem::path& protoFile)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(platform::resolveCase(protoFile), ec)) return {};
    std::int32_t d = 0;
    if (!readDescriptionNumber(protoFile, d)) return {};
    return descriptionText(*descriptions(), d);
}

std::string ProtoIndex::protoName(std::int32_t n)
{
    // The folders in the order ProtoFolderForNumber tests the ranges, found once per command.
    const ProtoRangeTable& r = ProtoRanges;
    // The first range holding n wins, so schematics take precedence over items; a number outside
    // all four goes to the game's folder.
    const std::filesystem::path& dir = r.weapons.contains(n)      ? weapons_
                                       : r.armor.contains(n)      ? armor_
                                       : r.schematics.contains(n) ? schematics_
                                       : !r.items.contains(n)     ? gameProto_
                                                                  : items_;
    std::string name = lastFile(dir, n);
    // A file that is found settles the answer, even when its description comes out empty.
    if (!name.empty()) return description(dir / name);
    // Compares addresses, not paths: dir refers to the member chosen above.
    if (&dir != &gameProto_) return {};
    // Without a file, a number outside the ranges takes the entry 20 below it: 1020 reads entry
    // 1000.
    return mesEntryText(*descriptions(), n - 20, 0);
}

} // namespace atelier
