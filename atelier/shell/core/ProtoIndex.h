// Prototype look-ups for one command: each folder is listed once and "Conf\description.mes"
// parsed once, keeping the rules of FindLastFileName (last match in case-insensitive order)
// and ReadProtoDescription (first line holding the entry "{d}{").
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "atelier/shell/core/MesCache.h"

namespace atelier {

// The text of entry d as prototype descriptions read it: every "{" removed, every "}" a
// separator, the second field up to any "*".
std::string descriptionText(const MesFileData& desc, std::int32_t d);
// The 32-bit description number at offset 0x143 of a prototype; false when the file cannot
// be read or is too short.
bool readDescriptionNumber(const std::filesystem::path& protoFile, std::int32_t& d);

class ProtoIndex {
public:
    ProtoIndex();
    // The name of the last entry of the folder matching "%.6d - *.pro"; empty when none.
    std::string lastFile(const std::filesystem::path& folder, std::int32_t n);
    // ReadProtoDescription of the file.
    std::string description(const std::filesystem::path& protoFile);
    // ProtoNameForNumber of n.
    std::string protoName(std::int32_t n);

private:
    struct Folder {
        std::vector<std::string> names;  // in case-insensitive order
        std::map<std::string, std::vector<std::size_t>> byPrefix;  // first six characters
    };
    const Folder& folder(const std::filesystem::path& path);
    std::shared_ptr<const MesFileData> descriptions();

    std::filesystem::path weapons_, armor_, items_, schematics_, gameProto_;
    std::map<std::string, Folder> folders_;
    std::shared_ptr<const MesFileData> desc_;
};

} // namespace atelier
