// Loading BMP, PNG and GIF pictures and saving PNG pictures, with messages a modder can act on.
#pragma once

#include <filesystem>

#include <QImage>

#include "platform/Bytes.h"

namespace art {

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
