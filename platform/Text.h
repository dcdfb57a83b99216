// Single-byte code pages: game and project texts are Windows-1252, Parleyer's Russian texts
// Windows-1251. Files keep their bytes; these turn them into text for display and back.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include <QString>

namespace platform {

QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);
QString fromCp1251(std::string_view bytes);
std::string toCp1251(const QString& text);

// File-system paths are not texts of the game: they keep the platform's file-name encoding
// (UTF-8 on Linux) from the dialog or settings file to the file call, never a code page. A path
// is kept as its bytes (std::string, std::filesystem::path) wherever it can be; where it must be
// a QString (a box, a list row, a setting), these two carry it there and back whole: a byte that
// is not valid UTF-8 (a name made on another system, "Caf\xE9") becomes the unpaired surrogate
// U+DC80..U+DCFF and toFileName gives the byte back, so toFileName(fromFileName(b)) == b for
// every b. Such a byte shows as a replacement mark.
QString fromFileName(std::string_view bytes);
std::string toFileName(const QString& path);
// A path or a message in the file-name encoding as text to show only (never turned back into a
// path): each byte that is not valid UTF-8 is U+FFFD.
QString fileNameForDisplay(std::string_view bytes);

// The text a box shows for an error. The rule for every message of an exception (what()): it is
// text in the file-name encoding; a file name goes in as its bytes, and game text (code-page
// bytes) is converted when the message is made (platform::gameTextInMessage), never put in raw.
QString errorMessage(const std::exception& e);

// The current time in the long time format of the system ("14:05:09", "2:05:09 PM"), for log
// lines; like the Windows long time format it names no time zone.
std::string longTimeNow();

} // namespace platform
