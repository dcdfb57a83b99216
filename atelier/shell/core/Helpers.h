// The shared helpers of the ateliers: file searches by mask, number, list and bit helpers,
// the art-id decoder, prototype look-ups, the process starter and the game-executable I/O.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace atelier {

// File helpers; a mask is a path whose last component holds the wildcards.
// A regular file at the path, its components found ignoring letter case.
bool IsFileIgnoringCase(const std::filesystem::path& path);
std::string FindLastFileName(const std::filesystem::path& mask);
std::int32_t DeleteFilesByMask(const std::filesystem::path& mask);
std::int32_t CopyFilesByMask(const std::filesystem::path& mask, const std::filesystem::path& destFolder,
                             bool overwrite);
std::chrono::system_clock::time_point FileModifiedTime(const std::filesystem::path& file);
std::chrono::system_clock::time_point FileCreatedTime(const std::filesystem::path& file);
bool RunProcess(const std::filesystem::path& exe, const std::vector<std::string>& args,
                const std::filesystem::path& folder, bool minimised, bool waitForIdle, bool waitForExit,
                std::uint32_t& errorCode);

// Number and text helpers.
std::string NormalizeSignedNumber(const std::string& text);
void SplitDelimited(char delimiter, std::string_view text, std::vector<std::string>& list);
void SetFlagBit(std::uint32_t& word, int bit, bool value);       // bit counted from 0
bool GetFlagBit(std::uint32_t word, int bit);                    // bit counted from 1
void SetFlagBitByte(std::uint8_t& byte, int bit, bool value);    // bit counted from 1
bool GetFlagBitByte(std::uint8_t byte, int bit);                 // bit counted from 1

struct ArtIdFields {
    std::uint16_t field1, field2, field3, field4, field5, field6;
    std::uint16_t artNumber;
    std::uint16_t baseNumber;
    std::uint16_t oddFlag;
};
std::uint16_t DecodeArtId(ArtIdFields& fields, std::uint16_t a, std::uint16_t b);

// Prototype look-ups.
std::string ReadProtoDescription(const std::filesystem::path& protoFile);
std::filesystem::path ProtoFolderForNumber(std::int32_t n);
std::string ProtoNameForNumber(std::int32_t n);
void LoadCustomProtoLists(std::vector<std::string>& projectList, std::vector<std::string>& descriptionList);

// Game executable patch I/O. The writers return the old value (0, resp. 88, when the file is
// missing) and throw platform::IoError, leaving the file as it was, when it is too short.
bool ReadExeOffsets();
std::uint32_t WriteExeInt32(const std::filesystem::path& file, std::uint32_t offset, std::uint32_t value);
std::uint8_t WriteExeByte(const std::filesystem::path& file, std::uint32_t offset, std::uint8_t value);

} // namespace atelier
