// Synthetic game folders and files.
#include "tests/support/builders/GameBuilder.h"

#include "archive/core/DatLib.h"
#include "platform/Files.h"

namespace testsupport {

// Builds game folders, message files, archives and prototypes from code alone. Loose files reach
// the disk through writeFile, which creates the parent folder first; archives go through the
// vordat library, which packs files from a staging folder. Binary images are zeros apart from a
// few set bytes. Here the build word is written only when all four of its bytes fit, from size
// 0x1B381C up, so a shorter image comes back without it.
platform::Bytes makeGameExecutable(std::size_t size, std::uint32_t buildWord)
{
    platform::Bytes exe(size, 0);
    if (size >= 2) {
        exe[0] = 'M';
        exe[1] = 'Z';
    }
    if (size >= kBuildWordOffset + 4) platform::putU32(exe, kBuildWordOffset, buildWord, "build word");
    return exe;
}

GameFolder makeGameFolder(const fs::path& root, const GameFolderOptions& options)
{
    GameFolder g;
    g.root = root;
    for (const char* sub : {"data/mes", "data/oemes", "data/rules", "data/proto", "data/art/item",
                            "data/art/interface", "data/scr", "data/dlg", "data/portrait", "modules"})
        fs::create_directories(root / sub);
    g.exe = root / "Vorlane.exe";
    writeFile(g.exe, makeGameExecutable(options.exeSize, options.buildWord));
    // Without this option worldEditor stays an empty path and no file is written.
    if (options.worldEditor) {
        g.worldEditor = root / "WorldEd.exe";
        platform::Bytes ed(options.worldEditorSize, 0);
        if (ed.size() >= 2) {
            ed[0] = 'M';
            ed[1] = 'Z';
        }
        writeFile(g.worldEditor, ed);
    }
    return g;
}

std::string mesText(const MesEntries& entries)
{
    std::string out;
    for (const auto& [n, text] : entries) out += "{" + std::to_string(n) + "}{" + text + "}\r\n";
    return out;
}

void writeMesFile(const fs::path& path, const MesEntries& entries)
{
    writeFile(path, mesText(entries));
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    // A bare file name has no parent path, and an empty path is no folder to create.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    platform::writeFileAtomic(path, bytes);
}

void writeFile(const fs::path& path, const platform::Bytes& bytes)
{
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    platform::writeFileAtomic(path, bytes);
}

void writeDemoMessageFiles(const fs::path& root)
{
    for (const auto& [name, text] : demoMessageFiles()) writeFile(platform::join(root / "data", name), text);
}

void writeArchive(const fs::path& path, const ArchiveMembers& members)
{
    // The library packs files, so the members pass through a staging folder beside the archive.
    fs::path staging = path;
    // Appending with += extends the file name instead of entering a subfolder: "a.dat" becomes
    // "a.dat.members".
    staging += ".members";
    // If an earlier call threw before its own clean-up, its staged files are still here.
    fs::remove_all(staging);
    std::vector<vordat::DatAddItem> items;
    for (const auto& [name, bytes] : members) {
        writeFile(platform::join(staging, name), bytes);
        items.push_back(vordat::DatAddItemFor(name, staging));
    }
    // Staging a member already creates this folder as a side effect, but an empty member list
    // stages nothing.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    vordat::datfileheader dat;
    vordat::NewDatFile(dat, path.string());
    vordat::AddDatFiles(dat, items);
    vordat::WriteDatDirectory(dat);
    fs::remove_all(staging);
}

// The archive must be complete on disk first, because the entries are read back from it.
void writeArchiveCache(const fs::path& archive, const fs::path& cacheFile)
{
    vordat::datfileheader dat;
    vordat::OpenDatDirectory(dat, archive.string());
    platform::Bytes dir = vordat::BuildDatDirectory(dat.entries, 0, 0, 0);
    // The directory image is start word, count, entries and trailer; the cache keeps count and entries.
    writeFile(cacheFile, platform::Bytes(dir.begin() + 4, dir.end() - vordat::kDatTrailerSize));
}

platform::Bytes makePrototype(std::uint32_t descriptionNumber, std::size_t size)
{
    platform::Bytes b(size, 0);
    // The number takes four bytes from 0x143, so 0x147 is the smallest size that holds it; smaller
    // files stay all zero.
    if (size >= 0x147) platform::putU32(b, 0x143, descriptionNumber, "description number");
    return b;
}

void writePrototype(const fs::path& path, std::uint32_t descriptionNumber, std::size_t size)
{
    writeFile(path, makePrototype(descriptionNumber, size));
}

} // namespace testsupport
