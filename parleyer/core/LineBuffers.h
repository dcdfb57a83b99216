// The five line buffers: files "buffer1.tmp" to "buffer5.tmp" beside the program through which
// rows are copied, cut, appended and pasted, also from one run of the editor to the next. Each
// row is written as a dialog line (an empty row as seven empty brace fields), its comment line,
// when it has one, right before it. A row that holds only a comment is its comment line and seven
// empty brace fields, and is read back as such a row: it stays a comment row through the buffers.
// A buffer carries only these lines: other lines of the file that a row stands for or keeps (a
// line that reads as no dialog line, lines before the row's own that no cell shows) it cannot
// carry, so a cut of such rows is refused (RowsTheBufferLoses).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "parleyer/core/Config.h"
#include "parleyer/core/DialogFile.h"

namespace parleyer {

inline constexpr int kBufferCount = 5;

std::filesystem::path BufferPath(const std::filesystem::path& folder, int number);

// Rows top..bottom (grid rows, 1-based) in the buffer's syntax, CR LF line ends.
std::string BufferText(const DialogGrid& grid, int top, int bottom);
// Replaces the buffer file / appends to it (creating it). Throw platform::IoError.
void CopyToBuffer(const std::filesystem::path& path, const DialogGrid& grid, int top, int bottom);
void AppendToBuffer(const std::filesystem::path& path, const DialogGrid& grid, int top, int bottom);
// The rows a buffer holds; nothing when the file cannot be read.
std::optional<std::vector<DialogRow>> ReadBuffer(const std::filesystem::path& path);
std::vector<DialogRow> ParseBuffer(std::string_view text);
// The rows of top..bottom (grid rows, 1-based, in order) that a save would not write back as it
// writes them now once they went through a buffer: rows that keep file lines the buffer does not
// carry. A cut of them would lose those lines.
std::vector<int> RowsTheBufferLoses(const DialogGrid& grid, int top, int bottom);
// Deletes the buffer file (a missing one is fine).
void ClearBuffer(const std::filesystem::path& path);

struct BufferHint {
    bool filled = false;  // the file could be read
    std::string text;
};
// The hint of buffer button `number`: its name, then "empty" or the count of rows and a
// preview of the first two lines.
BufferHint MakeBufferHint(const std::filesystem::path& path, int number, const LanguageTables& language);

} // namespace parleyer
