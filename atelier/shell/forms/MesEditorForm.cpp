// The message-file text editor: files, search and replace, the highlight of the searched text.
#include "atelier/shell/forms/MesEditorForm.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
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

// The editor's text as single-byte text with one byte per character, so offsets agree with
// document positions; characters the code page lacks become "?".
std::string oneBytePerChar(const QString& text)
{
    std::string bytes = platform::toCp1252(atelier::MesWithLoneCarriageReturns(text));
    if (bytes.size() == static_cast<std::size_t>(text.size())) return bytes;
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        std::string one = platform::toCp1252(atelier::MesWithLoneCarriageReturns(QString(c)));
        bytes += one.size() == 1 ? one[0] : '?';
    }
    return bytes;
}

QString pathText(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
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

void MesTextEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (key == Qt::Key_F1 || (shift && (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)))
        return;
    if (key == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        QTextCursor c = textCursor();
        int column = c.positionInBlock();
        insertPlainText(QString(8 - column % 8, QLatin1Char(' ')));
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The line that Enter ends loses its trailing blanks.
        QTextCursor c = textCursor();
        if (!c.hasSelection()) {
            QString before = c.block().text().left(c.positionInBlock());
            int keep = static_cast<int>(before.size());
            while (keep > 0 && before[keep - 1] == ' ') --keep;
            if (keep < before.size()) {
                c.beginEditBlock();
                c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, static_cast<int>(before.size()) - keep);
                c.removeSelectedText();
                c.insertText("\n");
                c.endEditBlock();
                setTextCursor(c);
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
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

void TSearchTextHightlighterSynEditPlugin::refresh()
{
    QTextBlock block = editor_->firstVisibleBlock();
    if (!block.isValid()) return;
    const int height = editor_->viewport()->height();
    const int width = editor_->viewport()->width();
    const QPointF offset = editor_->contentOffset();
    // The part of each visible line that shows: the rows of its layout inside the viewport, and
    // on each row the characters between the left and right edges (a long line scrolled
    // sideways shows only a few of its characters).
    std::vector<VisibleRange> visible;
    qreal top = editor_->blockBoundingGeometry(block).translated(offset).top();
    while (block.isValid() && top < height) {
        const qreal blockHeight = editor_->blockBoundingGeometry(block).height();
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0) {
            visible.push_back({block.blockNumber(), 0, block.length()});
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
            auto cached = matches_.find(range.line);
            if (cached == matches_.end()) {
                ++lineMatchRuns_;
                cached = matches_
                             .emplace(range.line, atelier::FindMatchesInLine(oneBytePerChar(block.text()),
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
    connect(SynEditor, &QPlainTextEdit::textChanged, this, &TSearchReplaceDemoForm::SynEditorChange);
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
    if (loading_) return;
    setCaption(true);
}

void TSearchReplaceDemoForm::loadFile(const std::filesystem::path& file)
{
    if (loading_) return;  // one load at a time
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    const bool sliced = !ec && fileSize > kSlicedLoadLimit;
    // While a large file comes in, the progress window shows how far it got and the windows
    // repaint, but keys and clicks wait until the text is whole and the form refuses to close:
    // no command runs on a part of the text. The editor itself is not repainted meanwhile.
    loading_ = true;
    struct EndOfLoad {
        TSearchReplaceDemoForm& form;
        bool sliced;
        ~EndOfLoad()
        {
            form.loading_ = false;
            if (!sliced) return;
            form.SynEditor->document()->setUndoRedoEnabled(true);
            form.SynEditor->setUpdatesEnabled(true);
            atelier::closeProgress();
        }
    } endOfLoad{*this, sliced};
    const std::string status = "Loading " + file.filename().string() + " ... ";
    auto progress = [&](std::size_t done, std::size_t size) {
        atelier::showProgress(status + std::to_string(size ? done * 100 / size : 0) + " %");
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (sliced) progress(0, 1);

    const platform::Bytes data = platform::readFile(file);  // throws IoError, leaving the editor as it was
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const bool colour = bytes.size() <= kColouredFileLimit;
    if (SynHighlighter->document() && !colour) SynHighlighter->setDocument(nullptr);
    // The text goes from the file's bytes straight into the document, slice by slice: the first
    // slice replaces the text, the others are added at its end, with no undo steps.
    std::size_t done = atelier::MesSliceEnd(bytes, 0, sliced ? kLoadSlice : bytes.size());
    SynEditor->setPlainText(atelier::MesEditorText(bytes.substr(0, done), done == bytes.size()));
    if (done < bytes.size()) {
        QTextDocument* doc = SynEditor->document();
        doc->setUndoRedoEnabled(false);
        SynEditor->setUpdatesEnabled(false);
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        while (done < bytes.size()) {
            progress(done, bytes.size());
            const std::size_t next = atelier::MesSliceEnd(bytes, done, kLoadSlice);
            end.insertText(atelier::MesEditorText(bytes.substr(done, next - done), next == bytes.size()));
            done = next;
        }
        SynEditor->setTextCursor(QTextCursor(doc));
    }
    if (!SynHighlighter->document() && colour) SynHighlighter->setDocument(SynEditor->document());
    CurrentFile = file;
    setCaption(false);
}

void TSearchReplaceDemoForm::loadFixedFile(const char* relative)
{
    try {
        loadFile(atelier::projectPath(relative));
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, QString::fromLocal8Bit(e.what()));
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
    std::vector<std::string> lines;
    QTextDocument* doc = SynEditor->document();
    if (!(doc->blockCount() == 1 && doc->begin().text().isEmpty()))
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            lines.push_back(atelier::MesFileLine(b.text()));
    platform::writeLines(file, lines);
}

bool TSearchReplaceDemoForm::askToSaveChanges()
{
    if (!isModified()) return true;
    if (platform::askQuestion(this, "File Not Saved",
                              "The current file has been modified, would you like to save it?") !=
        platform::MsgResult::Yes)
        return true;
    return saveCurrentFile();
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
        loadFile(platform::nativePath(chosen->toStdString()));
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, QString::fromLocal8Bit(e.what()));
    }
}

void TSearchReplaceDemoForm::Save1Click()
{
    saveCurrentFile();
}

bool TSearchReplaceDemoForm::saveCurrentFile()
{
    std::error_code ec;
    if (CurrentFile.empty() || !std::filesystem::is_regular_file(CurrentFile, ec)) return true;
    try {
        writeTo(CurrentFile);
        setCaption(false);
        return true;
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, QString::fromLocal8Bit(e.what()));
        return false;
    }
}

void TSearchReplaceDemoForm::SaveAs1Click()
{
    platform::FileDialogOptions o;
    o.title = "Save Mes File";
    o.filter = "Mes File (*.mes)";
    o.initialDir = pathText(atelier::projectPath("Conf"));
    auto chosen = platform::dialogs().saveFile(this, o);
    if (!chosen) return;
    std::filesystem::path file = platform::nativePath(chosen->toStdString());
    try {
        writeTo(file);
        CurrentFile = file;
        setCaption(false);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, QString::fromLocal8Bit(e.what()));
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
    // failed keeps it open with its text. While a file is loading it stays.
    if (!loading_ && FormClose()) hide();
    event->ignore();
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

    s.options.backwards = dlg->SearchBackwards();
    s.options.caseSensitive = dlg->SearchCaseSensitive();
    s.options.fromCaret = dlg->SearchFromCursor();
    s.options.selectedOnly = dlg->SearchInSelectionOnly();
    s.options.wholeWords = dlg->SearchWholeWords();
    s.options.regularExpression = dlg->SearchRegularExpression();
    s.searchText = platform::toCp1252(dlg->SearchText());
    s.searchHistory = platform::toCp1252(dlg->SearchTextHistory());
    if (rdlg) {
        s.replaceText = platform::toCp1252(rdlg->ReplaceText());
        s.replaceHistory = platform::toCp1252(rdlg->ReplaceTextHistory());
    }
    SearchFromCaret = s.options.fromCaret;
    if (!s.searchText.empty()) {
        DoSearchReplaceText(replace, s.options.backwards);
        SearchFromCaret = true;
    }
}

void TSearchReplaceDemoForm::DoSearchReplaceText(bool replace, bool backwards)
{
    StatusBar->clear();
    atelier::MesSearchSettings& s = atelier::MesSearch;
    atelier::MesSearchOptions o = s.options;
    o.backwards = backwards;
    o.fromCaret = SearchFromCaret;

    QTextCursor cursor = SynEditor->textCursor();
    atelier::MesTextState state;
    state.text = oneBytePerChar(editorText());
    state.selStart = static_cast<std::size_t>(cursor.selectionStart());
    state.selEnd = static_cast<std::size_t>(cursor.selectionEnd());
    state.caret = static_cast<std::size_t>(cursor.position());

    HasSearchEngine = true;
    EnginePattern = s.searchText;
    EngineOptions = o;

    atelier::MesSearchCallbacks callbacks;
    QTextCursor edit(SynEditor->document());
    bool editing = false;
    callbacks.confirm = [&](const atelier::MesMatch& m, const atelier::MesTextState&) {
        return SynEditorReplaceText(platform::fromCp1252(s.searchText), platform::fromCp1252(s.replaceText),
                                    static_cast<int>(m.start), static_cast<int>(m.length));
    };
    callbacks.replaced = [&](const std::vector<atelier::MesMatch>& replacements) {
        // All replacements of one command are one step of the editor's undo.
        if (!editing) {
            edit.beginEditBlock();
            editing = true;
        }
        // One change of the document from the first replacement to the end of the last. The text
        // between them is taken from the document itself, so characters the search saw as "?"
        // stay what they are.
        const int spanStart = static_cast<int>(replacements.front().start);
        const int spanEnd = static_cast<int>(replacements.back().start + replacements.back().length);
        edit.setPosition(spanStart);
        edit.setPosition(spanEnd, QTextCursor::KeepAnchor);
        const QString old = edit.selectedText();
        QString changed;
        changed.reserve(old.size());
        int at = spanStart;
        for (const atelier::MesMatch& m : replacements) {
            changed += QStringView(old).mid(at - spanStart, static_cast<int>(m.start) - at);
            changed += platform::fromCp1252(m.replacement);
            at = static_cast<int>(m.start + m.length);
        }
        edit.insertText(changed);
    };
    atelier::MesSearchResult r = atelier::SearchAndReplace(state, s.searchText, s.replaceText, o, replace, callbacks);
    if (editing) edit.endEditBlock();

    QTextCursor after(SynEditor->document());
    if (r.found > 0 && !replace) {
        // The match selected, the caret at its end (forward) or start (backward).
        int anchor = static_cast<int>(backwards ? state.selEnd : state.selStart);
        after.setPosition(anchor);
        after.setPosition(static_cast<int>(state.caret), QTextCursor::KeepAnchor);
    } else {
        after.setPosition(static_cast<int>(std::min<std::size_t>(state.caret, SynEditor->document()->characterCount() - 1)));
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
