// Reading and writing compiled scripts and their comment files.
#include "runeslate/core/ScriptFile.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace fs = std::filesystem;

// Converts scripts between memory and disk: a binary file with a 64-byte header and fixed-size
// line records, and beside it a text file with the same stem that holds the comments. Loading
// reads both files into a copy of the script and hands it over only when the script has been read
// without error. Saving prepares both contents in memory first, then passes them to one routine
// that makes its checks and writes temporary files before it replaces or deletes anything. The
// helpers at the end take the script number from the first five characters of the file name and
// format it back.
std::string scriptrec::descriptionText() const
{
    std::size_t n = 0;
    while (n < description.size() && description[n] != '\0') ++n;
    return std::string(description.data(), n);
}

// Text longer than the field is cut. Text that fills it exactly leaves no zero byte at the end,
// which is why descriptionText also stops at the field's size. The fill beforehand keeps the rest
// of a longer old description out of the file.
void scriptrec::setDescription(std::string_view text)
{
    description.fill('\0');
    for (std::size_t i = 0; i < text.size() && i < description.size(); ++i) description[i] = text[i];
}

// Resets the line contents only; the line count and the comments stay as they are.
void scriptrec::clearLines()
{
    for (auto& line : lines) line = ScriptLine{};
}

// Writes the opcode, then all type bytes, then all arguments. An argument takes four bytes in
// either form, so a record has the same length whatever its types, and ReadScriptBytes can work
// out the file size from the line count alone.
void WriteStatementRecord(platform::ByteWriter& out, const ScriptStatement& statement)
{
    out.i32(statement.opcode);
    for (std::uint8_t t : statement.types) out.u8(t);
    for (int k = 0; k < kMaxArguments; ++k) {
        // The type chooses the form: below kPcVariable the value is one 32-bit number, from there
        // on it is two 16-bit halves, the value and its extra.
        if (statement.types[k] < kPcVariable) {
            out.i32(statement.values[k]);
        } else {
            // Only the low half goes to the file: 0x00012345 is written as 0x2345.
            out.u16(static_cast<std::uint16_t>(statement.values[k] & 0xFFFF));
            out.u16(statement.extras[k]);
        }
    }
}

// Mirrors WriteStatementRecord field by field; a change to one needs the same change in the other.
// The types have to be read before the arguments, since they decide how each one is split. For a
// plain value, extras keeps what it held before.
void ReadStatementRecord(platform::ByteReader& in, ScriptStatement& statement)
{
    statement.opcode = in.i32("statement opcode");
    for (auto& t : statement.types) t = in.u8("argument type");
    for (int k = 0; k < kMaxArguments; ++k) {
        if (statement.types[k] < kPcVariable) {
            statement.values[k] = in.i32("argument value");
        } else {
            std::uint16_t low = in.u16("argument value");
            std::uint16_t extra = in.u16("argument extra");
            // The file has only the low half, so the upper half stays as the statement had it: a
            // held 0x00010005 and a read 0x0007 give 0x00010007. The result therefore depends on
            // what the caller passes in.
            auto upper = static_cast<std::uint32_t>(statement.values[k]) & 0xFFFF0000u;
            statement.values[k] = static_cast<std::int32_t>(upper | low);
            statement.extras[k] = extra;
        }
    }
}

platform::Bytes ScriptFileBytes(const scriptrec& script, const std::function<void(std::size_t)>& progress)
{
    // Checked before anything is built, because the count bounds the loop that indexes the lines
    // below.
    if (script.lineCount < 0 || script.lineCount > kMaxLines)
        throw platform::FormatError("The script has " + std::to_string(script.lineCount) +
                                    " lines; a script holds at most 501.");
    platform::ByteWriter out;
    out.u32(script.attachedBits);
    for (std::uint8_t c : script.counters) out.u8(c);
    // Written at its full fixed length with the zero bytes, since the fields after it are found by
    // position.
    out.bytes(std::string_view(script.description.data(), script.description.size()));
    out.i32(script.flags);
    out.i32(script.lineCount);
    out.i32(script.maxLinesAllocated);
    out.i32(script.reserved);
    for (int n = 0; n < script.lineCount; ++n) {
        const ScriptLine& line = script.lines[n];
        WriteStatementRecord(out, line.condition);
        WriteStatementRecord(out, line.thenAction);
        WriteStatementRecord(out, line.elseAction);
        // Reports the total bytes built so far, header included, not the size of one line; nothing
        // is on disk yet at this point.
        if (progress) progress(out.size());
    }
    return out.take();
}

// Checks the size twice: first for the header, so that its fields can be read, then for the number
// of lines the header gives. Bytes past the last line are accepted here; LoadScriptFile is the one
// that reports them.
void ReadScriptBytes(const platform::Bytes& data, scriptrec& script)
{
    if (data.size() < kHeaderSize)
        throw platform::FormatError("The script file is " + std::to_string(data.size()) +
                                    " bytes long, shorter than its 64-byte header.");
    platform::ByteReader in(data);
    // Works on a copy, so an error leaves the caller's script untouched. The copy also carries
    // over old lines: those at or past the new count keep their former contents.
    scriptrec result = script;
    result.flags = 0;
    result.comments.clear();
    result.attachedBits = in.u32("attached variables");
    for (auto& c : result.counters) c = in.u8("counter");
    std::string desc = in.bytes(kDescriptionSize, "description");
    for (std::size_t i = 0; i < kDescriptionSize; ++i) result.description[i] = desc[i];
    result.flags = in.i32("flags");
    std::int32_t count = in.i32("line count");
    result.maxLinesAllocated = in.i32("MAX_LINES_ALLOCATED");
    result.reserved = in.i32("reserved word");
    // Has to come before the size below is worked out: a negative count cast to an unsigned type
    // would become a huge number.
    if (count < 0 || count > kMaxLines)
        throw platform::FormatError("The script file gives " + std::to_string(count) +
                                    " lines; a script holds 0 to 501 lines.");
    std::size_t need = kHeaderSize + kLineSize * static_cast<std::size_t>(count);
    if (data.size() < need)
        throw platform::FormatError("The script file is " + std::to_string(data.size()) +
                                    " bytes long, but its " + std::to_string(count) +
                                    " lines need " + std::to_string(need) + " bytes.");
    result.lineCount = count;
    for (int n = 0; n < count; ++n) {
        ScriptLine& line = result.lines[n];
        ReadStatementRecord(in, line.condition);
        ReadStatementRecord(in, line.thenAction);
        ReadStatementRecord(in, line.elseAction);
    }
    script = std::move(result);
}

std::string CommentFileText(const scriptrec& script)
{
    std::string out = std::to_string(script.comments.size()) + "\r\n";
    for (const auto& c : script.comments) {
        out += c.text + "\r\n";
        out += std::to_string(c.line) + "\r\n";
    }
    return out;
}

// Reads the form CommentFileText writes and reports each problem as a FormatError, so callers need
// not know about NumberError.
std::vector<ScriptComment> ParseCommentFile(const std::string& text)
{
    std::vector<std::string> lines = platform::splitLines(text);
    if (lines.empty()) throw platform::FormatError("The comment file is empty.");
    std::int32_t count = 0;
    try {
        count = ToNumber(lines[0]);
    } catch (const NumberError&) {
        throw platform::FormatError("The comment file's first line \"" + lines[0] +
                                    "\" is not a comment count.");
    }
    if (count < 0 || count > kMaxComments)
        throw platform::FormatError("The comment file gives " + std::to_string(count) +
                                    " comments; a script holds 0 to 121 comments.");
    // One line for the count and two per comment: two comments need at least five lines. The check
    // makes the indexing in the loop below valid.
    if (lines.size() < 1 + 2 * static_cast<std::size_t>(count))
        throw platform::FormatError("The comment file is shorter than its " + std::to_string(count) +
                                    " comments need.");
    std::vector<ScriptComment> comments;
    for (int k = 0; k < count; ++k) {
        ScriptComment c;
        // Comment k has its text at index 1 + 2k and its number right after it: for k = 1 these
        // are indexes 3 and 4.
        c.text = lines[1 + 2 * k];
        const std::string& number = lines[2 + 2 * k];
        try {
            c.line = ToNumber(number);
        } catch (const NumberError&) {
            throw platform::FormatError("The comment file's line number \"" + number + "\" is not a number.");
        }
        comments.push_back(std::move(c));
    }
    // What follows the last comment would not be written back: a file holding more is refused
    // whole rather than read in part. Empty lines at the end are only line ends.
    for (std::size_t i = 1 + 2 * static_cast<std::size_t>(count); i < lines.size(); ++i)
        if (!lines[i].empty())
            throw platform::FormatError("The comment file holds more lines than its " + std::to_string(count) +
                                        " comments (\"" + lines[i] + "\" on line " + std::to_string(i + 1) + ").");
    return comments;
}

// Only the extension is replaced, so "00123guard.scr" gives "00123guard.cmt" in the same folder.
fs::path CommentPathFor(const fs::path& scriptPath)
{
    fs::path p = scriptPath;
    p.replace_extension(".cmt");
    return p;
}

// Parses the file as a trial and drops the result, returning the error text. An empty result means
// that the file either reads well or does not exist; SaveScriptFile makes the existence test
// itself.
std::string UnreadableCommentFile(const fs::path& scriptPath)
{
    const fs::path commentPath = platform::resolveCase(CommentPathFor(scriptPath));
    std::error_code ec;
    if (!fs::exists(commentPath, ec)) return {};
    try {
        ParseCommentFile(platform::readFileText(commentPath));
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void SaveFilesTogether(const std::vector<FileToSave>& files, const std::vector<fs::path>& deletions)
{
    // Every file is checked, and gets its temporary file, before the first one is replaced: a
    // refusal (a read-only file, a folder that may not be written, a full disk while the new
    // contents are written) leaves all of them as they were.
    std::vector<std::unique_ptr<platform::StreamedSave>> saves;
    for (const FileToSave& f : files) saves.push_back(std::make_unique<platform::StreamedSave>(f.path));
    for (const fs::path& d : deletions) {
        platform::checkWritable(d);
        // A bare file name has no parent path; it lies in the current folder, so "." is tested
        // instead.
        const std::string folder = platform::whyFolderNotWritable(d.parent_path().empty() ? fs::path(".") : d.parent_path());
        if (!folder.empty()) throw platform::IoError("cannot delete file \"" + d.string() + "\": " + folder);
    }
    for (std::size_t i = 0; i < files.size(); ++i) platform::writeFileAtomic(saves[i]->tempPath(), files[i].data);
    // Commits follow the order of the list and come before the deletions. From here on an error no
    // longer undoes what has been replaced.
    for (auto& save : saves) save->commit();
    for (const fs::path& d : deletions) {
        std::error_code ec;
        // A file that is already gone makes remove return false with no error code, which counts
        // as done; only a real error is raised.
        if (!fs::remove(d, ec) && ec)
            throw platform::IoError("cannot delete file \"" + d.string() + "\": " + ec.message());
    }
}

// With comments, the comment file is written; without them, an existing one is deleted so that old
// comments do not come back at the next load. All limits are checked and all contents built before
// SaveFilesTogether touches the disk.
void SaveScriptFile(const scriptrec& script, const fs::path& path,
                    const std::function<void(std::size_t)>& progress, DamagedComments damaged)
{
    if (script.comments.size() > static_cast<std::size_t>(kMaxComments))
        throw platform::FormatError("The script has " + std::to_string(script.comments.size()) +
                                    " comments; a script holds at most 121.");
    const platform::Bytes bytes = ScriptFileBytes(script, progress);
    const fs::path commentPath = platform::resolveCase(CommentPathFor(path));
    std::error_code ec;
    // exists follows a link and says no when its target is missing; the second test still finds
    // the link itself.
    const bool commentFileThere = fs::exists(commentPath, ec) || fs::is_symlink(commentPath, ec);
    // A comment file that cannot be read holds what the user has and this program cannot show:
    // it is replaced only when the caller asked the user, and never deleted here.
    const std::string unreadable = commentFileThere ? UnreadableCommentFile(path) : std::string();
    std::vector<FileToSave> files{{path, bytes}};
    std::vector<fs::path> deletions;
    if (!script.comments.empty()) {
        // Thrown before anything is saved, so the script file stays unchanged too.
        if (!unreadable.empty() && damaged != DamagedComments::Replace)
            throw platform::IoError("The comment file \"" + commentPath.string() + "\" could not be read (" +
                                    unreadable + "); it is not replaced.");
        const std::string text = CommentFileText(script);
        // When there are none, an unreadable comment file is left in place unless Replace was
        // given, and the script is saved without an error.
        files.push_back({commentPath, platform::Bytes(text.begin(), text.end())});
    } else if (commentFileThere && (unreadable.empty() || damaged == DamagedComments::Replace)) {
        deletions.push_back(commentPath);
    }
    SaveFilesTogether(files, deletions);
}

void LoadScriptFile(scriptrec& script, const fs::path& path, std::vector<std::string>* warnings)
{
    fs::path commentPath = platform::resolveCase(CommentPathFor(path));
    std::error_code ec;
    // An empty path tells the other overload that there are no comments to read.
    if (!fs::is_regular_file(commentPath, ec)) commentPath.clear();
    LoadScriptFile(script, path, commentPath, warnings);
}

namespace {

// Reads the comment file beside a script. Every entry is kept as a comment: one that does not
// begin with "//" (after leading blanks) gets "//" put in front, so that it is never shown and
// compiled as a statement. With `warnings`, a file that cannot be read gives no comments and a
// warning instead of the error, since the script itself is sound.
std::vector<ScriptComment> readComments(const fs::path& commentPath, std::vector<std::string>* warnings)
{
    std::vector<ScriptComment> comments;
    try {
        comments = ParseCommentFile(platform::readFileText(commentPath));
    } catch (const std::exception& e) {
        // Without a warnings list there is nowhere to report the problem, so the caller gets the
        // original exception.
        if (!warnings) throw;
        warnings->push_back("The comment file \"" + commentPath.string() + "\" could not be read (" + e.what() +
                            "). The script is loaded without its comments.");
        return {};
    }
    for (ScriptComment& c : comments) {
        // rfind with position 0 can match only at the start, so this tests for a prefix without
        // searching the rest of the text.
        if (StripLeadingBlanks(c.text).rfind("//", 0) == 0) continue;
        if (warnings)
            warnings->push_back("The comment file \"" + commentPath.string() + "\" holds \"" + c.text +
                                "\", which is not a comment; it is loaded as the comment \"//" + c.text + "\".");
        // Comes after the warning, which quotes the text as the file has it. The marks go before
        // any leading blanks: "  door" becomes "//  door".
        c.text = "//" + c.text;
    }
    return comments;
}

} // namespace

void LoadScriptFile(scriptrec& script, const fs::path& path, const fs::path& commentPath,
                    std::vector<std::string>* warnings)
{
    platform::Bytes data = platform::readFile(path);
    // Warnings are gathered here and handed over only at the end, so a load that fails adds none
    // to the caller's list.
    std::vector<std::string> said;
    std::vector<ScriptComment> comments;
    // The null pointer makes readComments throw when the caller gave no list for warnings.
    if (!commentPath.empty()) comments = readComments(commentPath, warnings ? &said : nullptr);
    // Starts from the caller's script, so what the file does not hold, such as the upper halves of
    // split values, comes from there.
    scriptrec result = script;
    ReadScriptBytes(data, result);
    const std::size_t used = kHeaderSize + kLineSize * static_cast<std::size_t>(result.lineCount);
    if (warnings && data.size() > used)
        said.push_back("The script file \"" + path.string() + "\" holds " + std::to_string(data.size() - used) +
                       " bytes after its " + std::to_string(result.lineCount) +
                       " lines; they are not part of the script and are not written back when it is saved.");
    // Must follow ReadScriptBytes, which clears the comments of the script it fills.
    result.comments = std::move(comments);
    result.scriptId = ScriptIdNumber(path.string());
    script = std::move(result);
    if (warnings) warnings->insert(warnings->end(), said.begin(), said.end());
}

// Reads just the header, so a list of many scripts can show descriptions without loading them. The
// line count is not checked, so a file with damaged lines still gives its description.
std::string ReadScriptDescription(const fs::path& path)
{
    std::ifstream file(platform::resolveCase(path), std::ios::binary);
    if (!file) throw platform::IoError("cannot open file \"" + path.string() + "\" for reading");
    platform::Bytes data(kHeaderSize);
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(kHeaderSize));
    if (file.gcount() < static_cast<std::streamsize>(kHeaderSize))
        throw platform::FormatError("The script file \"" + path.string() + "\" is shorter than its header.");
    platform::ByteReader in(data);
    // Skips the attached variables (four bytes) and the counters (four bytes), in the order
    // ScriptFileBytes writes them.
    in.seek(8);
    return in.fixedString(kDescriptionSize, "description");
}

namespace {

// Cuts at either kind of slash by hand, since std::filesystem treats a backslash as a separator
// only on Windows.
std::string fileNameOf(const std::string& path)
{
    std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

// "00123guard.scr" gives "00123", leading zeros kept; "guard.scr" gives "0", because "guard" is
// not a number. The result is therefore fit for ToNumber in ScriptIdNumber.
std::string ScriptIdFromName(const std::string& path)
{
    std::string prefix = fileNameOf(path).substr(0, 5);
    if (prefix.empty() || !IsNumber(prefix)) return "0";
    return prefix;
}

std::int32_t ScriptIdNumber(const std::string& path)
{
    return ToNumber(ScriptIdFromName(path));
}

// "maps\00123guard.scr" gives "guard.scr". Without a number in front, the path comes back whole,
// folder included.
std::string ScriptNameWithoutId(const std::string& path)
{
    std::string name = fileNameOf(path);
    std::string prefix = name.substr(0, 5);
    if (prefix.empty() || !IsNumber(prefix)) return path;
    // A numeric name shorter than five characters gives an empty string; substr would throw if
    // started past the end.
    return name.substr(std::min<std::size_t>(5, name.size()));
}

// Takes typed text, drops blanks at both ends and accepts 0 to 99999, the numbers that fit the
// five-character prefix of a file name. Anything else gives no value instead of an error.
std::optional<std::int32_t> ParseScriptId(const std::string& text)
{
    std::string t = text;
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    try {
        std::int32_t id = ToNumber(t);
        if (id < 0 || id > 99999) return std::nullopt;
        return id;
    } catch (const NumberError&) {
        return std::nullopt;
    }
}

// Pads to the width that ScriptIdFromName cuts off: 42 gives "00042". The width is a minimum, so a
// larger number is not cut: 100000 gives six digits.
std::string FormatScriptId(std::int32_t id)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", id);
    return buf;
}

} // namespace runeslate
