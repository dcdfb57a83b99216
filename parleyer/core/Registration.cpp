// Desktop association of dialog files.
#include "parleyer/core/Registration.h"

#include "platform/Errors.h"
#include "platform/Files.h"

namespace parleyer {

std::string DesktopExecArgument(const std::string& programPath)
{
    // Inside double quotes the characters " ` $ \ take a backslash; the value itself then
    // doubles every backslash, and a percent sign is written twice.
    std::string quoted = "\"";
    for (char c : programPath) {
        if (c == '"' || c == '`' || c == '$') {
            // Two backslashes reach the file, so a "$" in the path is written as \\$. Reading the
            // value halves them, and the one left escapes the character inside the quotes.
            quoted += "\\\\";
            quoted += c;
        } else if (c == '\\') {
            // One backslash becomes four in the file: reading the value leaves two, and removing
            // the quoting leaves one.
            quoted += "\\\\\\\\";
        } else if (c == '%') {
            // A single percent sign would start a field code such as %f.
            quoted += "%%";
        } else if (c != '\n' && c != '\r') {
            // Line breaks do not get this far. One would end the Exec line, and the rest of the
            // path would be read as another line of the entry.
            quoted += c;
        }
    }
    quoted += "\"";
    return quoted;
}

std::string DesktopEntryText(const std::string& programPath, const std::string& commandName)
{
    std::string name = commandName.empty() ? std::string("Parleyer") : commandName;
    // The name has to stay on one line for the same reason, but here a break becomes a blank, so
    // the words around it stay apart.
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + name + "\n";
    text += "Comment=Vorlane Dialog file\n";
    // The field code stands outside the quotes, since it is not to be expanded inside a quoted
    // argument. For /opt/p the line reads Exec="/opt/p" %f.
    text += "Exec=" + DesktopExecArgument(programPath) + " %f\n";
    text += "MimeType=" + std::string(kDialogMimeType) + ";\n";
    // Keeps the entry out of the menus while it can still open files.
    text += "NoDisplay=true\n";
    text += "Terminal=false\n";
    return text;
}

std::string MimeTypeXml()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    // This name, the MimeType key of the desktop entry and the line in "mimeapps.list" must agree,
    // so all three use kDialogMimeType.
    text += "  <mime-type type=\"" + std::string(kDialogMimeType) + "\">\n";
    text += "    <comment>Vorlane Dialog file</comment>\n";
    // As a kind of plain text, the files can still be opened by programs that handle text.
    text += "    <sub-class-of type=\"text/plain\"/>\n";
    text += "    <glob pattern=\"*.dlg\"/>\n";
    text += "  </mime-type>\n";
    text += "</mime-info>\n";
    return text;
}

std::string MimeAppsWithDefault(std::string_view existing)
{
    const std::string header = "[Default Applications]";
    const std::string entry = std::string(kDialogMimeType) + "=" + std::string(kDesktopFileName);
    std::string out;
    // `inDefaults` tells whether the current line lies in the defaults group, `sawHeader` whether
    // that group was met at all, and `written` keeps the entry from being put in twice.
    bool inDefaults = false, sawHeader = false, written = false;
    for (const auto& line : platform::splitLines(existing)) {
        if (!line.empty() && line[0] == '[') {
            // The defaults group ends here without a line for our type, so the entry goes in
            // before the next header is copied.
            if (inDefaults && !written) {
                out += entry + "\n";
                written = true;
            }
            // The comparison is exact; any other header line closes the group.
            inDefaults = line == header;
            sawHeader = sawHeader || inDefaults;
        } else if (inDefaults && line.rfind(std::string(kDialogMimeType) + "=", 0) == 0) {
            // The first line for our type is replaced where it stands and later ones in the group
            // are dropped, so running this on its own result adds nothing. Lines for the type in
            // other groups are copied unchanged, because `inDefaults` is false there.
            if (!written) out += entry + "\n";
            written = true;
            continue;
        }
        out += line + "\n";
    }
    // The defaults group was the last one, so no following header triggered the insertion.
    if (inDefaults && !written) {
        out += entry + "\n";
        written = true;
    }
    if (!sawHeader) out += header + "\n" + entry + "\n";
    return out;
}

void RegisterDesktopAssociation(const std::filesystem::path& dataHome, const std::filesystem::path& configHome,
                                const std::string& programPath, const std::string& commandName)
{
    auto packages = dataHome / "mime" / "packages";
    auto applications = dataHome / "applications";
    // All folders are made before anything is written, so a failure here leaves the user's files
    // untouched.
    if (!platform::ensureFolder(packages) || !platform::ensureFolder(applications) ||
        !platform::ensureFolder(configHome))
        throw platform::IoError("Cannot create the folders below " + dataHome.string());
    platform::writeFileAtomic(packages / "parleyer-dialog.xml", MimeTypeXml());
    platform::writeFileAtomic(applications / std::string(kDesktopFileName), DesktopEntryText(programPath, commandName));
    // The default comes last because it names the desktop entry written just before.
    auto mimeapps = configHome / "mimeapps.list";
    std::string existing;
    std::error_code ec;
    // The overload with an error code does not throw. Without a list the text stays empty and the
    // new file holds just the header and our entry.
    if (std::filesystem::exists(mimeapps, ec)) existing = platform::readFileText(mimeapps);
    platform::writeFileAtomic(mimeapps, MimeAppsWithDefault(existing));
}

} // namespace parleyer
