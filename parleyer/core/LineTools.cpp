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
    if (grid.rowCount() - 1 < 2) return 0;
    int inserted = 0;
    int r = 2;
    while (r < grid.rowCount() - 1) {
        const DialogRow& row = grid.row(r);
        if (row.isCommentRow() || isPlayerLine(row)) {
            ++r;
            continue;
        }
        // The blank row goes above the comment rows that lead into the line: between a comment
        // line and its line of the file an empty line is no row.
        int at = r;
        while (at > 1 && grid.row(at - 1).isCommentRow()) --at;
        if (at > 1) {
            grid.insertRow(at);
            ++inserted;
            r += 2;
        } else {
            ++r;
        }
    }
    return inserted;
}

int DeleteEmptyLines(DialogGrid& grid)
{
    if (grid.rowCount() - 1 < 2) return 0;
    int deleted = 0;
    int r = 1;
    while (r < grid.rowCount() - 1) {
        const DialogRow& row = grid.row(r);
        if (row.fieldsEmpty() && !row.isCommentRow()) {
            grid.deleteRows(r, r);
            ++deleted;
        } else {
            ++r;
        }
    }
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
