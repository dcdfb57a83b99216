// Whole-process timing of archive packing and unpacking, through the library exactly as
// Bundlesmith uses it:
//   dat-bench pack FOLDER ARCHIVE    New, add every file below FOLDER by its relative path
//                                    (a recursive "*" wildcard row), write the directory
//   dat-bench unpack ARCHIVE FOLDER  Open, extract every member with its path into FOLDER
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "archive/core/DatLib.h"
#include "archive/core/DatSources.h"
#include "platform/Files.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: dat-bench pack FOLDER ARCHIVE | dat-bench unpack ARCHIVE FOLDER\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return usage();
    std::string command = argv[1];
    auto start = std::chrono::steady_clock::now();
    try {
        if (command == "pack") {
            std::filesystem::path folder = std::filesystem::absolute(argv[2]);
            vordat::datfileheader dat;
            vordat::NewDatFile(dat, std::filesystem::absolute(argv[3]).string());
            vordat::DatCallbacks cb;
            cb.onError = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
            vordat::AddDatFiles(dat, vordat::CollectWildcardRow(folder, "*", true), cb);
            vordat::DatWriteResult r = vordat::WriteDatDirectory(dat);
            std::printf("packed %d entries, %llu bytes\n", r.count, static_cast<unsigned long long>(r.fileSize));
        } else if (command == "unpack") {
            vordat::datfileheader dat;
            vordat::OpenDatDirectory(dat, std::filesystem::absolute(argv[2]).string());
            std::filesystem::path folder = std::filesystem::absolute(argv[3]);
            platform::ensureFolder(folder);
            // The "Extract Files" dialog's "All Files" with pathnames.
            std::vector<std::size_t> all(dat.entries.size());
            for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
            vordat::DatCallbacks cb;
            cb.onError = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
            vordat::ExtractDatFiles(dat, all, folder, true, cb);
            int files = 0;
            for (const auto& e : dat.entries) files += e.extracted;
            std::printf("unpacked %d files\n", files);
        } else {
            return usage();
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "dat-bench: %s\n", ex.what());
        return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s took %.3f s\n", command.c_str(), secs);
    return 0;
}
