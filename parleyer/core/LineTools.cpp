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
    const std::size_t count = rows.size();
    if (count < 2) return 0;
    // The first and the last row get no blank row before them; every other speaker line and
    // empty row gets one, above the comment rows that lead into it (between a comment line and
    // its line of the file an empty line is no row), unless only comment rows stand above it.
    // One pass marks where the blank rows go, a second moves the rows into place from the end,
    // so that each row moves once.
    std::vector<char> blankBefore(count, 0);
    std::size_t run = 0;       // where the comment rows before the current row begin
    bool lineAbove = false;    // a row other than a comment row stands above that run
    std::size_t inserted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const DialogRow& row = rows[i];
        if (row.isCommentRow() && i + 1 != count) continue;
        if (i > 0 && i + 1 < count && !isPlayerLine(row) && lineAbove) {
            blankBefore[run] = 1;
            ++inserted;
        }
        lineAbove = true;
        run = i + 1;
    }
    if (inserted == 0) return 0;
    rows.resize(count + inserted);
    std::size_t to = rows.size();
    for (std::size_t from = count; from-- > 0;) {
        if (--to != from) rows[to] = std::move(rows[from]);
        if (blankBefore[from]) rows[--to] = DialogRow{};
    }
    return static_cast<int>(inserted);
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
