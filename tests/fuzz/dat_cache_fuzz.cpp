// Fuzz target for the archive cache (".inf"): the input is the cache file of a small archive
// made by the archive library beside it. What the programs do with a loaded cache is run on it:
// Bundlesmith lists every entry (bare name, folder, sizes and ratio), lookups find each name
// and folder, and members are read and extracted with their paths from the archive through the
// cache's offsets. Bad input is refused with an error; nothing may crash, hang or allocate
// beyond what the archive holds. Extraction writes back what the reader gave: every member it
// marks extracted is in its file with exactly the bytes the member unpacks to.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>

#include "archive/core/DatLib.h"
#include "platform/Files.h"
#include "tests/fuzz/dat_fuzz_archive.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

// Members read per input, so one input stays quick.
constexpr std::size_t kMembersRead = 8;

void fail(const char* what)
{
    std::fprintf(stderr, "dat_cache_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path archive = datfuzz::writeArchive(fuzzwork::folder());
    static const std::uint64_t archiveSize = std::filesystem::file_size(archive);
    fuzzwork::put("vorlane2.inf", data, size);

    vordat::datfileheader dat;
    try {
        vordat::LoadDatCache(dat, fuzzwork::folder(), datfuzz::kArchiveName);
    } catch (const std::exception&) {
        return 0;
    }
    if (dat.cleanSize != archiveSize) fail("the cache is not bound to the archive beside it");

    std::size_t read = 0;
    std::vector<std::size_t> members;
    std::vector<platform::Bytes> contents;
    for (std::size_t i = 0; i < dat.entries.size(); ++i) {
        const vordat::datfilerec& e = dat.entries[i];
        // The list row: bare name, folder, packed and unpacked sizes, offset, check word.
        (void)vordat::DatBareName(e.name);
        (void)vordat::DatFolderPart(e.name);
        (void)vordat::DatBaseName(e.name);
        const int found = vordat::FindDatEntry(dat, e.name);
        if (found < 0 || std::size_t(found) > i) fail("an entry's own name does not find it");
        if (e.isFolder() && !vordat::FindDatDirEntry(dat, e.name)) fail("a folder entry's name does not find it");
        if (!e.isMember() || read == kMembersRead) continue;
        ++read;
        try {
            const platform::Bytes member = vordat::ExtractDatMember(dat, i);
            if (member.size() != e.unpackedSize) fail("a member read back with another size than its entry's");
            members.push_back(i);
            contents.push_back(member);
        } catch (const std::exception&) {
        }
    }
    if (!members.empty()) {
        const std::filesystem::path out = fuzzwork::folder() / "out";
        vordat::DatCallbacks cb;
        cb.onError = [](const std::string&) {};
        vordat::ExtractDatFiles(dat, members, out, true, cb);
        // Names that meet in one file (letter case aside) leave the later member's bytes there.
        std::map<std::string, std::size_t> last;
        auto fileOf = [&](std::size_t k) {
            return platform::join(out, vordat::DatMemberFileName(dat.entries[members[k]].name)).lexically_normal();
        };
        for (std::size_t k = 0; k < members.size(); ++k) {
            std::string key = fileOf(k).string();
            for (char& c : key)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            last[key] = k;
        }
        for (const auto& [key, k] : last) {
            if (!dat.entries[members[k]].extracted) continue;
            if (platform::readFile(fileOf(k)) != contents[k]) fail("an extracted file differs from the member's bytes");
        }
        std::error_code ec;
        std::filesystem::remove_all(out, ec);
    }
    return 0;
}
