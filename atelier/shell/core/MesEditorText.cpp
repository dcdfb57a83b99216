// The message file as the text editor holds it.
#include "atelier/shell/core/MesEditorText.h"

#include <algorithm>
#include <array>

#include "platform/GameText.h"
#include "platform/Text.h"

namespace atelier {

namespace {

// The Windows-1252 character of every byte, worked out once.
const std::array<char16_t, 256>& cp1252Characters()
{
    static const std::array<char16_t, 256> table = [] {
        std::string bytes(256, '\0');
        for (int b = 0; b < 256; ++b) bytes[static_cast<std::size_t>(b)] = static_cast<char>(b);
        const QString text = platform::fromCp1252(bytes);
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = text[b].unicode();
        return t;
    }();
    return table;
}

} // namespace

std::size_t MesSliceEnd(std::string_view bytes, std::size_t from, std::size_t size)
{
    if (from >= bytes.size()) return bytes.size();
    const std::size_t at = from + std::max<std::size_t>(size, 1) - 1;
    if (at >= bytes.size()) return bytes.size();
    const std::size_t feed = bytes.find('\n', at);
    return feed == std::string_view::npos ? bytes.size() : feed + 1;
}

QString MesEditorText(std::string_view slice, bool endOfFile)
{
    const std::array<char16_t, 256>& character = cp1252Characters();
    QString text(static_cast<qsizetype>(slice.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const start = out;
    const std::size_t n = slice.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(slice[i]);
        if (byte == '\r') {
            // The CR of a CR LF goes with the line end; any other is kept as its symbol.
            if (i + 1 < n && slice[i + 1] == '\n') continue;
            *out++ = kMesLoneCarriageReturn;
        } else {
            *out++ = character[byte];
        }
    }
    if (endOfFile && out != start && out[-1] == u'\n') --out;
    text.truncate(static_cast<qsizetype>(out - start));
    return text;
}

QString MesWithLoneCarriageReturns(QString text)
{
    text.replace(QChar(kMesLoneCarriageReturn), QChar(u'\r'));
    return text;
}

std::string MesFileLine(const QString& line)
{
    return platform::toGameText(MesWithLoneCarriageReturns(line));
}

} // namespace atelier
