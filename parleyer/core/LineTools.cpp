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
    int speaker = current;
    while (speaker >= 1 && isPlayerLine(grid.row(speaker))) --speaker;
    if (speaker == last) return false;
    // Without a speaker line above, the header row stands in for it ("{N}" reads as -1).
    const long long base = speaker >= 1 ? StrToIntOr(grid.row(speaker).cell(ColN)) : StrToIntOr(ColumnHeaders[0]);
    int k = 0;
    while (speaker + k + 1 <= last && isPlayerLine(grid.row(speaker + k + 1))) ++k;
    if (k == 0) return false;
    int next = speaker + k + 1;
    if (next <= last && grid.row(next).cell(ColN).empty()) ++next;
    if (next <= last && StrToIntOr(grid.row(next).cell(ColN)) - base < k + 1) return false;
    for (int i = 1; i <= k; ++i) grid.row(speaker + i).cells[ColN] = IntToText(base + i);
    return true;
}

int BlankLineBeforeSpeakers(DialogGrid& grid)
{
    if (grid.rowCount() - 1 < 2) return 0;
    int inserted = 0;
    int r = 2;
    while (r < grid.rowCount() - 1) {
        if (!isPlayerLine(grid.row(r))) {
            grid.insertRow(r);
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
        if (grid.row(r).fieldsEmpty()) {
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
    auto dropComments = [](std::vector<std::string>& lines) {
        lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string& l) { return isCommentLine(l); }),
                    lines.end());
    };
    auto& rows = grid.rows();
    // Rows that only showed a comment go with it.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const DialogRow& row) { return row.commentOnly && row.fieldsEmpty(); }),
               rows.end());
    if (rows.empty()) rows.emplace_back();
    for (DialogRow& row : rows) {
        row.cells[ColComment].clear();
        dropComments(row.lead);
        row.commentAt = -1;
    }
    dropComments(grid.trailer());
}

} // namespace parleyer
