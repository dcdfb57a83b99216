// The rule for file names made from game text.
#include "atelier/art/core/ArtNames.h"

#include "platform/Files.h"

namespace art {

// Returns the reason a name made from game text cannot be a file name, worded to follow a message,
// or an empty string when no rule here objects.
std::string whyNotAFileName(std::string_view name)
{
    if (!platform::isPlainName(name)) return "it is not a single name (a path separator, a drive or \"..\")";
    for (char c : name) {
        // Where char is signed, bytes above 127 are negative and would count as control characters
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) return "it holds a control character (a tab, a line end)";
        if (std::string_view("*?\"<>|").find(c) != std::string_view::npos)
            return std::string("it holds \"") + c + "\", which a file name cannot hold";
    }
    if (name.back() == '.' || name.back() == ' ') return "it ends in a dot or a blank";
    if (name.size() > kMaxFileNameBytes)
        return "the file name would be " + std::to_string(name.size()) + " bytes long, more than the " +
               std::to_string(kMaxFileNameBytes) + " a file name may take";
    return {};
}

} // namespace art
