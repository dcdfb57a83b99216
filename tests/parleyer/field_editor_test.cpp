// The long-field editor: a field of any text cut into paragraphs that are the editor's only, so
// that what it gives back, what it copies and what the keys take are the field's own characters.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>

#include "parleyer/forms/FieldEditor.h"
#include "tests/parleyer/main_window_fixture.h"

using namespace parleyer;

namespace {

// A text of `length` characters made of one unit repeated.
QString repeated(const QString& unit, qsizetype length)
{
    QString text;
    while (text.size() < length) text += unit;
    text.truncate(length);
    return text;
}

// The texts of every kind a long field holds.
struct LongText {
    const char* name;
    QString text;
};

std::vector<LongText> longTexts()
{
    return {
        {"words", QString::fromStdString(parleyer_test::longWords(150'000))},
        {"no blanks", repeated(QStringLiteral("1024,2048,4096,"), 150'000)},
        {"one letter", repeated(QStringLiteral("x"), 120'001)},
        // A character outside the basic plane at every place relative to the cuts.
        {"pairs", repeated(QString::fromUtf8("ab\U0001F600"), 120'000)},
    };
}

// Puts the cursor at the start of the editor's second paragraph.
void toSecondParagraph(LongFieldEdit& edit)
{
    edit.setTextCursor(QTextCursor(edit.document()->firstBlock().next()));
}

// Where the second paragraph begins in the field.
qsizetype secondParagraphStart(LongFieldEdit& edit)
{
    return edit.document()->firstBlock().length() - 1;
}

} // namespace

TEST(ParleyerLongFieldEdit, CutsParagraphsOfEveryTextAndGivesTheFieldBack)
{
    for (const LongText& t : longTexts()) {
        LongFieldEdit edit;
        edit.setText(t.text);
        EXPECT_TRUE(edit.text() == t.text) << t.name;
        EXPECT_GT(edit.document()->blockCount(), 100) << t.name;
        for (QTextBlock b = edit.document()->firstBlock(); b.isValid(); b = b.next()) {
            ASSERT_LE(b.text().size(), 400) << t.name;
            ASSERT_FALSE(b.text().endsWith(QChar(0xD83D))) << t.name;  // a pair is never cut
        }
    }
}

TEST(ParleyerLongFieldEdit, CopyCutAndPasteTakeTheFieldsOwnCharacters)
{
    for (const LongText& t : longTexts()) {
        LongFieldEdit edit;
        edit.setText(t.text);
        edit.selectAll();
        parleyer_test::pressKey(&edit, Qt::Key_C, {}, Qt::ControlModifier);
        EXPECT_TRUE(QGuiApplication::clipboard()->text() == t.text) << t.name;

        if (t.text.contains(QChar(0xD83D))) continue;  // the part below is counted in letters of the basic plane
        // A part across several cuts, cut and pasted back in place: the field is as it was.
        // (Positions count the cuts; the part starts and ends beside a letter of the basic plane.)
        QTextCursor cursor(edit.document());
        const int start = edit.document()->findBlockByNumber(2).position() + 8;
        cursor.setPosition(start);
        cursor.setPosition(start + 1000, QTextCursor::KeepAnchor);
        const qsizetype from = start - 2;  // the field's position: less the two cuts before
        const qsizetype length = 1000 - (cursor.block().blockNumber() - 2);
        edit.setTextCursor(cursor);
        parleyer_test::pressKey(&edit, Qt::Key_X, {}, Qt::ControlModifier);
        EXPECT_TRUE(QGuiApplication::clipboard()->text() == t.text.mid(from, length)) << t.name;
        EXPECT_TRUE(edit.text() == QString(t.text).remove(from, length)) << t.name;
        parleyer_test::pressKey(&edit, Qt::Key_V, {}, Qt::ControlModifier);
        EXPECT_TRUE(edit.text() == t.text) << t.name;
    }
}

TEST(ParleyerLongFieldEdit, DeletingKeysAtACutTakeCharactersOfTheField)
{
    const QString text = repeated(QStringLiteral("1024,2048,4096,"), 150'000);
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool atEndOfFirst;  // the cursor at the end of the first paragraph, else at the start of the second
    };
    const Case cases[] = {
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, false},
        {"Shift+Backspace", Qt::Key_Backspace, Qt::ShiftModifier, false},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, false},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, true},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, true},
    };
    for (const Case& c : cases) {
        LongFieldEdit edit;
        edit.setText(text);
        toSecondParagraph(edit);
        const qsizetype cut = secondParagraphStart(edit);
        if (c.atEndOfFirst) edit.moveCursor(QTextCursor::PreviousCharacter);
        parleyer_test::pressKey(&edit, c.key, {}, c.modifiers);
        const QString after = edit.text();
        EXPECT_LT(after.size(), text.size()) << c.name;
        if (after.size() >= text.size()) continue;
        const qsizetype taken = text.size() - after.size();
        // The characters taken lie on the key's side of the cut, and nothing else changed.
        const qsizetype at = c.key == Qt::Key_Backspace ? cut - taken : cut;
        EXPECT_TRUE(after == QString(text).remove(at, taken)) << c.name;
        if (!(c.modifiers & Qt::ControlModifier)) {
            EXPECT_EQ(taken, 1) << c.name;
        }
    }

    // A paragraph emptied by the keys is stepped over as well.
    LongFieldEdit edit;
    edit.setText(text);
    const qsizetype second = edit.document()->firstBlock().next().length() - 1;
    QTextCursor cursor(edit.document()->findBlockByNumber(2));
    edit.setTextCursor(cursor);
    for (qsizetype i = 0; i <= second; ++i) parleyer_test::pressKey(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text().size(), text.size() - second - 1);
}
