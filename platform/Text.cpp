// Code-page conversion by table, so that every byte maps the same way on every machine.
#include "platform/Text.h"
#include "platform/GameText.h"

#include <array>
#include <ctime>
#include <optional>
#include <utility>

#include <QFile>
#include <QLocale>
#include <QTime>

namespace platform {

namespace {

// The byte a file name held where it was not valid UTF-8, kept in a text as an unpaired low
// surrogate (U+DC80..U+DCFF), which no valid text holds.
constexpr char16_t kEscapedByte = 0xDC00;

bool isEscapedByte(char16_t u)
{
    return u >= 0xDC80 && u <= 0xDCFF;
}

// Windows-1252 positions 0x80..0x9F (0 where the code page defines nothing; kept as is).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows-1251 positions 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x00BF};

char16_t decode1252(unsigned char c)
{
    return (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
}

char16_t decode1251(unsigned char c)
{
    if (c < 0x80) return c;
    if (c >= 0xC0) return char16_t(0x0410 + (c - 0xC0));
    return kCp1251High[c - 0x80];
}

template <typename Decode>
QString decodeWith(std::string_view bytes, Decode decode)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) out.append(QChar(decode(static_cast<unsigned char>(c))));
    return out;
}

template <typename Decode>
std::string encodeWith(const QString& text, Decode decode)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        if (u < 0x80) {
            out += static_cast<char>(u);
            continue;
        }
        char byte = '?';
        for (int b = 0; b < 256; ++b) {
            if (decode(static_cast<unsigned char>(b)) == u) {
                byte = static_cast<char>(b);
                break;
            }
        }
        out += byte;
    }
    return out;
}

// The byte of each character of the basic plane that a code page holds above ASCII (0: none),
// made once from the code page's table: a text of megabytes is stored without a search per letter.
using ByteTable = std::array<unsigned char, 0x10000>;

ByteTable byteTableOf(char16_t (*decode)(unsigned char))
{
    ByteTable table{};
    // From the top down, so that a character of two bytes (none is) would take the lower one.
    for (int b = 0xFF; b >= 0x80; --b) table[decode(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
    return table;
}

// The byte of the code page for a character, if it has one.
std::optional<char> byteFor(char32_t u, const ByteTable& table)
{
    if (u < 0x80) return static_cast<char>(u);
    if (u > 0xFFFF || table[u] == 0) return std::nullopt;
    return static_cast<char>(table[u]);
}

} // namespace

std::string toGameText(const QString& text, CodePage page)
{
    const bool western = page == CodePage::Windows1252;
    static const ByteTable table1252 = byteTableOf(decode1252);
    static const ByteTable table1251 = byteTableOf(decode1251);
    const ByteTable& table = western ? table1252 : table1251;
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t u : text.toUcs4()) {
        const std::optional<char> byte = byteFor(u, table);
        if (!byte) {
            const QString letter = QString::fromUcs4(&u, 1);
            // A long text (a dialog line may run to megabytes) is named by its beginning.
            constexpr qsizetype kNamedLength = 80;
            const QString named = text.size() > kNamedLength ? text.left(kNamedLength) + QStringLiteral("...") : text;
            throw UnrepresentableText(
                QStringLiteral("\"%1\" cannot be written into the game's files: the game's code page (%2) has no "
                               "\"%3\" (U+%4).")
                    .arg(named, western ? QStringLiteral("Windows-1252") : QStringLiteral("Windows-1251"), letter,
                         QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                    .toStdString());
        }
        out += *byte;
    }
    return out;
}

std::string fileNameToGameText(std::string_view fileName, CodePage page)
{
    const QString text = fromFileName(fileName);
    // A byte the name holds that is no letter in the file-name encoding (a name made on another
    // system) is not guessed at: the name is refused, naming the byte. The second half of a
    // letter outside the basic plane (U+1F480 ends in U+DC80) is no such byte.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (isEscapedByte(u))
            throw UnrepresentableText(
                "\"" + std::string(fileName) + "\" cannot be written into the game's files: the byte " +
                QString::number(u - kEscapedByte, 16).toUpper().toStdString() +
                " of the name is no letter in the encoding of file names (UTF-8).");
    }
    return toGameText(text, page);
}

std::string gameTextToFileName(std::string_view bytes, CodePage page)
{
    return toFileName(page == CodePage::Windows1252 ? fromCp1252(bytes) : fromCp1251(bytes));
}

std::string gameTextInMessage(std::string_view bytes, CodePage page)
{
    return gameTextToFileName(bytes, page);
}

QString fromCp1252(std::string_view bytes)
{
    return decodeWith(bytes, decode1252);
}

std::string toCp1252(const QString& text)
{
    return encodeWith(text, decode1252);
}

namespace {


// The code point of a valid UTF-8 sequence at bytes[i] and its length; length 0 when the bytes
// there are not one (a stray continuation byte, a cut sequence, an overlong form, a surrogate,
// past U+10FFFF).
std::pair<char32_t, std::size_t> decodeUtf8At(std::string_view bytes, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    const unsigned char c = b(0);
    std::size_t len = 0;
    char32_t cp = 0, least = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (i + len > bytes.size()) return {0, 0};
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, len};
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

QString decodeFileName(std::string_view bytes, bool forDisplay)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out.append(QChar(c));
            ++i;
            continue;
        }
        const auto [cp, len] = decodeUtf8At(bytes, i);
        if (len == 0) {
            out.append(QChar(forDisplay ? char16_t(0xFFFD) : char16_t(kEscapedByte + c)));
            ++i;
            continue;
        }
        const char32_t one[1] = {cp};
        out.append(QString::fromUcs4(one, 1));
        i += len;
    }
    return out;
}

} // namespace

QString fromFileName(std::string_view bytes)
{
    return decodeFileName(bytes, false);
}

QString fileNameForDisplay(std::string_view bytes)
{
    return decodeFileName(bytes, true);
}

std::string toFileName(const QString& path)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, path[i + 1].unicode()));
            ++i;
        } else if (isEscapedByte(u)) {
            out += static_cast<char>(u - kEscapedByte);
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);  // half of a pair that no file name gave
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString errorMessage(const std::exception& e)
{
    return fileNameForDisplay(e.what());
}

QString fromCp1251(std::string_view bytes)
{
    return decodeWith(bytes, decode1251);
}

std::string toCp1251(const QString& text)
{
    return encodeWith(text, decode1251);
}

namespace {

// A time format without its time-zone field ("t", outside quoted text) and the blanks or
// brackets around it: the system's long time format, as the Windows programs show it, names
// no zone.
QString withoutZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            out += c;
            continue;
        }
        while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t')) ++i;
        while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('('))) out.chop(1);
        while (i + 1 < format.size() && (format[i + 1] == QLatin1Char(' ') || format[i + 1] == QLatin1Char(')'))) ++i;
    }
    return out.trimmed();
}

} // namespace

std::string longTimeNow()
{
    // The locale the program runs in (the system's unless a default was set).
    const QLocale locale;
    return locale.toString(QTime::currentTime(), withoutZone(locale.timeFormat(QLocale::LongFormat))).toStdString();
}

} // namespace platform
