// The GIF maker's frame gathering.
#include "atelier/art/core/GifMaker.h"

#include <algorithm>

#include "atelier/art/core/GifCodec.h"
#include "atelier/art/core/Pictures.h"
#include "atelier/art/core/Quantize.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace art {

IndexedFrame& AddGifFrame(IndexedImage& image, const QImage& picture, int milliseconds)
{
    IndexedFrame frame = quantizeImage(picture);
    // GIF delays are hundredths of a second: 300 ms gives 30, 305 also gives 30, and anything
    // under 10 ms gives 0.
    frame.delayCs = std::max(milliseconds, 0) / 10;
    frame.transparentIndex = -1;
    // The first frame turns on endless looping; a caller wanting another count must set it after
    // that.
    if (image.frames.empty()) image.loopCount = 0;
    image.width = std::max(image.width, frame.width);
    image.height = std::max(image.height, frame.height);
    image.frames.push_back(std::move(frame));
    // The reference is good only until the next frame is added, which may move the vector's
    // storage.
    return image.frames.back();
}

IndexedImage makeGifFromPictures(const std::vector<std::filesystem::path>& pictures)
{
    if (pictures.empty()) throw platform::FormatError("The list holds no images: add images before saving a GIF.");
    IndexedImage image;
    for (const auto& path : pictures) AddGifFrame(image, loadPicture(path), 300);
    // Each picture is cleared before the next, so a small one does not show the edges of a larger
    // one before it.
    for (auto& f : image.frames) f.disposal = Disposal::RestoreBackground;
    return image;
}

void saveGifFromPictures(const std::vector<std::filesystem::path>& pictures, const std::filesystem::path& target)
{
    platform::writeFileAtomic(target, encodeGif(makeGifFromPictures(pictures)));
}

} // namespace art
