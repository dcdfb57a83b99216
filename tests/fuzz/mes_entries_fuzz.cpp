// Message files of any content: the readers and the entry replacement never crash, a
// replacement that finds no entry leaves the file's bytes as they were, and one that does
// leaves the new entry readable.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "platform/Errors.h"

namespace {

// The folder of the work file, removed when the process ends.
struct WorkFolder {
    std::filesystem::path dir;
    ~WorkFolder()
    {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

std::filesystem::path workFile()
{
    static WorkFolder folder;
    static std::filesystem::path p = [] {
        // Memory-backed where there is one: thousands of inputs are written here.
        std::error_code ec;
        auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                 : std::filesystem::temp_directory_path();
        auto dir = base / ("mes-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        folder.dir = dir;
        return dir / "fuzz.mes";
    }();
    return p;
}

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto file = workFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    for (int n : {0, 1, 5, 12, 50, -1}) {
        atelier::ReadMesEntry(file, n, false);
        atelier::MesSequentialLine = 0;
        atelier::ReadMesEntry(file, n, true);
        atelier::ReadMesEntryMultiline(file, n, true);
    }
    std::vector<std::string> list;
    atelier::SplitDelimited(',', text, list);
    atelier::NormalizeSignedNumber(text.substr(0, 16));

    const std::string before = readAll(file);
    bool replaced = atelier::ReplaceMesEntryMultiline(file, 5, "{5}{fuzzed}");
    if (!replaced && readAll(file) != before) std::abort();
    if (replaced && atelier::ReadMesEntryMultiline(file, 5, false).empty()) {
        // A commented-out line earlier in the file may hold the key first; only a file whose
        // first key line is live must give the new text back.
        const std::string after = readAll(file);
        std::size_t key = after.find("{5}{");
        std::size_t comment = after.rfind("//", key);
        std::size_t lineStart = after.rfind('\n', key);
        bool commented = comment != std::string::npos && (lineStart == std::string::npos || comment > lineStart);
        if (!commented) std::abort();
    }
    return 0;
}
