// The dialog file (".dlg") and the grid that holds an open one: one row per dialog line or
// other line of the file, seven fields and a comment each, read with SGAdd and written back.
// Every comment line of the file is shown in some row's comment cell: a comment that no dialog
// line takes (an earlier comment of a run, a comment at the end of the file) gets a row of its
// own. Blank and other lines the grid cannot show (blank lines between a comment and its line,
// lines before the first row) are kept with the rows so that a file saved without changes comes
// back byte for byte; a row whose fields are unchanged is written as it was read, and a changed
// row is written so that reading it gives back exactly its fields.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "parleyer/core/TxtConsts.h"

namespace parleyer {

struct DialogRow {
    std::array<std::string, ColumnCount> cells;

    // Lines of the file read before this row's own line and shown by no cell, in file order;
    // `commentAt` is the index among them of the comment line that gave column 7 (-1: none).
    std::vector<std::string> lead;
    int commentAt = -1;
    // The file line this row was read from (none for rows made in the editor).
    std::optional<std::string> source;
    // Row 1 of a file that has no dialog line yet: written only once it holds something.
    bool placeholder = false;
    // A row made for a comment line that no dialog line took: while its fields stay empty it is
    // written as its comment line alone.
    bool commentOnly = false;

    const std::string& cell(Column c) const { return cells[static_cast<std::size_t>(c)]; }
    // All seven fields empty (the comment does not count).
    bool fieldsEmpty() const;
    // All eight cells empty.
    bool allEmpty() const;
    // A row that only shows a comment line of the file: never a dialog line, written as its
    // comment line alone, passed over by numbering, stepping and the line tools. A row whose
    // seven fields are empty and that carries a comment is one too (as the file reads it back),
    // unless it stands for another line of the file, which it keeps.
    bool isCommentRow() const;
};

// Why a field of a row may not take a new text.
enum class FieldRefusal {
    None,
    LineBreak,           // a field is one line of the file: no line break comes into it
    Brace,               // a brace would open or end fields when the file is read
    BraceKept,           // the field holds a brace of the file, and the change keeps one
    InsideEarlierField,  // the field's text is read from a "{" inside the field before it
};

// Whether the field of `column` lies inside the field before it: a "{" in an earlier field
// opens the fields that follow, so their texts are read from inside that field and cannot be
// written on their own.
bool isInsideEarlierField(const DialogRow& row, Column column);

// Whether a row may take `text` in `column`. An unchanged text is always taken; a changed
// field never takes a new line break (a carriage return read from the file inside the line is a
// character of it and may stay), and no field but the comment takes a brace or lies inside an
// earlier field. Every change this lets through is written so that it reads back as shown.
FieldRefusal CheckFieldChange(const DialogRow& row, Column column, std::string_view text);

// A player line carries the intelligence condition in I; every other line is a speaker line.
// The one place where the editor decides which kind a row is.
bool isPlayerLine(const DialogRow& row);

// The file line that reads back as the row's seven fields. A row read from a dialog line keeps
// that line's bytes, with changed fields put in their places when they can be; otherwise the
// fields are written one after the other, each between one pair of braces, except that a
// field holding a "{" already gives the fields that "{" opens, so those are not written again.
std::string RowFieldsLine(const DialogRow& row);

// Whether a file line is read as a dialog line (a line beginning with "//" is a comment).
bool isDialogLine(const std::string& line);
bool isCommentLine(const std::string& line);
// Whether a text holds a "{" or "}", which open and end the fields of a dialog line.
bool hasBrace(std::string_view text);

class DialogGrid {
public:
    DialogGrid();

    // Grid rows 1 .. rowCount()-1, as the string grid numbers them (row 0 is the header).
    int rowCount() const { return static_cast<int>(rows_.size()) + 1; }
    DialogRow& row(int gridRow) { return rows_.at(static_cast<std::size_t>(gridRow - 1)); }
    const DialogRow& row(int gridRow) const { return rows_.at(static_cast<std::size_t>(gridRow - 1)); }
    std::vector<DialogRow>& rows() { return rows_; }
    const std::vector<DialogRow>& rows() const { return rows_; }
    const std::vector<std::string>& trailer() const { return trailer_; }
    std::vector<std::string>& trailer() { return trailer_; }

    // One empty row, nothing pending.
    void SGClear();
    // Adds one file line as the reader does.
    void SGAdd(const std::string& line);
    // Ends a read: a comment left pending at the end of the file gets the last row.
    void finishReading();

    // The whole file text (CR LF line ends).
    std::string saveText() const;
    // Fills the grid from file text (any line ends).
    void loadText(std::string_view text);

    // The last row that is not a comment row (the last row when all are).
    const DialogRow& lastLine() const;

    // Edits of the line commands; grid rows are 1-based.
    void insertRow(int gridRow);
    // Adds a row at the end numbered one above the last line's number.
    void addNumberedRow();
    // Deletes rows top..bottom; returns the row that becomes current.
    int deleteRows(int top, int bottom);
    // Returns whether anything moved.
    bool moveUp(int top, int bottom);
    bool moveDown(int top, int bottom);

private:
    void givePendingComment(DialogRow& row);

    std::vector<DialogRow> rows_;
    std::vector<std::string> trailer_;
    std::optional<std::string> pendingComment_;
    std::vector<std::string> pendingLead_;
    int pendingCommentAt_ = -1;
    bool haveDialogLine_ = false;  // a dialog line has landed in row 1
};

// A row that a save would not write so that the file reads back as the grid shows it.
struct UnwritableRow {
    enum class Why {
        NoNumber,      // texts without a number: the line is read as an empty row
        CommentMoves,  // only a comment, before a line that has none: the line takes the comment
    };
    Why why;
    int row;  // grid row, 1-based
};

// The rows that a save would not give back as shown, in grid order: a row with texts but no
// number, and a row that holds only a comment whose comment line the next line of the file would
// take (a line without a comment of its own follows, with at most empty rows between). A grid
// read from a file has none; rows whose fields are all empty may be written as nothing more than
// empty lines that the reader shows as no row (before the first line, between a comment and its
// line), which loses nothing.
std::vector<UnwritableRow> UnwritableRows(const DialogGrid& grid);

// Loads a dialog file into the grid. Throws platform::IoError when it cannot be read.
void LoadDlgFile(DialogGrid& grid, const std::filesystem::path& path);
// Writes the grid whole (temporary file renamed over the target). Throws platform::IoError.
void SaveDlgFile(const DialogGrid& grid, const std::filesystem::path& path);

// "00012 - old man" for "...\00012old_man.dlg", in the file-name encoding of the path. The
// number is the name's first five characters (not bytes).
std::string CaptionForFile(const std::filesystem::path& path);
// The module folder of a dialog file in "<module>\dlg\": the folder above the file's folder.
std::filesystem::path ModuleFolderFor(const std::filesystem::path& path);

} // namespace parleyer
