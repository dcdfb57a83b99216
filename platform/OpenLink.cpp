// Web and mail links through the desktop.
#include "platform/OpenLink.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/Files.h"

namespace platform {

namespace {
// Hands web and mail links to the installed opener, or to the desktop while that one is empty.
// openLink checks the prefix first, so an installed opener gets no other kind of link either.
LinkOpener& opener()
{
    static LinkOpener o;
    return o;
}

bool startsWithIgnoringCase(const std::string& s, std::string_view prefix)
{
    return s.size() > prefix.size() && equalsIgnoringCase(std::string_view(s).substr(0, prefix.size()), prefix);
}
} // namespace

bool isWebOrMailLink(const std::string& url)
{
    return startsWithIgnoringCase(url, "http://") || startsWithIgnoringCase(url, "https://") ||
           startsWithIgnoringCase(url, "mailto:");
}

bool openLink(const std::string& url)
{
    if (!isWebOrMailLink(url)) return false;
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void setLinkOpener(LinkOpener o)
{
    opener() = std::move(o);
}

} // namespace platform
