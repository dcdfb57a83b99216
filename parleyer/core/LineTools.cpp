// Line tools.
#include "parleyer/core/LineTools.h"

#include <algorithm>

#include "parleyer/core/Misc.h"

namespace parleyer {

std::vector<std::string> NavigatorEntries(const DialogGrid& grid)
{
    std::vector<std::string> entries;
    for (const DialogRow& row : grid.rows()) {
        if (isPlayerLine(row) || row.cell(ColComment).empty()) continue;
        if (StrToIntOr(row.cell(ColN)) <= 0) continue;
        entries.push_back(row.cell(ColN) + " - " + row.cell(ColComment));
    }
    return entries;
}

bool NumberAnswers(DialogGrid& grid, int current)
{
    const int last = grid.rowCount() - 1;
    if (current < 1 || current > last) return false;
    // Rows that only show a comment are passed over: they are neither speaker nor answer.
    auto passed = [&grid](int r) { return grid.row(r).isCommentRow(); };
    auto after = [&](int r) {
        do ++r;
        while (r <= last && passed(r));
        return r;
    };
    int speaker = current;
    while (speaker >= 1 && (passed(speaker) || isPlayerLine(grid.row(speaker)))) --speaker;
    if (after(speaker) > last) return false;
    // Without a speaker line above, the header row stands in for it ("{N}" reads as -1).
    const long long base = speaker >= 1 ? StrToIntOr(grid.row(speaker).cell(ColN)) : StrToIntOr(ColumnHeaders[0]);
    std::vector<int> answers;
    int next = after(speaker);
    while (next <= last && isPlayerLine(grid.row(next))) {
        answers.push_back(next);
        next = after(next);
    }
    const long long k = static_cast<long long>(answers.size());
    if (k == 0) return false;
    if (next <= last && grid.row(next).cell(ColN).empty()) next = after(next);
    if (next <= last && StrToIntOr(grid.row(next).cell(ColN)) - base < k + 1) return false;
    for (long long i = 1; i <= k; ++i) grid.row(answers[static_cast<std::size_t>(i - 1)]).cells[ColN] = IntToText(base + i);
    return true;
}

int BlankLineBeforeSpeakers(DialogGrid& grid)
{
    auto& rows = grid.rows();
    if (rows.size() < 2) return 0;
    // One pass building the new rows: the first and the last row get no blank row before them;
    // every other speaker line and empty row gets one, above the comment rows that lead into it
    // (between a comment line and its line of the file an empty line is no row), unless only
    // comment rows stand above it.
    std::vector<DialogRow> out;
    out.reserve(rows.size() + rows.size() / 2);
    std::vector<DialogRow> leading;  // comment rows not yet placed
    int inserted = 0;
    const std::size_t last = rows.size() - 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        DialogRow& row = rows[i];
        if (row.isCommentRow() && i != last) {
            leading.push_back(std::move(row));
            continue;
        }
        if (i > 0 && i < last && !isPlayerLine(row) && !out.empty()) {
            out.emplace_back();
            ++inserted;
        }
        for (DialogRow& comment : leading) out.push_back(std::move(comment));
        leading.clear();
        out.push_back(std::move(row));
    }
    rows = std::move(out);
    return inserted;
}

int DeleteEmptyLines(DialogGrid& grid)
{
    auto& rows = grid.rows();
    if (rows.size() < 2) return 0;
    // Every row but the last whose seven fields are empty goes, its comment with it; comment rows
    // stay. One pass that keeps the order.
    const auto kept = std::remove_if(rows.begin(), rows.end() - 1, [](const DialogRow& row) {
        return row.fieldsEmpty() && !row.isCommentRow();
    });
    const int deleted = static_cast<int>(rows.end() - 1 - kept);
    rows.erase(kept, rows.end() - 1);
    return deleted;
}

void ClearComments(DialogGrid& grid)
{
    auto& rows = grid.rows();
    // Rows that only showed a comment go with it.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const DialogRow& row) { return row.isCommentRow(); }),
               rows.end());
    if (rows.empty()) rows.emplace_back();
    // An empty comment is not written, nor the lines that stood between it and its line.
    for (DialogRow& row : rows) row.cells[ColComment].clear();
}

} // namespace parleyer
