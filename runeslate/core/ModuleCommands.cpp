// Module work of the script editor.
#include "runeslate/core/ModuleCommands.h"

#include <stdexcept>
#include <system_error>

#include "archive/core/DatLib.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/Settings.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace fs = std::filesystem;

// Turns a data folder and a module name into paths, lists modules and their scripts from disk,
// unpacks archives, and builds dialog text as lines. The path functions build on each other: the
// dialog folder starts from the module folder, and a script's dialog path starts from the dialog
// folder. Both extraction functions read an archive's directory first and then extract members by
// their index in it, with folder creation switched off, so the target folders must exist by then.
// The template functions only return lines; writing them is left to the caller.
fs::path ModuleFolder(const fs::path& dataPath, const std::string& module)
{
    return platform::join(platform::join(dataPath, "modules"), module);
}

fs::path DialogFolder(const fs::path& dataPath, const std::string& module)
{
    // Override dialogs lie outside "modules". This is the same folder that ExtractGameDialog
    // fills, since it extracts a "dlg\" member below "data".
    if (module == kOverrideModule) return platform::join(dataPath, "data\\dlg");
    return platform::join(ModuleFolder(dataPath, module), "dlg");
}

fs::path ScriptDialogPath(const fs::path& dataPath, const std::string& module, const std::string& scriptFile)
{
    // Only the last path component is kept, so a script given with its folder still maps into the
    // dialog folder: "scr\00012Door.scr" becomes "00012Door.dlg". A name without an extension
    // gains ".dlg".
    fs::path name = platform::nativePath(scriptFile).filename();
    name.replace_extension(".dlg");
    return platform::join(DialogFolder(dataPath, module), name.string());
}

std::vector<ModuleEntry> ListModules(const fs::path& dataPath)
{
    std::vector<ModuleEntry> modules;
    for (const fs::path& folder : platform::listFolder(platform::join(dataPath, "modules"), "*",
                                                       platform::ListKind::Folders)) {
        std::string name = folder.filename().string();
        bool skipped = false;
        // Whole names are compared in any letter case, so "MES" is skipped but a module called
        // "mes2" is listed.
        for (const char* s : {".", "..", "semes", "mes", "Rules", "Sound"})
            skipped = skipped || platform::equalsIgnoringCase(name, s);
        if (skipped) continue;
        // Uses the same folder and pattern as ListModuleScripts, so the count agrees with the rows
        // that function returns.
        int count = static_cast<int>(platform::listFolder(platform::join(folder, "scr"), "*.scr").size());
        modules.push_back({name, count});
    }
    return modules;
}

std::vector<ModuleScriptRow> ListModuleScripts(const fs::path& moduleFolder)
{
    std::vector<ModuleScriptRow> rows;
    for (const fs::path& file : platform::listFolder(platform::join(moduleFolder, "scr"), "*.scr")) {
        const std::string name = file.filename().string();
        ModuleScriptRow row;
        row.id = ScriptIdFromName(name);
        row.fileName = ScriptNameWithoutId(name);
        row.file = name;
        // The try block covers a single file, so a script that cannot be read costs only its own
        // description; its row, with the ID and names already set, is still added.
        try {
            row.description = ReadScriptDescription(file);
        } catch (const std::exception&) {
            // A file too short for a header lists without a description; loading it reports why.
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<fs::path> ModuleArchive(const fs::path& dataPath, const std::string& module)
{
    if (module == kOverrideModule) return std::nullopt;
    fs::path archive = platform::join(platform::join(dataPath, "modules"), module + ".dat");
    // With an error code, a path that cannot be examined counts as "no archive" instead of
    // throwing. A folder that happens to be named MODULE.dat is not taken for an archive either.
    std::error_code ec;
    if (fs::is_regular_file(archive, ec)) return archive;
    return std::nullopt;
}

std::string CompressedModuleQuestion(const std::string& module)
{
    return "\"" + module + "\" is a compressed module. \r\n Do you wish to open the .DAT file?\r\n\r\n"
           "NOTE: All the module-specific menu options are available, the files will be\r\n"
           "extracted to the module directory first. \r\nThey will remain in the module directory.";
}

void ExtractModuleArchive(const fs::path& archive, const fs::path& moduleFolder, const ExtractProgress& progress)
{
    vordat::datfileheader dat;
    vordat::OpenDatDirectory(dat, archive.string());
    // Every name is checked before anything is written, so a crafted archive leaves the folder
    // untouched.
    for (const vordat::datfilerec& entry : dat.entries)
        if (!platform::isContainedRelativePath(vordat::DatMemberFileName(entry.name)))
            throw platform::FormatError("The archive member \"" + vordat::DatMemberFileName(entry.name) +
                                        "\" would leave the module folder.");
    if (progress.start) progress.start(dat.count());
    vordat::DatExtractOptions options;
    // The loop below makes each folder itself before extracting into it, so the library need not.
    options.createFolders = false;
    for (std::size_t i = 0; i < dat.entries.size(); ++i) {
        if (progress.pump) progress.pump();
        const vordat::datfilerec& entry = dat.entries[i];
        // The callback receives the name as stored in the archive, while the paths below use the
        // converted one.
        if (progress.entry) progress.entry(static_cast<int>(i), entry.name);
        // The folders are made under the member's name in the file-name encoding, as the
        // extraction below writes the file.
        const std::string name = vordat::DatMemberFileName(entry.name);
        // The folder an entry needs: a folder entry's whole name, or a file's name up to its last
        // backslash. "scr\00012Door.scr" gives "scr"; a file without a backslash leaves this empty
        // and goes straight into the module folder.
        std::string folderPart;
        if (entry.isFolder()) folderPart = name;
        else if (std::size_t cut = name.find_last_of('\\'); cut != std::string::npos)
            folderPart = name.substr(0, cut);
        fs::path folder = folderPart.empty() ? moduleFolder : platform::join(moduleFolder, folderPart);
        // Done for files as well as folder entries, so extraction does not depend on the archive
        // listing a folder, or listing it ahead of its files.
        if (!platform::ensureFolder(folder))
            throw platform::IoError("Could not create the folder \"" + folder.string() + "\".");
        // The base module folder is passed, not `folder`, because the extraction appends the
        // member's own path; passing `folder` would repeat the folder part.
        if (!entry.isFolder()) vordat::ExtractDatFileWithPath(dat, i, moduleFolder, options);
    }
}

const std::vector<ModuleMesItem>& ModuleMesItems()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows of one submenu stand together. An action name need not resemble its caption
    // ("EditGameareas1" is "Edit newspapers"), so neither can be derived from the other.
    static const std::vector<ModuleMesItem> items = {
        {"EditGlobalVariables1", "Edit Global Variables", "semes\\globalvars.mes", "Internal Data"},
        {"EditGlobalFlags1", "Edit Global Flags", "semes\\globalflags.mes", "Internal Data"},
        {"EditPCVariables1", "Edit PC Variables", "semes\\PCVars.mes", "Internal Data"},
        {"EditPCFlags1", "Edit PC Flags", "semes\\PCFlags.mes", "Internal Data"},
        {"Editfactions1", "Edit Factions", "oemes\\gamefaction.mes", "Internal Data"},
        {"Viewinternalnames1", "Edit Internal names", "oemes\\gameoname.mes", "Internal Data"},
        {"EditRumorsm2m1", "Edit Rumors (m2m)", "mes\\game_rd_npc_m2m.mes", "Rumors"},
        {"EditRumorsm2f1", "Edit Rumors (m2f)", "mes\\game_rd_npc_m2f.mes", "Rumors"},
        {"EditRumorsf2m1", "Edit Rumors (f2m)", "mes\\game_rd_npc_f2m.mes", "Rumors"},
        {"EditRumorsf2f1", "Edit Rumors (f2f)", "mes\\game_rd_npc_f2f.mes", "Rumors"},
        {"EditRumorsm2mdumb1", "Edit Rumors (m2m_dumb)", "mes\\game_rd_npc_m2m_dumb.mes", "Rumors"},
        {"EditReputationsm2m1", "Edit Reputations (m2m)", "mes\\game_rp_npc_m2m.mes", "Reputations"},
        {"EditReputationsm2f1", "Edit Reputations (m2f)", "mes\\game_rp_npc_m2f.mes", "Reputations"},
        {"EditReputationsf2f1", "Edit Reputations (f2f)", "mes\\game_rp_npc_f2f.mes", "Reputations"},
        {"EditReputationsf2m1", "Edit Reputations (f2m)", "mes\\game_rp_npc_f2m.mes", "Reputations"},
        {"Edutreputationlogentries1", "Edit Reputation log entries", "mes\\gamereplog.mes", "Reputations"},
        {"EditGameareas1", "Edit newspapers", "mes\\gamenewspaper.mes", "Written"},
        {"Editnotes1", "Edit notes", "mes\\gamenote.mes", "Written"},
        {"Editplaques1", "Edit plaques", "mes\\gameplaque.mes", "Written"},
        {"Edittelegrams1", "Edit telegrams", "mes\\gametelegram.mes", "Written"},
        {"Editbooks1", "Edit books", "mes\\gamebook.mes", "Written"},
        {"Editdescriptions1", "Edit Descriptions", "mes\\gamedesc.mes", "Miscellaneous"},
        {"EditQuestLog1", "Edit quest Log", "mes\\gamequestlog.mes", "Miscellaneous"},
        {"EditdumbQuestLog1", "Edit dumb quest Log", "mes\\gamequestlogdumb.mes", "Miscellaneous"},
    };
    return items;
}

bool ExtractGameDialog(const fs::path& dataPath, const std::string& dialogName,
                       const std::function<void(const std::string&)>& message)
{
    // Lets the code below report without testing each time whether a callback was given.
    auto say = [&](const std::string& s) {
        if (message) message(s);
    };
    // The dialog file's name (file-name encoding) looked up among the stored names.
    const std::string member = "dlg\\" + platform::toCp1252(platform::fromFileName(dialogName));
    // Stops at "data" because the member name already starts with "dlg\".
    const fs::path target = platform::join(dataPath, "data");
    vordat::DatExtractOptions options;
    options.createFolders = false;
    std::error_code ec;
    fs::path dat4 = platform::join(dataPath, "vorlane4.dat");
    // This archive is optional: when it is absent or lacks the member, the search goes on to
    // vorlane3.dat, which is opened without such a test.
    if (fs::is_regular_file(dat4, ec)) {
        vordat::datfileheader d4;
        vordat::OpenDatDirectory(d4, dat4.string());
        int index = vordat::FindDatEntry(d4, member);
        if (index >= 0) {
            say("A newer file of " + dialogName + " was found in Vorlane4.dat.");
            vordat::ExtractDatFileWithPath(d4, static_cast<std::size_t>(index), target, options);
            // Returning here gives vorlane4.dat precedence; going on could overwrite the newer
            // dialog with the one from vorlane3.dat.
            return true;
        }
    }
    vordat::datfileheader d3;
    vordat::OpenDatDirectory(d3, platform::join(dataPath, "vorlane3.dat").string());
    int index = vordat::FindDatEntry(d3, member);
    if (index < 0) {
        // An archive without entries has no first name to show, so the message gets an empty one
        // instead of reading past the end.
        std::string first = d3.entries.empty() ? std::string() : d3.entries[0].name;
        if (std::size_t cut = first.find_last_of('\\'); cut != std::string::npos) first = first.substr(cut + 1);
        say("This script doesn't appear to have dialogue.\r\nLooked for dlg\\" + dialogName +
            "\r\nBut the file index was 0. Index 0 is " + first + " and the file that should be is " + dialogName);
        return false;
    }
    vordat::ExtractDatFileWithPath(d3, static_cast<std::size_t>(index), target, options);
    return true;
}

namespace {

// Writes the number and six further fields. By default those are empty, so "40" gives
// "{40}{}{}{}{}{}{}". The number is inserted as text, exactly as passed.
std::string node(const std::string& number, const std::string& first = "{}{}{}{}{}{}")
{
    return "{" + number + "}" + first;
}

} // namespace

std::vector<std::string> DialogueTemplate(const std::vector<std::string>& viewLines, const std::string& scriptName,
                                          const std::string& module, const DialogueTemplateHooks& hooks)
{
    std::vector<std::string> out = {"//", "//Dialog for script \"" + scriptName + "\" of module " + module,
                                    "// -- Generated by Runeslate 1.0 --", "//", ""};
    // The last line number seen. A line that does not begin with a number keeps the previous one,
    // so its comment in the template names the nearest numbered line above.
    std::string L = "0";
    bool grouped = false;
    std::string low, high, local;
    // Runs one step past the end with an empty line, as BuildCompileInput does; that line matches
    // no statement. A view of fewer than three lines yields just the header.
    for (std::size_t i = 3; i <= viewLines.size(); ++i) {
        const std::string line = i < viewLines.size() ? viewLines[i] : std::string();
        auto w = [&](long n) { return GetWord(n, line, kBlankColon); };
        const std::string first = GetWord(1, line, " .:");
        if (!first.empty() && IsNumber(first)) L = first;
        // Remembers the bounds (words 4 and 6) and the variable (words 9 and 10) of the first
        // random statement stored to a Local. `grouped` is never reset, so later ones leave these
        // values alone.
        if (w(2) == "random" && w(9) == "Local" && !grouped) {
            if (hooks.message)
                hooks.message("Random number " + w(4) + " to " + w(6) + "\r\n" + "Stored to " + w(9) + " " + w(10) +
                              ". Auto-generating dialog lines if needed.");
            grouped = true;
            low = w(4);
            high = w(6);
            local = w(9) + " " + w(10);
        }
        // Statement without a leading line number; the test for "dialog" as word 2 further down
        // handles numbered lines.
        if (w(1) == "dialog") {
            std::int32_t n = ToNumber(w(2));
            // "dialog 40" gives node 40 and node 41, the latter with 1 in its fourth field. The
            // sum is made in 64 bits so that 2147483647 does not overflow.
            out.insert(out.end(), {"//This node is called from line " + L + " ", "", node(w(2)),
                                   node(std::to_string(static_cast<std::int64_t>(n) + 1), "{}{}{1}{}{}{}"), ""});
        }
        if (w(1) == "float" && w(2) == "line")
            out.insert(out.end(), {"//Float message called from script line " + L, "", node(w(3))});
        if (w(2) == "float" && w(3) == "line") {
            // Only a float line naming the remembered variable, such as "Local 3", expands into
            // the group; otherwise word 4 itself becomes the node number.
            if (!grouped || w(4) + " " + w(5) != local) {
                out.insert(out.end(), {"//Float message called from script line " + L, "", node(w(4))});
            } else {
                const std::int32_t from = ToNumber(low), to = ToNumber(high);
                // Subtracted in 64 bits, as bounds of opposite sign could overflow 32. Bounds 1 to
                // 10001 pass and give 10001 nodes; 1 to 10002 throw. A high bound below the low
                // one passes too, but the loop then adds no nodes.
                if (static_cast<std::int64_t>(to) - from > 10000)
                    throw std::runtime_error("The random group " + low + " - " + high +
                                             " is too large for dialog lines; no dialog file was written.");
                out.insert(out.end(), {"//", "//Random floatmessages " + low + " - " + high + " from line " + L, "//"});
                // A missing hook and a cancelled prompt both leave the description empty; the
                // nodes are still generated.
                std::optional<std::string> description =
                    hooks.askDescription ? hooks.askDescription() : std::optional<std::string>();
                out.push_back("//Description: " + description.value_or(""));
                // The 64-bit counter lets the loop end even when the high bound is the largest
                // 32-bit number.
                for (std::int64_t n = from; n <= to; ++n) out.push_back(node(std::to_string(n)));
            }
        }
        if (w(2) == "dialog") {
            std::int32_t n = ToNumber(w(3));
            out.insert(out.end(), {"//This node is called from line " + L + " ", "", node(w(3)) + " // NPC Line",
                                   node(std::to_string(static_cast<std::int64_t>(n) + 1), "{}{}{1}{}{}{}") +
                                       " // Add PC Lines as needed",
                                   ""});
        }
    }
    return out;
}

std::vector<std::string> OverrideTemplate(const std::string& scriptFile, const std::vector<gdconst>& consts)
{
    std::vector<std::string> out = {"// NPC Dialogue OVERRIDES for script \"" + scriptFile + "\"",
                                    "// Template auto-generated by Runeslate", ""};
    // Four lines per constant, in the order given: number 5 gives "// 5: " with the name, a
    // comment with the text, "{5}{}{}{}{}{}{}" and an empty line. Without constants only the
    // header remains.
    for (const gdconst& c : consts) {
        out.push_back("// " + std::to_string(c.number) + ": " + c.name);
        out.push_back("// " + c.text);
        out.push_back(node(std::to_string(c.number)));
        out.push_back("");
    }
    return out;
}

} // namespace runeslate
