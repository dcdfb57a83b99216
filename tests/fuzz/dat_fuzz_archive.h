// The archive the cache fuzz target reads its members from: three files (a script, a dialog and
// a longer text that compresses well) and their folders, packed by the archive library into
// `folder`/vorlane2.dat. The seed caches are this archive's own directory, so their offsets
// point at real blobs.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/core/DatLib.h"

namespace datfuzz {

inline const char* const kArchiveName = "vorlane2.dat";

// Writes the archive (and its member source files in a subfolder) and returns its path.
inline std::filesystem::path writeArchive(const std::filesystem::path& folder)
{
    const std::filesystem::path sources = folder / "sources";
    std::filesystem::create_directories(sources / "scr");
    std::filesystem::create_directories(sources / "dlg");
    std::filesystem::create_directories(sources / "mes");
    auto put = [&](const std::string& name, const std::string& text) {
        std::ofstream(sources / name, std::ios::binary) << text;
    };
    put("scr/00001Hello.scr", std::string(64, '\x01') + "hello");
    put("dlg/00002Talk.dlg", "{1}{Hello there.}{}{1}{}{2}{}\r\n{2}{Farewell.}{}{}{}{0}{}\r\n");
    std::string long_text;
    for (int i = 0; i < 40; ++i) long_text += "{" + std::to_string(i) + "}{A line of text}\r\n";
    put("mes/long.mes", long_text);

    const std::filesystem::path archive = folder / kArchiveName;
    vordat::datfileheader dat;
    vordat::NewDatFile(dat, archive.string());
    std::vector<vordat::DatAddItem> items;
    for (const char* name : {"scr\\00001Hello.scr", "dlg\\00002Talk.dlg", "mes\\long.mes"})
        items.push_back(vordat::DatAddItemFor(name, sources));
    vordat::AddDatFiles(dat, items);
    vordat::WriteDatDirectory(dat);
    return archive;
}

} // namespace datfuzz
