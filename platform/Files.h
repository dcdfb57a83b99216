// Files and folders as the Windows programs saw them: paths written with backslashes,
// names found ignoring letter case, listings sorted ignoring case, whole-file atomic writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"

namespace platform {

namespace fs = std::filesystem;

// Joins a folder and a relative path written with "\" or "/" (e.g. "Conf\Config.conf").
// Each component that exists on disk under another letter case is taken as it is on disk,
// so "conf\config.CONF" finds "Conf/Config.conf". Missing components are kept as written.
fs::path join(const fs::path& folder, std::string_view relative);

// A path given as text by a user or a file, possibly with backslashes, made native and
// resolved ignoring letter case as far as it exists.
fs::path nativePath(std::string_view path);

// Finds an existing path ignoring letter case; the path itself when nothing else matches.
fs::path resolveCase(const fs::path& path);

// Windows wildcard match ("*", "?"), ignoring letter case; "*.*" also matches names without a dot.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Compares two names ignoring ASCII letter case (the order of every folder listing).
bool lessIgnoringCase(std::string_view a, std::string_view b);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

enum class ListKind { Files, Folders, Both };

// The entries of one folder whose names match the mask, sorted ignoring case. An empty list
// when the folder does not exist.
std::vector<fs::path> listFolder(const fs::path& folder, std::string_view mask = "*",
                                 ListKind kind = ListKind::Files);

// Splits a wildcard path such as "Armors\008313 - *.pro" into its folder and its mask, then lists.
std::vector<fs::path> listByMask(std::string_view maskPath, ListKind kind = ListKind::Both);

// Every file below the folder (recursively) whose name matches the mask: full names, no folders,
// sorted ignoring case, each name once.
std::vector<fs::path> listRecursive(const fs::path& folder, std::string_view mask = "*");

// Whole-file reading; throws IoError naming the file when it cannot be read.
Bytes readFile(const fs::path& path);
std::string readFileText(const fs::path& path);

// The one save routine (QSaveFile's rules): writes the file whole to a temporary name beside
// the real target (a symbolic link is followed, and stays a link) and renames it over that
// target, so the target is either the old file or the new one, never half-written. The target's
// permissions are kept. A file that is not writable (no write permission at all, or none for
// this user) is refused and left as it was. In a folder the user may not write, a file the user
// may write is written in place, after the space for it is reserved (refused where it cannot
// be). Every write, the flush to the disk and the rename are checked: a full disk throws and
// leaves the old file whole and no temporary file behind. Throws IoError naming the file.
void writeFileAtomic(const fs::path& path, const void* data, std::size_t size);
inline void writeFileAtomic(const fs::path& path, const Bytes& data)
{
    writeFileAtomic(path, data.data(), data.size());
}
inline void writeFileAtomic(const fs::path& path, std::string_view data)
{
    writeFileAtomic(path, data.data(), data.size());
}

// Refuses, with an IoError naming the file, an existing file that the save routine may not
// write: a folder or other non-file, a read-only file (no write permission for anyone, which
// binds the superuser too, as the read-only attribute does on Windows) or a file this user may
// not write. A path that does not exist passes.
void checkWritable(const fs::path& file);

// The save routine's rules for a file written in pieces, too large to be held whole: the real
// target of a symbolic link is written (the link stays a link), the target's permissions are
// kept, and a file that may not be written is refused (checkWritable) when this is made, before
// any work. The caller writes the whole new content to tempPath(), then commit() puts it in
// place: renamed over the target, so the target is the old file or the new one; or, when no file
// can be made in the target's folder but the target itself is writable, made in the system's
// temporary folder and written into the target in place, after the space for it is reserved
// (a save that cannot make its temporary file in either folder is refused when this is made,
// saying so). The target may be read until commit(). Without commit() the temporary file is
// removed and the target stays as it was.
class StreamedSave {
public:
    explicit StreamedSave(const fs::path& path);  // throws IoError
    ~StreamedSave();
    StreamedSave(const StreamedSave&) = delete;
    StreamedSave& operator=(const StreamedSave&) = delete;

    const fs::path& target() const { return target_; }
    const fs::path& tempPath() const { return temp_; }
    // Puts the content of tempPath() in place; throws IoError naming the target.
    void commit();

private:
    fs::path target_;
    fs::path temp_;
    bool direct_ = false;     // the temporary file is not beside the target: copy, do not rename
    bool committed_ = false;
};

// Text lines as single-byte text: CR LF or LF ends a line; a final line without an end counts.
std::vector<std::string> splitLines(std::string_view text);
std::vector<std::string> readLines(const fs::path& path);
// Writes the lines each ended by CR LF, atomically.
void writeLines(const fs::path& path, const std::vector<std::string>& lines);

// Why the file could not be replaced by writeFileAtomic, or empty when nothing is known against
// it: it is not a file, it is read-only (no write permission at all, for everyone as the
// read-only attribute is on Windows), or this user may not write it or its folder. A file that
// does not exist yet is asked about as whyFolderNotWritable of its folder.
std::string whyFileNotWritable(const fs::path& path);
// Why files could not be made in the folder, or empty: it is not a folder, or this user may not
// write it. A folder that does not exist yet is asked about as the nearest folder above it that
// does, since it is made there.
std::string whyFolderNotWritable(const fs::path& folder);

// Tree and file operations; false (never an exception) on failure. A copy is written through
// the save routine, streamed from the source: a failed copy (a full disk) leaves the target as it
// was, and no short file.
bool copyFile(const fs::path& from, const fs::path& to, bool overwrite = true);
bool copyTree(const fs::path& from, const fs::path& to, bool overwrite = true);
bool deleteTree(const fs::path& path);
bool ensureFolder(const fs::path& path);

// Last-write and creation times as local time; throws IoError when the file cannot be read.
// Where the file system keeps no creation time, the creation time is the last-write time.
std::chrono::system_clock::time_point fileModifiedTime(const fs::path& path);
std::chrono::system_clock::time_point fileCreatedTime(const fs::path& path);

// True when a single name (a file name typed by a user or read from a file) stays inside its
// folder: not empty, not "." or "..", no separator, no drive letter.
bool isPlainName(std::string_view name);

// Why a name cannot be the name of one file in a folder, or empty when it can: it is empty, "."
// or "..", holds a separator ("/", or "\" which our paths take as one too), a drive colon, a NUL
// (which would end the name early), or is longer than a file name can be (255 bytes). Every other
// character is kept ("<", "*", "?", a tab, a leading blank): they are legal in names here. A name
// holding "*" or "?" is looked up by comparing names (equalsIgnoringCase), never used in a mask.
std::string whyNotAPlainName(std::string_view name);
// The file of that name in the folder; throws IoError naming the name and why it cannot be one
// (whyNotAPlainName), so a name made from game text or typed by a user never leaves the folder.
fs::path fileInFolder(const fs::path& folder, std::string_view name);

// True when a relative path (with "\" or "/") stays below the folder it is joined to:
// no ".." component, no leading separator, no drive letter.
bool isContainedRelativePath(std::string_view relative);

// A private temporary folder for this process (created on first use), in place of
// "the current folder" for temporary files.
fs::path privateTempFolder();

// The folder of the running program; tests may point it elsewhere.
fs::path programFolder();
void setProgramFolder(const fs::path& folder);

} // namespace platform
