// The world-editor helpers: the working module "modules\Vorlane.PATCH5" that the world editor
// edits, its stripped-down copy "modules\Vorlane.PATCH_CLEAN" of the modder's changes (found by
// file times against a stored reference time, or captured from the clipboard), and the map cache.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace atelier {

inline constexpr const char* kWorkingModule = "modules\\Vorlane.PATCH5";
inline constexpr const char* kCleanModule = "modules\\Vorlane.PATCH_CLEAN";
inline constexpr const char* kReferenceTimeFile = "modules\\last_time_check.txt";
inline constexpr const char* kMapsCacheMask = "modules\\Vorlane\\maps\\*.*";

// Copies the extraction batch files from the project's "Conf\" (replacing) and the packer with
// its libraries from "Pack\Current\" (keeping existing ones) and the Atelier's own packer from
// "Conf\" (replacing) into the game folder, and deletes the reference time file.
void PrepareCampaignExtraction(const std::filesystem::path& atelierFolder, const std::filesystem::path& game);

// The files below a folder that match the mask in the order the game's system lists them: a
// folder's own files first (in name order), then each subfolder's, subfolders in name order.
// A search that takes the "last" match relies on this order.
std::vector<std::filesystem::path> ListFilesFoldersLast(const std::filesystem::path& folder, const std::string& mask);

// Deletes the working module with all its content and the reference time file.
void DeleteWorkingModule(const std::filesystem::path& game);

// The reference time as its file keeps it: local date and time, "YYYY-MM-DD hh:mm:ss". Reading
// also takes the system's date-and-time forms (a file written by the system's own text).
std::string FormatReferenceTime(std::chrono::system_clock::time_point t);
std::optional<std::chrono::system_clock::time_point> ParseReferenceTime(const std::string& text);

struct SavedFilesResult {
    bool firstTime = false;  // the reference time was only set
    int count = 0;           // files copied (a sector both new and modified counts twice)
};

// "Save New Files and Modified Sectors": without a reference time file it writes one with `now`;
// otherwise it rewrites it with `now` and copies every sector written after the old reference and
// every file created after it into the stripped-down copy. Throws platform::FormatError when the
// stored reference is no date and time, platform::IoError when a file's times cannot be read.
SavedFilesResult SaveModifiedFiles(const std::filesystem::path& game, std::chrono::system_clock::time_point now);

// "Update Saved Files": every file of the stripped-down copy whose working-module version was
// written later is copied over it; returns how many.
int UpdateSavedFiles(const std::filesystem::path& game);

// Deletes the files of the game's map cache; returns how many matched.
int ClearMapsCache(const std::filesystem::path& game);

// The clipboard capture: remembers the last object name acted on and finds its mob file.
class MobCapture {
public:
    enum class Kind { Nothing, Offer, Missing };
    struct Found {
        Kind kind = Kind::Nothing;
        std::filesystem::path file;  // the mob file to offer
    };
    // Acts on a clipboard text that differs from the last one acted on and begins with "G_"
    // (letter case ignored): the last mob file below the game folder (in the order of
    // ListFilesFoldersLast; the stripped-down copy's own files aside) whose name contains the
    // text (letter case respected), or Missing. Same as accept() followed by find().
    Found poll(const std::string& clipboardText, const std::filesystem::path& game);
    // Whether the text is a new capture request ("G_" first, not the last text acted on); it
    // becomes the last text acted on.
    bool accept(const std::string& clipboardText);
    // The search for an accepted text. The game folder's mob files are listed once per capture
    // (on the first search) and listed again only when a name is not in the list. Safe on a
    // worker thread while the user-interface thread calls accept().
    Found find(const std::string& text, const std::filesystem::path& game);
    // How many times the working module was listed.
    int listings() const { return listings_; }
    // Where a mob file of the game goes in the stripped-down copy: a file of a module folder
    // ("modules\Vorlane.PATCH5\maps\..." as "modules\Other\maps\...") at its path below that
    // folder, any other at its path below the game folder; empty for a file of the copy itself
    // or outside the game folder.
    static std::filesystem::path placeInCopy(const std::filesystem::path& mobFile, const std::filesystem::path& game);
    // Copies a mob file to its place in the stripped-down copy.
    static bool save(const std::filesystem::path& mobFile, const std::filesystem::path& game);

private:
    std::string last_;
    std::filesystem::path listedGame_;
    std::vector<std::filesystem::path> mobFiles_;
    bool listed_ = false;
    int listings_ = 0;
};

} // namespace atelier
