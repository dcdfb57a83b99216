// Single-byte code pages: game and project texts are Windows-1252, Parleyer's Russian texts
// Windows-1251. Files keep their bytes; these turn them into text for display and back.
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace platform {

QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);
QString fromCp1251(std::string_view bytes);
std::string toCp1251(const QString& text);

// File-system paths are not texts of the game: they keep the platform's file-name encoding
// (UTF-8 on Linux) from the dialog or settings file to the file call, never a code page.
QString fromFileName(std::string_view bytes);
std::string toFileName(const QString& path);

// The current time in the long time format of the system ("14:05:09", "2:05:09 PM"), for log
// lines; like the Windows long time format it names no time zone.
std::string longTimeNow();

} // namespace platform
