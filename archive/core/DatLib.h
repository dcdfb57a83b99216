// The archive library: one archive's directory in memory and the operations on it. Bundlesmith
// uses all of it; Runeslate uses the reading side (OpenDatDirectory, LoadDatCache, FindDatEntry,
// ExtractDatMember, ExtractDatFile, ExtractDatFileWithPath, DeleteExtractedFiles).
//
// Reading in short:
//   vordat::datfileheader dat;
//   vordat::OpenDatDirectory(dat, "/games/vorlane/Vorlane1.dat");      // throws on a bad file
//   for (std::size_t i = 0; i < dat.entries.size(); ++i)
//       if (dat.entries[i].isMember()) use(dat.entries[i].name, dat.entries[i].unpackedSize);
//   int i = vordat::FindDatEntry(dat, "scr\\00001Foo.scr");            // -1 when missing
//   platform::Bytes data = vordat::ExtractDatMember(dat, i);           // checked and inflated
//
// Every operation opens the archive by the path held in the directory and closes it before it
// returns. Where the game's tools used "the current folder", the operations take the folder as
// an argument; nothing changes the process's current folder. Errors are thrown as
// platform::IoError (a file cannot be opened, read or written) or platform::FormatError (file
// data fails a check); a failed operation leaves the directory and every file as they were.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "archive/core/DatFormat.h"
#include "platform/Bytes.h"

namespace vordat {

namespace fs = std::filesystem;

// One directory in memory.
struct datfileheader {
    std::int32_t dirBytes = 0;          // sum over the entries of (24 + name length)
    std::int32_t dirStart = 0;          // the directory start word last written
    std::string archivePath;            // path of the archive file as it was handed in
    std::vector<datfilerec> entries;    // in directory order
    std::uint32_t guid1 = 0, guid2 = 0, guid3 = 0;  // as read from the trailer; guid3 is the
                                                    // identity word the next write repeats
    std::uint32_t magic = 0;
    std::uint32_t namesTotal = 0;       // as read from the trailer

    // Archive size when the directory was last read or written: blobs appended after it have no
    // directory in the file yet, and the file cannot be read back until one is written.
    std::uint64_t cleanSize = 0;
    bool appendedSinceWrite = false;

    int count() const { return static_cast<int>(entries.size()); }

    // Name index kept in step with `entries` by the operations (see FindDatEntry). Code that
    // renames entries directly calls InvalidateDatIndex.
    struct Index {
        std::unordered_map<std::string, std::size_t> firstByLowerName;
        std::unordered_set<std::string> folders;
        std::size_t indexed = 0;
    };
    mutable Index index;
};

// Progress, messages and the window's event loop, handed in by the caller (the library shows
// nothing itself).
struct DatCallbacks {
    std::function<void(const std::string& name)> onAdding;  // before each member is added
    std::function<void(const std::string& text)> onError;   // a failed source file; the work goes on
    std::function<void()> pump;                              // one turn of the window's event loop
    std::function<void(const std::string& name)> onExtracting;  // a rebuild reads this member next
};

// Starts a new archive: creates the file or empties it; count 0. Throws IoError.
void NewDatFile(datfileheader& dat, const std::string& path);

// Reads the archive's directory (the last one, found through the trailer's directory size).
// Refuses a file whose tail does not describe a directory inside it (FormatError). On failure
// `dat` is unchanged.
void OpenDatDirectory(datfileheader& dat, const std::string& path, const std::function<void()>& pump = {});

// Reads the ".inf" cache file of `archiveFileName` in `folder` and binds the directory to that
// archive in that folder. Trailer words are left as they were.
void LoadDatCache(datfileheader& dat, const fs::path& folder, const std::string& archiveFileName);

// Index of the first entry whose name equals `name` ignoring letter case (and "/" taken as "\");
// -1 when there is none.
int FindDatEntry(const datfileheader& dat, std::string_view name);
// True when a folder entry has exactly this name, letter case included.
bool FindDatDirEntry(const datfileheader& dat, std::string_view folderName);
// Call after changing entry names in place.
void InvalidateDatIndex(datfileheader& dat);
// Renames one entry (name length follows).
void RenameDatEntry(datfileheader& dat, std::size_t index, const std::string& name);

// The name an added file is stored under: the path with "/" as "\", without a drive ("C:\") or
// a leading separator.
std::string DatStoredName(std::string_view path);

// Appends a folder entry for the folder part of `path`.
void AddDatDirEntry(datfileheader& dat, std::string_view path);

// One file to add: `path` decides the stored name (DatStoredName), `source` is the file read.
struct DatAddItem {
    std::string path;
    fs::path source;
    fs::path folder;  // the folder `path` was taken relative to (named in error messages)
};
// `path` relative to `folder` (or absolute), read from there.
DatAddItem DatAddItemFor(const std::string& path, const fs::path& folder);

// Packs one file into the archive and appends its entry (and a folder entry for its direct
// parent when there is none). A source that cannot be read is reported through onError with the
// message text of "Error adding file: " and the entry is not made. A failed write to the archive
// (disk full, 2 GiB limit) cuts the archive back and throws.
void AddDatFile(datfileheader& dat, const DatAddItem& item, const DatCallbacks& cb = {});

// The same for many files, in order, compressing several at once (a large file in pieces, see
// kDatPieceSize); the archive's bytes are the same as adding them one by one, on any number of
// threads. Member names are stored in the game's code page; a name it cannot hold is refused
// (platform::UnrepresentableText naming it) before anything is written.
void AddDatFiles(datfileheader& dat, const std::vector<DatAddItem>& items, const DatCallbacks& cb = {});

// The entries a directory of these members needs: one each, and one for each folder that
// directly holds a member (an add makes no entry for the folders above).
std::size_t DatEntriesWithFolders(const std::vector<std::string>& storedNames);
std::size_t DatEntriesWithFolders(const std::vector<DatAddItem>& items);

// Builds a new archive of the files, as New, adds and a finalizing write would, but whole and
// under the save routine's rules (see RebuildDat): `path` (relative to `folder` unless absolute)
// is written only when the new archive is complete, the real file of a link is written, its
// permissions are kept, a file that may not be written is refused before any work, no other
// file is touched. The trailer's path checksum is taken over `path` as given. A directory that
// would pass the entry limit is refused before any work. A file that cannot be read goes to
// onError (the text of AddDatFile's message) and is left out; an onError that throws ends the
// work and leaves the old archive as it was.
datfileheader PackDatFile(const std::string& path, const fs::path& folder, const std::vector<DatAddItem>& items,
                          const DatCallbacks& cb = {});

// The member's file data, inflated and checked. Throws FormatError for a folder entry, an
// unknown flag, a blob outside the archive or a stream that does not give the unpacked size.
platform::Bytes ExtractDatMember(const datfileheader& dat, std::size_t index);

// A member name (stored in the game's code page, Windows-1252) as text in the file-name encoding
// of platform/Text.h, backslashes kept: every path made from a member name is made from this,
// never from the stored bytes. Only letters outside ASCII change, so separators, dots and
// drive colons stay where they were and the checks below see the same name.
std::string DatMemberFileName(std::string_view storedName);

// Writes the member into `folder` under its bare file name and sets its extracted mark;
// returns the file written. The bare name must be a plain name (FormatError otherwise).
fs::path ExtractDatFile(datfileheader& dat, std::size_t index, const fs::path& folder);

// Options where Runeslate's reading side behaves otherwise than Bundlesmith's.
struct DatExtractOptions {
    // Bundlesmith: ExtractDatFileWithPath creates the member's folders below the target folder.
    // Runeslate (false): the caller has created them; a missing folder is an error.
    bool createFolders = true;
};

// Writes the member to its relative path below `folder` and sets its extracted mark; returns
// the file written. A name that would leave the folder ("..", a leading separator, a drive) is
// refused with FormatError. The file appears whole or not at all.
fs::path ExtractDatFileWithPath(datfileheader& dat, std::size_t index, const fs::path& folder,
                                const DatExtractOptions& options = {});

// Which files DeleteExtractedFiles removes.
enum class DatExtractedLayout {
    WithPaths,  // Bundlesmith: folder + each entry's name, then its folder when it became empty
    BareNames,  // Runeslate: folder + each entry's bare name (what ExtractDatFile left); no folders
};

// Extracts many members into `folder` (with their paths, or under their bare names), several at
// once; the result is the same as extracting them one by one in order (a later member of the
// same file name wins). Folder entries are skipped. A member that cannot be extracted (damaged,
// a name leaving the folder) goes to onError and the others go on; without onError the first
// such error is thrown once the members before it are done (members after it may be written
// already). onAdding gets each member's name, in order.
void ExtractDatFiles(datfileheader& dat, const std::vector<std::size_t>& indices, const fs::path& folder,
                     bool withPaths, const DatCallbacks& cb = {}, const DatExtractOptions& options = {});

// The message shown when an extraction with paths fails: "DATLib Exception:\r\n", the error,
// "\r\nWhile trying to extract a file with full path."
std::string DatLibExceptionText(const std::string& error);
// The one message for every member an extraction with paths could not write: the same, with each
// error on a line of its own, and "...to extract N files with full path." for more than one.
std::string DatLibExceptionText(const std::vector<std::string>& errors);

// Deletes the files of all entries whose extracted mark is set, below `folder`, and clears the
// marks. Names that would leave the folder are skipped.
void DeleteExtractedFiles(datfileheader& dat, const fs::path& folder,
                          DatExtractedLayout layout = DatExtractedLayout::WithPaths);

struct DatWriteResult {
    std::uint64_t fileSize = 0;
    int count = 0;
};
// Appends the directory and the trailer to the archive; cut back and thrown on failure.
DatWriteResult WriteDatDirectory(datfileheader& dat);
// "Dat Header written.\r\nTotal size: %d bytes\r\nTotal number of files: %d"
std::string DatHeaderWrittenText(const DatWriteResult& r);

// Builds the archive anew from the live entries (not marked deleted, not folders) under the save
// routine's rules (platform::StreamedSave): the real file of a link is rewritten, its permissions
// are kept, and a file that may not be written is refused before any work, as is a rebuild whose
// members and folder entries would pass the entry limit. The old file is replaced only when the
// new one is complete. The new directory is returned (identity word 0) and written. For each live entry in order,
// onExtracting gets its name before it is read and onAdding after it was added. An entry that
// cannot be read (a damaged member, an entry of unknown kind) goes to onError with
// DatRebuildSkippedText and is left out; the rebuild goes on. A failure to write the new archive
// throws and leaves the old one as it was.
datfileheader RebuildDat(const datfileheader& dat, const DatCallbacks& cb = {});
// "The entry "<name>" could not be read and was left out of the rebuilt DAT:\r\n<error>"
std::string DatRebuildSkippedText(const std::string& name, const std::string& error);

// Cuts the archive back to the size it had when its directory was last read or written,
// dropping blobs appended since (used when the user discards an unfinished add).
void DiscardAppendedData(datfileheader& dat);

} // namespace vordat
