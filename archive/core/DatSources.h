// Which files an add takes: the files chosen in the add dialog, a wildcard row (folder and
// wildcard, optionally recursive) and the lines of a list file (".lst").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "archive/core/DatLib.h"

namespace vordat {

// Files chosen in the add dialog: the archive root is the folder one level below the root of the
// first path ("C:\mod\data\x.mes" -> "C:\mod"), and each file is named by its path without its
// first two components ("data\x.mes"); a file directly in the root keeps its bare name. For a
// path without a drive the home folder plays the drive root ($HOME; for a path outside it, the
// file-system root): "/home/me/mod/art/item/sword.art" is named "art\item\sword.art".
std::vector<DatAddItem> NormalAddItems(const std::vector<std::string>& chosenPaths);
// The same with the folder that plays the drive root for paths without a drive.
std::vector<DatAddItem> NormalAddItems(const std::vector<std::string>& chosenPaths,
                                       const std::filesystem::path& homeFolder);

// Every file below `rowPath` matching the wildcard's last component in the wildcard's own folder
// (relative to rowPath), and in all folders below when `recurse`, sorted ignoring letter case,
// each once; each named by its path relative to rowPath. Throws IoError when rowPath is not an
// existing folder and FormatError when the wildcard's folder would leave it.
std::vector<DatAddItem> CollectWildcardRow(const std::filesystem::path& rowPath, const std::string& wildcard,
                                           bool recurse);

// The lines of a list file, each a path whose last component holds the wildcard ("C:\mod\art\*.art"):
// every matching file in that folder and below, named with the line's folder as written followed
// by its path below it. Relative lines are taken from `currentFolder`. A line whose names would be
// stored outside the archive root ("..") is skipped and reported in `skipped`.
std::vector<DatAddItem> CollectListFile(const std::filesystem::path& listFile,
                                        const std::filesystem::path& currentFolder,
                                        std::vector<std::string>* skipped = nullptr);

} // namespace vordat
