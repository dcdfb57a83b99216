// The message-file text editor "Atelier Mes Editor": a plain text editor for whole message files
// with the six description files of the project's "Conf\" folder one click away, search and
// replace, and every visible occurrence of the searched text painted in a highlight colour.
#pragma once

#include <filesystem>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QAction>
#include <QColor>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QSyntaxHighlighter>

#include "atelier/shell/core/MesEditorSearch.h"

class TConfirmReplaceDialog;
class TSearchReplaceDemoForm;

// Braces, numbers and "//" comments of message files.
class MesSyntaxHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit MesSyntaxHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

// The editing control: a typed tab becomes blanks, the lines the user edits (typing, pasting,
// deleting) lose their trailing blanks once the caret has left them (at once for those it is
// not on, at the latest when the file is saved), lines the user did not edit keep theirs;
// Shift+Backspace, Shift+Enter and F1 do nothing; an optional gutter of line numbers. A lone
// carriage return pasted or dropped in stays inside its line, as its symbol.
class MesTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MesTextEdit(QWidget* parent = nullptr);

    // Trims the edited line the caret is still on (before a save or another command).
    void trimEditedLine();

    void setGutterVisible(bool visible);
    bool gutterVisible() const { return gutterVisible_; }
    void setLinesStartZero(bool zero);
    bool linesStartZero() const { return startZero_; }
    int gutterWidth() const;
    // The text of the gutter for a line counted from 0 ("000001" for the first line).
    QString gutterText(int line) const;
    void paintGutter(QPaintEvent* event);

    // Made public for the editor form (the first painted line and the content offset).
    using QPlainTextEdit::blockBoundingGeometry;
    using QPlainTextEdit::contentOffset;
    using QPlainTextEdit::firstVisibleBlock;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Marks the changes made while it lives as the user's edits; at its end, the edited lines
    // the caret is not on are trimmed and the one it is on waits until the caret leaves it.
    class UserEdit {
    public:
        explicit UserEdit(MesTextEdit& edit);
        ~UserEdit();

    private:
        MesTextEdit& edit_;
        bool outer_;
    };
    void contentsChanged(int position, int added);
    void caretMoved();
    // Removes the trailing blanks of these lines, as part of the edit before.
    void trimLines(const std::vector<QTextBlock>& lines);
    void updateGutterGeometry();
    QWidget* gutter_ = nullptr;
    bool gutterVisible_ = false;
    bool startZero_ = false;
    bool userEditing_ = false;
    bool trimming_ = false;
    int editFrom_ = -1;  // the part of the text changed by the user's edit under way
    int editTo_ = -1;
    // The edited line the caret is on (none when the cursor is null).
    QTextCursor editedLine_;
};

// Paints, after the editor painted its lines, every occurrence of the last searched text in
// them, except the one the selection starts at.
class TSearchTextHightlighterSynEditPlugin : public QObject {
    Q_OBJECT
public:
    TSearchTextHightlighterSynEditPlugin(TSearchReplaceDemoForm* form, MesTextEdit* editor);

    // The highlight attribute "SearchText" ("Search Text Highlighter").
    QString Name() const { return "SearchText"; }
    QString DisplayName() const { return "Search Text Highlighter"; }
    QColor Background{255, 170, 120};
    QColor Foreground;  // unset

    // The characters of a line that show: positions from..to (exclusive) in the line.
    struct VisibleRange {
        int line = 0;
        int from = 0;
        int to = 0;
        bool operator==(const VisibleRange&) const = default;
    };

    // Paints the matches inside the visible part of the text. A line is matched against the
    // pattern once per change of its text or of the pattern; repaints reuse the result. Nothing
    // is done again while that part, the text, the pattern and the selection are the same as at
    // the last call.
    void AfterPaint(const std::vector<VisibleRange>& visible);
    // Recomputes them for the part of the text now visible.
    void refresh();
    // Takes the marks away (before an edit of many lines, which would move each of them).
    void clearMarks();
    // The matches painted last: document position and length.
    const std::vector<std::pair<int, int>>& painted() const { return painted_; }
    // How many times a line was matched against the pattern so far.
    std::size_t lineMatchRuns() const { return lineMatchRuns_; }
    // How many times the marks were worked out anew so far.
    std::size_t markBuilds() const { return markBuilds_; }

private:
    void textChanged(int position, int removed, int added);

    struct PaintKey {
        int revision = 0;
        std::vector<VisibleRange> visible;
        int selectionStart = 0;
        bool searched = false;
        std::string pattern;
        atelier::MesSearchOptions options;
        bool operator==(const PaintKey&) const = default;
    };
    std::optional<PaintKey> lastKey_;
    std::size_t markBuilds_ = 0;

    TSearchReplaceDemoForm* form_;
    MesTextEdit* editor_;
    std::vector<std::pair<int, int>> painted_;
    // The matches of each line already matched (line number -> matches), for this pattern.
    std::unordered_map<int, std::vector<atelier::MesMatch>> matches_;
    std::string matchedPattern_;
    atelier::MesSearchOptions matchedOptions_;
    int lineCount_ = 0;
    bool busy_ = false;
    std::size_t lineMatchRuns_ = 0;
};

class TSearchReplaceDemoForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TSearchReplaceDemoForm(QWidget* parent = nullptr);
    ~TSearchReplaceDemoForm() override;

    MesTextEdit* SynEditor = nullptr;
    QLineEdit* StatusBar = nullptr;
    MesSyntaxHighlighter* SynHighlighter = nullptr;
    TSearchTextHightlighterSynEditPlugin* SearchHighlighter = nullptr;

    QMenu* File1 = nullptr;
    QMenu* KnownUnknownNames1 = nullptr;
    QAction* GameVersion1 = nullptr;
    QAction* AtelierVersion1 = nullptr;
    QMenu* DescriptionsText1 = nullptr;
    QAction* GameVersion2 = nullptr;
    QAction* AtelierVersion2 = nullptr;
    QMenu* InternalScriptNames1 = nullptr;
    QAction* GameVersion3 = nullptr;
    QAction* AtelierVersion3 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Quit1 = nullptr;
    QMenu* Search2 = nullptr;
    QAction* Search1 = nullptr;
    QAction* Next1 = nullptr;
    QAction* Prev1 = nullptr;
    QAction* Replace1 = nullptr;
    QMenu* Options1 = nullptr;
    QAction* WordWrap1 = nullptr;
    QAction* ShowLineNumbers1 = nullptr;
    QAction* ZeroStart1 = nullptr;

    // The file last loaded or saved (empty at start).
    std::filesystem::path CurrentFile;
    // Set from the dialog's choice before the first search, true after it.
    bool SearchFromCaret = false;
    // The confirmation box, made when a replacement needs confirming, freed after the command.
    TConfirmReplaceDialog* ConfirmReplaceDialog = nullptr;

    // The search engine's state the highlight reads: whether a search ran, its pattern and options.
    bool HasSearchEngine = false;
    std::string EnginePattern;
    atelier::MesSearchOptions EngineOptions;

    bool isModified() const;
    // Loads a file whole, making it the current file; unsaved changes are dropped. A large file
    // comes in by slices with the progress window up and the event loop running between them
    // (keys and clicks wait, the form stays open); a load asked for meanwhile is not started.
    void loadFile(const std::filesystem::path& file);
    // How long a search, replace or save runs before the progress window comes up.
    static inline qint64 ProgressDelayMs = 300;
    // True while a long command (load, search, replace, save) runs with the event loop turning.
    bool busy() const { return busy_; }
    // Asked before the program ends: a visible editor asks about its unsaved text as its closing
    // does; false when it stays open (the save failed or was cancelled, or a command runs).
    bool agreesToEndProgram();
    // The editor's text as it is kept (lines joined by "\n"), every character as typed or loaded.
    QString editorText() const;

public slots:
    void FormCreate();
    // Asks to save unsaved changes; false when the save failed (the form then stays open).
    bool FormClose();
    void GameVersion1Click();
    void GameVersion2Click();
    void GameVersion3Click();
    void AtelierVersion1Click();
    void AtelierVersion2Click();
    void AtelierVersion3Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Quit1Click();
    void Search1Click();
    void Next1Click();
    void Prev1Click();
    void Replace1Click();
    void WordWrap1Click();
    void ShowLineNumbers1Click();
    void ZeroStart1Click();
    void SynEditorChange();

public:
    // Asked by the search for each match while replacing with confirmation.
    atelier::MesReplaceAction SynEditorReplaceText(const QString& search, const QString& replace, int position,
                                                   int length);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class LongWork;
    void loadFixedFile(const char* relative);
    void writeTo(const std::filesystem::path& file);
    void setCaption(bool modified);
    // Asks to save unsaved changes and saves on Yes; false when that save failed or had nowhere
    // to write and Save As was cancelled.
    bool askToSaveChanges();
    // Writes the current file when it exists; false (after saying why) when writing failed.
    // Without a file to write: nothing happens (true), or, with `orSaveAs`, Save As is offered.
    bool saveCurrentFile(bool orSaveAs = false);
    // Save As; false when cancelled or when writing failed.
    bool saveAs();
    void ShowSearchReplaceDialog(bool replace);
    void DoSearchReplaceText(bool replace, bool backwards);
    bool busy_ = false;
    bool loadingText_ = false;  // the text of a file goes in: no change of the text to mark
};
