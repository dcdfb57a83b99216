// Loading BMP, PNG and GIF pictures and saving PNG pictures, with messages a modder can act on.
// A picture file is measured from its header before its pixels are decoded, and only what the
// picture needs of the file is read.
#pragma once

#include <filesystem>
#include <memory>

#include <QImage>

#include "platform/Bytes.h"

class QFile;
class QImageReader;

namespace art {

// The most bytes a picture file of this size may take: eight bytes a pixel (16-bit colour and
// alpha, uncompressed) and a byte a row, plus room for its headers and other blocks. A larger
// file holds something other than the picture it declares, and is refused unread.
std::uint64_t maxPictureFileBytes(const QSize& size);

// A picture file opened for measuring and decoding. platform::IoError when it cannot be opened;
// platform::FormatError (from the constructor) when the file is far larger than the picture its
// header declares.
class PictureFile {
public:
    explicit PictureFile(const std::filesystem::path& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // The size the header declares (nothing decoded); invalid when it names none.
    QSize size() const { return size_; }
    // Decodes the picture. platform::FormatError when it cannot be decoded or is too large to be
    // held in memory.
    QImage read();

private:
    std::filesystem::path path_;
    std::unique_ptr<QFile> device_;
    std::unique_ptr<QImageReader> reader_;
    QSize size_;
};

// Loads a picture by its content. platform::IoError when the file cannot be read,
// platform::FormatError when it holds no picture that can be decoded or one too large to be
// held in memory.
QImage loadPicture(const std::filesystem::path& path);

// The size a picture's header declares, read without decoding its pixels; an invalid size when
// the bytes name no size.
QSize pictureSize(const platform::Bytes& data);
// Decodes a picture read from `path` (named in the messages); errors as loadPicture.
QImage decodePicture(const platform::Bytes& data, const std::filesystem::path& path);

// Encodes a picture as PNG; written whole (atomically) by savePng.
platform::Bytes encodePng(const QImage& picture);
void savePng(const std::filesystem::path& path, const QImage& picture);

} // namespace art
