// Peak memory and time of an archive rebuild, through the library exactly as Bundlesmith's
// second Write DirTree uses it:
//   dat-rebuild-bench [ARCHIVE [MEMBERS [MIB]]]
// When ARCHIVE does not exist it is made first: MEMBERS members (8 by default) of MIB MiB of
// zero bytes each (256 by default), which pack to a few MiB. The rebuild then runs in a child
// process of its own, so the peak resident memory reported is the rebuild's alone.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/core/DatLib.h"

namespace fs = std::filesystem;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void makeArchive(const fs::path& archive, int members, long long mib)
{
    // One file of zeros (sparse, so it takes no disk) added under several names.
    fs::path zeros = archive.parent_path() / (archive.filename().string() + ".zeros");
    int fd = ::open(zeros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(mib) << 20) != 0)
        throw std::runtime_error("cannot make " + zeros.string());
    ::close(fd);
    std::vector<vordat::DatAddItem> items;
    for (int i = 0; i < members; ++i)
        items.push_back({"zero\\m" + std::to_string(i) + ".bin", zeros, archive.parent_path()});
    auto start = std::chrono::steady_clock::now();
    vordat::datfileheader dat;
    vordat::NewDatFile(dat, archive.string());
    vordat::AddDatFiles(dat, items);
    vordat::DatWriteResult r = vordat::WriteDatDirectory(dat);
    fs::remove(zeros);
    std::printf("made %s: %d members of %lld MiB, %llu bytes, in %.2f s\n", archive.c_str(), members, mib,
                static_cast<unsigned long long>(r.fileSize), secondsSince(start));
}

int rebuild(const fs::path& archive)
{
    vordat::datfileheader dat;
    vordat::OpenDatDirectory(dat, archive.string());
    vordat::DatCallbacks cb;
    cb.onError = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
    auto start = std::chrono::steady_clock::now();
    vordat::datfileheader out = vordat::RebuildDat(dat, cb);
    std::printf("rebuilt %d entries in %.2f s\n", out.count(), secondsSince(start));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string(argv[1]) == "--rebuild") return rebuild(argv[2]);
        fs::path archive = fs::absolute(argc > 1 ? argv[1] : "dat-rebuild-bench.dat");
        int members = argc > 2 ? std::atoi(argv[2]) : 8;
        long long mib = argc > 3 ? std::atoll(argv[3]) : 256;
        if (!fs::exists(archive)) makeArchive(archive, members, mib);

        std::fflush(stdout);
        pid_t child = ::fork();
        if (child < 0) throw std::runtime_error("cannot start the rebuild process");
        if (child == 0) {
            ::execl("/proc/self/exe", argv[0], "--rebuild", archive.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        int status = 0;
        struct rusage usage {};
        if (::wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "dat-rebuild-bench: the rebuild failed\n");
            return 1;
        }
        std::printf("rebuild peak resident memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "dat-rebuild-bench: %s\n", ex.what());
        return 1;
    }
    return 0;
}
