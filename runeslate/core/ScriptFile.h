// The compiled script (".scr"): the one script record in memory, its 44-byte statements, the
// 64-byte header, the comment file (".cmt") beside it, and the script ID taken from the file name.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace runeslate {

inline constexpr int kMaxLines = 501;
inline constexpr int kMaxComments = 121;
inline constexpr int kMaxArguments = 8;
inline constexpr std::size_t kDescriptionSize = 40;
inline constexpr std::size_t kHeaderSize = 64;
inline constexpr std::size_t kStatementSize = 44;
inline constexpr std::size_t kLineSize = 3 * kStatementSize;

// Argument types of a "(num)" placeholder.
enum ArgumentType : std::uint8_t {
    kCounter = 0,
    kGlobalVariable = 1,
    kLocal = 2,
    kNumber = 3,
    kGlobalFlag = 4,
    kPcVariable = 5,
    kPcFlag = 6,
};

// Script flag bits.
enum ScriptFlag : std::int32_t {
    kNonMagicalTrap = 1,
    kMagicalTrap = 2,
    kAutoRemove = 4,
    kDeathSpeech = 8,
    kSurrenderSpeech = 16,
    kRadiusTwo = 32,
    kRadiusThree = 64,
    kRadiusFive = 128,
    kTeleportTrigger = 256,
};

struct ScriptStatement {
    std::int32_t opcode = 0;
    std::array<std::uint8_t, kMaxArguments> types{};
    std::array<std::int32_t, kMaxArguments> values{};
    std::array<std::uint16_t, kMaxArguments> extras{};

    bool operator==(const ScriptStatement&) const = default;
};

struct ScriptLine {
    ScriptStatement condition;
    ScriptStatement thenAction;
    ScriptStatement elseAction;

    bool operator==(const ScriptLine&) const = default;
};

struct ScriptComment {
    std::string text;        // kept whole, "//" included
    std::int32_t line = 0;   // statement-text line at which it stands

    bool operator==(const ScriptComment&) const = default;
};

struct scriptrec {
    std::uint32_t attachedBits = 0;
    std::array<std::uint8_t, 4> counters{};
    std::array<char, kDescriptionSize> description{};   // NUL-padded
    std::vector<ScriptLine> lines = std::vector<ScriptLine>(kMaxLines);   // slots 0..500
    std::int32_t lineCount = 0;
    std::int32_t flags = 0;
    std::int32_t scriptId = 0;                           // from the file name, not stored
    std::vector<ScriptComment> comments;                 // at most 121
    std::int32_t maxLinesAllocated = 0;
    std::int32_t reserved = 0;

    bool operator==(const scriptrec&) const = default;

    // The description up to its first NUL.
    std::string descriptionText() const;
    // Sets the whole field: the text cut at 40 characters, the rest NUL.
    void setDescription(std::string_view text);
    void clearLines();
};

// One statement, 44 bytes: opcode, 8 type bytes, 8 slots. A slot whose type byte is 5 or more
// holds the low 16 bits of the value and the 16-bit extra; reading such a slot keeps the upper
// half of the value as it was.
void WriteStatementRecord(platform::ByteWriter& out, const ScriptStatement& statement);
void ReadStatementRecord(platform::ByteReader& in, ScriptStatement& statement);

// The ".scr" bytes of the record, and the record read from bytes. Reading refuses (FormatError)
// a line count outside 0..501 or a file shorter than its line count says; the record is
// changed only when the whole file was read. `progress` is called after each written line with
// the number of bytes written so far.
platform::Bytes ScriptFileBytes(const scriptrec& script,
                                const std::function<void(std::size_t)>& progress = {});
void ReadScriptBytes(const platform::Bytes& data, scriptrec& script);

// The ".cmt" text and its reading; reading refuses (FormatError) more than 121 comments,
// malformed counts or line numbers, and lines after the last comment other than empty ones.
std::string CommentFileText(const scriptrec& script);
std::vector<ScriptComment> ParseCommentFile(const std::string& text);

std::filesystem::path CommentPathFor(const std::filesystem::path& scriptPath);

// Why the comment file beside the script path cannot be read (the reader's message), or empty
// when it reads or there is none.
std::string UnreadableCommentFile(const std::filesystem::path& scriptPath);

// One file of a save that writes several together.
struct FileToSave {
    std::filesystem::path path;
    platform::Bytes data;
};
// Writes the files and deletes the others as one change: every file is checked (writable, its
// folder writable for a deletion) and its new content written beside it before the first is
// replaced, so a refusal or a failed write leaves every file as it was. Throws IoError naming
// the file.
void SaveFilesTogether(const std::vector<FileToSave>& files, const std::vector<std::filesystem::path>& deletions = {});

// What a save does with a comment file beside the target that cannot be read.
enum class DamagedComments {
    Keep,      // kept as it is; a script with comments is then not saved (IoError)
    Replace,   // the user agreed: replaced by the script's comments, or deleted when it has none
};

// Writes the ".scr" and the ".cmt" beside it together (SaveFilesTogether), or deletes an
// existing ".cmt" when the script has no comments. Refuses more than 501 lines or 121 comments.
void SaveScriptFile(const scriptrec& script, const std::filesystem::path& path,
                    const std::function<void(std::size_t)>& progress = {},
                    DamagedComments damaged = DamagedComments::Keep);
// Reads the ".scr" and its ".cmt" into the record and sets the script ID from the file name.
// Line slots past the file's line count keep what they held. A ".cmt" entry that is not a
// comment is loaded as one ("//" put in front). Throws IoError or FormatError and then leaves
// the record as it was. With `warnings`, a ".cmt" that cannot be read does not stop the load:
// the script comes without comments, and that (like every entry given "//", and bytes after
// the script's last line, which a save does not write back) is said there.
void LoadScriptFile(scriptrec& script, const std::filesystem::path& path,
                    std::vector<std::string>* warnings = nullptr);
// The same with the comment file's path already found (empty: there is none), for callers that
// list a folder once instead of looking the name up for every script.
void LoadScriptFile(scriptrec& script, const std::filesystem::path& path, const std::filesystem::path& commentPath,
                    std::vector<std::string>* warnings = nullptr);

// The description stored in a ".scr" header (up to its first NUL).
std::string ReadScriptDescription(const std::filesystem::path& path);

// The first five characters of the file name when they are a number, else "0".
std::string ScriptIdFromName(const std::string& path);
std::int32_t ScriptIdNumber(const std::string& path);
// The file name from its sixth character on when its first five characters are a number;
// otherwise the argument unchanged.
std::string ScriptNameWithoutId(const std::string& path);
// A script ID typed by the user: a whole number from 0 to 99999 (it must fit the five-digit
// file-name prefix); nothing otherwise.
std::optional<std::int32_t> ParseScriptId(const std::string& text);
// The five-digit prefix of a script file name ("00123").
std::string FormatScriptId(std::int32_t id);

} // namespace runeslate
