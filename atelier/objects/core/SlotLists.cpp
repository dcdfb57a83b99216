// Rows of the saved-slot lists and the copy of an object into its slot.
#include "atelier/objects/core/SlotLists.h"

#include <charconv>
#include <map>
#include <system_error>

#include "atelier/shell/core/Helpers.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"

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
        std::string description = ReadProtoDescription(slotFilePath(folder, it->second));
        rows.push_back({n, usedSlotRowText(text, description, it->second), it->second});
    }
    return rows;
}

std::string usedSlotRowText(const std::string& head, const std::string& description, const std::string& fileName)
{
    return head + platform::fromCp1252(description).toStdString() + "  <" +
           platform::fileNameForDisplay(fileName).toStdString() + ">";
}

std::filesystem::path slotFilePath(const std::filesystem::path& folder, const std::string& fileName)
{
    return platform::resolveCase(folder) / fileName;
}

bool slotHasFile(const std::filesystem::path& folder, std::int32_t number)
{
    return slotFilesByNumber(folder).count(number) > 0;
}

std::optional<std::string> slotFileName(std::int32_t slot, const std::string& internalNameText, std::string* why)
{
    auto refuse = [why](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::size_t dash = internalNameText.find('-');
    if (dash == std::string::npos) return refuse("the internal name has no number in front of a \"-\"");
    const std::string name = slotPrefix(slot) + " -" +
                             platform::gameTextToFileName(internalNameText.substr(dash + 1)) + ".pro";
    if (!platform::isPlainName(name))
        return refuse("\"" + name + "\" is no file name of the folder (it holds \"/\", \"\\\" or \":\")");
    // The longest name the file systems the project lives on take, in bytes.
    constexpr std::size_t kLongestName = 255;
    if (name.size() > kLongestName)
        return refuse("the file name would be " + std::to_string(name.size()) + " bytes long, more than " +
                      std::to_string(kLongestName));
    return name;
}

std::filesystem::path moveIntoSlot(const std::filesystem::path& folder, std::int32_t slot,
                                   const std::filesystem::path& current, const std::string& newName)
{
    platform::Bytes bytes = platform::readFile(current);
    // The lookup ignores letter case: an existing file named so in another case is the target.
    const std::filesystem::path target = platform::join(folder, newName);
    platform::writeFileAtomic(target, bytes);
    // Every other file of the slot goes; the file just written stays, by the name it has on disk.
    const std::string written = target.filename().string();
    for (const auto& f : platform::listFolder(folder, slotPrefix(slot) + " -*.pro", platform::ListKind::Files)) {
        if (f.filename().string() == written) continue;
        std::error_code ec;
        std::filesystem::remove(f, ec);
    }
    return target;
}

} // namespace atelier
