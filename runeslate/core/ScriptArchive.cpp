// Reading the script wording files out of the game's archives.
#include "runeslate/core/ScriptArchive.h"

#include <system_error>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/OpcodeTables.h"

namespace runeslate {

namespace fs = std::filesystem;

namespace {

ScriptMesFile memberText(const vordat::datfileheader& dat, const std::string& name)
{
    int index = vordat::FindDatEntry(dat, name);
    if (index < 0)
        throw platform::FormatError("The archive \"" + dat.archivePath + "\" holds no \"" + name + "\".");
    platform::Bytes bytes = vordat::ExtractDatMember(dat, static_cast<std::size_t>(index));
    return ScriptMesFile::parse(std::string(bytes.begin(), bytes.end()));
}

} // namespace

bool IsScriptEntry(const vordat::datfilerec& entry)
{
    const std::string& name = entry.name;
    return entry.isMember() && name.size() > 4 && platform::equalsIgnoringCase(name.substr(name.size() - 4), ".scr");
}

void LoadOpcodeTablesFromArchives(OpcodeTables& tables, const fs::path& dataFolder, const MessageSink& message,
                                  vordat::datfileheader* gameDirectory, const fs::path& cacheFolder,
                                  const MessageSink& warnSink)
{
    const MessageSink& warn = warnSink ? warnSink : message;
    std::error_code ec;
    const std::string actionName = "semes\\action.mes";
    std::optional<ScriptMesFile> action;
    fs::path dat4 = platform::join(dataFolder, "vorlane4.dat");
    if (fs::is_regular_file(dat4, ec)) {
        vordat::datfileheader d4;
        vordat::OpenDatDirectory(d4, dat4.string());
        if (vordat::FindDatEntry(d4, actionName) >= 0) action = memberText(d4, actionName);
    }
    vordat::datfileheader d3;
    vordat::OpenDatDirectory(d3, platform::join(dataFolder, "vorlane3.dat").string());
    if (!action) action = memberText(d3, actionName);
    ScriptMesFile condition = memberText(d3, "semes\\condition.mes");
    ScriptMesFile focus = memberText(d3, "semes\\focus.mes");
    ScriptMesFile value = memberText(d3, "semes\\value.mes");

    // The tables first: the list of the game's own scripts below is a separate matter, and a
    // missing cache must not leave every script unreadable.
    OpcodeTables filled;
    filled.fill(*action, condition, focus, value, warn);
    tables = std::move(filled);
    if (!gameDirectory) return;

    vordat::datfileheader game = d3;
    fs::path dat2 = platform::join(dataFolder, "vorlane2.dat");
    if (fs::is_regular_file(dat2, ec)) {
        // The cache lies in the start-up folder; its offsets refer to the game's vorlane2.dat.
        const fs::path folder = cacheFolder.empty() ? fs::current_path() : cacheFolder;
        try {
            vordat::datfileheader cached;
            vordat::LoadDatCache(cached, folder, "vorlane2.dat");
            cached.archivePath = dat2.string();
            game = std::move(cached);
        } catch (const std::exception& e) {
            // Without its cache the archive's own directory lists the same scripts, read from
            // the archive itself; only when that fails too are vorlane3.dat's scripts listed.
            std::string instead;
            try {
                vordat::datfileheader own;
                vordat::OpenDatDirectory(own, dat2.string());
                game = std::move(own);
                instead = "The official script list reads the scripts of vorlane2.dat from the archive itself.";
            } catch (const std::exception& e2) {
                instead = "vorlane2.dat could not be read either (" + std::string(e2.what()) +
                          "); the official script list shows the scripts of vorlane3.dat instead.";
            }
            if (warn)
                warn("The list of the game's own scripts could not be read from \"" +
                        platform::join(folder, "vorlane2.inf").string() + "\" (" + e.what() + ").\r\n" + instead);
        }
    }
    *gameDirectory = std::move(game);
}

} // namespace runeslate
