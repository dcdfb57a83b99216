// Archive mode of the opcode tables: the script wording files are members "semes\*.mes" of the
// game's data archives (vorlane4.dat may carry a newer "action.mes"), and the game's own
// script list is the directory of vorlane2.dat (from its cache file) or of vorlane3.dat.
#pragma once

#include <filesystem>

#include "archive/core/DatLib.h"
#include "runeslate/core/ScriptMes.h"

namespace runeslate {

struct OpcodeTables;

// Whether an archive entry is a compiled script (a member whose name ends in ".scr"): the
// official script list shows only those of the game's directory.
bool IsScriptEntry(const vordat::datfilerec& entry);

// Fills the tables from the archives in `dataFolder`. The members are read straight out of
// the archives, so no file of the user's folder is written or deleted. `gameDirectory`, when
// given, receives the game's archive directory: vorlane2.dat's cache "vorlane2.inf" read from
// `cacheFolder` when vorlane2.dat exists, else vorlane3.dat's directory; a cache that cannot be
// read is reported through `warn` (`message` when empty), as are the wording's warnings, and
// vorlane2.dat's own directory is read in its place (vorlane3.dat's when that fails too).
// Throws IoError or FormatError (a missing archive or member) and then leaves the tables as
// they were.
void LoadOpcodeTablesFromArchives(OpcodeTables& tables, const std::filesystem::path& dataFolder,
                                  const MessageSink& message,
                                  vordat::datfileheader* gameDirectory = nullptr,
                                  const std::filesystem::path& cacheFolder = {}, const MessageSink& warn = {});

} // namespace runeslate
