// Importing portraits and rebuilding the portrait list.
#include "atelier/art/core/Portraits.h"

#include "atelier/art/core/ArtNames.h"
#include "atelier/art/core/Bmp.h"
#include "atelier/art/core/FilePieces.h"
#include "atelier/art/core/GifCodec.h"
#include "atelier/art/core/Pictures.h"
#include "atelier/art/core/Quantize.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/State.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"

namespace art {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBigSuffix = "_b.bmp";

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The race code and name are game text (Windows-1252); the file is named in the platform's
// file-name encoding, as the game finds it through the file system.
std::string portraitFileName(const std::string& raceCode, const std::string& name, std::string_view suffix)
{
    return platform::gameTextToFileName(raceCode + name + std::string(suffix));
}

// The portrait list of the big pictures in the folder. The names go into the list in the game's
// code page: platform::UnrepresentableText for a file name it cannot hold.
std::string portraitListText(const fs::path& folder)
{
    std::string text;
    int i = 0;
    for (const fs::path& p : platform::listFolder(folder, "*_b.bmp", platform::ListKind::Files)) {
        std::string name = platform::fileNameToGameText(p.filename().string());
        name.erase(lower(name).find(kBigSuffix), kBigSuffix.size());
        text += "{" + std::to_string(++i) + "}{" + name + "}\r\n";
    }
    return text;
}

// The picture at `path`, reduced to an 8-bit BMP of its own size.
platform::Bytes portraitBmp(const fs::path& path, int size)
{
    const QImage picture = loadPortraitPicture(path, size);
    const IndexedFrame frame = quantizeImage(picture);
    return encodeBmp8(std::uint32_t(frame.width), std::uint32_t(frame.height), frame.indices, frame.colors);
}

} // namespace

const std::vector<std::string>& portraitRaces()
{
    static const std::vector<std::string> races = {
        "HUM - Human Male",    "HUF - Human Female",    "ELM - Elf Male",       "ELF - Elf Female",
        "HEM - Half-Elf Male", "HEF - Half-Elf Female", "DWM - Dwarf Male",     "DWF - Dwarf Female",
        "GNM - Gnome Male",    "GNF - Gnome Female",    "HAM - Halfling Male",  "HAF - Halfling Female",
        "HOM - Half-Orc Male", "HOF - Half-Orc Female", "HGM - Half-Ogre Male", "HGF - Half-Ogre Female"};
    return races;
}

std::string portraitRaceCode(std::string_view raceEntry)
{
    return std::string(raceEntry.substr(0, raceEntry.find(' ')));
}

QImage loadPortraitPicture(const fs::path& path)
{
    try {
        return loadPicture(path);
    } catch (const platform::FormatError&) {
        // A GIF that the picture classes cannot read may still be read frame by frame.
        try {
            const IndexedImage gif = flattenFrames(readGifFile(path));
            if (!gif.frames.empty()) return gif.frames.front().toQImage();
        } catch (const std::exception&) {
        }
        throw;
    }
}

WrongPortraitSize::WrongPortraitSize(int size)
    : platform::FormatError("The Image size must be " + std::to_string(size) + " x " + std::to_string(size) + ".")
{
}

QImage loadPortraitPicture(const fs::path& path, int size)
{
    const QSize wanted(size, size);
    QImage picture;
    try {
        PictureFile file(path);
        if (file.size().isValid() && file.size() != wanted) throw WrongPortraitSize(size);
        picture = file.read();
    } catch (const WrongPortraitSize&) {
        throw;
    } catch (const platform::FormatError& e) {
        // A GIF that the picture classes cannot read is read frame by frame, its screen measured
        // from its header before any frame is decoded.
        const std::string unread = e.what();
        IndexedImage gif;
        try {
            FilePieces file(path);
            const platform::Bytes head = file.readAt(0, std::size_t(std::min<std::uint64_t>(10, file.size())));
            if (head.size() == 10 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F' &&
                (head[6] | head[7] << 8) > 0 && (head[8] | head[9] << 8) > 0 &&
                QSize(head[6] | head[7] << 8, head[8] | head[9] << 8) != wanted)
                throw WrongPortraitSize(size);
            gif = readGifFile(path);
        } catch (const WrongPortraitSize&) {
            throw;
        } catch (const std::exception&) {
            throw platform::FormatError(unread);
        }
        if (gif.width != size || gif.height != size) throw WrongPortraitSize(size);
        picture = flattenFrames(gif).frames.front().toQImage();
    }
    if (picture.size() != wanted) throw WrongPortraitSize(size);
    return picture;
}

fs::path smallPortraitFile(const std::string& raceCode, const std::string& name)
{
    return atelier::projectPath("Portraits\\" + portraitFileName(raceCode, name, ".bmp"));
}

fs::path bigPortraitFile(const std::string& raceCode, const std::string& name)
{
    return atelier::projectPath("Portraits\\" + portraitFileName(raceCode, name, kBigSuffix));
}

void ImportPortrait(const PortraitImport& portrait)
{
    // The name is typed by the modder: both files must stay inside "Portraits\", and be names the
    // folder can hold (checked before any picture is read or written).
    if (const std::string why = whyNotAFileName(portraitFileName(portrait.raceCode, portrait.name, kBigSuffix));
        !why.empty())
        throw platform::FormatError("The name \"" + platform::gameTextInMessage(portrait.name) +
                                    "\" cannot be part of a file name: " + why + ".");
    const platform::Bytes small = portraitBmp(portrait.smallPicture, kSmallPortraitSize);
    const platform::Bytes big = portraitBmp(portrait.bigPicture, kBigPortraitSize);
    // A picture already there whose name the list cannot hold stops the import before it writes.
    portraitListText(atelier::projectPath("Portraits"));
    platform::ensureFolder(atelier::projectPath("Portraits"));
    platform::writeFileAtomic(smallPortraitFile(portrait.raceCode, portrait.name), small);
    platform::writeFileAtomic(bigPortraitFile(portrait.raceCode, portrait.name), big);
    RebuildUserPortraitList();
}

void RebuildUserPortraitList()
{
    const fs::path folder = atelier::projectPath("Portraits");
    platform::ensureFolder(folder);
    const std::string text = portraitListText(folder);
    const fs::path list = platform::join(folder, "userport.mes");
    platform::writeFileAtomic(list, text);
    atelier::forgetMesFile(list);
}

} // namespace art
