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

std::vector<std::string> slotListRows(const std::filesystem::path& folder, std::int32_t first,
                                      std::int32_t last, bool usedOnly)
{
    // The folder is listed once and indexed by slot; the listing is sorted, so the last file of
    // a slot wins, as the mask search by slot would have it.
    std::map<std::int32_t, std::string> bySlot;
    for (const auto& f : platform::listFolder(folder, "00* - *.pro", platform::ListKind::Files)) {
        std::string name = f.filename().string();
        std::size_t cut = name.find(" - ");
        std::int32_t n = 0;
        auto [end, ec] = std::from_chars(name.data() + 2, name.data() + cut, n);
        if (ec != std::errc() || end != name.data() + cut) continue;
        if (!platform::wildcardMatch(slotPrefix(n) + " - *.pro", name)) continue;
        bySlot[n] = name;
    }
    std::vector<std::string> rows;
    for (std::int32_t n = first; n <= last; ++n) {
        auto it = bySlot.find(n);
        std::string found = it == bySlot.end() ? std::string() : it->second;
        std::string row = std::to_string(n) + "- [NEW]  ";
        if (found.empty()) {
            if (!usedOnly) rows.push_back(row);
            continue;
        }
        std::string description = ReadProtoDescription(platform::join(folder, found));
        rows.push_back(row + description + "  <" + found + ">");
    }
    return rows;
}

std::optional<std::int32_t> slotNumberOfRow(const std::string& row)
{
    std::string head = row.substr(0, row.find('-'));
    std::int32_t n = 0;
    auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), n);
    if (head.empty() || ec != std::errc() || end != head.data() + head.size()) return std::nullopt;
    return n;
}

std::string fileNameOfRow(const std::string& row)
{
    // The description before it may hold "<" and ">" of its own: the name is the last "<...>".
    std::size_t open = row.rfind('<');
    std::size_t close = row.rfind('>');
    if (open == std::string::npos || close == std::string::npos || close <= open) return {};
    std::string name = row.substr(open + 1, close - open - 1);
    return platform::isPlainName(name) ? name : std::string();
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
