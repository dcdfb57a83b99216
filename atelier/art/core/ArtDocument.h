// The art editor's model and commands without windows: a loaded art with one animated indexed
// image per palette, the transparent swap, Save Art, new art from a picture or from GIFs, frame
// exports, the extraction to a folder and the anim-info exchange.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "atelier/art/core/ArtFile.h"
#include "atelier/art/core/IndexedImage.h"
#include "platform/Bytes.h"

namespace art {

struct ArtDocument {
    std::filesystem::path CurrentArtPath;
    ArtHeader header;                         // as read (or with imported anim infos)
    std::vector<ARTBmpHeader> ArtFrameTable;  // as read (or imported)
    std::vector<IndexedImage> PaletteImages;  // one per palette, all N frames each
    std::uint64_t tailBytes = 0;              // bytes after the last frame of the loaded file (not read)

    std::size_t paletteCount() const { return PaletteImages.size(); }
    std::size_t frameCount() const { return ArtFrameTable.size(); }
    // Frame k drawn with palette p (an 8-bit picture with the palette's 256 colours).
    QImage framePicture(std::size_t p, std::size_t k) const;
};

// One animated image per palette of the art, built straight from the decoded indices: frame k
// of image p holds record k's indices with palette p's 256 colours, a delay of 30 hundredths,
// disposal restore-to-background, no transparency; each image loops endlessly.
std::vector<IndexedImage> buildPaletteImages(const ArtFile& art);

// Reads an art and builds its palette images. Errors as readArtFile.
ArtDocument loadArtDocument(const std::filesystem::path& path);

// Moves the transparent colour to index 0 with one index for every palette image, so the
// written frames (the first image's) stay right for each palette. Palette 1 decides, whichever
// palette is shown: nothing changes when the colour was taken from entry 0 of a palette
// (`takenFrom` 0: the frame list's swatch, or a click on a pixel of index 0, is the key already),
// when entry 0 of the first image's first-frame colour table already holds the colour, or when no
// entry 1..255 of it does. Otherwise, with j the first such entry, entries 0 and j are swapped in
// every colour table of every image and indices j and 0 are swapped in every frame. `takenFrom`
// is -1 when the entry is not known. Returns j, or 0 when nothing changed.
int SwapTransparentToIndexZero(std::vector<IndexedImage>& images, QRgb transparent, int takenFrom = -1);

// Save Art's bytes: the header as held, each palette image's first-frame colour table as a
// palette, the frame table with Width, Height and size taken from the first image's frames,
// and those frames raw.
platform::Bytes SaveArtFile(const ArtDocument& doc);

// New art from one picture: reduced to at most 256 colours, one direction, one frame. Throws
// platform::FormatError, before the colours are reduced, for a picture larger than an art frame.
platform::Bytes WriteArtFromImage(const QImage& picture);
// The same from a picture file, its size checked from the file's header before its pixels are
// decoded, and only what the picture needs of the file read. Errors as loadPicture and
// WriteArtFromImage.
platform::Bytes WriteArtFromImageFile(const std::filesystem::path& path);

// How new art from GIFs lays out its frames.
enum class GifArtLayout { OneDirection, EightMoving, EightStatic };
// Whether the direction questions are asked for a main GIF of this many frames.
inline bool asksForDirections(std::size_t frames) { return frames > 1 && frames % 8 == 0; }

// Throws platform::FormatError with a message for the modder when the GIFs cannot make an art:
// more than three extra palettes, a GIF without frames, frames larger than an art frame may be,
// or more frames in all palettes than an art may have.
void checkGifsMakeAnArt(const IndexedImage& mainGif, const std::vector<std::vector<QRgb>>& extraPalettes);

// New art from a main GIF and the first-frame colour tables of up to three extra palette GIFs
// (readGifPalette). The main GIF's frames are drawn at their positions and mapped to one palette
// (its first-frame colour table when every frame uses it); the extra tables become palettes 2
// to 4. Throws platform::FormatError when a frame does not fit an art or there are too many.
platform::Bytes CreateArtFromGifs(const IndexedImage& mainGif, const std::vector<std::vector<QRgb>>& extraPalettes,
                                  GifArtLayout layout);

// Frame exports by the target name's extension, in any case: ".png", ".gif" or ".bmp".
enum class ExportKind { None, Png, Gif, Bmp };
ExportKind exportKindForName(const std::string& fileName);
// The bytes of frame k of palette p in that kind (empty for None). Throws
// platform::FormatError, before allocating, for a frame of sizes no art frame has.
platform::Bytes exportFrame(const ArtDocument& doc, std::size_t p, std::size_t k, ExportKind kind);

// The anim-info file of the art.
AnimInfos animInfosOf(const ArtDocument& doc);
// Takes action_frame, frame_rate and the records from an anim-info file; false (and nothing
// changed) when its size is not 8 + 28 x N.
bool importAnimInfos(ArtDocument& doc, const platform::Bytes& data);
// The same from a file, whose size is checked before it is read. platform::IoError when it
// cannot be read.
bool importAnimInfosFile(ArtDocument& doc, const std::filesystem::path& path);

// The values of the "  Anim Infos  " boxes: "Speed :" and "HitFrame :" are the header's
// frame_rate and action_frame, "Center" and "Move" the selected frame's centre and offset.
enum class AnimValue { Speed, HitFrame, CenterX, CenterY, MoveX, MoveY };
// A box's text as the stored word: a decimal number from -2147483648 to 4294967295 (the boxes
// show the words as signed numbers); nothing for any other text.
std::optional<std::uint32_t> animValueFromText(const std::string& text);
// The stored word of a value (of record `frame` for Center and Move).
std::uint32_t animValue(const ArtDocument& doc, AnimValue value, std::size_t frame);
// Stores a typed value where Save Art writes it: the header or record `frame`.
void setAnimValue(ArtDocument& doc, AnimValue value, std::size_t frame, std::uint32_t word);

// Extract to 'ArtName' folder: "anim_pal_%d.gif" for every palette image (or the first only)
// and "anim_infos.info" when asked, into `folder` (created when missing, one level).
void extractToFolder(const ArtDocument& doc, const std::filesystem::path& folder, bool everyPalette,
                     bool animInfos);

} // namespace art
