// Whole-process timing of archive packing and unpacking, through the library exactly as
// Bundlesmith uses it:
//   dat-bench pack FOLDER ARCHIVE    New, add every file below FOLDER by its relative path
//                                    (a recursive "*" wildcard row), write the directory
//   dat-bench unpack ARCHIVE FOLDER  Open, extract every member with its path into FOLDER
//   dat-bench tree small|large FOLDER
//                                    makes a tree to pack, the same bytes on every machine:
//                                    "small" 12,000 files of 0.5 to 32 KiB (message files and
//                                    art-like data, about 200 MB), "large" six message files of
//                                    40 MB. dat-vs-pigz.sh beside this file compares both with
//                                    tar and pigz.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/core/DatLib.h"
#include "archive/core/DatSources.h"
#include "platform/Files.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: dat-bench pack FOLDER ARCHIVE | dat-bench unpack ARCHIVE FOLDER | "
                         "dat-bench tree small|large FOLDER\n");
    return 2;
}

// A fixed pseudo-random sequence (xorshift), so every machine makes the same tree.
struct Random {
    std::uint64_t x;
    std::uint64_t next()
    {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
};

// Text in the message files' layout: numbered entries of words drawn from a vocabulary of a few
// thousand, which compresses about as the game's texts do.
std::string messageText(Random& r, std::size_t bytes)
{
    static const std::vector<std::string> words = [] {
        Random w{0x5EED};
        std::vector<std::string> out;
        for (int i = 0; i < 4000; ++i) {
            std::string word;
            std::size_t n = 2 + w.below(9);
            for (std::size_t k = 0; k < n; ++k) word += static_cast<char>('a' + w.below(26));
            out.push_back(word);
        }
        return out;
    }();
    std::string text;
    text.reserve(bytes + 256);
    for (unsigned entry = 1; text.size() < bytes; ++entry) {
        text += "{" + std::to_string(entry) + "}{";
        for (std::size_t n = 3 + r.below(20); n; --n) {
            text += words[r.below(64) < 48 ? r.below(300) : r.below(words.size())];
            text += n > 1 ? " " : ".";
        }
        text += "}\r\n";
    }
    text.resize(bytes);
    return text;
}

// Sprite-like data: runs of one colour index broken by noise.
std::string artData(Random& r, std::size_t bytes)
{
    std::string data;
    data.reserve(bytes);
    while (data.size() < bytes) {
        if (r.below(4) == 0) {
            for (std::size_t n = 1 + r.below(24); n; --n) data += static_cast<char>(r.next());
        } else {
            data.append(1 + r.below(40), static_cast<char>(r.below(16)));
        }
    }
    data.resize(bytes);
    return data;
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void makeTree(const std::string& kind, const std::filesystem::path& folder)
{
    Random r{kind == "small" ? 0x51ull : 0x1A26Eull};
    std::uint64_t total = 0;
    if (kind == "small") {
        for (int i = 0; i < 12000; ++i) {
            const std::size_t size = 512 + r.below(32 * 1024 - 512);
            const bool text = r.below(3) != 0;
            std::filesystem::path file = folder / ("d" + std::to_string(i % 40)) /
                                         ((text ? "m" : "a") + std::to_string(i) + (text ? ".mes" : ".art"));
            writeBytes(file, text ? messageText(r, size) : artData(r, size));
            total += size;
        }
    } else {
        for (int i = 0; i < 6; ++i) {
            writeBytes(folder / "mes" / ("big" + std::to_string(i) + ".mes"), messageText(r, 40'000'000));
            total += 40'000'000;
        }
    }
    std::printf("made %s tree of %llu bytes in %s\n", kind.c_str(), static_cast<unsigned long long>(total),
                folder.string().c_str());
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
        } else if (command == "tree" && (std::string(argv[2]) == "small" || std::string(argv[2]) == "large")) {
            makeTree(argv[2], std::filesystem::absolute(argv[3]));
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
