// Names made from game text that become file names of the project (set schemes, the previews of
// a set's arts, portraits): single names that a Windows folder can hold as well, since the
// project is installed into the game there, and short enough for the file system.
#pragma once

#include <string>
#include <string_view>

namespace art {

// The longest file name, in bytes, that the file systems take.
constexpr std::size_t kMaxFileNameBytes = 255;

// Empty when the name (in the file-name encoding) can be a file name; otherwise why it cannot,
// for a message.
std::string whyNotAFileName(std::string_view fileName);

} // namespace art
