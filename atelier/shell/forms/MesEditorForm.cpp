// The message-file text editor: files, search and replace, the highlight of the searched text.
#include "atelier/shell/forms/MesEditorForm.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "atelier/shell/core/MesEditorText.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/MesEditorModal.h"
#include "atelier/shell/forms/ConfirmReplaceDialog.h"
#include "atelier/shell/forms/SearchTextDialog.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"

namespace {

const char* const kCaption = "Atelier Mes Editor";
// The largest file (in bytes) shown with the colours of the syntax highlighter: the colours of
// every line are worked out as it is loaded, each line keeping a layout of its own, so a file of
// a few megabytes and more is shown without them, in seconds and a fraction of the memory.
constexpr std::size_t kColouredFileLimit = 4 * 1024 * 1024;
// A file larger than this is taken into the editor in slices of about kLoadSlice bytes, with the
// progress window up and the windows repainted between the slices; a smaller one at once.
constexpr std::size_t kSlicedLoadLimit = 1024 * 1024;
constexpr std::size_t kLoadSlice = 512 * 1024;
// A line longer than this gets no marks of the searched text (see AfterPaint).
constexpr int kLongLine = 64 * 1024;

QString pathText(const std::filesystem::path& p)
{
    return platform::fromFileName(p.string());
}

// The message of an error for a box: our errors and the platform's are UTF-8.
QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The gutter of line numbers beside the editor.
class Gutter : public QWidget {
public:
    explicit Gutter(MesTextEdit* editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { editor_->paintGutter(event); }

private:
    MesTextEdit* editor_;
};

} // namespace

// ---- Highlighter -------------------------------------------------------------------------

MesSyntaxHighlighter::MesSyntaxHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void MesSyntaxHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat number;
    number.setForeground(QColor(0, 0, 255));
    QTextCharFormat brace;
    brace.setForeground(QColor(128, 0, 0));
    brace.setFontWeight(QFont::Bold);
    QTextCharFormat comment;
    comment.setForeground(QColor(0, 128, 0));
    comment.setFontItalic(true);

    int commentAt = text.indexOf("//");
    int end = commentAt < 0 ? static_cast<int>(text.size()) : commentAt;
    for (int i = 0; i < end; ++i) {
        QChar c = text[i];
        if (c == '{' || c == '}') {
            setFormat(i, 1, brace);
        } else if (c.isDigit() && (i == 0 || !text[i - 1].isLetter())) {
            int j = i;
            while (j < end && text[j].isDigit()) ++j;
            if (j == end || !text[j].isLetter()) setFormat(i, j - i, number);
            i = j - 1;
        }
    }
    if (commentAt >= 0) setFormat(commentAt, static_cast<int>(text.size()) - commentAt, comment);
}

// ---- Editing control ---------------------------------------------------------------------

MesTextEdit::MesTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(10);
    setFont(f);
    gutter_ = new Gutter(this);
    gutter_->hide();
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
        if (!gutterVisible_) return;
        if (dy)
            gutter_->scroll(0, dy);
        else
            gutter_->update(0, r.y(), gutter_->width(), r.height());
    });
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { contentsChanged(position, added); });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &MesTextEdit::caretMoved);
}

void MesTextEdit::setGutterVisible(bool visible)
{
    gutterVisible_ = visible;
    gutter_->setVisible(visible);
    updateGutterGeometry();
}

void MesTextEdit::setLinesStartZero(bool zero)
{
    startZero_ = zero;
    gutter_->update();
}

int MesTextEdit::gutterWidth() const
{
    return gutterVisible_ ? fontMetrics().horizontalAdvance(QLatin1Char('9')) * 6 + 10 : 0;
}

QString MesTextEdit::gutterText(int line) const
{
    return QString("%1").arg(line + (startZero_ ? 0 : 1), 6, 10, QLatin1Char('0'));
}

void MesTextEdit::updateGutterGeometry()
{
    setViewportMargins(gutterWidth(), 0, 0, 0);
    QRect cr = contentsRect();
    gutter_->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
}

void MesTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    updateGutterGeometry();
}

void MesTextEdit::paintGutter(QPaintEvent* event)
{
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), QColor(240, 240, 240));
    painter.setPen(Qt::darkGray);
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible())
            painter.drawText(0, top, gutter_->width() - 5, fontMetrics().height(), Qt::AlignRight,
                             gutterText(block.blockNumber()));
        top += height;
        block = block.next();
    }
}

MesTextEdit::UserEdit::UserEdit(MesTextEdit& edit) : edit_(edit), outer_(!edit.userEditing_)
{
    if (!outer_) return;
    edit_.userEditing_ = true;
    edit_.editFrom_ = edit_.editTo_ = -1;
}

MesTextEdit::UserEdit::~UserEdit()
{
    if (!outer_) return;
    edit_.userEditing_ = false;
    QTextDocument* doc = edit_.document();
    const QTextBlock caretLine = edit_.textCursor().block();
    std::vector<QTextBlock> lines;
    // The edited line the caret has left, and every line this edit reached but the caret's.
    if (!edit_.editedLine_.isNull() && edit_.editedLine_.block() != caretLine) lines.push_back(edit_.editedLine_.block());
    edit_.editedLine_ = QTextCursor();
    if (edit_.editFrom_ >= 0) {
        const int last = std::min(edit_.editTo_, doc->characterCount() - 1);
        for (QTextBlock b = doc->findBlock(edit_.editFrom_); b.isValid() && b.position() <= last; b = b.next()) {
            if (b == caretLine)
                edit_.editedLine_ = QTextCursor(b);
            else if (std::find(lines.begin(), lines.end(), b) == lines.end())
                lines.push_back(b);
        }
    }
    edit_.trimLines(lines);
}

void MesTextEdit::contentsChanged(int position, int added)
{
    if (trimming_) return;
    if (!userEditing_) {
        // Not the user's typing (an undo, a replace, a load): the line waiting to be trimmed may
        // hold again what it held before, so it is left as it is.
        editedLine_ = QTextCursor();
        return;
    }
    editFrom_ = editFrom_ < 0 ? position : std::min(editFrom_, position);
    editTo_ = std::max(editTo_, position + added);
}

void MesTextEdit::caretMoved()
{
    if (userEditing_ || trimming_ || editedLine_.isNull()) return;
    if (editedLine_.block() == textCursor().block()) return;
    const QTextBlock left = editedLine_.block();
    editedLine_ = QTextCursor();
    trimLines({left});
}

void MesTextEdit::trimEditedLine()
{
    if (editedLine_.isNull()) return;
    const QTextBlock line = editedLine_.block();
    editedLine_ = QTextCursor();
    trimLines({line});
}

void MesTextEdit::trimLines(const std::vector<QTextBlock>& lines)
{
    QTextCursor c(document());
    bool open = false;
    trimming_ = true;
    for (const QTextBlock& b : lines) {
        if (!b.isValid()) continue;
        const QString text = b.text();
        int keep = static_cast<int>(text.size());
        while (keep > 0 && (text[keep - 1] == u' ' || text[keep - 1] == u'\t')) --keep;
        if (keep == text.size()) continue;
        // Taken back by the same undo step as the edit that made the line.
        if (!open) c.joinPreviousEditBlock();
        open = true;
        c.setPosition(b.position() + keep);
        c.setPosition(b.position() + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    if (open) c.endEditBlock();
    trimming_ = false;
}

void MesTextEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (key == Qt::Key_F1 || (shift && (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)))
        return;
    const bool undo = event->matches(QKeySequence::Undo);
    if (undo || event->matches(QKeySequence::Redo)) {
        // Taking back (or making again) a change of a large text is one step of the document
        // that gives no account of its progress: the progress window says what is going on.
        const bool large = static_cast<std::size_t>(document()->characterCount()) > kSlicedLoadLimit &&
                           (undo ? document()->isUndoAvailable() : document()->isRedoAvailable());
        if (large) atelier::showProgress(undo ? "Undoing ..." : "Redoing ...");
        QPlainTextEdit::keyPressEvent(event);
        if (large) atelier::closeProgress();
        return;
    }
    UserEdit edit(*this);
    if (key == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        QTextCursor c = textCursor();
        int column = c.positionInBlock();
        insertPlainText(QString(8 - column % 8, QLatin1Char(' ')));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MesTextEdit::insertFromMimeData(const QMimeData* source)
{
    UserEdit edit(*this);
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The editor would take a lone carriage return for the end of a line: it comes in as its
    // symbol, as it does from a file; CR LF and LF end lines.
    QString text = source->text();
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') continue;
            kept += QChar(atelier::kMesLoneCarriageReturn);
        } else {
            kept += text[i];
        }
    }
    QTextCursor c = textCursor();
    c.insertText(kept);
    setTextCursor(c);
    ensureCursorVisible();
}

void MesTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    UserEdit edit(*this);
    QPlainTextEdit::inputMethodEvent(event);
}

// ---- Search highlight --------------------------------------------------------------------

TSearchTextHightlighterSynEditPlugin::TSearchTextHightlighterSynEditPlugin(TSearchReplaceDemoForm* form,
                                                                           MesTextEdit* editor)
    : QObject(form), form_(form), editor_(editor)
{
    // After every repaint of the editor's lines.
    connect(editor, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int) { refresh(); });
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, &TSearchTextHightlighterSynEditPlugin::refresh);
    connect(editor->document(), &QTextDocument::contentsChange, this, &TSearchTextHightlighterSynEditPlugin::textChanged);
    lineCount_ = editor->document()->blockCount();
}

void TSearchTextHightlighterSynEditPlugin::textChanged(int position, int removed, int added)
{
    lastKey_.reset();  // the marks of the text as it was no longer hold
    QTextDocument* doc = editor_->document();
    const int first = doc->findBlock(position).blockNumber();
    if (doc->blockCount() != lineCount_) {
        // Lines came or went: every line from the change on has another number now.
        lineCount_ = doc->blockCount();
        for (auto it = matches_.begin(); it != matches_.end();)
            it = it->first >= first ? matches_.erase(it) : std::next(it);
        return;
    }
    int last = doc->findBlock(position + std::max(removed, added)).blockNumber();
    if (last < first) last = doc->blockCount() - 1;  // the change reaches the end
    for (int line = first; line <= last; ++line) matches_.erase(line);
}

void TSearchTextHightlighterSynEditPlugin::clearMarks()
{
    lastKey_.reset();
    painted_.clear();
    editor_->setExtraSelections({});
}

void TSearchTextHightlighterSynEditPlugin::refresh()
{
    // While a long command changes the text the editor is not repainted, and the lines' layouts
    // may not yet know of the change.
    if (!editor_->updatesEnabled()) return;
    QTextBlock block = editor_->firstVisibleBlock();
    if (!block.isValid()) return;
    const int height = editor_->viewport()->height();
    const int width = editor_->viewport()->width();
    const QPointF offset = editor_->contentOffset();
    // The fewest pixels a character takes: a line not laid out yet shows at most the characters
    // that fit in the viewport from the left edge (the font is of fixed width; the narrowest
    // letter keeps the guess on the safe side).
    const QFontMetricsF metrics(editor_->font());
    qreal narrowest = metrics.horizontalAdvance(QLatin1Char('M'));
    for (QChar c : {QLatin1Char('i'), QLatin1Char('.'), QLatin1Char(' ')})
        narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
    narrowest = std::max<qreal>(narrowest, 1.0);
    const int perRow = static_cast<int>(width / narrowest) + 2;
    const int rows = editor_->lineWrapMode() == QPlainTextEdit::NoWrap
                         ? 1
                         : static_cast<int>(height / std::max<qreal>(metrics.height(), 1.0)) + 2;
    // The part of each visible line that shows: the rows of its layout inside the viewport, and
    // on each row the characters between the left and right edges (a long line scrolled
    // sideways shows only a few of its characters).
    std::vector<VisibleRange> visible;
    qreal top = editor_->blockBoundingGeometry(block).translated(offset).top();
    while (block.isValid() && top < height) {
        const qreal blockHeight = editor_->blockBoundingGeometry(block).height();
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0) {
            const int from = std::max(0, static_cast<int>(-offset.x() / narrowest) - 1);
            const int to = static_cast<int>(std::min<qint64>(block.length(), qint64(from) + qint64(perRow) * rows));
            visible.push_back({block.blockNumber(), from, to});
        } else {
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine row = layout->lineAt(i);
                const qreal rowTop = top + row.y();
                if (rowTop + row.height() < 0 || rowTop > height) continue;
                // One character more on either side: a match cut by an edge still shows.
                const int from = std::max(row.textStart(), row.xToCursor(-offset.x()) - 1);
                const int to = std::min(row.textStart() + row.textLength(), row.xToCursor(width - offset.x()) + 1);
                if (!visible.empty() && visible.back().line == block.blockNumber() && visible.back().to >= from)
                    visible.back().to = std::max(visible.back().to, to);
                else
                    visible.push_back({block.blockNumber(), from, to});
            }
        }
        top += blockHeight;
        block = block.next();
    }
    AfterPaint(visible);
}

void TSearchTextHightlighterSynEditPlugin::AfterPaint(const std::vector<VisibleRange>& visible)
{
    if (busy_) return;
    // A repaint that shows the same part of the same text with the same pattern and selection
    // (a caret blink, a repaint after a box closed) keeps the marks it has.
    PaintKey key;
    key.revision = editor_->document()->revision();
    key.visible = visible;
    key.selectionStart = editor_->textCursor().selectionStart();
    key.searched = form_->HasSearchEngine && !form_->EnginePattern.empty();
    key.pattern = form_->EnginePattern;
    key.options = form_->EngineOptions;
    if (lastKey_ && *lastKey_ == key) return;
    lastKey_ = key;
    busy_ = true;
    ++markBuilds_;
    std::vector<std::pair<int, int>> painted;
    QList<QTextEdit::ExtraSelection> marks;
    if (key.searched) {
        if (form_->EnginePattern != matchedPattern_ || !(form_->EngineOptions == matchedOptions_)) {
            matches_.clear();
            matchedPattern_ = form_->EnginePattern;
            matchedOptions_ = form_->EngineOptions;
        }
        QTextCharFormat format;
        format.setBackground(Background.isValid() ? QBrush(Background) : QBrush(Qt::NoBrush));
        if (Foreground.isValid()) format.setForeground(Foreground);
        QTextDocument* doc = editor_->document();
        QTextBlock block;
        for (const VisibleRange& range : visible) {
            if (!block.isValid() || block.blockNumber() != range.line) block = doc->findBlockByNumber(range.line);
            if (!block.isValid()) break;
            // A line of more than kLongLine characters is not marked: each mark placed on it
            // costs the whole line's length in the editor's layout, so a screenful of them on a
            // line of megabytes would hold the editor for minutes.
            if (block.length() > kLongLine) continue;
            auto cached = matches_.find(range.line);
            if (cached == matches_.end()) {
                ++lineMatchRuns_;
                cached = matches_
                             .emplace(range.line, atelier::FindMatchesInLine(atelier::MesSearchLine(block.text()),
                                                                             matchedPattern_, matchedOptions_))
                             .first;
            }
            // The matches are in text order: the first one that ends inside the range, then on
            // while they start inside it.
            const std::vector<atelier::MesMatch>& found = cached->second;
            auto m = std::lower_bound(found.begin(), found.end(), range.from, [](const atelier::MesMatch& x, int from) {
                return static_cast<int>(x.start + x.length) <= from;
            });
            for (; m != found.end() && static_cast<int>(m->start) < range.to; ++m) {
                int at = block.position() + static_cast<int>(m->start);
                if (at == key.selectionStart) continue;
                painted.emplace_back(at, static_cast<int>(m->length));
                QTextEdit::ExtraSelection mark;
                mark.format = format;
                mark.cursor = QTextCursor(doc);
                mark.cursor.setPosition(at);
                mark.cursor.setPosition(at + static_cast<int>(m->length), QTextCursor::KeepAnchor);
                marks.push_back(mark);
            }
        }
    }
    // Unchanged marks are not set again (setting them repaints the editor).
    if (painted != painted_ || static_cast<std::size_t>(editor_->extraSelections().size()) != painted.size()) {
        painted_ = std::move(painted);
        editor_->setExtraSelections(marks);
    }
    busy_ = false;
}

// ---- Long commands -----------------------------------------------------------------------

// A long command of the editor. While it runs, keys and clicks wait and the form refuses to close:
// no command runs on a part of the text. Past a moment (at once for a large load) the progress
// window shows how far it got and the windows repaint between its steps, all but the editor's
// text, which is repainted when the command is over.
class LongWork {
public:
    LongWork(TSearchReplaceDemoForm& form, QString status, bool showAtOnce = false)
        : form_(form), status_(std::move(status)), outer_(!form.busy_), showAtOnce_(showAtOnce)
    {
        form_.busy_ = true;
        timer_.start();
    }
    ~LongWork()
    {
        pause();
        if (outer_) form_.busy_ = false;
    }
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // How far the work got: `done` of `total`.
    void report(std::size_t done, std::size_t total)
    {
        if (!shown_ && !showAtOnce_ && timer_.elapsed() < TSearchReplaceDemoForm::ProgressDelayMs) return;
        if (!shown_) {
            shown_ = true;
            form_.SynEditor->setUpdatesEnabled(false);
        }
        const std::size_t percent = total ? std::min<std::size_t>(done * 100 / total, 100) : 0;
        atelier::showProgressText(status_ + QString(" ... %1 %").arg(percent));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Takes the progress window away (a question is coming); it comes back past another moment.
    void pause()
    {
        if (shown_) {
            atelier::closeProgress();
            form_.SynEditor->setUpdatesEnabled(true);
            shown_ = false;
        }
        showAtOnce_ = false;
        timer_.restart();
    }

private:
    TSearchReplaceDemoForm& form_;
    QString status_;
    QElapsedTimer timer_;
    bool outer_;
    bool showAtOnce_;
    bool shown_ = false;
};

namespace {

// The editor's document as the text of a search: each line read when the search comes to it,
// the replacements made line by line (one change per line, from the last back to the first),
// all of one command one step of the editor's undo.
class DocumentText : public atelier::MesText {
public:
    DocumentText(QTextDocument* doc, TSearchTextHightlighterSynEditPlugin* marks,
                 std::function<void(std::size_t, std::size_t)> progress)
        : doc_(doc), marks_(marks), progress_(std::move(progress))
    {
    }

    std::size_t size() const override { return static_cast<std::size_t>(doc_->characterCount() - 1); }

    atelier::MesLine lineAt(std::size_t at) override
    {
        const int pos = static_cast<int>(std::min(at, size()));
        auto holds = [pos](const QTextBlock& b) {
            return b.isValid() && pos >= b.position() && pos < b.position() + b.length();
        };
        // A search goes from one line to the next or the one before: no look-up for those.
        if (!holds(line_)) {
            if (line_.isValid() && holds(line_.next()))
                line_ = line_.next();
            else if (line_.isValid() && holds(line_.previous()))
                line_ = line_.previous();
            else
                line_ = doc_->findBlock(pos);
        }
        return {static_cast<std::size_t>(line_.position()), atelier::MesSearchLine(line_.text())};
    }

    void replace(const std::vector<atelier::MesMatch>& r) override
    {
        if (r.empty()) return;
        // Marks are cursors of the document, each moved by every change: taken away before many.
        if (r.size() > 1) marks_->clearMarks();
        QTextCursor edit(doc_);
        if (edited_)
            edit.joinPreviousEditBlock();
        else
            edit.beginEditBlock();
        edited_ = true;
        std::size_t i = r.size();
        std::size_t lines = 0;
        while (i > 0) {
            const QTextBlock block = doc_->findBlock(static_cast<int>(r[i - 1].start));
            const auto lineStart = static_cast<std::size_t>(block.position());
            std::size_t j = i - 1;
            while (j > 0 && r[j - 1].start >= lineStart) --j;
            const QString line = block.text();
            QString changed;
            std::size_t at = r[j].start;
            for (std::size_t k = j; k < i; ++k) {
                changed += QStringView(line).mid(static_cast<qsizetype>(at - lineStart),
                                                 static_cast<qsizetype>(r[k].start - at));
                appendReplacement(changed, r[k], line, lineStart);
                at = r[k].start + r[k].length;
            }
            edit.setPosition(static_cast<int>(r[j].start));
            edit.setPosition(static_cast<int>(at), QTextCursor::KeepAnchor);
            edit.insertText(changed);
            i = j;
            if (progress_ && ++lines % 1024 == 0) progress_(r.size() - i, r.size());
        }
        edit.endEditBlock();
        line_ = QTextBlock();
    }

private:
    // The replacement as the editor holds it. What it copies from the line ("$&", "$1", "$`",
    // "$'") is taken from the line's own characters: the search reads a letter the code page
    // lacks as a byte that stands for no letter, which must not replace the letter typed.
    void appendReplacement(QString& changed, const atelier::MesMatch& m, const QString& line, std::size_t lineStart)
    {
        if (m.copied.empty()) {
            changed += editorTextOf(m.replacement);
            return;
        }
        std::size_t at = 0;
        for (const atelier::MesCopiedText& c : m.copied) {
            changed += atelier::MesEditorText(std::string_view(m.replacement).substr(at, c.at - at), false);
            changed += QStringView(line).mid(static_cast<qsizetype>(c.from - lineStart), static_cast<qsizetype>(c.length));
            at = c.at + c.length;
        }
        changed += atelier::MesEditorText(std::string_view(m.replacement).substr(at), false);
    }

    // The replacement as the editor holds it: a carriage return that ends no line stays its
    // symbol (inserted raw, it would split the line in two).
    const QString& editorTextOf(const std::string& bytes)
    {
        if (!converted_ || bytes != convertedBytes_) {
            convertedBytes_ = bytes;
            convertedText_ = atelier::MesEditorText(bytes, false);
            converted_ = true;
        }
        return convertedText_;
    }

    QTextDocument* doc_;
    TSearchTextHightlighterSynEditPlugin* marks_;
    std::function<void(std::size_t, std::size_t)> progress_;
    QTextBlock line_;
    bool edited_ = false;
    bool converted_ = false;
    std::string convertedBytes_;
    QString convertedText_;
};

} // namespace

// ---- The form ----------------------------------------------------------------------------

TSearchReplaceDemoForm::TSearchReplaceDemoForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("SearchReplaceDemoForm");
    resize(760, 560);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    SynEditor = new MesTextEdit(central);
    SynEditor->setObjectName("SynEditor");
    StatusBar = new QLineEdit(central);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setReadOnly(true);
    layout->addWidget(SynEditor, 1);
    layout->addWidget(StatusBar);
    setCentralWidget(central);

    auto item = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!keys.isEmpty()) a->setShortcut(keys);
        return a;
    };
    File1 = menuBar()->addMenu("File");
    KnownUnknownNames1 = File1->addMenu("Known/Unknown Names");
    GameVersion1 = item(KnownUnknownNames1, "GameVersion1", "Game Version  (gamedesc.mes)");
    AtelierVersion1 = item(KnownUnknownNames1, "AtelierVersion1", "Atelier Version  (description.mes)");
    DescriptionsText1 = File1->addMenu("Descriptions Text");
    GameVersion2 = item(DescriptionsText1, "GameVersion2", "Game Version  (gameitemeffect.mes)");
    AtelierVersion2 = item(DescriptionsText1, "AtelierVersion2", "Atelier Version  (item_effect.mes)");
    InternalScriptNames1 = File1->addMenu("Internal Script Names");
    GameVersion3 = item(InternalScriptNames1, "GameVersion3", "Game Version  (gameoname.mes)");
    AtelierVersion3 = item(InternalScriptNames1, "AtelierVersion3", "Atelier Version  (oname.mes)");
    File1->addSeparator();
    Open1 = item(File1, "Open1", "Open ... ( *.mes )", QKeySequence("Ctrl+O"));
    Save1 = item(File1, "Save1", "Save", QKeySequence("Ctrl+S"));
    SaveAs1 = item(File1, "SaveAs1", "Save As ...", QKeySequence("Ctrl+Alt+S"));
    File1->addSeparator();
    Quit1 = item(File1, "Quit1", "Quit", QKeySequence("Ctrl+Q"));
    Search2 = menuBar()->addMenu("Search");
    Search1 = item(Search2, "Search1", "Search ...", QKeySequence("Ctrl+F"));
    Next1 = item(Search2, "Next1", "Next", QKeySequence("F3"));
    Prev1 = item(Search2, "Prev1", "Previous", QKeySequence("F2"));
    Replace1 = item(Search2, "Replace1", "Replace ...", QKeySequence("Ctrl+R"));
    Options1 = menuBar()->addMenu("Options");
    WordWrap1 = item(Options1, "WordWrap1", "Word Wrap");
    ShowLineNumbers1 = item(Options1, "ShowLineNumbers1", "Line Number");
    ZeroStart1 = item(Options1, "ZeroStart1", "Lines Start Zero");
    for (QAction* a : {WordWrap1, ShowLineNumbers1, ZeroStart1}) a->setCheckable(true);

    connect(GameVersion1, &QAction::triggered, this, &TSearchReplaceDemoForm::GameVersion1Click);
    connect(GameVersion2, &QAction::triggered, this, &TSearchReplaceDemoForm::GameVersion2Click);
    connect(GameVersion3, &QAction::triggered, this, &TSearchReplaceDemoForm::GameVersion3Click);
    connect(AtelierVersion1, &QAction::triggered, this, &TSearchReplaceDemoForm::AtelierVersion1Click);
    connect(AtelierVersion2, &QAction::triggered, this, &TSearchReplaceDemoForm::AtelierVersion2Click);
    connect(AtelierVersion3, &QAction::triggered, this, &TSearchReplaceDemoForm::AtelierVersion3Click);
    connect(Open1, &QAction::triggered, this, &TSearchReplaceDemoForm::Open1Click);
    connect(Save1, &QAction::triggered, this, &TSearchReplaceDemoForm::Save1Click);
    connect(SaveAs1, &QAction::triggered, this, &TSearchReplaceDemoForm::SaveAs1Click);
    connect(Quit1, &QAction::triggered, this, &TSearchReplaceDemoForm::Quit1Click);
    connect(Search1, &QAction::triggered, this, &TSearchReplaceDemoForm::Search1Click);
    connect(Next1, &QAction::triggered, this, &TSearchReplaceDemoForm::Next1Click);
    connect(Prev1, &QAction::triggered, this, &TSearchReplaceDemoForm::Prev1Click);
    connect(Replace1, &QAction::triggered, this, &TSearchReplaceDemoForm::Replace1Click);
    connect(WordWrap1, &QAction::triggered, this, &TSearchReplaceDemoForm::WordWrap1Click);
    connect(ShowLineNumbers1, &QAction::triggered, this, &TSearchReplaceDemoForm::ShowLineNumbers1Click);
    connect(ZeroStart1, &QAction::triggered, this, &TSearchReplaceDemoForm::ZeroStart1Click);
    FormCreate();
}

TSearchReplaceDemoForm::~TSearchReplaceDemoForm()
{
    // The editor outlives this part of the form while the window is taken down (losing the
    // focus repaints it): the highlight, which reads the form, hears no more of it.
    if (SearchHighlighter) {
        SynEditor->disconnect(SearchHighlighter);
        SynEditor->document()->disconnect(SearchHighlighter);
    }
}

void TSearchReplaceDemoForm::FormCreate()
{
    setWindowTitle(kCaption);
    SynHighlighter = new MesSyntaxHighlighter(SynEditor->document());
    SearchHighlighter = new TSearchTextHightlighterSynEditPlugin(this, SynEditor);
    // A change of the characters, not of their colours: the highlighter colouring the text anew
    // changes no text.
    connect(SynEditor->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed != 0 || added != 0) SynEditorChange();
    });
}

bool TSearchReplaceDemoForm::isModified() const
{
    return windowTitle().endsWith(" *", Qt::CaseInsensitive);
}

void TSearchReplaceDemoForm::setCaption(bool modified)
{
    setWindowTitle(QString(kCaption) + " - " + pathText(CurrentFile) + (modified ? " *" : ""));
}

void TSearchReplaceDemoForm::SynEditorChange()
{
    if (loadingText_) return;
    setCaption(true);
}

void TSearchReplaceDemoForm::loadFile(const std::filesystem::path& file)
{
    if (busy_) return;  // one long command at a time
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    const bool sliced = !ec && fileSize > kSlicedLoadLimit;
    LongWork work(*this, "Loading " + pathText(file.filename()), sliced);
    if (sliced) work.report(0, 1);

    const platform::Bytes data = platform::readFile(file);  // throws IoError, leaving the editor as it was
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const bool colour = bytes.size() <= kColouredFileLimit;
    loadingText_ = true;
    struct EndOfLoad {
        TSearchReplaceDemoForm& form;
        ~EndOfLoad()
        {
            form.loadingText_ = false;
            form.SynEditor->document()->setUndoRedoEnabled(true);
        }
    } endOfLoad{*this};
    if (SynHighlighter->document() && !colour) SynHighlighter->setDocument(nullptr);
    if (!SynHighlighter->document() && colour) {
        // Given an empty document, the highlighter colours each slice as it comes in; given one
        // with text, it would colour it all anew later, as if the text had changed.
        SynEditor->document()->clear();
        SynHighlighter->setDocument(SynEditor->document());
    }
    // The text goes from the file's bytes straight into the document, slice by slice: the first
    // slice replaces the text, the others are added at its end, with no undo steps.
    std::size_t done = atelier::MesSliceEnd(bytes, 0, sliced ? kLoadSlice : bytes.size());
    SynEditor->setPlainText(atelier::MesEditorText(bytes.substr(0, done), done == bytes.size()));
    if (done < bytes.size()) {
        QTextDocument* doc = SynEditor->document();
        doc->setUndoRedoEnabled(false);
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        while (done < bytes.size()) {
            work.report(done, bytes.size());
            const std::size_t next = atelier::MesSliceEnd(bytes, done, kLoadSlice);
            end.insertText(atelier::MesEditorText(bytes.substr(done, next - done), next == bytes.size()));
            done = next;
        }
        SynEditor->setTextCursor(QTextCursor(doc));
    }
    CurrentFile = file;
    setCaption(false);
}

void TSearchReplaceDemoForm::loadFixedFile(const char* relative)
{
    try {
        loadFile(atelier::projectPath(relative));
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, errorText(e));
    }
}

void TSearchReplaceDemoForm::GameVersion1Click()
{
    loadFixedFile("Conf\\gamedesc.mes");
}

void TSearchReplaceDemoForm::AtelierVersion1Click()
{
    loadFixedFile("Conf\\description.mes");
}

void TSearchReplaceDemoForm::GameVersion2Click()
{
    loadFixedFile("Conf\\gameitemeffect.mes");
}

void TSearchReplaceDemoForm::AtelierVersion2Click()
{
    loadFixedFile("Conf\\item_effect.mes");
}

void TSearchReplaceDemoForm::GameVersion3Click()
{
    loadFixedFile("Conf\\gameoname.mes");
}

void TSearchReplaceDemoForm::AtelierVersion3Click()
{
    loadFixedFile("Conf\\oname.mes");
}

QString TSearchReplaceDemoForm::editorText() const
{
    // Line by line: the plain-text view of the document turns no-break spaces into blanks.
    QString text;
    for (QTextBlock b = SynEditor->document()->begin(); b.isValid(); b = b.next()) {
        if (b != SynEditor->document()->begin()) text += '\n';
        text += b.text();
    }
    return text;
}

void TSearchReplaceDemoForm::writeTo(const std::filesystem::path& file)
{
    SynEditor->trimEditedLine();
    LongWork work(*this, "Saving " + pathText(file.filename()));
    std::string bytes;
    QTextDocument* doc = SynEditor->document();
    const int lines = doc->blockCount();
    bytes.reserve(static_cast<std::size_t>(doc->characterCount()) + static_cast<std::size_t>(lines));
    if (!(lines == 1 && doc->begin().text().isEmpty())) {
        int n = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            bytes += atelier::MesFileLine(b.text());
            bytes += "\r\n";
            if (++n % 8192 == 0) work.report(static_cast<std::size_t>(n), static_cast<std::size_t>(lines));
        }
    }
    platform::writeFileAtomic(file, bytes);
}

bool TSearchReplaceDemoForm::askToSaveChanges()
{
    if (!isModified()) return true;
    if (platform::askQuestion(this, "File Not Saved",
                              "The current file has been modified, would you like to save it?") !=
        platform::MsgResult::Yes)
        return true;
    return saveCurrentFile(true);
}

void TSearchReplaceDemoForm::Open1Click()
{
    // A save that failed keeps the text; the command that asked for it ends here.
    if (!askToSaveChanges()) return;
    platform::FileDialogOptions o;
    o.title = "Open Mes File";
    o.filter = "Mes Files (*.mes)";
    o.initialDir = pathText(atelier::projectPath("Conf"));
    auto chosen = platform::dialogs().openFile(this, o);
    if (!chosen) return;
    try {
        loadFile(platform::nativePath(platform::toFileName(*chosen)));
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, errorText(e));
    }
}

void TSearchReplaceDemoForm::Save1Click()
{
    saveCurrentFile();
}

bool TSearchReplaceDemoForm::saveCurrentFile(bool orSaveAs)
{
    std::error_code ec;
    if (CurrentFile.empty() || !std::filesystem::is_regular_file(CurrentFile, ec)) {
        // Nowhere to write (no file yet, or it was deleted): Save (Ctrl+S) does nothing, and the
        // text keeps its mark; asked to save before the text goes, the user chooses a file.
        return orSaveAs ? saveAs() : true;
    }
    try {
        writeTo(CurrentFile);
        setCaption(false);
        return true;
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, errorText(e));
        return false;
    }
}

void TSearchReplaceDemoForm::SaveAs1Click()
{
    saveAs();
}

bool TSearchReplaceDemoForm::saveAs()
{
    platform::FileDialogOptions o;
    o.title = "Save Mes File";
    o.filter = "Mes File (*.mes)";
    o.initialDir = pathText(atelier::projectPath("Conf"));
    auto chosen = platform::dialogs().saveFile(this, o);
    if (!chosen) return false;
    std::filesystem::path file = platform::nativePath(platform::toFileName(*chosen));
    try {
        writeTo(file);
        CurrentFile = file;
        setCaption(false);
        return true;
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, errorText(e));
        return false;
    }
}

void TSearchReplaceDemoForm::Quit1Click()
{
    close();
}

bool TSearchReplaceDemoForm::FormClose()
{
    return askToSaveChanges();
}

void TSearchReplaceDemoForm::closeEvent(QCloseEvent* event)
{
    // The form hides; its text, file and search settings stay for the next opening. A save that
    // failed keeps it open with its text. While a long command runs it stays.
    if (!busy_ && FormClose()) hide();
    event->ignore();
}

bool TSearchReplaceDemoForm::agreesToEndProgram()
{
    if (!isVisible()) return true;
    close();
    return !isVisible();
}

void TSearchReplaceDemoForm::WordWrap1Click()
{
    bool wrap = SynEditor->lineWrapMode() == QPlainTextEdit::NoWrap;
    SynEditor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    WordWrap1->setChecked(wrap);
}

void TSearchReplaceDemoForm::ShowLineNumbers1Click()
{
    SynEditor->setGutterVisible(!SynEditor->gutterVisible());
    ShowLineNumbers1->setChecked(SynEditor->gutterVisible());
}

void TSearchReplaceDemoForm::ZeroStart1Click()
{
    SynEditor->setLinesStartZero(!SynEditor->linesStartZero());
    ZeroStart1->setChecked(SynEditor->linesStartZero());
}

// ---- Search and replace ------------------------------------------------------------------

void TSearchReplaceDemoForm::Search1Click()
{
    ShowSearchReplaceDialog(false);
}

void TSearchReplaceDemoForm::Replace1Click()
{
    ShowSearchReplaceDialog(true);
}

void TSearchReplaceDemoForm::Next1Click()
{
    DoSearchReplaceText(false, false);
}

void TSearchReplaceDemoForm::Prev1Click()
{
    DoSearchReplaceText(false, true);
}

void TSearchReplaceDemoForm::ShowSearchReplaceDialog(bool replace)
{
    if (busy_) return;
    StatusBar->clear();
    atelier::MesSearchSettings& s = atelier::MesSearch;
    std::unique_ptr<TTextSearchDialog> dlg;
    TTextReplaceDialog* rdlg = nullptr;
    if (replace) {
        auto* r = new TTextReplaceDialog(this);
        rdlg = r;
        dlg.reset(r);
    } else {
        dlg = std::make_unique<TTextSearchDialog>(this);
    }
    dlg->setSearchBackwards(s.options.backwards);
    dlg->setSearchCaseSensitive(s.options.caseSensitive);
    dlg->setSearchFromCursor(s.options.fromCaret);
    dlg->setSearchInSelectionOnly(s.options.selectedOnly);
    dlg->setSearchTextHistory(platform::fromCp1252(s.searchHistory));
    dlg->setSearchText(platform::fromCp1252(s.searchText));
    dlg->setSearchWholeWords(s.options.wholeWords);
    dlg->setSearchRegularExpression(s.options.regularExpression);
    if (rdlg) {
        rdlg->setReplaceTextHistory(platform::fromCp1252(s.replaceHistory));
        rdlg->setReplaceText(platform::fromCp1252(s.replaceText));
    }
    if (atelierforms::execModal(*dlg) != QDialog::Accepted) return;

    // The texts are game text: the dialog refused a letter the code page lacks; one that got
    // past it ends the command here, changing no setting.
    atelier::MesSearchSettings entered = s;
    try {
        entered.searchText = platform::toGameText(dlg->SearchText());
        entered.searchHistory = platform::toGameText(dlg->SearchTextHistory());
        if (rdlg) {
            entered.replaceText = platform::toGameText(rdlg->ReplaceText());
            entered.replaceHistory = platform::toGameText(rdlg->ReplaceTextHistory());
        }
    } catch (const platform::UnrepresentableText& e) {
        platform::showError(this, kCaption, errorText(e));
        return;
    }
    entered.options.backwards = dlg->SearchBackwards();
    entered.options.caseSensitive = dlg->SearchCaseSensitive();
    entered.options.fromCaret = dlg->SearchFromCursor();
    entered.options.selectedOnly = dlg->SearchInSelectionOnly();
    entered.options.wholeWords = dlg->SearchWholeWords();
    entered.options.regularExpression = dlg->SearchRegularExpression();
    s = entered;
    SearchFromCaret = s.options.fromCaret;
    if (!s.searchText.empty()) {
        DoSearchReplaceText(replace, s.options.backwards);
        SearchFromCaret = true;
    }
}

void TSearchReplaceDemoForm::DoSearchReplaceText(bool replace, bool backwards)
{
    if (busy_) return;
    SynEditor->trimEditedLine();
    StatusBar->clear();
    atelier::MesSearchSettings& s = atelier::MesSearch;
    atelier::MesSearchOptions o = s.options;
    o.backwards = backwards;
    o.fromCaret = SearchFromCaret;

    const QTextCursor cursor = SynEditor->textCursor();
    atelier::MesSelection selection{static_cast<std::size_t>(cursor.selectionStart()),
                                    static_cast<std::size_t>(cursor.selectionEnd()),
                                    static_cast<std::size_t>(cursor.position())};
    HasSearchEngine = true;
    EnginePattern = s.searchText;
    EngineOptions = o;

    atelier::MesSearchResult r;
    {
        LongWork work(*this, replace ? "Replacing" : "Searching");
        auto progress = [&](std::size_t done, std::size_t total) { work.report(done, total); };
        DocumentText text(SynEditor->document(), SearchHighlighter, progress);
        atelier::MesSearchCallbacks callbacks;
        callbacks.progress = progress;
        callbacks.confirm = [&](const atelier::MesMatch& m, const atelier::MesSelection&) {
            work.pause();
            return SynEditorReplaceText(platform::fromCp1252(s.searchText), platform::fromCp1252(s.replaceText),
                                        static_cast<int>(m.start), static_cast<int>(m.length));
        };
        r = atelier::SearchAndReplace(text, selection, s.searchText, s.replaceText, o, replace, callbacks);
    }

    const int end = SynEditor->document()->characterCount() - 1;
    auto at = [end](std::size_t offset) { return static_cast<int>(std::min<std::size_t>(offset, static_cast<std::size_t>(end))); };
    QTextCursor after(SynEditor->document());
    if (r.found > 0 && !replace) {
        // The match selected, the caret at its end (forward) or start (backward).
        after.setPosition(at(backwards ? selection.selEnd : selection.selStart));
        after.setPosition(at(selection.caret), QTextCursor::KeepAnchor);
    } else {
        after.setPosition(at(selection.caret));
    }
    SynEditor->setTextCursor(after);
    if (!r.error.empty()) {
        // A pattern that is no regular expression: say what is wrong with it.
        QApplication::beep();
        StatusBar->setText(" " + platform::fromCp1252(r.error));
    } else if (r.found == 0) {
        QApplication::beep();
        StatusBar->setText(" Text not found");
    }
    delete ConfirmReplaceDialog;
    ConfirmReplaceDialog = nullptr;
    SearchHighlighter->refresh();
}

atelier::MesReplaceAction TSearchReplaceDemoForm::SynEditorReplaceText(const QString& search, const QString& replace,
                                                                       int position, int length)
{
    if (search == replace) return atelier::MesReplaceAction::Skip;
    // Show the match selected while asking.
    QTextCursor c(SynEditor->document());
    c.setPosition(position);
    c.setPosition(position + length, QTextCursor::KeepAnchor);
    SynEditor->setTextCursor(c);
    c.setPosition(position);
    QRect at = SynEditor->cursorRect(c);
    QPoint topLeft = SynEditor->viewport()->mapToGlobal(at.topLeft());
    int lineHeight = SynEditor->fontMetrics().height();
    QRect client(mapToGlobal(QPoint(0, 0)), size());
    if (!ConfirmReplaceDialog) ConfirmReplaceDialog = new TConfirmReplaceDialog(this);
    ConfirmReplaceDialog->PrepareShow(client, topLeft.x(), topLeft.y(), topLeft.y() + lineHeight, search);
    switch (atelierforms::execModal(*ConfirmReplaceDialog)) {
    case TConfirmReplaceDialog::mrYes: return atelier::MesReplaceAction::Replace;
    case TConfirmReplaceDialog::mrNo: return atelier::MesReplaceAction::Skip;
    case TConfirmReplaceDialog::mrYesToAll: return atelier::MesReplaceAction::ReplaceAll;
    default: return atelier::MesReplaceAction::Cancel;
    }
}
