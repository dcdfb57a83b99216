// The Atelier's own packer: builds a module archive from the files below a folder and extracts
// an archive into a folder, through the archive library. Install and package building run it in
// the packing folder when the user has not put "Kegmaker.exe" there, and the campaign
// extraction batch runs it in "modules\Vorlane.PATCH5":
//   datpack -r <archive> <mask>...   packs every file below the working folder whose name
//                                    matches a mask, under its relative path
//   datpack -x <archive>             extracts every member into the working folder, with its path
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace modulepacker {

namespace fs = std::filesystem;

using LineHandler = std::function<void(const std::string&)>;

// Packs the files below `folder` whose names match one of the masks (ignoring letter case) into
// `archive` (relative to `folder` unless absolute), members named by their path below `folder`
// with backslashes, in the order of those paths. The archive itself is never packed. The archive
// is written under the save routine's rules and takes its place only when whole (the real file of
// a link is written, its permissions kept; a read-only archive, or more files than an archive
// holds, is refused before any work; no other file is touched); a file that cannot be read fails
// the whole pack and leaves any older archive as it was. The trailer's path checksum covers
// `archive` as given. Returns the number of files packed; throws platform::IoError or
// platform::FormatError.
int Pack(const fs::path& folder, const fs::path& archive, const std::vector<std::string>& masks,
         const LineHandler& onLine = {});

// Extracts every member of `archive` (relative to `folder` unless absolute) below `folder` with
// its path. A member that cannot be extracted (damaged, a name leaving the folder) is reported
// and the others go on. Returns the number of members that could not be extracted; throws when
// the archive cannot be read at all.
int Extract(const fs::path& folder, const fs::path& archive, const LineHandler& onLine = {});

// The command line of the program, run in `folder`: the lines it prints go to onLine, the
// result is its exit code (0 done, 1 failed, 2 usage).
int Run(const std::vector<std::string>& args, const fs::path& folder, const LineHandler& onLine);

} // namespace modulepacker
