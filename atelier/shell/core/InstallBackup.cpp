// The copy of the game's own files that Restore puts back.
#include "atelier/shell/core/InstallBackup.h"

#include <cstdio>
#include <set>
#include <system_error>

#include "atelier/shell/core/InstallTables.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"

namespace atelier {

namespace fs = std::filesystem;

namespace {

// The first line of "backup.lst", compared letter for letter by readGameBackup. Changing this
// text, or either of the two states below, makes copies already on disk count as not kept.
constexpr const char* kHeader = "Vorlane Atelier: the game's own files, kept for Restore";
constexpr const char* kInstalled = "changed since";
constexpr const char* kRestored = "restored";

// Lowers the ASCII letters only, independent of the locale; every other byte stays as it is. It
// makes names comparable whose case differs between the list, the masks and the disk.
std::string lowered(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// One folder for each game folder, named after its path (the same game however it is named).
fs::path backupFolderFor(const fs::path& game)
{
    std::error_code ec;
    // weakly_canonical also accepts a path whose last parts do not exist. When it fails, the path
    // as given is hashed instead.
    fs::path canonical = fs::weakly_canonical(platform::resolveCase(game), ec);
    if (ec) canonical = game;
    // A 64-bit FNV-1a hash of the path's bytes. It has to give the same result in every run, since
    // the folder is found again only by this name; another hash would lose sight of the copies
    // already taken.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : canonical.generic_string()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hexadecimal digits and the closing zero.
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
    return projectPath("Conf\\GameBackup") / key;
}

// The order of the lines is what readGameBackup relies on: header, game path, state, then one file
// a line from the fourth on. The game path is for a person looking into the folder; it is not read
// back.
void writeList(const fs::path& folder, const fs::path& game, bool installed, const std::vector<std::string>& files)
{
    std::vector<std::string> lines{kHeader, game.string(), installed ? kInstalled : kRestored};
    lines.insert(lines.end(), files.begin(), files.end());
    platform::writeLines(folder / kGameBackupList, lines);
}

bool isFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

} // namespace

// The folder is filled in even when nothing is kept, because keepGameFiles needs to know where to
// put a new copy. An unreadable, short or foreign list counts as no copy.
GameBackup readGameBackup(const fs::path& game)
{
    GameBackup b;
    b.folder = backupFolderFor(game);
    std::error_code ec;
    if (!fs::is_regular_file(b.folder / kGameBackupList, ec)) return b;
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(b.folder / kGameBackupList);
    } catch (const std::exception&) {
        return b;
    }
    if (lines.size() < 3 || lines[0] != kHeader || (lines[2] != kInstalled && lines[2] != kRestored)) return b;
    b.kept = true;
    b.installed = lines[2] == kInstalled;
    // Empty lines are dropped, and so are paths that are not contained relative ones, so an edited
    // list cannot name files outside the game folder.
    for (std::size_t i = 3; i < lines.size(); ++i)
        if (!lines[i].empty() && platform::isContainedRelativePath(lines[i])) b.files.push_back(lines[i]);
    return b;
}

std::vector<std::string> filesRestoreDeletes(const fs::path& game)
{
    std::vector<std::string> out;
    for (const std::string mask : kRestoreDeleteMasks) {
        // Cuts at the last backslash: "data\proto\*.pro" would give the folder "data\proto" and
        // the pattern "*.pro". Each mask therefore needs a folder part.
        const std::size_t cut = mask.rfind('\\');
        const std::string folder = mask.substr(0, cut);
        const std::string pattern = mask.substr(cut + 1);
        for (const fs::path& f : platform::listFolder(platform::join(game, folder), pattern, platform::ListKind::Files))
            out.push_back(folder + "\\" + f.filename().string());
    }
    return out;
}

std::vector<std::uintmax_t> gameBackupFileSizes(const fs::path& game)
{
    std::vector<std::uintmax_t> sizes;
    const GameBackup b = readGameBackup(game);
    // The same condition under which keepGameFiles copies nothing; the two must stay in step, or
    // the room check plans for the wrong writes.
    if (b.kept && b.installed) return sizes;
    for (const std::string& rel : filesRestoreDeletes(game)) {
        std::error_code ec;
        const std::uintmax_t s = fs::file_size(platform::join(game, rel), ec);
        // A size that cannot be read counts as 0, so there is still one entry for each file.
        sizes.push_back(ec ? 0 : s);
    }
    return sizes;
}

// Builds the copy in a ".new" folder, writes its list last and then swaps it in by renaming. A
// list in the final folder therefore stands for a copy in which every file was copied.
std::string keepGameFiles(const fs::path& game)
{
    const GameBackup old = readGameBackup(game);
    if (old.kept && old.installed) return {};  // the copy of the game's own files is kept already
    const std::vector<std::string> files = filesRestoreDeletes(game);
    // Made whole beside the older copy, which it replaces only then.
    fs::path fresh = old.folder;
    fresh += ".new";
    fs::path previous = old.folder;
    previous += ".old";
    // Leftovers of an interrupted run would otherwise mix with the new copy or block the rename.
    platform::deleteTree(fresh);
    platform::deleteTree(previous);
    auto fail = [&](const std::string& why) {
        platform::deleteTree(fresh);
        return "The game's own files could not be kept for Restore in \"" + old.folder.parent_path().string() +
               "\":\n" + why;
    };
    if (!platform::ensureFolder(fresh)) return fail("the folder \"" + fresh.string() + "\" cannot be made");
    for (const std::string& rel : files) {
        const fs::path from = platform::join(game, rel);
        const fs::path to = platform::join(fresh, rel);
        platform::ensureFolder(to.parent_path());
        if (!platform::copyFile(from, to, true)) return fail("\"" + from.string() + "\" could not be copied");
    }
    try {
        // Marked as changed before the game is touched: if the install then stops halfway, the
        // next one keeps this copy instead of copying a half-changed game over it.
        writeList(fresh, game, true, files);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    std::error_code ec;
    if (isFolder(old.folder)) {
        // The older copy is moved aside, not deleted, so that it can be moved back when the second
        // rename fails.
        fs::rename(old.folder, previous, ec);
        if (ec) return fail("the older copy \"" + old.folder.string() + "\" cannot be replaced");
    }
    fs::rename(fresh, old.folder, ec);
    if (ec) {
        std::error_code back;
        if (isFolder(previous)) fs::rename(previous, old.folder, back);
        return fail("\"" + fresh.string() + "\" cannot be renamed to \"" + old.folder.string() + "\"");
    }
    platform::deleteTree(previous);
    return {};
}

// Only the state line changes; the file list is written again because filesRestoreCannotPutBack
// still needs it.
void markGameRestored(const fs::path& game)
{
    const GameBackup b = readGameBackup(game);
    if (!b.kept) return;
    try {
        writeList(b.folder, game, false, b.files);
    } catch (const std::exception&) {
        // Still marked as changed: the next install keeps the copy it has, which is the game's.
    }
}

std::vector<std::string> filesRestoreCannotPutBack(const fs::path& game)
{
    const GameBackup b = readGameBackup(game);
    // Files written after the copy was taken are install's (or came with it): Restore deletes
    // them, as it always did.
    if (b.kept && b.installed) return {};
    // Reached with no copy, when this set is empty and only clean prototypes count, or with a copy
    // whose game was since restored, when files added later show up as not replaceable.
    std::set<std::string> kept;
    for (const std::string& rel : b.files) kept.insert(lowered(rel));
    std::set<std::string> clean;
    for (const fs::path& p : platform::listFolder(projectPath("Conf\\CleanBackup"), "*.pro", platform::ListKind::Files))
        clean.insert(lowered(p.filename().string()));
    const std::string protoFolder = "data\\proto\\";
    std::vector<std::string> out;
    for (const std::string& rel : filesRestoreDeletes(game)) {
        const std::string key = lowered(rel);
        if (kept.contains(key)) continue;
        // The prefix is cut off to compare bare names: "data\proto\x.pro" is looked up as "x.pro".
        if (key.starts_with(protoFolder) && clean.contains(key.substr(protoFolder.size()))) continue;
        out.push_back(rel);
    }
    return out;
}

} // namespace atelier
