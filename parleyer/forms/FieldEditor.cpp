// Editors of dialog-line fields.
#include "parleyer/forms/FieldEditor.h"

#include <limits>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextBlock>

#include "platform/GameText.h"

namespace parleyer {

namespace {

// Up to this length a line edit lays a field out in a few tens of milliseconds.
constexpr qsizetype kLineEditLimit = 100'000;
// The editor's paragraphs: about this long, cut after a blank where there is one.
constexpr qsizetype kParagraph = 400;

// A line break typed or pasted into the field: one inside a paragraph of the editor.
const QChar kTypedBreak = QChar::LineSeparator;

} // namespace

void takeAnyLength(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

std::optional<std::string> typedFieldBytes(const QString& typed, QString& why)
{
    try {
        return platform::toGameText(typed, platform::CodePage::Windows1251);
    } catch (const platform::UnrepresentableText& e) {
        why = QString::fromStdString(e.what());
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
    // between words.
    QString cut;
    cut.reserve(text.size() + text.size() / kParagraph + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = std::min(text.size(), start + kParagraph);
        if (end < text.size()) {
            const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), end - 1);
            if (blank > start + kParagraph / 2) end = blank + 1;
        }
        if (start > 0) cut += QLatin1Char('\n');
        cut += QStringView(text).mid(start, end - start);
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

void LongFieldEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        event->accept();
        return;
    }
    // Backspace at the start of a paragraph and Delete at its end take a character of the field,
    // not the cut between the paragraphs.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Backspace && cursor.atBlockStart() && !cursor.atStart()) {
            cursor.movePosition(QTextCursor::PreviousCharacter);
            setTextCursor(cursor);
        } else if (event->key() == Qt::Key_Delete && cursor.atBlockEnd() && !cursor.atEnd()) {
            cursor.movePosition(QTextCursor::NextCharacter);
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LongFieldEdit::insertFromMimeData(const QMimeData* source)
{
    // Pasted line breaks stay in the field (where they are refused as typed ones are), never
    // becoming cuts of the editor that text() would drop.
    QString pasted = source->text();
    pasted.replace(QStringLiteral("\r\n"), QString(kTypedBreak));
    pasted.replace(QLatin1Char('\r'), kTypedBreak);
    pasted.replace(QLatin1Char('\n'), kTypedBreak);
    textCursor().insertText(pasted);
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
