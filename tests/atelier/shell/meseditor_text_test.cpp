// The message file as the text editor holds it: bytes to text, whole or in slices, and back.
#include <gtest/gtest.h>

#include "atelier/shell/core/MesEditorText.h"
#include "platform/GameText.h"

using namespace atelier;

namespace {

struct TextCase {
    const char* name;
    std::string bytes;
    std::u16string text;  // lines joined by "\n"
};

const TextCase kTextCases[] = {
    {"empty file", "", u""},
    {"one empty line", "\r\n", u""},
    {"line without an end", "{1}{a}", u"{1}{a}"},
    {"CR LF lines", "{1}{a}\r\n{2}{b}\r\n", u"{1}{a}\n{2}{b}"},
    {"empty line kept before the last end", "{1}{a}\r\n\r\n", u"{1}{a}\n"},
    {"LF alone ends a line", "{1}{a}\n{2}{b}\n", u"{1}{a}\n{2}{b}"},
    {"lone CR inside a line", "{4}{lone\rcr}\r\n", u"{4}{lone\u240Dcr}"},
    {"CR before CR LF", "{4}{x\r\r\n", u"{4}{x\u240D"},
    {"CR at the very end", "{4}{x}\r", u"{4}{x}\u240D"},
    {"code-page letters", "{5}{Caf\xE9 \x80 \x9F \x81}\r\n", u"{5}{Caf\u00E9 \u20AC \u0178 \u0081}"},
};

TEST(MesEditorText, TurnsTheFileIntoTheEditorsText)
{
    for (const TextCase& c : kTextCases)
        EXPECT_EQ(MesEditorText(c.bytes, true), QString::fromStdU16String(c.text)) << c.name;
}

// Whatever the slice size, the slices cut by MesSliceEnd end after a line feed (or at the end)
// and give together the text of the whole file.
TEST(MesEditorText, SlicesEndAfterALineEndAndMakeTheWholeText)
{
    for (const TextCase& c : kTextCases) {
        for (std::size_t size = 1; size <= c.bytes.size() + 1; ++size) {
            QString joined;
            std::size_t at = 0;
            int slices = 0;
            while (at < c.bytes.size()) {
                const std::size_t end = MesSliceEnd(c.bytes, at, size);
                ASSERT_GT(end, at) << c.name;
                ASSERT_TRUE(end == c.bytes.size() || c.bytes[end - 1] == '\n') << c.name << " size " << size;
                ASSERT_TRUE(end - at >= size || end == c.bytes.size()) << c.name << " size " << size;
                joined += MesEditorText(std::string_view(c.bytes).substr(at, end - at), end == c.bytes.size());
                at = end;
                ++slices;
            }
            EXPECT_EQ(joined, QString::fromStdU16String(c.text)) << c.name << " size " << size;
            EXPECT_LE(slices, static_cast<int>(c.bytes.size())) << c.name;
        }
    }
}

TEST(MesEditorText, ALineGoesBackToTheBytesItCameFrom)
{
    EXPECT_EQ(MesFileLine(QString::fromStdU16String(u"{4}{lone\u240Dcr}")), "{4}{lone\rcr}");
    EXPECT_EQ(MesFileLine(QString::fromStdU16String(u"{5}{Caf\u00E9 \u20AC \u0081}")), "{5}{Caf\xE9 \x80 \x81}");
    EXPECT_THROW(MesFileLine(QString::fromStdU16String(u"{6}{\u0416}")), platform::UnrepresentableText);
    // Every byte but the line ends goes there and back.
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && b != '\r') all += static_cast<char>(b);
    EXPECT_EQ(MesFileLine(MesEditorText(all, true)), all);
}

// The search reads a line one byte per character, so offsets stay the editor's positions; a
// letter the code page lacks is a byte no search text holds.
TEST(MesEditorText, TheSearchReadsALineOneBytePerCharacter)
{
    EXPECT_EQ(MesSearchLine(QString::fromStdU16String(u"{4}{lone\u240Dcr \u00E9\u20AC}")), "{4}{lone\rcr \xE9\x80}");
    const std::string foreign = MesSearchLine(QString::fromStdU16String(u"W\u0151o?"));
    ASSERT_EQ(foreign.size(), 4u);
    EXPECT_EQ(foreign[1], kMesForeignCharacter);
    EXPECT_NE(foreign[1], '?');
}

} // namespace
