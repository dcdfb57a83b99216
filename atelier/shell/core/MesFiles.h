// Message files: reading and replacing entries "{n}{text}" exactly as the project's editors
// rely on (first match, sequential mode, the ".back" rewrite).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace atelier {

// The process-wide line index of ReadMesEntry's sequential mode; callers reset it to 0.
inline std::int32_t MesSequentialLine = 0;

std::string ReadMesEntry(const std::filesystem::path& file, std::int32_t n, bool sequential);
// Throws platform::IoError when the file is missing.
std::string ReadMesEntryMultiline(const std::filesystem::path& file, std::int32_t n, bool cutComment);
bool ReplaceMesLine(const std::filesystem::path& file, std::int32_t n, const std::string& newLine);
bool ReplaceMesEntryMultiline(const std::filesystem::path& file, std::int32_t n, const std::string& newText);
// Rows "%.4d: text" of the effects 50..EffectCount of "Conf\effect.mes".
void LoadEffectList(std::vector<std::string>& list);

} // namespace atelier
