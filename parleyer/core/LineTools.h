// Line tools of the dialog editor: the Navigator's list of blocks, numbering the answers of a
// speaker line, a blank row before every speaker line, deleting empty rows, clearing comments.
#pragma once

#include <string>
#include <vector>

#include "parleyer/core/DialogFile.h"

namespace parleyer {

// One entry "N - comment" for each speaker line with a number above 0 and a comment.
std::vector<std::string> NavigatorEntries(const DialogGrid& grid);

// Numbers the player lines right after the speaker line of the current row's block with the
// numbers that follow the speaker's; false (nothing changed) when there are none or the next
// line's number leaves no room. Here and in the tools below, rows that only show a comment
// are passed over.
bool NumberAnswers(DialogGrid& grid, int current);

// Inserts an empty row before every speaker line and empty row from row 2 up to the last row
// (which gets none), above the comment rows that lead into it; returns the number of rows
// inserted.
int BlankLineBeforeSpeakers(DialogGrid& grid);

// Deletes every row whose seven fields are empty (its comment goes with it), the last row and
// comment rows excepted; returns the number of rows deleted.
int DeleteEmptyLines(DialogGrid& grid);

// Empties every row's comment and drops the rows that only showed a comment.
void ClearComments(DialogGrid& grid);

} // namespace parleyer
