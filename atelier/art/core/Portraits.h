// Character portraits of the project: a small (64 x 64) and a big (128 x 128) picture saved as
// 8-bit BMP pictures in "Portraits\" under a race code and a name, and the portrait list
// "Portraits\userport.mes" rebuilt from the big pictures present.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "platform/Errors.h"

namespace art {

constexpr int kSmallPortraitSize = 64;
constexpr int kBigPortraitSize = 128;

// The race list of the portrait form ("HUM - Human Male", ...), in its order.
const std::vector<std::string>& portraitRaces();
// The race code of a race entry: its text before the first blank ("HUM").
std::string portraitRaceCode(std::string_view raceEntry);

// Loads a BMP, PNG or GIF picture (a GIF's first frame). platform::IoError when the file
// cannot be read, platform::FormatError when it holds no picture.
QImage loadPortraitPicture(const std::filesystem::path& path);

// A picture that is not size x size: "The Image size must be 64 x 64." (or 128 x 128).
class WrongPortraitSize : public platform::FormatError {
public:
    explicit WrongPortraitSize(int size);
};
// Loads a portrait picture that must be size x size pixels. Its size is read from the file's
// header first: a picture of another size is refused (WrongPortraitSize) before its pixels are
// decoded. Other errors as loadPortraitPicture.
QImage loadPortraitPicture(const std::filesystem::path& path, int size);

struct PortraitImport {
    std::string raceCode;
    std::string name;                   // usually name and number, no extension (Windows-1252)
    std::filesystem::path smallPicture;  // 64 x 64
    std::filesystem::path bigPicture;    // 128 x 128
};

// The files an import writes: "Portraits\" race code, name, ".bmp" and ... "_b.bmp".
std::filesystem::path smallPortraitFile(const std::string& raceCode, const std::string& name);
std::filesystem::path bigPortraitFile(const std::string& raceCode, const std::string& name);

// Reduces both pictures to at most 256 colours and writes them as 8-bit BMP pictures, then
// rebuilds the portrait list. Both pictures are loaded and checked before the first file is
// written. platform::FormatError when a picture cannot be read, has the wrong size, or the race
// code and name cannot form a file name of "Portraits\"; platform::UnrepresentableText when a big
// picture already in the folder has a name the portrait list cannot hold; platform::IoError when a
// file cannot be written.
void ImportPortrait(const PortraitImport& portrait);

// Rewrites "Portraits\userport.mes": one line "{i}{name}" per big picture ("*_b.bmp", in the
// folder's order, i from 1), the name being the file name with its "_b.bmp" removed, in the game's
// code page (platform::UnrepresentableText, with nothing written, for a name it cannot hold).
void RebuildUserPortraitList();

} // namespace art
