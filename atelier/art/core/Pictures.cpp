// Picture files through QImage.
#include "atelier/art/core/Pictures.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace art {

namespace {

QByteArray viewOf(const platform::Bytes& data)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
}

} // namespace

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
    QByteArray bytes = viewOf(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    QImage picture;
    if (reader.read(&picture) && !picture.isNull()) return picture;
    // The picture platform refuses pictures that would take more memory than its allocation
    // limit: say so rather than that the file is damaged.
    const int limitMb = QImageReader::allocationLimit();
    const std::uint64_t bits =
        format == QImage::Format_Invalid ? 32 : std::max(32, int(QImage::toPixelFormat(format).bitsPerPixel()));
    if (size.isValid() && limitMb > 0 &&
        std::uint64_t(size.width()) * std::uint64_t(size.height()) * bits / 8 > std::uint64_t(limitMb) << 20)
        throw platform::FormatError("\"" + path.string() + "\" is a picture of " + std::to_string(size.width()) +
                                    " x " + std::to_string(size.height()) +
                                    " pixels: too large to be read (at most " + std::to_string(limitMb) +
                                    " MB of pixels are read).");
    throw platform::FormatError("\"" + path.string() + "\" is not a picture that can be read.");
}

QImage loadPicture(const std::filesystem::path& path)
{
    return decodePicture(platform::readFile(path), path);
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
    platform::writeFileAtomic(path, encodePng(picture));
}

} // namespace art
