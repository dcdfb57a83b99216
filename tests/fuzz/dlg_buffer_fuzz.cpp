// Fuzz target for Parleyer's line buffers ("buffer1.tmp" to "buffer5.tmp"): the input is read as
// a buffer file, its rows pasted into a dialog, written into a buffer again and saved.
// The buffer's first law: a buffer holds rows, each a line beginning with "{" (its seven
// fields) with the comment line right before it; the writer writes each row so, from its fields,
// so lines that are no rows (and what follows a row's seventh field) are the difference the
// format's rule makes. What the writer wrote reads back as the same rows, a row that holds only a
// comment as such a row, and is written again as the same bytes. Pasted into a dialog, the rows
// either save as a file that reads back as the grid shows them, or the save names the rows it
// would not give back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "parleyer/core/DialogFile.h"
#include "parleyer/core/LineBuffers.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "dlg_buffer_fuzz: %s\n", what);
    std::abort();
}

std::string written(const std::vector<parleyer::DialogRow>& rows)
{
    parleyer::DialogGrid grid;
    grid.rows() = rows;
    return parleyer::BufferText(grid, 1, static_cast<int>(rows.size()));
}

std::vector<std::array<std::string, parleyer::ColumnCount>> shown(const parleyer::DialogGrid& grid)
{
    std::vector<std::array<std::string, parleyer::ColumnCount>> out;
    for (const auto& row : grid.rows())
        if (!row.allEmpty()) out.push_back(row.cells);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<parleyer::DialogRow> rows = parleyer::ParseBuffer(input);
    if (rows.empty()) return 0;
    const std::string text = written(rows);
    const std::vector<parleyer::DialogRow> back = parleyer::ParseBuffer(text);
    if (back.size() != rows.size()) fail("a written buffer reads back as another number of rows");
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (back[i].cells != rows[i].cells || back[i].isCommentRow() != rows[i].isCommentRow())
            fail("a written buffer reads back as other rows");
    if (written(back) != text) fail("a buffer read back is written as other bytes");

    // Pasted before the last row of a dialog, as Paste from buffer does.
    parleyer::DialogGrid grid;
    grid.loadText("{1}{Hello}{}{}{}{}{}\r\n//last\r\n{2}{Bye}{}{}{}{}{}\r\n");
    grid.rows().insert(grid.rows().end() - 1, rows.begin(), rows.end());
    parleyer::DialogGrid saved;
    saved.loadText(grid.saveText());
    const bool unwritable = !parleyer::UnwritableRows(grid).empty();
    if (unwritable == (shown(saved) == shown(grid)))
        fail(unwritable ? "a save refuses rows the file would give back" : "a save writes rows the file does not give back");
    return 0;
}
