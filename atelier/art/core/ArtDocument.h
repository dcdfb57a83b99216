// The art editor's model and commands without windows: a loaded art with one animated indexed
// image per palette, the transparent swap, Save Art, new art from a picture or from GIFs, frame
// exports, the extraction to a folder and the anim-info exchange.
#pragma once

#include <filesystem>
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
// written frames stay right for each palette: j is the first entry 1..255 of the preferred
// image's first-frame colour table holding the colour (else of the first other image that holds
// it). Nothing changes when entry 0 of that table already holds it or no table does. Otherwise
// entries 0 and j are swapped in every colour table of every image and indices j and 0 are
// swapped in every frame. Returns j, or 0 when nothing changed.
int SwapTransparentToIndexZero(std::vector<IndexedImage>& images, QRgb transparent, std::size_t preferred = 0);

// Save Art's bytes: the header as held, each palette image's first-frame colour table as a
// palette, the frame table with Width, Height and size taken from the first image's frames,
// and those frames raw.
platform::Bytes SaveArtFile(const ArtDocument& doc);

// New art from one picture: reduced to at most 256 colours, one direction, one frame. Throws
// platform::FormatError, before the colours are reduced, for a picture larger than an art frame.
platform::Bytes WriteArtFromImage(const QImage& picture);
// The same from a picture file, its size checked from the file's header before its pixels are
// decoded. Errors as loadPicture and WriteArtFromImage.
platform::Bytes WriteArtFromImageFile(const std::filesystem::path& path);

// How new art from GIFs lays out its frames.
enum class GifArtLayout { OneDirection, EightMoving, EightStatic };
// Whether the direction questions are asked for a main GIF of this many frames.
inline bool asksForDirections(std::size_t frames) { return frames > 1 && frames % 8 == 0; }

// Throws platform::FormatError with a message for the modder when the GIFs cannot make an art:
// more than three extras, a GIF without frames, frames larger than an art frame may be, or more
// frames in all palettes than an art may have.
void checkGifsMakeAnArt(const IndexedImage& mainGif, const std::vector<IndexedImage>& extras);

// New art from a main GIF and up to three extra palette GIFs. The main GIF's frames are drawn
// at their positions and mapped to one palette (its first-frame colour table when every frame
// uses it); the extra GIFs give their first-frame colour tables as palettes 2 to 4. Throws
// platform::FormatError when a frame does not fit an art or there are too many GIFs.
platform::Bytes CreateArtFromGifs(const IndexedImage& mainGif, const std::vector<IndexedImage>& extras,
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

// Extract to 'ArtName' folder: "anim_pal_%d.gif" for every palette image (or the first only)
// and "anim_infos.info" when asked, into `folder` (created when missing, one level).
void extractToFolder(const ArtDocument& doc, const std::filesystem::path& folder, bool everyPalette,
                     bool animInfos);

} // namespace art
