// Editors of dialog-line fields.
#include "parleyer/forms/FieldEditor.h"

#include <limits>
#include <vector>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextBlock>

#include "platform/GameText.h"
#include "platform/Text.h"

namespace parleyer {

namespace {

// Up to this length a line edit lays a field out in a few tens of milliseconds.
constexpr qsizetype kLineEditLimit = 100'000;
// The editor's paragraphs: about this long, cut after a blank where there is one.
constexpr qsizetype kParagraph = 400;

// A line break typed or pasted into the field: one inside a paragraph of the editor.
const QChar kTypedBreak = QChar::LineSeparator;
// The editor's own cut between two paragraphs (a new block of the document).
const QChar kCut = QLatin1Char('\n');

// A text to insert into the editor as characters of the field. The document would start a new
// block at a line break, a paragraph separator or a frame mark, which text() drops as a cut: a
// line break stays a typed one (and is refused as such), a frame mark (a character no field may
// hold) becomes a replacement mark, refused as a letter outside the code page.
QString asFieldCharacters(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(kTypedBreak));
    for (QChar& c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator)
            c = kTypedBreak;
        else if (c == QChar(0xFDD0) || c == QChar(0xFDD1))
            c = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

void takeAnyLength(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

namespace {

// The first character of a text that Windows-1251 cannot hold (U+FFFD when all can).
char32_t firstOutsideCodePage(const QString& text)
{
    static const std::vector<bool> held = [] {
        std::vector<bool> table(0x10000, false);
        std::string every(256, '\0');
        for (int b = 0; b < 256; ++b) every[static_cast<std::size_t>(b)] = static_cast<char>(b);
        for (QChar c : platform::fromCp1251(every)) table[c.unicode()] = true;
        return table;
    }();
    for (char32_t u : text.toUcs4())
        if (u > 0xFFFF || !held[u]) return u;
    return 0xFFFD;
}

} // namespace

std::optional<std::string> typedFieldBytes(const QString& typed, char32_t& missing)
{
    try {
        return platform::toGameText(typed, platform::CodePage::Windows1251);
    } catch (const platform::UnrepresentableText&) {
        // The message is the window's, in the language of its interface.
        missing = firstOutsideCodePage(typed);
        return std::nullopt;
    }
}

bool needsLongFieldEdit(const QString& text)
{
    // A carriage return or line feed would become a cut of the editor's own: such a field is
    // left to the line edit, so that it always comes back as it was.
    return text.size() > kLineEditLimit && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

LongFieldEdit::LongFieldEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_) emit textEdited();
    });
}

void LongFieldEdit::setText(const QString& text)
{
    // The paragraphs end after a blank near their length, so that the shown lines mostly break
    // between words. Only the second half of each paragraph is searched for the blank, so the
    // text is read once whatever it holds (a text without blanks too).
    QString cut;
    cut.reserve(text.size() + text.size() / kParagraph + 1);
    const QStringView whole(text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = std::min(text.size(), start + kParagraph);
        if (end < text.size()) {
            const qsizetype from = start + kParagraph / 2 + 1;
            const qsizetype blank = whole.mid(from, end - from).lastIndexOf(QLatin1Char(' '));
            if (blank >= 0) end = from + blank + 1;
            // A character outside the basic plane stays whole in one paragraph.
            else if (text.at(end - 1).isHighSurrogate()) --end;
        }
        if (start > 0) cut += kCut;
        cut += whole.mid(start, end - start);
        start = end;
    }
    filling_ = true;
    setPlainText(cut);
    filling_ = false;
    moveCursor(QTextCursor::Start);
}

QString LongFieldEdit::text() const
{
    QString whole;
    whole.reserve(document()->characterCount());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) whole += block.text();
    whole.replace(kTypedBreak, QLatin1Char('\n'));
    return whole;
}

QMimeData* LongFieldEdit::createMimeDataFromSelection() const
{
    // Copied, cut or dragged: the field's own characters, without the cuts between paragraphs.
    QString selected = textCursor().selectedText();
    selected.remove(QChar::ParagraphSeparator);
    selected.replace(kTypedBreak, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(selected);
    return data;
}

void LongFieldEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        event->accept();
        return;
    }
    // A typed character that would start a paragraph is put in as a character of the field.
    if (const QString typed = event->text();
        !typed.isEmpty() && asFieldCharacters(typed) != typed && !(event->modifiers() & Qt::ControlModifier)) {
        textCursor().insertText(asFieldCharacters(typed));
        event->accept();
        return;
    }
    // Backspace at the start of a paragraph and Delete at its end take characters of the field
    // (one, or a word with Ctrl), not the cut between the paragraphs: the cursor first steps over
    // the cuts (and over paragraphs left empty). Shift+Delete is Cut.
    QTextCursor cursor = textCursor();
    const bool back = event->key() == Qt::Key_Backspace;
    const bool forward = event->key() == Qt::Key_Delete && !(event->modifiers() & Qt::ShiftModifier);
    if (!cursor.hasSelection() && (back || forward)) {
        if (back)
            while (cursor.atBlockStart() && !cursor.atStart()) cursor.movePosition(QTextCursor::PreviousCharacter);
        else
            while (cursor.atBlockEnd() && !cursor.atEnd()) cursor.movePosition(QTextCursor::NextCharacter);
        setTextCursor(cursor);
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LongFieldEdit::insertFromMimeData(const QMimeData* source)
{
    // Pasted line breaks stay in the field (where they are refused as typed ones are), never
    // becoming cuts of the editor that text() would drop.
    textCursor().insertText(asFieldCharacters(source->text()));
}

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (needsLongFieldEdit(index.data(Qt::EditRole).toString())) {
        auto* edit = new LongFieldEdit(parent);
        edit->setFrameShape(QFrame::NoFrame);
        // One line of the cell's height: the lines wrap, and the keys move through them.
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->document()->setDocumentMargin(1);
        connect(edit, &LongFieldEdit::returnPressed, this, [this, edit] {
            emit const_cast<FieldDelegate*>(this)->commitData(edit);
            emit const_cast<FieldDelegate*>(this)->closeEditor(edit, QAbstractItemDelegate::SubmitModelCache);
        });
        return edit;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The view gives the editor its text only after this, so nothing is cut.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) takeAnyLength(line);
    return editor;
}

void FieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<LongFieldEdit*>(editor)) {
        edit->setText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void FieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<LongFieldEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace parleyer
