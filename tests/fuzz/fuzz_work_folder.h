// A private folder for the fuzz targets whose readers take a file path: made once per process
// (memory-backed where there is one, as thousands of inputs pass through it) and removed when
// the process ends. Each input overwrites the same files, so no input leaves anything behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fuzzwork {

inline const std::filesystem::path& folder()
{
    struct Owner {
        std::filesystem::path dir;
        Owner()
        {
            std::error_code ec;
            auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
            dir = base / ("vorlane-fuzz-" + std::to_string(::getpid()));
            std::filesystem::create_directories(dir);
        }
        ~Owner()
        {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static Owner owner;
    return owner.dir;
}

// Writes the bytes to `name` in the folder and returns its path.
inline std::filesystem::path put(const std::string& name, const void* data, std::size_t size)
{
    std::filesystem::path p = folder() / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p;
}

} // namespace fuzzwork
