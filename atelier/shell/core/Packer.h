// The external packer "Kegmaker.exe": it packs the packing folder "Pack\Current\" into the module
// file "Vorlane.PATCH6", which is then copied into a destination's "modules\" folder and removed
// from the packing folder. Only one install or package build uses the packer at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace atelier {

inline constexpr const char* kPackerProgram = "Kegmaker.exe";
inline constexpr const char* kModuleFile = "Vorlane.PATCH6";

// The packing folder of the project.
std::filesystem::path packingFolder();
// The packer's arguments: pack the message files, scripts, art and dialogs of its folder.
std::vector<std::string> packerArguments();

// Runs the packer in the packing folder and waits for it; then copies "Vorlane.PATCH6" to
// destinationRoot\modules\Vorlane.PATCH6 (replacing an older copy) and deletes it from the
// packing folder. Returns an empty text on success, else what went wrong. With pumpEvents the
// window keeps responding while the packer runs.
std::string RunPacker(const std::filesystem::path& destinationRoot, bool pumpEvents);

// Held for the whole of an install, restore or package build; a second one is refused while it
// is held.
class PackerSession {
public:
    PackerSession();
    ~PackerSession();
    PackerSession(const PackerSession&) = delete;
    PackerSession& operator=(const PackerSession&) = delete;
    bool acquired() const { return acquired_; }
    static bool busy();

private:
    bool acquired_;
};

} // namespace atelier
