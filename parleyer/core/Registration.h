// Making Parleyer the program that opens ".dlg" files on a free desktop: a MIME type and a
// desktop entry in the user's data folder, and the default in the user's "mimeapps.list".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace parleyer {

inline constexpr std::string_view kDialogMimeType = "application/x-vorlane-dialog";
inline constexpr std::string_view kDesktopFileName = "parleyer-dialog.desktop";

// The program path as one argument of a desktop entry's Exec line (quoted and escaped).
std::string DesktopExecArgument(const std::string& programPath);
std::string DesktopEntryText(const std::string& programPath, const std::string& commandName);
std::string MimeTypeXml();
// "mimeapps.list" text with the dialog type's default set to our desktop entry, other lines kept.
std::string MimeAppsWithDefault(std::string_view existing);

// Writes the MIME type under dataHome/mime/packages, the desktop entry under
// dataHome/applications and the default into configHome/mimeapps.list. Throws platform::IoError.
void RegisterDesktopAssociation(const std::filesystem::path& dataHome, const std::filesystem::path& configHome,
                                const std::string& programPath, const std::string& commandName);

} // namespace parleyer
