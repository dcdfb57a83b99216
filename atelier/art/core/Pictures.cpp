// Picture files through QImage.
#include "atelier/art/core/Pictures.h"

#include <QBuffer>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace art {

QImage loadPicture(const std::filesystem::path& path)
{
    const platform::Bytes data = platform::readFile(path);
    QImage picture;
    if (!picture.loadFromData(data.data(), int(data.size())) || picture.isNull())
        throw platform::FormatError("\"" + path.string() + "\" is not a picture that can be read.");
    return picture;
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
