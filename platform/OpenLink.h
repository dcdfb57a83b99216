// Opening a web or mail link in the desktop's program for it. Tests install an opener of
// their own; only http, https and mailto links are opened.
#pragma once

#include <functional>
#include <string>

namespace platform {

using LinkOpener = std::function<bool(const std::string& url)>;

// False for a link of another kind (a file, a program) or when the desktop refuses it.
bool openLink(const std::string& url);
// Installs an opener; an empty one restores the desktop's.
void setLinkOpener(LinkOpener opener);
// Whether the text is a link openLink accepts.
bool isWebOrMailLink(const std::string& url);

} // namespace platform
