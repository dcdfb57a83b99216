// The Atelier's own packer over the archive library.
#include "atelier/shell/tools/ModulePacker.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "archive/core/DatLib.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace modulepacker {

namespace {

void say(const LineHandler& onLine, const std::string& line)
{
    if (onLine) onLine(line);
}

fs::path below(const fs::path& folder, const fs::path& file)
{
    return file.is_absolute() ? file : folder / file;
}

bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// The files to pack, with their stored names, in the order of those names.
std::vector<vordat::DatAddItem> filesToPack(const fs::path& folder, const fs::path& archive,
                                            const std::vector<std::string>& masks)
{
    std::vector<vordat::DatAddItem> items;
    for (const fs::path& file : platform::listRecursive(folder, "*")) {
        const std::string name = file.filename().string();
        bool wanted = std::any_of(masks.begin(), masks.end(),
                                  [&](const std::string& m) { return platform::wildcardMatch(m, name); });
        if (!wanted || sameFile(file, archive)) continue;
        std::string relative = file.lexically_relative(folder).generic_string();
        std::replace(relative.begin(), relative.end(), '/', '\\');
        items.push_back(vordat::DatAddItem{relative, file, folder});
    }
    std::sort(items.begin(), items.end(), [](const vordat::DatAddItem& a, const vordat::DatAddItem& b) {
        return platform::lessIgnoringCase(a.path, b.path);
    });
    return items;
}

} // namespace

int Pack(const fs::path& folder, const fs::path& archive, const std::vector<std::string>& masks,
         const LineHandler& onLine)
{
    const fs::path target = below(folder, archive);
    std::vector<vordat::DatAddItem> items = filesToPack(folder, target, masks);
    // Written whole under the save routine's rules, as a rebuild is: the file a link names, its
    // permissions kept, a read-only archive or more entries than a directory holds (folder entries
    // counted) refused before any work, no other file touched. The trailer's path checksum covers
    // the archive's path as this program was given it.
    vordat::DatCallbacks cb;
    cb.onAdding = [&](const std::string& name) { say(onLine, "Adding " + vordat::DatMemberFileName(name)); };
    // A file that cannot be read fails the whole pack and leaves any older archive as it was.
    cb.onError = [](const std::string& text) { throw platform::IoError(text); };
    vordat::PackDatFile(archive.string(), folder, items, cb);
    return static_cast<int>(items.size());
}

int Extract(const fs::path& folder, const fs::path& archive, const LineHandler& onLine)
{
    vordat::datfileheader dat;
    vordat::OpenDatDirectory(dat, platform::resolveCase(below(folder, archive)).string());
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < dat.entries.size(); ++i)
        if (dat.entries[i].isMember()) members.push_back(i);
    int failed = 0;
    vordat::DatCallbacks cb;
    cb.onAdding = [&](const std::string& name) { say(onLine, "Extracting " + vordat::DatMemberFileName(name)); };
    cb.onError = [&](const std::string& text) {
        say(onLine, "Not extracted: " + text);
        ++failed;
    };
    vordat::ExtractDatFiles(dat, members, folder, true, cb);
    return failed;
}

int Run(const std::vector<std::string>& args, const fs::path& folder, const LineHandler& onLine)
{
    const bool pack = args.size() >= 3 && args[0] == "-r";
    const bool extract = args.size() == 2 && args[0] == "-x";
    if (!pack && !extract) {
        say(onLine, "usage: datpack -r <archive> <mask>...   pack the matching files below this folder");
        say(onLine, "       datpack -x <archive>             extract the archive into this folder");
        return 2;
    }
    try {
        if (pack) {
            int n = Pack(folder, args[1], std::vector<std::string>(args.begin() + 2, args.end()), onLine);
            say(onLine, "Packed " + std::to_string(n) + " file(s) into " + args[1] + ".");
            return 0;
        }
        int failed = Extract(folder, args[1], onLine);
        if (failed) {
            say(onLine, std::to_string(failed) + " member(s) of " + args[1] + " could not be extracted.");
            return 1;
        }
        say(onLine, "Extracted " + args[1] + ".");
        return 0;
    } catch (const std::exception& e) {
        say(onLine, "datpack: " + std::string(e.what()));
        return 1;
    }
}

} // namespace modulepacker
