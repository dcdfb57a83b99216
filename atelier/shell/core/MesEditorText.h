// The message file as the text editor holds it: lines joined by "\n", each byte the character of
// the game's code page, and a carriage return inside a line kept as a symbol of its own. A large
// file is turned into text slice by slice, so the editor can take it in parts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

namespace atelier {

// Stands for a carriage return inside a line: the editor would take the byte itself for the end
// of the line and the save would write it as CR LF.
inline constexpr char16_t kMesLoneCarriageReturn = u'\u240D';

// The end of the slice of `bytes` that starts at `from` and is about `size` bytes long: just
// after the first line feed at or past from + size - 1, or the end of the bytes. A slice thus
// ends with its line end whole (never between the CR and the LF of a CR LF).
std::size_t MesSliceEnd(std::string_view bytes, std::size_t from, std::size_t size);

// The editor text of a slice of a message file: CR LF and LF end a line ("\n"), a lone carriage
// return becomes kMesLoneCarriageReturn, every other byte its Windows-1252 character. At the end
// of the file (`endOfFile`) the end of the last line is dropped: the editor shows no empty line
// after it, and the save ends every line. Slices cut by MesSliceEnd and put one after the other
// give the text of the whole file.
QString MesEditorText(std::string_view slice, bool endOfFile);

// The editor's text with its carriage-return symbols turned back into carriage returns.
QString MesWithLoneCarriageReturns(QString text);

// A line of the editor as the file holds it (without its line end). Throws
// platform::UnrepresentableText for a letter the game's code page lacks.
std::string MesFileLine(QStringView line);

// A line of the editor as the search reads it: one byte per character (so offsets stay document
// positions), the carriage-return symbol as a carriage return, and a character the code page
// lacks (the save refuses it) as kMesForeignCharacter, which no search text holds.
inline constexpr char kMesForeignCharacter = '\0';
std::string MesSearchLine(QStringView line);

} // namespace atelier
