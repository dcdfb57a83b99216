// The single-byte code pages of the game's texts (Windows-1252, and Windows-1251 for Parleyer's
// Russian files) keep every byte; file-system paths keep the platform's file-name encoding and
// never pass through a code page.
#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include "platform/GameText.h"
#include "platform/Text.h"

using namespace platform;

TEST(Text, CodePagesRoundTripEveryByte)
{
    std::string all;
    for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    EXPECT_EQ(toCp1251(fromCp1251(all)), all);
    EXPECT_EQ(fromCp1251("\xC0\xE1"), QString::fromUtf8("Аб"));
    EXPECT_EQ(fromCp1252("\x80"), QString::fromUtf8("€"));
}

TEST(Text, BytesShowAsTheCodePageDefinesThem)
{
    // Positions from the published code-page charts.
    struct Case {
        unsigned char byte;
        char16_t cp1252;
        char16_t cp1251;
    } cases[] = {
        {0x41, u'A', u'A'},
        {0x80, u'\u20AC', u'\u0402'},
        {0x81, u'\u0081', u'\u0403'},  // undefined in 1252: kept as its own position
        {0x88, u'\u02C6', u'\u20AC'},
        {0x8A, u'\u0160', u'\u0409'},
        {0x98, u'\u02DC', u'\u0098'},  // undefined in 1251
        {0x9F, u'\u0178', u'\u045F'},
        {0xA0, u'\u00A0', u'\u00A0'},
        {0xA8, u'\u00A8', u'\u0401'},
        {0xB8, u'\u00B8', u'\u0451'},
        {0xB9, u'\u00B9', u'\u2116'},
        {0xC0, u'\u00C0', u'\u0410'},
        {0xE9, u'\u00E9', u'\u0439'},
        {0xFF, u'\u00FF', u'\u044F'},
    };
    for (const Case& c : cases) {
        std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(fromCp1252(byte), QString(QChar(c.cp1252))) << int(c.byte);
        EXPECT_EQ(fromCp1251(byte), QString(QChar(c.cp1251))) << int(c.byte);
        EXPECT_EQ(toCp1252(QString(QChar(c.cp1252))), byte) << int(c.byte);
        EXPECT_EQ(toCp1251(QString(QChar(c.cp1251))), byte) << int(c.byte);
    }
    // A NUL inside a text is a byte like the others.
    EXPECT_EQ(toCp1252(fromCp1252(std::string_view("a\0b", 3))), std::string("a\0b", 3));
}

TEST(Text, ACharacterTheCodePageCannotHoldBecomesAQuestionMarkAlone)
{
    EXPECT_EQ(toCp1252(QString::fromUtf8("Plate Дом é")), "Plate ??? \xE9");
    EXPECT_EQ(toCp1251(QString::fromUtf8("Дом é")), "\xC4\xEE\xEC ?");
}

TEST(Text, FileNamesKeepTheirOwnEncoding)
{
    for (const char* utf8 : {"/games/gamé/Vorlane.exe", "/игры/Ворлейн", "/游戏/存档", "/plain/Game"}) {
        QString path = fromFileName(utf8);
        EXPECT_EQ(path, QString::fromUtf8(utf8));
        EXPECT_EQ(toFileName(path), utf8);
    }
    // The same bytes read as a game text would show something else.
    EXPECT_NE(fromFileName("gam\xC3\xA9"), fromCp1252("gam\xC3\xA9"));
}

// Log times follow the long time format of the locale the program runs in, without a time zone
// (as the Windows long time format shows them); each locale is set here, not taken from the machine.
TEST(Text, LogTimeFollowsTheLocaleLongTimeFormat)
{
    struct Case {
        QLocale locale;
        const char* pattern;
    } cases[] = {
        {QLocale::c(), "^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "^(1[0-2]|[1-9]):[0-5][0-9]:[0-5][0-9] (AM|PM)$"},
        {QLocale(QLocale::German, QLocale::Germany), "^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"},
        {QLocale(QLocale::Finnish, QLocale::Finland), "^([01]?[0-9]|2[0-3])\\.[0-5][0-9]\\.[0-5][0-9]$"},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        const QString now = QString::fromStdString(longTimeNow());
        EXPECT_TRUE(QRegularExpression(c.pattern).match(now).hasMatch())
            << c.locale.name().toStdString() << ": " << now.toStdString();
    }
    QLocale::setDefault(QLocale::system());
}

// Text going into a game file is stored in the code page when the code page holds it, and is
// refused, naming the text and the character, when it does not: never stored with "?".
TEST(Text, GameTextIsStoredInTheCodePageOrRefusedNamingIt)
{
    struct Stored {
        const char* text;
        CodePage page;
        std::string bytes;
    } stored[] = {
        {"gam\u00e9.mes", CodePage::Windows1252, "gam\xE9.mes"},
        {"\u20ac 5, \u0160koda", CodePage::Windows1252, "\x80 5, \x8Akoda"},
        {"\u0438\u0433\u0440\u0430", CodePage::Windows1251, "\xE8\xE3\xF0\xE0"},
        {"plain", CodePage::Windows1251, "plain"},
        {"", CodePage::Windows1252, ""},
    };
    for (const Stored& c : stored) {
        EXPECT_EQ(toGameText(QString::fromUtf8(c.text), c.page), c.bytes) << c.text;
        EXPECT_EQ(fileNameToGameText(c.text, c.page), c.bytes) << c.text;
    }

    struct Refused {
        const char* text;
        CodePage page;
        const char* named;  // the character named in the message
    } refused[] = {
        {"\u0438\u0433\u0440\u0430.mes", CodePage::Windows1252, "\"\u0438\" (U+0438)"},
        {"Chest \u4e2d", CodePage::Windows1252, "\"\u4e2d\" (U+4E2D)"},
        {"gam\u00e9", CodePage::Windows1251, "\"\u00e9\" (U+00E9)"},
        {"box \U0001F600", CodePage::Windows1252, "(U+1F600)"},
    };
    for (const Refused& c : refused) {
        try {
            toGameText(QString::fromUtf8(c.text), c.page);
            ADD_FAILURE() << c.text << " was stored";
        } catch (const UnrepresentableText& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string("\"") + c.text + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
    }
    // A long text is named by its beginning; the character is named all the same.
    const QString longText = QString(100'000, QLatin1Char('x')) + QString::fromUtf8("\u4e2d");
    try {
        toGameText(longText, CodePage::Windows1251);
        ADD_FAILURE() << "a long text was stored";
    } catch (const UnrepresentableText& e) {
        const std::string message = e.what();
        EXPECT_LT(message.size(), 300u);
        EXPECT_NE(message.find("\"" + std::string(80, 'x') + "...\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"\u4e2d\" (U+4E2D)"), std::string::npos) << message;
    }
    // A file name that is no valid text in the file-name encoding is refused too.
    EXPECT_THROW(fileNameToGameText("bad\xFF.mes"), UnrepresentableText);
}
