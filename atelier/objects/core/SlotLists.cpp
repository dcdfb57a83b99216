// Rows of the saved-slot lists and the copy of an object into its slot.
#include "atelier/objects/core/SlotLists.h"

#include <charconv>
#include <map>
#include <system_error>

#include "atelier/shell/core/Helpers.h"
#include "platform/Files.h"

namespace atelier {

namespace {
std::string slotPrefix(std::int32_t slot)
{
    return "00" + std::to_string(slot);
}
} // namespace

std::map<std::int32_t, std::string> slotFilesByNumber(const std::filesystem::path& folder)
{
    // The folder is listed once, sorted; the last file of a number wins.
    std::map<std::int32_t, std::string> byNumber;
    for (const auto& f : platform::listFolder(folder, "?????? - *.pro", platform::ListKind::Files)) {
        std::string name = f.filename().string();
        std::int32_t n = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + 6, n);
        if (ec != std::errc() || end != name.data() + 6 || name[0] == '-' || name[0] == '+') continue;
        byNumber[n] = name;
    }
    return byNumber;
}

std::vector<SlotRow> slotListRows(const std::filesystem::path& folder, std::int32_t first, std::int32_t last,
                                  bool usedOnly)
{
    std::map<std::int32_t, std::string> files = slotFilesByNumber(folder);
    std::vector<SlotRow> rows;
    for (std::int32_t n = first; n <= last; ++n) {
        auto it = files.find(n);
        std::string text = std::to_string(n) + "- [NEW]  ";
        if (it == files.end()) {
            if (!usedOnly) rows.push_back({n, text, {}});
            continue;
        }
        std::string description = ReadProtoDescription(platform::join(folder, it->second));
        rows.push_back({n, text + description + "  <" + it->second + ">", it->second});
    }
    return rows;
}

std::optional<std::string> slotFileName(std::int32_t slot, const std::string& internalNameText)
{
    std::size_t dash = internalNameText.find('-');
    if (dash == std::string::npos) return std::nullopt;
    std::string name = slotPrefix(slot) + " -" + internalNameText.substr(dash + 1) + ".pro";
    if (!platform::isPlainName(name)) return std::nullopt;
    return name;
}

std::filesystem::path moveIntoSlot(const std::filesystem::path& folder, std::int32_t slot,
                                   const std::filesystem::path& current, const std::string& newName)
{
    platform::Bytes bytes = platform::readFile(current);
    std::filesystem::path target = platform::join(folder, newName);
    platform::writeFileAtomic(target, bytes);
    for (const auto& f : platform::listFolder(folder, slotPrefix(slot) + " -*.pro", platform::ListKind::Files)) {
        if (f.filename().string() == newName) continue;
        std::error_code ec;
        std::filesystem::remove(platform::join(folder, f.filename().string()), ec);
    }
    return target;
}

} // namespace atelier
