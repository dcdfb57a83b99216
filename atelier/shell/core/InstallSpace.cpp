// Room on the disks for install and the package builder.
#include "atelier/shell/core/InstallSpace.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/statvfs.h>
#endif

#include "platform/Files.h"

namespace atelier {

namespace fs = std::filesystem;

namespace {

// The folder itself, or the nearest one above it that exists (where a missing one is made).
fs::path existingFolder(fs::path folder)
{
    folder = platform::resolveCase(folder);
    std::error_code ec;
    // Climbs one level at a time. A root is its own parent, which ends the loop there; a relative
    // path with no existing part ends up empty.
    while (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::path parent = folder.parent_path();
        if (parent == folder) break;
        folder = parent;
    }
    return folder;
}

std::optional<DiskRoom> systemFreeSpace(const fs::path& folder)
{
    std::error_code ec;
    const fs::space_info space = fs::space(folder, ec);
    if (ec) return std::nullopt;
    DiskRoom room;
    room.available = space.available;
#ifdef _WIN32
    room.disk = fs::absolute(folder, ec).root_name().string();
#else
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    // The device number is the same for all folders of one file system, which lets checkRoom add
    // their writes together.
    room.disk = std::to_string(static_cast<unsigned long long>(st.st_dev));
    struct statvfs vfs {};
    // When the block size cannot be had, DiskRoom's default of 4096 stays.
    if (::statvfs(folder.c_str(), &vfs) == 0 && vfs.f_frsize > 0) room.blockSize = vfs.f_frsize;
#endif
    return room;
}

// A static inside the function is built on first use, so it is ready however early
// setFreeSpaceQuery is called. Empty means that systemFreeSpace is asked.
FreeSpaceQuery& query()
{
    static FreeSpaceQuery q;
    return q;
}

} // namespace

void setFreeSpaceQuery(FreeSpaceQuery q)
{
    query() = std::move(q);
}

std::string sizeText(std::uintmax_t bytes)
{
    char text[32];
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    } else {
        const char* units[] = {"KB", "MB", "GB", "TB"};
        double value = static_cast<double>(bytes) / 1024;
        int unit = 0;
        // Stops at the last unit, so the index stays inside the table: 1536 bytes give "1.5 KB",
        // 3145728 give "3.0 MB", and anything beyond is shown in TB.
        while (value >= 1024 && unit < 3) {
            value /= 1024;
            ++unit;
        }
        std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    }
    return text;
}

// Sums the writes for each disk and asks for their growth plus the largest single file. That is
// enough in any order of writing: finished files have added at most the growth, and one new file
// stands beside its old one. With 4096-byte blocks, 5000 bytes replacing 3000 count as 8192 and
// 4096, so growth is 4096, the largest is 8192 and 12288 bytes are needed.
std::string checkRoom(const std::vector<PlannedWrite>& writes)
{
    struct Disk {
        std::uintmax_t available = 0;
        std::uintmax_t growth = 0;   // what stays written when every file is in place
        std::uintmax_t largest = 0;  // the one new file that stands beside the file it replaces
        std::vector<fs::path> named;
    };
    std::map<std::string, Disk> disks;
    // The map sorts by disk name; this keeps the order of the plan, so the refusal is about the
    // first planned disk that is too full.
    std::vector<std::string> order;
    // Each folder is asked about once, however many files go into it.
    std::map<fs::path, std::optional<DiskRoom>> asked;
    for (const PlannedWrite& w : writes) {
        const fs::path folder = existingFolder(w.folder);
        auto it = asked.find(folder);
        if (it == asked.end())
            it = asked.emplace(folder, query() ? query()(folder) : systemFreeSpace(folder)).first;
        if (!it->second) continue;  // nothing known against it
        auto [d, fresh] = disks.try_emplace(it->second->disk);
        if (fresh) order.push_back(it->second->disk);
        Disk& disk = d->second;
        disk.available = it->second->available;
        // Files take whole blocks: many small files need far more than their bytes.
        const std::uintmax_t block = std::max<std::uintmax_t>(it->second->blockSize, 1);
        auto blocks = [block](std::uintmax_t bytes) { return (bytes + block - 1) / block * block; };
        const std::uintmax_t bytes = blocks(w.bytes), replaced = blocks(w.replaced);
        // The sizes are unsigned, so a smaller replacement must not be subtracted. The room it
        // frees is not counted either, which keeps the estimate on the high side.
        if (bytes > replaced) disk.growth += bytes - replaced;
        disk.largest = std::max(disk.largest, bytes);
        if (std::find(disk.named.begin(), disk.named.end(), w.named) == disk.named.end()) disk.named.push_back(w.named);
    }
    for (const std::string& id : order) {
        const Disk& disk = disks[id];
        const std::uintmax_t needed = disk.growth + disk.largest;
        // An exact fit passes.
        if (needed <= disk.available) continue;
        std::string folders;
        for (const fs::path& n : disk.named) folders += "  " + n.string() + "\n";
        return "There is not enough free space on the disk that holds\n" + folders + sizeText(needed) +
               " are needed there and " + sizeText(disk.available) +
               " are free. Please make room on that disk.\n\nNothing was changed.";
    }
    return {};
}

} // namespace atelier
