// The packer: it packs the packing folder "Pack\Current\" into the module file "Vorlane.PATCH6",
// which is then copied into a destination's "modules\" folder and removed from the packing
// folder. The packer is "Kegmaker.exe" of the packing folder when the user has put it there,
// else the Atelier's own packer "datpack" shipped in "Conf\". Only one install or package build
// uses the packer at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace atelier {

inline constexpr const char* kPackerProgram = "Kegmaker.exe";
#ifdef _WIN32
inline constexpr const char* kOwnPackerProgram = "datpack.exe";
#else
inline constexpr const char* kOwnPackerProgram = "datpack";
#endif
inline constexpr const char* kModuleFile = "Vorlane.PATCH6";

// The packing folder of the project.
std::filesystem::path packingFolder();
// The packer that runs: "Pack\Current\Kegmaker.exe" when it is there, else "Conf\datpack".
std::filesystem::path packerProgram();
// The packer's arguments: pack the message files, scripts, art and dialogs of its folder.
std::vector<std::string> packerArguments();
// An empty text when the packer can be started, else what stands against it, for the user: the
// file is missing, is no program (a ".exe" that is no Windows program, a file that is no program
// of this system or may not be run), or the program that runs it here (wine) is missing.
std::string checkPacker();

// The files below the packing folder that the packer packs (the kinds of packerArguments()).
std::vector<std::filesystem::path> filesToPack();
// At most the size of the module the packer makes of files of these sizes and names (below the
// packing folder): compressed members of incompressible data grow a little, and each member
// has its directory entry.
std::uintmax_t moduleSizeLimit(const std::vector<std::filesystem::path>& packed, std::uintmax_t extraBytes = 0);
// The member names (paths below the packing folder) of files to pack that the game's code page
// cannot hold: an empty text when there is none, else the refusal naming the first and its letter.
std::string checkPackedNames(const std::vector<std::filesystem::path>& packed);

// Runs the packer in the packing folder and waits for it; the module file is left in the
// packing folder (removed again when the packer failed). Adds a log line naming the packer.
// Returns an empty text on success, else what went wrong. With pumpEvents the window keeps
// responding while the packer runs.
std::string BuildModule(bool pumpEvents);
// Copies the module file that BuildModule left to destinationRoot\modules\Vorlane.PATCH6
// (replacing an older copy) and deletes it from the packing folder. Returns an empty text on
// success, else what went wrong.
std::string DeliverModule(const std::filesystem::path& destinationRoot);
// Removes a module file that BuildModule left in the packing folder.
void DiscardModule();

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
