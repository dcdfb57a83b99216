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

// The byte of every character the code page holds above ASCII (0: none), and the carriage
// return for its symbol.
const std::array<unsigned char, 0x10000>& cp1252Bytes()
{
    static const std::array<unsigned char, 0x10000> table = [] {
        std::array<unsigned char, 0x10000> t{};
        const std::array<char16_t, 256>& character = cp1252Characters();
        for (int b = 0xFF; b >= 0x80; --b) t[character[static_cast<std::size_t>(b)]] = static_cast<unsigned char>(b);
        t[kMesLoneCarriageReturn] = '\r';
        return t;
    }();
    return table;
}

// The bytes of a line, one per character; false at the first character the code page lacks
// (which then becomes `foreign`, when the caller wants the whole line).
bool lineBytes(QStringView line, std::string& out, bool stopAtForeign, char foreign)
{
    const std::array<unsigned char, 0x10000>& byte = cp1252Bytes();
    out.resize(static_cast<std::size_t>(line.size()));
    char* to = out.data();
    bool whole = true;
    for (QChar c : line) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *to++ = static_cast<char>(u);
        } else if (byte[u] != 0) {
            *to++ = static_cast<char>(byte[u]);
        } else {
            if (stopAtForeign) return false;
            whole = false;
            *to++ = foreign;
        }
    }
    return whole;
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

std::string MesFileLine(QStringView line)
{
    std::string bytes;
    if (lineBytes(line, bytes, true, '?')) return bytes;
    // A letter the code page lacks: refused with the message that names it.
    return platform::toGameText(MesWithLoneCarriageReturns(line.toString()));
}

std::string MesSearchLine(QStringView line)
{
    std::string bytes;
    lineBytes(line, bytes, false, kMesForeignCharacter);
    return bytes;
}

} // namespace atelier
