// Whole-image patching of the game executable and the world editor.
#include "atelier/shell/core/InstallPatch.h"

#include <algorithm>
#include <system_error>

#include "platform/Bytes.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

namespace fs = std::filesystem;

// The end of the patch that reaches furthest, whatever the order of the list: offset 100 with
// width 4 needs 104 bytes. An empty list needs 0.
std::size_t requiredPatchSize(const std::vector<ExePatch>& patches)
{
    std::size_t need = 0;
    for (const ExePatch& p : patches)
        need = std::max(need, static_cast<std::size_t>(p.offset) + static_cast<std::size_t>(p.width));
    return need;
}

// A missing file, or one whose size cannot be read, gives false and no exception.
bool fitsPatches(const fs::path& file, const std::vector<ExePatch>& patches)
{
    std::error_code ec;
    fs::path f = platform::resolveCase(file);
    if (!fs::is_regular_file(f, ec)) return false;
    auto size = fs::file_size(f, ec);
    return !ec && size >= requiredPatchSize(patches);
}

void applyPatches(const fs::path& file, const std::vector<ExePatch>& patches)
{
    fs::path target = platform::resolveCase(file);
    platform::Bytes image = platform::readFile(target);
    // Checked before the first byte is changed; all patches then go into the image in memory, and
    // the file is replaced once at the end.
    if (image.size() < requiredPatchSize(patches))
        throw platform::FormatError("\"" + target.string() + "\" is too small for its patch points (" +
                                    std::to_string(image.size()) + " bytes)");
    for (const ExePatch& p : patches) {
        // Any width other than 1 is written as four bytes, so a patch must be 1 or 4 wide to agree
        // with requiredPatchSize.
        if (p.width == 1)
            platform::putU8(image, p.offset, static_cast<std::uint8_t>(p.value), "patch byte");
        else
            platform::putU32(image, p.offset, p.value, "patch word");
    }
    std::error_code ec;
    // Read before the write, while the old file is still there. If this fails, the new file keeps
    // the permissions it was made with; a failure to set them later is ignored, as the patch is
    // already in place.
    fs::perms perms = fs::status(target, ec).permissions();
    bool keepPerms = !ec;
    platform::writeFileAtomic(target, image);
    // The replacement is a new file: give it the executable's permissions back.
    if (keepPerms) fs::permissions(target, perms, fs::perm_options::replace, ec);
}

} // namespace atelier
