// Picture files through QImage.
#include "atelier/art/core/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <string>

#include "atelier/art/core/FilePieces.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace art {

namespace {

// Decodes pictures from files or from bytes in memory, and encodes them as PNG. Both ways of
// reading end in decodeWith, which takes the size measured from the header so that a failure can
// be told apart as too large or unreadable. PictureFile also holds the file's length against that
// size before any pixel is decoded.
QByteArray viewOf(const platform::Bytes& data)
{
    // The array only points at data's bytes, so data must outlive it and everything reading from
    // it.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
}

// Decodes from a reader whose header was measured as `size`; errors name the path.
QImage decodeWith(QImageReader& reader, const QSize& size, const std::filesystem::path& path)
{
    // Asked before the read, so the failure path below has it for its estimate.
    const QImage::Format format = reader.imageFormat();
    QImage picture;
    if (reader.read(&picture) && !picture.isNull()) return picture;
    // The picture platform refuses pictures that would take more memory than its allocation
    // limit: say so rather than that the file is damaged.
    const int limitMb = QImageReader::allocationLimit();
    // Counts at least 32 bits a pixel, even for smaller formats: 10000 x 10000 pixels of 8 bits
    // count as 400,000,000 bytes, above a limit of 256 MB.
    const std::uint64_t bits =
        format == QImage::Format_Invalid ? 32 : std::max(32, int(QImage::toPixelFormat(format).bitsPerPixel()));
    // A limit of 0 means no limit, so size cannot be the cause then.
    if (size.isValid() && limitMb > 0 &&
        std::uint64_t(size.width()) * std::uint64_t(size.height()) * bits / 8 > std::uint64_t(limitMb) << 20)
        throw platform::FormatError("\"" + path.string() + "\" is a picture of " + std::to_string(size.width()) +
                                    " x " + std::to_string(size.height()) +
                                    " pixels: too large to be read (at most " + std::to_string(limitMb) +
                                    " MB of pixels are read).");
    throw platform::FormatError("\"" + path.string() + "\" is not a picture that can be read.");
}

} // namespace

std::uint64_t maxPictureFileBytes(const QSize& size)
{
    // An invalid QSize holds -1, which would turn into a huge number when cast unsigned.
    const std::uint64_t w = std::uint64_t(std::max(size.width(), 0));
    const std::uint64_t h = std::uint64_t(std::max(size.height(), 0));
    // For 100 x 100 pixels this is 80,000 + 800 + 16,777,216 = 16,858,016 bytes.
    return 8 * w * h + 8 * h + (std::uint64_t(16) << 20);
}

PictureFile::PictureFile(const std::filesystem::path& path) : path_(path)
{
    // The file is opened by its bytes and handed to the picture classes as an open device, so a
    // name that is not valid in the file-name encoding is opened too.
    FilePieces pieces(path);
    // Taken before release() gives the handle away.
    const std::uint64_t fileSize = pieces.size();
    std::FILE* handle = pieces.release();
    device_ = std::make_unique<QFile>();
    // Once open, the QFile closes the handle itself; after a failed open it is still ours to
    // close.
    if (!device_->open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        std::fclose(handle);
        throw platform::IoError("cannot open file \"" + path.string() + "\" for reading");
    }
    // The reader keeps a plain pointer to the device, so device_ is declared before reader_ and
    // destroyed after it.
    reader_ = std::make_unique<QImageReader>(device_.get());
    size_ = reader_->size();
    // Without a declared size there is nothing to compare, and the decoding decides.
    if (size_.isValid() && fileSize > maxPictureFileBytes(size_))
        throw platform::FormatError("\"" + path.string() + "\" takes " + std::to_string(fileSize) +
                                    " bytes, far more than a picture of " + std::to_string(size_.width()) + " x " +
                                    std::to_string(size_.height()) +
                                    " pixels needs: it holds something else as well, and was not read.");
}

// Defined here because the unique_ptr members need the complete QFile and QImageReader, which the
// header only declares.
PictureFile::~PictureFile() = default;

QImage PictureFile::read()
{
    return decodeWith(*reader_, size_, path_);
}

QSize pictureSize(const platform::Bytes& data)
{
    QByteArray bytes = viewOf(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

QImage decodePicture(const platform::Bytes& data, const std::filesystem::path& path)
{
    // Array, buffer and reader each refer to the one before, so this order of declaration also
    // destroys them safely in reverse.
    QByteArray bytes = viewOf(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decodeWith(reader, reader.size(), path);
}

QImage loadPicture(const std::filesystem::path& path)
{
    return PictureFile(path).read();
}

platform::Bytes encodePng(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG"))
        throw platform::FormatError("The picture could not be encoded as PNG.");
    return platform::Bytes(bytes.begin(), bytes.end());
}

void savePng(const std::filesystem::path& path, const QImage& picture)
{
    // Encoding finishes before the write starts, so a picture that cannot be encoded leaves an
    // existing file as it was.
    platform::writeFileAtomic(path, encodePng(picture));
}

} // namespace art
