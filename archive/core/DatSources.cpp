// File selection for adds: chosen files, wildcard rows and list files.
#include "archive/core/DatSources.h"

#include <cstdlib>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace vordat {

namespace {

// Builds the list of files to add from chosen paths, a folder with a wildcard, or the lines of a
// list file. Each way yields DatAddItem entries holding a backslash-separated name, the file on
// disk and a root folder. The helpers work on the text of paths alone, without looking at the
// disk, so a base folder and the files below it must be spelled alike for the names to come out
// right. Wildcard rows and list lines are tested for leaving their folder before anything is
// listed.
std::vector<std::string> components(std::string_view path)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            // Empty parts are dropped, so leading, trailing or doubled separators do not change
            // the component counts used for naming.
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// The root of an absolute path as written ("C:\", "/"), empty for a relative path.
std::string rootOf(std::string_view path)
{
    // "C:\mod" gives "C:\" and "C:mod" gives "C:".
    if (path.size() >= 2 && path[1] == ':')
        return std::string(path.substr(0, path.size() >= 3 && (path[2] == '\\' || path[2] == '/') ? 3 : 2));
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) return std::string(1, path[0]);
    return {};
}

std::string joinBackslash(const std::vector<std::string>& parts, std::size_t from)
{
    std::string out;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (!out.empty()) out += '\\';
        out += parts[i];
    }
    return out;
}

std::string relativeName(const std::filesystem::path& file, const std::filesystem::path& base)
{
    // The result is empty when no relative path can be formed, and starts with ".." when the file
    // lies outside the base; NormalAddItems tests for both.
    std::string rel = file.lexically_relative(base).generic_string();
    for (char& c : rel)
        if (c == '/') c = '\\';
    return rel;
}

std::filesystem::path fromText(std::string_view text, const std::filesystem::path& currentFolder)
{
    std::string root = rootOf(text);
    if (root.empty()) return platform::join(currentFolder, text);
    // The root is cut off and the rest is placed below "/", so "C:\mod\art" is looked up as
    // "mod\art" there and the drive letter plays no part.
    return platform::join("/", text.substr(root.size()));
}

} // namespace

std::vector<DatAddItem> NormalAddItems(const std::vector<std::string>& chosenPaths)
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME makes "/" the home folder.
    return NormalAddItems(chosenPaths, home && *home ? std::filesystem::path(home) : std::filesystem::path("/"));
}

std::vector<DatAddItem> NormalAddItems(const std::vector<std::string>& chosenPaths,
                                       const std::filesystem::path& homeFolder)
{
    std::vector<DatAddItem> items;
    if (chosenPaths.empty()) return items;
    // The form of the first path decides how all the chosen paths are treated.
    std::string root = rootOf(chosenPaths.front());
    if (root.size() >= 2 && root[1] == ':') {
        // A drive path: the archive root is the first folder below the drive; the drive ("C:")
        // and that folder are the two components cut from each name.
        std::vector<std::string> first = components(chosenPaths.front());
        std::filesystem::path archiveRoot =
            platform::nativePath(first.size() >= 3 ? root + first[1] : root);
        for (const std::string& p : chosenPaths) {
            std::vector<std::string> parts = components(p);
            if (parts.empty()) continue;
            // The cut goes by count alone: the second component of a later path is not compared
            // with the first path's folder.
            std::string name = parts.size() >= 3 ? joinBackslash(parts, 2) : parts.back();
            items.push_back(DatAddItem{name, platform::nativePath(p), archiveRoot});
        }
        return items;
    }
    // Without drives the home folder plays the drive root (the file-system root for a path
    // outside it): the archive root is the first folder below it on the first chosen path, so a
    // mod tree gives the same names here as on a drive.
    std::filesystem::path firstFile = platform::nativePath(chosenPaths.front()).lexically_normal();
    std::filesystem::path home = homeFolder.lexically_normal();
    if (!home.has_filename()) home = home.parent_path();  // "/home/me/" -> "/home/me"
    std::filesystem::path driveRoot = firstFile.root_path();
    if (!home.empty() && home.is_absolute()) {
        // For home "/home/me", "/home/me/mod/x.art" gives "mod/x.art" and home becomes the drive
        // root. A leading ".." means a file outside home, and "." means home itself.
        auto rel = firstFile.lexically_relative(home);
        if (!rel.empty() && *rel.begin() != ".." && *rel.begin() != ".") driveRoot = home;
    }
    std::filesystem::path archiveRoot = driveRoot;
    auto below = firstFile.lexically_relative(driveRoot);
    // Two components are needed, a folder and a file: "mod/x.art" moves the root down to "mod",
    // while a lone "x.art" leaves it at the drive root.
    if (std::distance(below.begin(), below.end()) >= 2) archiveRoot = driveRoot / *below.begin();
    for (const std::string& p : chosenPaths) {
        std::filesystem::path file = platform::nativePath(p).lexically_normal();
        std::string name = relativeName(file, archiveRoot);
        // A later file outside the archive root keeps its bare name rather than a "..\" name.
        if (name.empty() || name.rfind("..", 0) == 0) name = file.filename().string();
        items.push_back(DatAddItem{name, file, archiveRoot});
    }
    return items;
}

std::vector<DatAddItem> CollectWildcardRow(const std::filesystem::path& rowPath, const std::string& wildcard,
                                           bool recurse)
{
    std::error_code ec;
    std::filesystem::path base = platform::resolveCase(rowPath);
    // With the error code overload a failed lookup returns false instead of throwing, so it ends
    // in the same IoError.
    if (!std::filesystem::is_directory(base, ec))
        throw platform::IoError("the folder \"" + rowPath.string() + "\" does not exist");
    std::string folderPart, mask = wildcard;
    std::size_t cut = wildcard.find_last_of("\\/");
    // "art\item\*.art" splits into the folder "art\item" and the mask "*.art"; "art\" leaves an
    // empty mask, which then becomes "*".
    if (cut != std::string::npos) {
        folderPart = wildcard.substr(0, cut);
        mask = wildcard.substr(cut + 1);
        if (!platform::isContainedRelativePath(folderPart))
            throw platform::FormatError("the wildcard \"" + wildcard + "\" leaves the folder \"" +
                                        rowPath.string() + "\"");
    }
    if (mask.empty()) mask = "*";
    std::filesystem::path dir = folderPart.empty() ? base : platform::join(base, folderPart);
    std::vector<std::filesystem::path> files =
        recurse ? platform::listRecursive(dir, mask) : platform::listFolder(dir, mask, platform::ListKind::Files);
    std::vector<DatAddItem> items;
    // Names are relative to `base`, not `dir`, so the wildcard's own folder stays in them:
    // "art\item\sword.art".
    for (const auto& f : files) items.push_back(DatAddItem{relativeName(f, base), f, base});
    return items;
}

std::vector<DatAddItem> CollectListFile(const std::filesystem::path& listFile,
                                        const std::filesystem::path& currentFolder,
                                        std::vector<std::string>* skipped)
{
    std::vector<DatAddItem> items;
    for (const std::string& raw : platform::readLines(listFile)) {
        // Trailing spaces and tabs are cut, but leading ones stay part of the path.
        std::string line = raw;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (line.empty()) continue;
        std::size_t cut = line.find_last_of("\\/");
        std::string folderText = cut == std::string::npos ? std::string() : line.substr(0, cut);
        std::string mask = cut == std::string::npos ? line : line.substr(cut + 1);
        if (!rootOf(line).empty() && folderText.size() < rootOf(line).size()) folderText = rootOf(line);
        std::string storedFolder = DatStoredName(folderText);
        // The test uses the stored form of the folder, not the text as written. A rejected line
        // does not stop the ones after it, and `skipped` may be null.
        if (!storedFolder.empty() && !platform::isContainedRelativePath(storedFolder)) {
            if (skipped) skipped->push_back(line);
            continue;
        }
        std::filesystem::path dir = folderText.empty() ? currentFolder : fromText(folderText, currentFolder);
        // Nothing removes duplicates between lines, so a file matched by two lines is listed
        // twice.
        for (const auto& f : platform::listRecursive(dir, mask.empty() ? "*" : mask)) {
            std::string below = relativeName(f, platform::resolveCase(dir));
            // For the line "art\*.art", a file "item\sword.art" below that folder is named
            // "art\item\sword.art".
            std::string name = folderText.empty() ? below : folderText + "\\" + below;
            items.push_back(DatAddItem{name, f, currentFolder});
        }
    }
    return items;
}

} // namespace vordat
