// Code-page conversion by table, so that every byte maps the same way on every machine.
#include "platform/Text.h"
#include "platform/GameText.h"

#include <array>
#include <ctime>
#include <optional>

#include <QFile>
#include <QLocale>
#include <QTime>

namespace platform {

namespace {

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
    return toGameText(fromFileName(fileName), page);
}

std::string gameTextToFileName(std::string_view bytes, CodePage page)
{
    return toFileName(page == CodePage::Windows1252 ? fromCp1252(bytes) : fromCp1251(bytes));
}

QString fromCp1252(std::string_view bytes)
{
    return decodeWith(bytes, decode1252);
}

std::string toCp1252(const QString& text)
{
    return encodeWith(text, decode1252);
}

QString fromFileName(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string toFileName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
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
