// Message files "{n}{text}": one model of a file that remembers where each entry stands in its
// bytes, the readers with the project's look-up rules (first match, sequential mode), and the
// edits that rewrite one entry where it stands and keep every other byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "atelier/shell/core/MesCache.h"
#include "platform/Errors.h"

namespace atelier {

// The process-wide line index of ReadMesEntry's sequential mode; callers reset it to 0.
inline std::int32_t MesSequentialLine = 0;

// Whether an entry can be rewritten where it stands, and why not.
enum class MesEntryState {
    Writable,       // its key stands on one line, alone, and its text closes before the next entry
    Missing,        // no line holds its key
    Repeated,       // its key stands on more than one line
    SharedLine,     // its line also holds the key of another entry, or its own a second time
    Unclosed,       // its closing brace does not come before the next entry or the end of the file
    MixedLineEnds,  // its lines end in different ways, which a rewrite could not keep
};

// The reason as a message says it: "its number stands on more than one line".
std::string mesEntryStateText(MesEntryState state);

// An entry that cannot be rewritten as asked; nothing was written.
class MesEntryLocked : public platform::FormatError {
public:
    using platform::FormatError::FormatError;
};

// Where an entry stands and what it holds.
struct MesEntry {
    MesEntryState state = MesEntryState::Missing;
    std::int32_t first = -1;  // the line holding its key (the first such line)
    std::int32_t last = -1;   // the line holding its closing brace (or its last line when unclosed)
    std::string body;         // between "{n}{" and the closing "}", its lines joined by CR LF
    std::string tail;         // what follows the closing brace on that line
    bool writable() const { return state == MesEntryState::Writable; }
};

// One message file as it was read. Reading never changes a byte; an edit rewrites the lines of
// one entry (and only when that entry can be found again in one place), and save() writes the
// file with every other byte as it was: other entries, comments, blank lines, line ends, a
// missing final line end, a byte-order mark.
class MesFile {
public:
    // The file as it stands (parsed once and kept while it is unchanged). Throws
    // platform::IoError when it is missing or cannot be read.
    explicit MesFile(const std::filesystem::path& file);
    // The file, or nothing when it does not exist.
    static std::optional<MesFile> open(const std::filesystem::path& file);

    const std::filesystem::path& path() const { return path_; }
    const MesFileData& data() const { return *data_; }

    // The reader of single-line texts: the first line at or after `from` holding the key of n,
    // taken apart (every "{" removed, the first "}" separating the number from the text, every
    // other "}" removed, the quoting rule, "#" ending the text unless kept); empty unless the
    // number part is n exactly and the text is not empty. `foundLine` receives the line.
    std::string text(std::int32_t n, std::int32_t from = 0, std::int32_t* foundLine = nullptr,
                     MesRemark remark = MesRemark::Cut) const;
    // The same reader on the entry's first line without what follows its closing brace, which
    // belongs to no entry (a comment behind it): the entry's own text as the readers give it.
    std::string ownText(std::int32_t n, MesRemark remark = MesRemark::Cut) const;
    // The reader of multi-line texts (see ReadMesEntryMultiline).
    std::string multilineText(std::int32_t n, bool cutComment) const;

    MesEntry entry(std::int32_t n) const;
    MesEntryState state(std::int32_t n) const { return entry(n).state; }

    // Rewrites entry n as "{n}{" body "}" tail in place of its lines: what stood before its key
    // on the first line and the line end after its last line stay, a line break in the body is
    // written as the entry's own line end. The tail stays as it is unless one is given. Throws
    // MesEntryLocked, changing nothing, when the entry is not writable or would not read back.
    void setEntry(std::int32_t n, const std::string& body);
    void setEntry(std::int32_t n, const std::string& body, const std::string& tail);
    // Puts `text` (whole lines, normally "{n}{...}...") in place of the entry's lines, with the
    // same checks.
    void replaceEntryLines(std::int32_t n, const std::string& text);

    bool changed() const { return data_ != read_; }
    // Throws platform::IoError when save() would be refused: the file on disk is no longer the
    // one read, or it may not be written (read-only, not a file). Nothing when unchanged.
    void checkSave() const;
    // Writes the edited file through the platform's save routine (nothing when unchanged).
    // Throws platform::IoError, writing nothing, when checkSave() does or the write fails.
    void save();

private:
    explicit MesFile(const std::filesystem::path& file, std::shared_ptr<const MesFileData> data);
    std::string lockedText(std::int32_t n, const std::string& why) const;
    void apply(std::int32_t n, const MesEntry& e, const std::string& lines, const std::string& body,
               const std::string& tail);

    std::filesystem::path path_;
    std::shared_ptr<const MesFileData> read_;  // as read from disk
    std::shared_ptr<const MesFileData> data_;  // with the edits made so far
};

// Saves edits that belong together in several files: every file is checked (checkSave) before
// the first is written, so a file that may not be written leaves all of them as they were.
void saveMesFiles(std::initializer_list<MesFile*> files);

// The entry readers on a file path (a missing file gives an empty text, except for the
// multi-line reader, which throws platform::IoError).
std::string ReadMesEntry(const std::filesystem::path& file, std::int32_t n, bool sequential);
std::string ReadMesEntryMultiline(const std::filesystem::path& file, std::int32_t n, bool cutComment);
// Replaces the lines of entry n with `newLine` (which may hold CR LF) and saves the file; false,
// with nothing written, when no line holds the key. Throws MesEntryLocked, writing nothing, when
// the entry cannot be rewritten in one place, and platform::IoError when the file is missing.
bool ReplaceMesLine(const std::filesystem::path& file, std::int32_t n, const std::string& newLine);
bool ReplaceMesEntryMultiline(const std::filesystem::path& file, std::int32_t n, const std::string& newText);
// Rows "%.4d: text" of the effects 50..EffectCount of "Conf\effect.mes".
void LoadEffectList(std::vector<std::string>& list);

} // namespace atelier
