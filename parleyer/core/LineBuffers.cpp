// Line buffer files.
#include "parleyer/core/LineBuffers.h"

#include <algorithm>
#include <system_error>

#include "parleyer/core/Misc.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace parleyer {

std::filesystem::path BufferPath(const std::filesystem::path& folder, int number)
{
    return folder / ("buffer" + IntToText(number) + ".tmp");
}

std::string BufferText(const DialogGrid& grid, int top, int bottom)
{
    std::string out;
    for (int r = std::max(1, top); r <= bottom && r < grid.rowCount(); ++r) {
        const DialogRow& row = grid.row(r);
        if (!row.cell(ColComment).empty()) out += "//" + row.cell(ColComment) + "\r\n";
        std::string line = RowFieldsLine(row);
        if (line.empty() || line[0] != '{') {
            // A buffer row is a line that begins with "{": write the fields without the
            // characters that stood before them in the file.
            DialogRow fields = row;
            fields.source.reset();
            line = RowFieldsLine(fields);
        }
        out += line;
        out += "\r\n";
    }
    return out;
}

void CopyToBuffer(const std::filesystem::path& path, const DialogGrid& grid, int top, int bottom)
{
    platform::writeFileAtomic(path, BufferText(grid, top, bottom));
}

void AppendToBuffer(const std::filesystem::path& path, const DialogGrid& grid, int top, int bottom)
{
    std::string text;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        text = platform::readFileText(path);
        if (!text.empty() && text.back() != '\n') text += "\r\n";
    }
    text += BufferText(grid, top, bottom);
    platform::writeFileAtomic(path, text);
}

std::vector<DialogRow> ParseBuffer(std::string_view text)
{
    // Each line that begins with "{" is one row; a comment line right before it is its comment.
    // A row of seven empty fields with a comment is a comment row (written so by BufferText).
    std::vector<DialogRow> rows;
    std::optional<std::string> comment;
    for (const std::string& line : platform::splitLines(text)) {
        if (!line.empty() && line[0] == '{') {
            DialogRow row;
            auto fields = BraceFields(line);
            for (std::size_t c = 0; c < fields.size(); ++c) row.cells[c] = std::move(fields[c]);
            row.cells[ColComment] = comment.value_or(std::string());
            // Seven empty fields under a comment: a row that holds only a comment, as reading
            // the dialog file makes it.
            row.commentOnly = row.fieldsEmpty() && !row.cell(ColComment).empty();
            // A dialog line keeps its bytes (text after the last field, between fields) as a row
            // read from the file does.
            if (isDialogLine(line)) row.source = line;
            rows.push_back(std::move(row));
            comment.reset();
        } else if (isCommentLine(line)) {
            comment = line.substr(2);
        } else {
            comment.reset();
        }
    }
    return rows;
}

std::vector<int> RowsTheBufferLoses(const DialogGrid& grid, int top, int bottom)
{
    // Each row is written on its own as the save writes it, and as the row that a buffer gives
    // back for it: a save writes every row apart from its neighbours.
    std::vector<int> lost;
    DialogGrid alone;
    DialogGrid back;
    for (int r = std::max(1, top); r <= bottom && r < grid.rowCount(); ++r) {
        alone.rows().assign(1, grid.row(r));
        const std::string written = alone.saveText();
        // A row that writes nothing (the empty first row of an empty file) loses nothing.
        if (written.empty()) continue;
        back.rows() = ParseBuffer(BufferText(alone, 1, 1));
        if (back.saveText() != written) lost.push_back(r);
    }
    return lost;
}

std::optional<std::vector<DialogRow>> ReadBuffer(const std::filesystem::path& path)
{
    try {
        return ParseBuffer(platform::readFileText(path));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void ClearBuffer(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) throw platform::IoError("Cannot delete " + path.string() + ": " + ec.message());
}

namespace {

// Up to 40 characters of a line, without the slashes of a comment, ".." when cut short.
std::string preview(const std::string& line)
{
    std::string part;
    for (std::size_t i = 0; i < line.size() && i < 40; ++i) {
        if (i < 2 && line[i] == '/') continue;
        part += line[i];
    }
    if (part.size() > 38) part += "..";
    return part;
}

} // namespace

BufferHint MakeBufferHint(const std::filesystem::path& path, int number, const LanguageTables& language)
{
    BufferHint hint;
    hint.text = language.label(17) + " " + IntToText(number) + " - " + language.label(15) + ":";
    std::string text;
    try {
        text = platform::readFileText(path);
    } catch (const std::exception&) {
        hint.text += language.label(16);
        return hint;
    }
    hint.filled = true;
    auto lines = platform::splitLines(text);
    int rows = 0;
    for (const auto& line : lines)
        if (!line.empty() && line.compare(0, 2, "//") != 0) ++rows;
    hint.text += IntToText(rows) + " \n";
    if (!lines.empty()) hint.text += preview(lines[0]);
    if (lines.size() > 1 && !lines[1].empty()) hint.text += "\n" + preview(lines[1]);
    if (rows > 2) hint.text += "\n..";
    return hint;
}

} // namespace parleyer
