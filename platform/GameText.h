// Text that goes into a game file (a title, a line, a member name). The game reads its files in
// one code page: a text the code page can hold is stored in it, one it cannot hold is refused,
// never stored with "?" or another letter in place of a character. Every writer of game text
// goes through these.
#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "platform/Errors.h"

namespace platform {

enum class CodePage { Windows1252, Windows1251 };

// Thrown for a text the code page cannot hold; the message names the text and the character.
class UnrepresentableText : public FormatError {
public:
    using FormatError::FormatError;
};

std::string toGameText(const QString& text, CodePage page = CodePage::Windows1252);

// The one way between game text and file names (a slot file named after an item, a skin, a set,
// a portrait, a package, an archive member), used both ways by every place that makes one from
// the other.
//
// A file name (in the file-name encoding of platform/Text.h) that becomes a name inside a game
// file. A letter the code page cannot hold (Cyrillic in Windows-1252), or a byte of the name that
// is no letter at all (a name that is not valid UTF-8), is refused with UnrepresentableText naming
// it; nothing is replaced by "?". Every other character, separators included, is kept.
std::string fileNameToGameText(std::string_view fileName, CodePage page = CodePage::Windows1252);
// The other way: a name stored in a game file (a member of an archive, an art named in a message
// file, an item's name) as the file name it has on disk. Only the letters change: every code-page
// byte has one character, so two different game texts never give the same file name, and the
// result goes back to the same bytes through fileNameToGameText. Separators ("\", "/"), "..",
// ":", "<", "*", "?", a tab, a NUL and the length are kept as they are: the result is a name or a
// relative path as text, not yet a safe one. Before it is joined to a folder, a single name is
// checked with platform::whyNotAPlainName (or made with platform::fileInFolder), a relative path
// with platform::isContainedRelativePath, so that no game text makes a path leave its folder.
std::string gameTextToFileName(std::string_view bytes, CodePage page = CodePage::Windows1252);
// Game text quoted in a message (an exception's what(), a log line): converted to the message's
// encoding, the file-name encoding (see platform::errorMessage).
std::string gameTextInMessage(std::string_view bytes, CodePage page = CodePage::Windows1252);

} // namespace platform
