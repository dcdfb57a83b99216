// Building "Conf\backgrnd2.mes" from the project's background slots.
#include "atelier/shell/core/InstallBackgrounds.h"

#include <system_error>
#include <vector>

#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

namespace fs = std::filesystem;

namespace {

std::string key(std::int32_t n)
{
    return "{" + std::to_string(n) + "}{";
}

// The first project slot whose first entry this line holds and which is not empty.
std::int32_t filledSlotOfLine(const std::string& line)
{
    for (std::int32_t off = kFirstProjectBackgroundSlot; off <= kLastBackgroundSlot; off += 10) {
        if (line.find(key(off)) != std::string::npos &&
            line.find("{" + std::to_string(off) + "}{}") == std::string::npos)
            return off;
    }
    return -1;
}

} // namespace

std::string buildBackgroundListText(const fs::path& baseList, const fs::path& slotFile)
{
    std::string out = platform::readFileText(baseList);
    const std::vector<std::string> lines = platform::readLines(slotFile);
    std::int32_t g = kFirstProjectBackgroundSlot;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::int32_t off = filledSlotOfLine(lines[i]);
        if (off < 0) continue;
        out += "\r\n";
        out += key(g) + ReadMesEntry(slotFile, off, false) + "}\r\n";
        // The slot's other four entries are expected on the next four lines, which are skipped.
        for (std::int32_t k = 1; k <= 4; ++k) {
            out += key(g + k) + ReadMesEntry(slotFile, off + k, false) + "}\r\n";
            ++i;
        }
        g += 10;
    }
    return out;
}

void BuildBackgroundList()
{
    fs::path base = projectPath("Conf\\backgrnd_tmp.mes");
    fs::path slots = projectPath("Conf\\backgrnd.mes");
    std::string text = buildBackgroundListText(base, slots);
    platform::writeFileAtomic(projectPath("Conf\\backgrnd2.mes"), text);
}

} // namespace atelier
