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
// A file name (in the file-name encoding of platform/Text.h) that becomes a name inside a game file.
std::string fileNameToGameText(std::string_view fileName, CodePage page = CodePage::Windows1252);
// The other way: a name stored in a game file (a member of an archive, an art named in a message
// file) as the file name it has on disk.
std::string gameTextToFileName(std::string_view bytes, CodePage page = CodePage::Windows1252);

} // namespace platform
