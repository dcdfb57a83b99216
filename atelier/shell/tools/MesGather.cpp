// Gathering the game's message files from its archives and loose files.
#include "atelier/shell/tools/MesGather.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "archive/core/DatLib.h"
#include "platform/Files.h"

namespace mesgather {

namespace {

// The number of "vorlane<N>.dat" (any letter case), or nothing for another name.
std::optional<unsigned long> archiveNumber(const std::string& name)
{
    const std::string head = "vorlane", tail = ".dat";
    // Head and tail take 11 characters, so plain "vorlane.dat" is turned away for having no
    // number, while "vorlane12.dat" with 13 leaves "12".
    if (name.size() <= head.size() + tail.size()) return std::nullopt;
    if (!platform::equalsIgnoringCase(name.substr(0, head.size()), head) ||
        !platform::equalsIgnoringCase(name.substr(name.size() - tail.size()), tail))
        return std::nullopt;
    std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // Nine digits at most keep the value within 999999999, which fits a 32-bit unsigned long, so
    // stoul() can't overflow. A sign or space is refused here too.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoul(digits);
}

// An archive with its directory already read, so Gather() opens each one once and then searches it
// for all the wanted files.
struct Archive {
    fs::path path;
    vordat::datfileheader dir;
};

std::string dataPath(const std::string& source) { return "data\\" + source; }

} // namespace

// Each entry pairs an output name with its sources in order of preference. One source may feed
// several outputs, as "rules\InvenSource.mes" does for two.
const std::vector<Wanted>& ProjectMesFiles()
{
    static const std::vector<Wanted> files{
        {"description.mes", {"mes\\description.mes"}},
        {"oname.mes", {"oemes\\oname.mes"}},
        {"item_effect.mes", {"mes\\item_effect.mes"}},
        // The game's own copies when it has them, else the working files they start from.
        {"gamedesc.mes", {"mes\\gamedesc.mes", "mes\\description.mes"}},
        {"gameoname.mes", {"oemes\\gameoname.mes", "oemes\\oname.mes"}},
        {"gameitemeffect.mes", {"mes\\gameitemeffect.mes", "mes\\item_effect.mes"}},
        {"InvenSource.mes", {"rules\\InvenSource.mes"}},
        {"InvenSource2.mes", {"rules\\InvenSource.mes"}},
        {"schematic.mes", {"rules\\schematic.mes"}},
        {"schematic_text.mes", {"mes\\schematic_text.mes"}},
        {"interface.mes", {"art\\interface\\interface.mes"}},
        {"item_inven.mes", {"art\\item\\item_inven.mes"}},
        {"item_ground.mes", {"art\\item\\item_ground.mes"}},
        {"item_paper.mes", {"art\\item\\item_paper.mes"}},
        {"gameback.mes", {"mes\\gameback.mes"}},
        {"backgrnd.mes", {"rules\\backgrnd.mes"}},
        {"backgrnd_tmp.mes", {"rules\\backgrnd.mes"}},
        {"effect.mes", {"rules\\effect.mes"}},
        {"SpellList.mes", {"mes\\SpellList.mes"}},
    };
    return files;
}

// Later archives override earlier ones: first the numbered archives, then the module's main
// archive, then its patches. Gather() searches the list from the back, so this order decides which
// copy is taken.
std::vector<fs::path> ArchivesInLoadOrder(const fs::path& gameFolder)
{
    std::vector<std::pair<unsigned long, fs::path>> numbered;
    for (const fs::path& p : platform::listFolder(gameFolder, "*.dat"))
        if (auto n = archiveNumber(p.filename().string())) numbered.emplace_back(*n, p);
    // Sorts by value, so archive 2 comes before 10, which an order by name would reverse. Names
    // with equal numbers, such as "vorlane1.dat" and "vorlane01.dat", keep the order of the
    // listing.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<fs::path> out;
    for (auto& [n, p] : numbered) out.push_back(p);

    fs::path modules = platform::join(gameFolder, "modules");
    for (const fs::path& p : platform::listFolder(modules, "Vorlane.dat"))
        if (platform::equalsIgnoringCase(p.filename().string(), "Vorlane.dat")) out.push_back(p);
    std::vector<fs::path> patches;
    for (const fs::path& p : platform::listFolder(modules, "Vorlane.patch?")) patches.push_back(p);
    // The patches differ in the one character matched by "?", so only the last character is
    // compared, ignoring case: "Vorlane.patch2" comes before "Vorlane.PATCH5".
    std::stable_sort(patches.begin(), patches.end(), [](const fs::path& a, const fs::path& b) {
        return platform::lessIgnoringCase(a.filename().string().substr(a.filename().string().size() - 1),
                                          b.filename().string().substr(b.filename().string().size() - 1));
    });
    out.insert(out.end(), patches.begin(), patches.end());
    return out;
}

// Returns how many wanted files could not be gathered, 0 when all were. Problems with single
// archives or files are reported through onLine, which may be empty, and the work goes on.
int Gather(const fs::path& gameFolder, const fs::path& outFolder, const std::vector<Wanted>& wanted,
           const std::function<void(const std::string&)>& onLine)
{
    auto say = [&](const std::string& line) {
        if (onLine) onLine(line);
    };
    std::vector<Archive> archives;
    for (const fs::path& p : ArchivesInLoadOrder(gameFolder)) {
        Archive a{p, {}};
        try {
            vordat::OpenDatDirectory(a.dir, p.string());
            // Reached only when the directory could be read; an unreadable archive is reported and
            // left out, and the others still serve.
            archives.push_back(std::move(a));
        } catch (const std::exception& e) {
            say("Skipped " + p.filename().string() + ": " + e.what());
        }
    }

    std::error_code ec;
    fs::create_directories(outFolder, ec);
    int missing = 0;
    for (const Wanted& w : wanted) {
        bool gathered = false;
        // Each source is tried in every place before the next one: "mes\gamedesc.mes" in the
        // oldest archive still wins over a loose "data\mes\description.mes".
        for (const std::string& source : w.sources) {
            // A loose file below data\ wins over the archives.
            fs::path loose = platform::join(gameFolder, dataPath(source));
            if (fs::is_regular_file(loose, ec)) {
                try {
                    platform::writeFileAtomic(outFolder / w.output, platform::readFile(loose));
                    say("Extracted " + w.output + " from " + dataPath(source));
                    // Set only after the write has succeeded, so a loose file that can't be copied
                    // leaves the archives to be tried.
                    gathered = true;
                } catch (const std::exception& e) {
                    say("Could not copy " + dataPath(source) + ": " + e.what());
                }
            }
            // Else the last archive in load order that holds it.
            for (auto a = archives.rbegin(); !gathered && a != archives.rend(); ++a) {
                int i = vordat::FindDatEntry(a->dir, source);
                // An entry that is not a member has no content to take, so the search goes on to
                // the archive loaded before this one.
                if (i < 0 || !a->dir.entries[static_cast<std::size_t>(i)].isMember()) continue;
                try {
                    // If extracting or writing throws, "gathered" stays false and the loop falls
                    // back to the next older archive with that file.
                    platform::writeFileAtomic(outFolder / w.output,
                                              vordat::ExtractDatMember(a->dir, static_cast<std::size_t>(i)));
                    say("Extracted " + w.output + " from " + a->path.filename().string());
                    gathered = true;
                } catch (const std::exception& e) {
                    say("Could not extract " + source + " from " + a->path.filename().string() + ": " + e.what());
                }
            }
            if (gathered) break;
        }
        if (!gathered) {
            // Names only the preferred source, even when others were tried too: for "gamedesc.mes"
            // the line reads "data\mes\gamedesc.mes". The count rises once for each output, not
            // for each source.
            say("Not found: " + dataPath(w.sources.front()));
            ++missing;
        }
    }
    return missing;
}

} // namespace mesgather
