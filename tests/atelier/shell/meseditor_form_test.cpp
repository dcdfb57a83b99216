// The message-file text editor form, driven through its handlers: files, the modified mark,
// search and replace through the dialogs, and the highlight of the searched text.
#include <algorithm>
#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "shell_fixture.h"
#include "meseditor_keys.h"
#include "atelier/shell/forms/MesEditorModal.h"
#include "atelier/shell/forms/ConfirmReplaceDialog.h"
#include "atelier/shell/forms/MesEditorForm.h"
#include "atelier/shell/forms/ProgressForm.h"
#include "atelier/shell/forms/SearchTextDialog.h"
#include "tests/support/OddNames.h"
#include "tests/support/ScriptedDialogs.h"

using namespace atelier;

namespace {

class MesEditorTest : public shelltest::ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        MesSearch = MesSearchSettings{};
        testsupport::writeFile(conf("description.mes"), std::string("{100}{Sword}\r\n{101}{Long sword}  // x\r\n{102}{Axe}\r\n"));
        testsupport::writeFile(conf("gamedesc.mes"), std::string("{1}{Game}\r\n"));
        form = std::make_unique<TSearchReplaceDemoForm>();
        form->resize(700, 500);
        form->show();
    }
    void TearDown() override
    {
        atelierforms::setModalHandler({});
        TSearchReplaceDemoForm::ProgressDelayMs = 300;
        form.reset();
        ProjectTest::TearDown();
    }
    // Answers the next search or replace dialog with these texts and options.
    void answerSearch(const QString& text, const QString& replace = {}, bool backwards = false,
                      bool fromCaret = false, bool regularExpression = false)
    {
        atelierforms::setModalHandler([=, this](QDialog& d) {
            if (auto* c = dynamic_cast<TConfirmReplaceDialog*>(&d)) {
                confirmations.push_back(c->lblConfirmation->text());
                int a = confirmAnswers.empty() ? int(TConfirmReplaceDialog::mrCancel) : confirmAnswers.front();
                if (!confirmAnswers.empty()) confirmAnswers.erase(confirmAnswers.begin());
                return a;
            }
            auto& s = dynamic_cast<TTextSearchDialog&>(d);
            seenHistory = s.SearchTextHistory();
            s.setSearchText(text);
            s.setSearchBackwards(backwards);
            s.setSearchFromCursor(fromCaret);
            s.setSearchRegularExpression(regularExpression);
            if (auto* r = dynamic_cast<TTextReplaceDialog*>(&d)) r->setReplaceText(replace);
            s.accept();
            return s.result();  // as exec() would: Rejected when OK did not close the dialog
        });
    }
    QString selected() const { return form->SynEditor->textCursor().selectedText(); }
    int selectionStart() const { return form->SynEditor->textCursor().selectionStart(); }
    QString text() const { return form->SynEditor->toPlainText(); }
    void type(const QString& t) { form->SynEditor->insertPlainText(t); }

    std::unique_ptr<TSearchReplaceDemoForm> form;
    std::vector<int> confirmAnswers;
    QStringList confirmations;
    QString seenHistory;
};

TEST_F(MesEditorTest, FixedFilesLoadWithoutAskingWhileOpenAsksToSaveChanges)
{
    testsupport::ScriptedDialogs dialogs;
    form->AtelierVersion1Click();
    EXPECT_EQ(form->windowTitle().toStdString(), "Atelier Mes Editor - " + conf("description.mes").string());
    EXPECT_EQ(text(), "{100}{Sword}\n{101}{Long sword}  // x\n{102}{Axe}");
    type("x");
    EXPECT_TRUE(form->windowTitle().endsWith(" *"));
    form->GameVersion1Click();  // changes dropped, no question
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(text(), "{1}{Game}");
    EXPECT_FALSE(form->isModified());

    type("y");
    dialogs.answer(platform::MsgResult::No);
    dialogs.answerFile(QString::fromStdString(conf("description.mes").string()));
    form->Open1Click();
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].caption, "File Not Saved");
    EXPECT_EQ(dialogs.asked()[0].text, "The current file has been modified, would you like to save it?");
    EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Question);
    EXPECT_EQ(dialogs.asked()[1].caption, "Open Mes File");
    EXPECT_EQ(read(conf("gamedesc.mes")), "{1}{Game}\r\n");  // "No" saved nothing
    EXPECT_TRUE(text().startsWith("{100}"));
}

TEST_F(MesEditorTest, SaveWritesTheLinesBackByteForByteAndDropsTheMark)
{
    // Windows-1252 bytes and a comment survive a load and a save unchanged.
    std::string original = "{7}{Caf\xE9}\r\n\r\n// note\r\n{8}{x}\r\n";
    testsupport::writeFile(conf("oname.mes"), original);
    form->AtelierVersion3Click();
    type(" ");
    form->SynEditor->undo();
    EXPECT_TRUE(form->isModified());
    form->Save1Click();
    EXPECT_EQ(read(conf("oname.mes")), original);
    EXPECT_FALSE(form->isModified());

    // Closing with changes asks; Yes saves, and the form only hides.
    form->SynEditor->moveCursor(QTextCursor::End);
    type("\n{9}{y}");
    testsupport::ScriptedDialogs dialogs;
    dialogs.answer(platform::MsgResult::Yes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(read(conf("oname.mes")), original + "{9}{y}\r\n");
    EXPECT_TRUE(text().endsWith("{9}{y}"));
}

TEST_F(MesEditorTest, AFailedSaveEndsTheCommandThatAskedForItAndKeepsTheText)
{
    const std::string original = "{1}{Game}\r\n";
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                          std::filesystem::perms::others_read;
    // Open (Ctrl+O), Quit (Ctrl+Q) and closing the window, each answered "Yes" to "save?".
    struct Case {
        const char* name;
        std::function<void(TSearchReplaceDemoForm&)> command;
    };
    const Case cases[] = {
        {"Open", [](TSearchReplaceDemoForm& f) { f.Open1->trigger(); }},
        {"Quit", [](TSearchReplaceDemoForm& f) { f.Quit1->trigger(); }},
        {"Close", [](TSearchReplaceDemoForm& f) { f.close(); }},
    };
    for (const Case& c : cases) {
        std::filesystem::permissions(conf("gamedesc.mes"), std::filesystem::perms::owner_all);
        testsupport::writeFile(conf("gamedesc.mes"), original);
        form->show();
        form->GameVersion1Click();
        std::filesystem::permissions(conf("gamedesc.mes"), readOnly);
        form->SynEditor->moveCursor(QTextCursor::End);
        type("x");
        testsupport::ScriptedDialogs dialogs;
        dialogs.answer(platform::MsgResult::Yes);
        c.command(*form);
        // The question, then the box saying why the save failed, and nothing after it: no Open
        // dialog, the window still up with the edited text and its mark.
        ASSERT_EQ(dialogs.asked().size(), 2u) << c.name;
        EXPECT_EQ(dialogs.asked()[0].caption, "File Not Saved") << c.name;
        EXPECT_EQ(dialogs.asked()[1].icon, platform::MsgIcon::Error) << c.name;
        EXPECT_TRUE(dialogs.asked()[1].text.contains("read-only")) << c.name;
        EXPECT_TRUE(form->isVisible()) << c.name;
        EXPECT_EQ(text(), "{1}{Game}x") << c.name;
        EXPECT_TRUE(form->isModified()) << c.name;
        EXPECT_EQ(read(conf("gamedesc.mes")), original) << c.name;
    }
    std::filesystem::permissions(conf("gamedesc.mes"), std::filesystem::perms::owner_all);
}

TEST_F(MesEditorTest, ALoneCarriageReturnInsideALineIsKept)
{
    const std::string original = "{4}{lone\rcr}\r\n{5}{x\ry\rz}\r\n";
    testsupport::writeFile(conf("oname.mes"), original);
    form->AtelierVersion3Click();
    EXPECT_EQ(form->SynEditor->document()->blockCount(), 2);  // still two lines
    form->SynEditor->moveCursor(QTextCursor::End);
    type("w");
    form->Save1Click();
    EXPECT_EQ(read(conf("oname.mes")), "{4}{lone\rcr}\r\n{5}{x\ry\rz}w\r\n");
}

// A letter the game's code page lacks is never saved as "?": the save is refused with a message
// naming it, the file keeps its bytes and the edits stay; a letter it holds is saved in it.
TEST_F(MesEditorTest, SaveRefusesALetterTheGamesCodePageLacksAndKeepsTheFile)
{
    const std::string original = "{7}{Caf\xE9}\r\n";
    testsupport::writeFile(conf("oname.mes"), original);
    form->AtelierVersion3Click();
    form->SynEditor->moveCursor(QTextCursor::End);
    type(QString::fromUtf8("\n{8}{\u0414\u043e\u043c}"));
    testsupport::ScriptedDialogs dialogs;
    form->Save1Click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8("{8}{\u0414\u043e\u043c}"))) << dialogs.last()->text.toStdString();
    EXPECT_EQ(read(conf("oname.mes")), original);
    EXPECT_TRUE(form->isModified());

    form->SynEditor->selectAll();
    type(QString::fromUtf8("{7}{Caf\u00e9}\n{8}{\u00c9t\u00e9}"));
    form->Save1Click();
    EXPECT_EQ(read(conf("oname.mes")), original + "{8}{\xC9t\xE9}\r\n");
}

TEST_F(MesEditorTest, SaveWithoutAnExistingCurrentFileWritesNothing)
{
    testsupport::ScriptedDialogs dialogs;
    type("{1}{a}");
    form->Save1Click();  // no current file
    form->AtelierVersion1Click();
    std::filesystem::remove(conf("description.mes"));
    type("z");
    form->Save1Click();
    EXPECT_FALSE(std::filesystem::exists(conf("description.mes")));
    EXPECT_TRUE(form->isModified());
    EXPECT_TRUE(dialogs.asked().empty());

    dialogs.answerFile(QString::fromStdString((tmp / "new.mes").string()));
    form->SaveAs1Click();
    EXPECT_EQ(read(tmp / "new.mes").substr(0, 1), "z");
    EXPECT_EQ(form->CurrentFile, tmp / "new.mes");
    EXPECT_FALSE(form->isModified());
}

TEST_F(MesEditorTest, MissingFixedFileIsReportedAndTheTextStays)
{
    testsupport::ScriptedDialogs dialogs;
    form->AtelierVersion1Click();
    form->AtelierVersion2Click();  // "Conf\item_effect.mes" does not exist
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(text().startsWith("{100}"));
    EXPECT_EQ(form->CurrentFile, conf("description.mes"));
}

TEST_F(MesEditorTest, SearchSelectsMatchesAndNextAndPreviousContinueFromTheCaret)
{
    form->AtelierVersion1Click();
    answerSearch("SWORD");
    form->Search1Click();
    EXPECT_EQ(selected(), "Sword");
    EXPECT_EQ(selectionStart(), 6);
    EXPECT_TRUE(form->StatusBar->text().isEmpty());
    form->Next1Click();
    EXPECT_EQ(selectionStart(), 24);
    form->Next1Click();
    EXPECT_EQ(form->StatusBar->text(), " Text not found");
    form->Prev1Click();
    EXPECT_EQ(selectionStart(), 24);
    EXPECT_TRUE(form->StatusBar->text().isEmpty());
    form->Prev1Click();
    EXPECT_EQ(selectionStart(), 6);

    // The history offered next time holds the text once, newest first.
    answerSearch("Axe");
    form->Search1Click();
    EXPECT_EQ(seenHistory, "SWORD");
    answerSearch("sword");
    form->Search1Click();
    EXPECT_EQ(seenHistory, "Axe\r\nSWORD");
    EXPECT_EQ(MesSearch.searchHistory, "sword\r\nAxe");
}

TEST_F(MesEditorTest, EmptySearchTextDoesNothingButNextReportsNotFound)
{
    form->AtelierVersion1Click();
    form->StatusBar->setText("old");
    answerSearch("");
    form->Search1Click();
    EXPECT_TRUE(form->StatusBar->text().isEmpty());
    EXPECT_TRUE(selected().isEmpty());
    form->Next1Click();
    EXPECT_EQ(form->StatusBar->text(), " Text not found");

    // A cancelled dialog changes no setting.
    atelierforms::setModalHandler([](QDialog&) { return int(QDialog::Rejected); });
    MesSearch.searchText = "kept";
    form->Search1Click();
    EXPECT_EQ(MesSearch.searchText, "kept");
}

TEST_F(MesEditorTest, ReplaceAsksAtEachMatchAndYesToAllReplacesTheRest)
{
    testsupport::writeFile(conf("oname.mes"), std::string("{1}{a}\r\n{2}{a}\r\n{3}{a}\r\n{4}{a}\r\n"));
    form->AtelierVersion3Click();
    confirmAnswers = {TConfirmReplaceDialog::mrNo, TConfirmReplaceDialog::mrYes, TConfirmReplaceDialog::mrYesToAll};
    answerSearch("{a}", "{b}");
    form->Replace1Click();
    EXPECT_EQ(text(), "{1}{a}\n{2}{b}\n{3}{b}\n{4}{b}");
    ASSERT_EQ(confirmations.size(), 3u);
    EXPECT_EQ(confirmations[0], "Replace this occurence of \"{a}\"?");
    EXPECT_EQ(form->ConfirmReplaceDialog, nullptr);  // freed after the command
    EXPECT_TRUE(form->isModified());
    // One undo step takes back the whole command.
    form->SynEditor->undo();
    EXPECT_EQ(text(), "{1}{a}\n{2}{a}\n{3}{a}\n{4}{a}");
}

TEST_F(MesEditorTest, CancelStopsAndAnEqualReplacementAsksNothing)
{
    form->AtelierVersion1Click();
    confirmAnswers = {TConfirmReplaceDialog::mrYes, TConfirmReplaceDialog::mrCancel};
    answerSearch("}{", "} {");
    form->Replace1Click();
    EXPECT_EQ(text(), "{100} {Sword}\n{101}{Long sword}  // x\n{102}{Axe}");
    EXPECT_EQ(confirmations.size(), 2u);

    confirmations.clear();
    QString before = text();
    answerSearch("Axe", "Axe");
    form->Replace1Click();
    EXPECT_EQ(text(), before);
    EXPECT_TRUE(confirmations.isEmpty());
}

TEST_F(MesEditorTest, HighlightPaintsEveryVisibleMatchButTheSelectedOne)
{
    form->AtelierVersion1Click();
    EXPECT_TRUE(form->SearchHighlighter->painted().empty());  // no search yet
    answerSearch("sword");
    form->Search1Click();
    ASSERT_EQ(selectionStart(), 6);
    form->SearchHighlighter->refresh();
    ASSERT_EQ(form->SearchHighlighter->painted().size(), 1u);
    EXPECT_EQ(form->SearchHighlighter->painted()[0], std::make_pair(24, 5));
    EXPECT_EQ(form->SearchHighlighter->Background, QColor(255, 170, 120));
    form->Next1Click();
    form->SearchHighlighter->refresh();
    ASSERT_EQ(form->SearchHighlighter->painted().size(), 1u);
    EXPECT_EQ(form->SearchHighlighter->painted()[0].first, 6);
    EXPECT_EQ(form->SynEditor->extraSelections().size(), 1);
}

TEST_F(MesEditorTest, TabsBecomeBlanksEnterTrimsTheLineAndShiftEnterDoesNothing)
{
    auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(form->SynEditor, &e);
    };
    type("ab");
    press(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(text(), "ab      ");
    type("c   ");
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(text(), "ab      c\n");
    press(Qt::Key_Return, Qt::ShiftModifier, "\r");
    press(Qt::Key_Backspace, Qt::ShiftModifier, "\b");
    press(Qt::Key_F1);
    EXPECT_EQ(text(), "ab      c\n");
}

TEST_F(MesEditorTest, OptionsFlipTheEditorAndTheirCheckMarks)
{
    EXPECT_FALSE(form->SynEditor->gutterVisible());
    form->ShowLineNumbers1Click();
    EXPECT_TRUE(form->SynEditor->gutterVisible());
    EXPECT_TRUE(form->ShowLineNumbers1->isChecked());
    EXPECT_EQ(form->SynEditor->gutterText(0), "000001");
    form->ZeroStart1Click();
    EXPECT_EQ(form->SynEditor->gutterText(0), "000000");
    EXPECT_TRUE(form->ZeroStart1->isChecked());
    form->WordWrap1Click();
    EXPECT_EQ(form->SynEditor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(form->WordWrap1->isChecked());
    form->WordWrap1Click();
    EXPECT_FALSE(form->WordWrap1->isChecked());
}

TEST_F(MesEditorTest, EveryByteSurvivesLoadEditElsewhereAndSave)
{
    std::string all;
    for (int b = 1; b <= 0xFF; ++b)
        if (b != '\n' && b != '\r') all += static_cast<char>(b);
    const std::string file = "{1}{" + all + "}\r\n{2}{x}\r\n" + all + "\r\n";
    testsupport::writeFile(conf("description.mes"), file);
    form->AtelierVersion1Click();
    QTextCursor c(form->SynEditor->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    form->SynEditor->setTextCursor(c);
    type("y");
    form->Save1Click();
    EXPECT_FALSE(form->isModified());
    std::string expected = "{1}{" + all + "}\r\n{2}{x}y\r\n" + all + "\r\n";
    std::string saved = read(conf("description.mes"));
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(saved[i]), static_cast<unsigned char>(expected[i])) << "at " << i;
}

TEST_F(MesEditorTest, AnInvalidPatternReportsThePatternError)
{
    form->AtelierVersion1Click();
    answerSearch("(sword", {}, false, false, true);
    form->Search1Click();
    EXPECT_NE(form->StatusBar->text(), " Text not found");
    EXPECT_TRUE(form->StatusBar->text().contains("(sword")) << form->StatusBar->text().toStdString();
    // A valid pattern that finds nothing still says so.
    answerSearch("s[0-9]+d", {}, false, false, true);
    form->Search1Click();
    EXPECT_EQ(form->StatusBar->text(), " Text not found");
}

TEST_F(MesEditorTest, AHugeLineUnderARegularExpressionIsFoundWithoutACrash)
{
    testsupport::writeFile(conf("description.mes"), "{1}{" + std::string(100000, 'a') + "}\r\n");
    form->AtelierVersion1Click();
    answerSearch("[a-z]+", {}, false, false, true);
    form->Search1Click();
    EXPECT_EQ(selected().size(), 100000);
    form->SearchHighlighter->refresh();
}

TEST_F(MesEditorTest, TheHighlightMatchesOncePerChangeOfTextOrPattern)
{
    std::string lines;
    for (int i = 0; i < 40; ++i) {
        for (int w = 0; w < 600; ++w) lines += "word ";
        lines += "\r\n";
    }
    testsupport::writeFile(conf("description.mes"), lines);
    form->AtelierVersion1Click();
    answerSearch(".+q", {}, false, false, true);
    form->Search1Click();
    EXPECT_EQ(form->StatusBar->text(), " Text not found");
    const std::size_t afterSearch = form->SearchHighlighter->lineMatchRuns();
    EXPECT_GT(afterSearch, 0u);
    // Repaints (a caret blink, a scroll back and forth) match nothing again.
    for (int i = 0; i < 5; ++i) {
        form->SearchHighlighter->refresh();
        emit form->SynEditor->updateRequest(form->SynEditor->viewport()->rect(), 0);
    }
    form->SynEditor->moveCursor(QTextCursor::Down);
    EXPECT_EQ(form->SearchHighlighter->lineMatchRuns(), afterSearch);
    // A change of the text matches again, the changed line only.
    form->SynEditor->moveCursor(QTextCursor::EndOfLine);
    type("q");
    EXPECT_GT(form->SearchHighlighter->lineMatchRuns(), afterSearch);
    EXPECT_LE(form->SearchHighlighter->lineMatchRuns(), afterSearch + 2);
    ASSERT_FALSE(form->SearchHighlighter->painted().empty());
}

// "a a a ... a" on one long line: 20000 matches of "a".
std::string manyMatchesLine()
{
    std::string line = "{1}{";
    for (int i = 0; i < 20000; ++i) line += "a ";
    return line + "}";
}

TEST_F(MesEditorTest, YesToAllReplacesEveryMatchInOneEditOfTheDocument)
{
    testsupport::writeFile(conf("gamedesc.mes"), "{0}{x}\r\n" + manyMatchesLine() + "\r\n{2}{a}\r\n");
    form->GameVersion1Click();
    int changes = 0;
    QObject::connect(form->SynEditor->document(), &QTextDocument::contentsChange, [&](int, int, int) { ++changes; });
    confirmAnswers = {TConfirmReplaceDialog::mrYesToAll};
    answerSearch("a", "b");
    form->Replace1Click();
    EXPECT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(changes, 1);
    std::string expected = manyMatchesLine();
    std::replace(expected.begin(), expected.end(), 'a', 'b');
    EXPECT_EQ(text().toStdString(), "{0}{x}\n" + expected + "\n{2}{b}");
    // The caret after the last replacement.
    EXPECT_EQ(form->SynEditor->textCursor().position(), static_cast<int>(text().size()) - 1);
    form->Save1Click();
    EXPECT_EQ(read(conf("gamedesc.mes")), "{0}{x}\r\n" + expected + "\r\n{2}{b}\r\n");
    form->SynEditor->undo();  // one step back to the text before the command
    EXPECT_EQ(text().toStdString(), "{0}{x}\n" + manyMatchesLine() + "\n{2}{a}");
}

TEST_F(MesEditorTest, OnlyTheVisibleMatchesAreMarkedAndAnIdleEditorMarksNothingAgain)
{
    testsupport::writeFile(conf("gamedesc.mes"), manyMatchesLine() + "\r\n");
    form->GameVersion1Click();
    answerSearch("a");
    form->Search1Click();
    ASSERT_EQ(selectionStart(), 4);
    const auto& painted = form->SearchHighlighter->painted();
    // The window shows a hundred characters or so of the line, not its 20000 matches.
    ASSERT_FALSE(painted.empty());
    EXPECT_LT(painted.size(), 500u);
    EXPECT_LT(painted.back().first, 2000);
    // Caret blinks and repaints of an unchanged view work nothing out again.
    const std::size_t builds = form->SearchHighlighter->markBuilds();
    const std::size_t runs = form->SearchHighlighter->lineMatchRuns();
    for (int i = 0; i < 5; ++i) emit form->SynEditor->updateRequest(form->SynEditor->viewport()->rect(), 0);
    QApplication::processEvents();
    EXPECT_EQ(form->SearchHighlighter->markBuilds(), builds);
    // Scrolled to the middle of the line: the matches there are marked, from the line matched once.
    QScrollBar* bar = form->SynEditor->horizontalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    form->SearchHighlighter->refresh();
    ASSERT_FALSE(painted.empty());
    EXPECT_LT(painted.size(), 500u);
    EXPECT_GT(painted.front().first, 15000);
    EXPECT_LT(painted.back().first, 25000);
    EXPECT_EQ(form->SearchHighlighter->lineMatchRuns(), runs);
}

bool isOrHolds(const QWidget* box, const QWidget* w)
{
    return w && (w == box || box->isAncestorOf(w));
}

TEST_F(MesEditorTest, TabInTheReplaceDialogGoesFromTheSearchTextToTheReplaceText)
{
    form->AtelierVersion1Click();
    std::vector<QString> order;
    atelierforms::setModalHandler([&](QDialog& d) {
        auto& r = dynamic_cast<TTextReplaceDialog&>(d);
        r.show();
        QApplication::processEvents();
        EXPECT_TRUE(isOrHolds(r.cbSearchText, r.focusWidget()));
        for (int i = 0; i < 3; ++i) {
            meseditortest::pressKey(r.focusWidget(), Qt::Key_Tab, Qt::NoModifier, "\t");
            QWidget* at = r.focusWidget();
            order.push_back(isOrHolds(r.cbReplaceText, at) ? "replace" : at ? at->objectName() : "");
        }
        return int(QDialog::Rejected);
    });
    form->Replace1Click();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "replace");
    EXPECT_NE(order[1], "replace");
}

TEST_F(MesEditorTest, TheSearchDialogOpensWithTheLastSearchTextSelectedSoTypingReplacesIt)
{
    form->AtelierVersion1Click();
    answerSearch("Sword");
    form->Search1Click();
    for (bool replace : {false, true}) {
        QString typed;
        atelierforms::setModalHandler([&](QDialog& d) {
            auto& s = dynamic_cast<TTextSearchDialog&>(d);
            s.show();
            QApplication::processEvents();
            EXPECT_EQ(s.SearchText(), "Sword");
            for (QChar c : QString("Axe")) meseditortest::pressKey(s.focusWidget(), c.unicode(), Qt::NoModifier, QString(c));
            typed = s.SearchText();
            return int(QDialog::Rejected);
        });
        if (replace)
            form->Replace1Click();  // Ctrl+R
        else
            form->Search1->trigger();  // Ctrl+F
        EXPECT_EQ(typed, "Axe") << replace;
    }
}

TEST_F(MesEditorTest, TheConfirmationBoxLeavesTheMatchItAsksAboutInSight)
{
    // A search text long enough to wrap the question over several lines; its matches near the
    // top (the box goes below) and in the lower third of the window (the box goes above).
    std::string longText = "{";
    for (int i = 0; i < 40; ++i) longText += "qq ";
    longText += "}";
    std::string file;
    for (int i = 0; i < 40; ++i) file += (i == 1 || i == 22 ? longText : "{" + std::to_string(i) + "}{x}") + "\r\n";
    testsupport::writeFile(conf("description.mes"), file);
    form->AtelierVersion1Click();
    QApplication::processEvents();
    std::vector<std::pair<QRect, QRect>> seen;  // the box, the line of the match
    atelierforms::setModalHandler([&](QDialog& d) {
        if (auto* c = dynamic_cast<TConfirmReplaceDialog*>(&d)) {
            c->show();
            QApplication::processEvents();
            QTextCursor at = form->SynEditor->textCursor();
            at.setPosition(at.selectionStart());
            QRect line = form->SynEditor->cursorRect(at);
            line = QRect(form->SynEditor->viewport()->mapToGlobal(line.topLeft()),
                         QSize(form->SynEditor->viewport()->width(), form->SynEditor->fontMetrics().height()));
            seen.emplace_back(c->frameGeometry(), line);
            c->hide();
            return int(TConfirmReplaceDialog::mrNo);
        }
        auto& r = dynamic_cast<TTextReplaceDialog&>(d);
        r.setSearchText(QString::fromStdString(longText));
        r.setReplaceText("z");
        r.accept();
        return int(QDialog::Accepted);
    });
    form->Replace1Click();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& [box, line] : seen) {
        EXPECT_GT(box.height(), 0);
        EXPECT_FALSE(box.intersects(line)) << "box " << box.y() << "+" << box.height() << " line " << line.y();
    }
    EXPECT_GT(seen[0].first.top(), seen[0].second.bottom());  // below the match near the top
    EXPECT_LT(seen[1].first.bottom(), seen[1].second.top());  // above the one further down
}

// Message lines ({N}{text} CR LF) to about the given size, with a Windows-1252 letter, a lone
// carriage return and an empty line among them.
std::string largeMessageFile(std::size_t size)
{
    std::string bytes = "{0}{Caf\xE9}\r\n{1}{lone\rcr}\r\n\r\n";
    for (int i = 2; bytes.size() < size; ++i)
        bytes += "{" + std::to_string(i) + "}{The " + std::to_string(i) + "th line of a long list}\r\n";
    return bytes;
}

// What a timer of the program sees each time it runs while a file loads.
struct LoadSample {
    bool progressShown = false;
    QString status;
    int lines = 0;
};

// A large file opened with File > Open: the progress window comes up and repaints with a growing
// figure while the text comes in, the program's timers go on running, and the window goes once
// the text is whole. Saved without an edit, the file is written back byte for byte.
TEST_F(MesEditorTest, ALargeFileOpensWithTheProgressWindowGoingOnAndSavesBackByteForByte)
{
    const std::string original = largeMessageFile(3 * 1024 * 1024);
    testsupport::writeFile(conf("big.mes"), original);
    TForm14 progress;
    int progressPaints = 0;
    struct PaintCounter : QObject {
        int& paints;
        explicit PaintCounter(int& p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter(progressPaints);
    progress.Label1->installEventFilter(&counter);

    std::vector<LoadSample> samples;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        samples.push_back({progress.isVisible(), progress.Label1->text(), form->SynEditor->document()->blockCount()});
    });
    testsupport::ScriptedDialogs dialogs;
    dialogs.answerFile(QString::fromStdString(conf("big.mes").string()));
    sampler.start();
    form->Open1->trigger();
    sampler.stop();

    const int lines = form->SynEditor->document()->blockCount();
    EXPECT_EQ(lines, static_cast<int>(std::count(original.begin(), original.end(), '\n')));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(form->isModified());
    EXPECT_EQ(form->SynEditor->textCursor().position(), 0);
    // Seen while loading: the window up, its figure growing, the text not yet whole.
    std::vector<int> figures;
    for (const LoadSample& s : samples) {
        if (s.lines >= lines) continue;
        EXPECT_TRUE(s.progressShown);
        ASSERT_TRUE(s.status.startsWith("Loading big.mes ... ") && s.status.endsWith(" %")) << s.status.toStdString();
        const int figure = s.status.mid(20, s.status.size() - 22).toInt();
        if (figures.empty() || figures.back() != figure) figures.push_back(figure);
    }
    ASSERT_GE(figures.size(), 3u);
    EXPECT_TRUE(std::is_sorted(figures.begin(), figures.end()));
    EXPECT_LT(figures.back(), 100);
    EXPECT_GE(progressPaints, static_cast<int>(figures.size()));

    form->Save1->trigger();
    EXPECT_TRUE(dialogs.asked().size() == 1u);  // the Open dialog only
    EXPECT_EQ(read(conf("big.mes")), original);
    // The load made no undo step: the text cannot be undone to a part of itself.
    EXPECT_FALSE(form->SynEditor->document()->isUndoAvailable());
}

// The window closed while a large file loads (the window manager's close comes in while keys and
// clicks wait) stays open: no "save?" question, no save of a part of the text over the file that
// was shown before, which still carries unsaved changes.
TEST_F(MesEditorTest, TheFormStaysOpenWhenClosedWhileALargeFileLoads)
{
    testsupport::writeFile(conf("gamedesc.mes"), largeMessageFile(2 * 1024 * 1024));
    form->AtelierVersion1Click();
    type("x");
    ASSERT_TRUE(form->isModified());
    const std::string before = read(conf("description.mes"));
    TForm14 progress;
    int closes = 0;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        ++closes;
        form->close();
    });
    testsupport::ScriptedDialogs dialogs;  // answers nothing: any question fails the test
    closer.start();
    form->GameVersion1Click();
    closer.stop();
    EXPECT_GE(closes, 2);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(read(conf("description.mes")), before);
    EXPECT_EQ(form->windowTitle().toStdString(), "Atelier Mes Editor - " + conf("gamedesc.mes").string());
}

// The search and replace texts are game text: a letter the code page lacks is refused by the
// dialog with a box naming it, and nothing is searched, replaced or kept in a history.
TEST_F(MesEditorTest, SearchAndReplaceTextsWithALetterTheCodePageLacksAreRefused)
{
    const std::string original = "{1}{What?}\r\n{2}{Who? Why?}\r\n{3}{banana}\r\n";
    testsupport::writeFile(conf("oname.mes"), original);
    const QString o2 = QString::fromUtf8("\u0151");  // o with double acute
    const QString de = QString::fromUtf8("\u0434");  // Cyrillic de
    struct Case {
        const char* name;
        bool replace;
        QString search;
        QString with;
        QString letter;
    };
    const Case cases[] = {
        {"search text", true, o2, "o", o2},
        {"replace text", true, "a", o2, o2},
        {"search dialog", false, "x" + de, {}, de},
    };
    for (const Case& c : cases) {
        form->AtelierVersion3Click();
        MesSearch = MesSearchSettings{};
        confirmAnswers = {TConfirmReplaceDialog::mrYesToAll};
        confirmations.clear();
        testsupport::ScriptedDialogs dialogs;
        answerSearch(c.search, c.with);
        if (c.replace)
            form->Replace1->trigger();
        else
            form->Search1->trigger();
        ASSERT_EQ(dialogs.asked().size(), 1u) << c.name;
        EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Error) << c.name;
        EXPECT_TRUE(dialogs.asked()[0].text.contains("\"" + c.letter + "\"")) << dialogs.asked()[0].text.toStdString();
        EXPECT_TRUE(confirmations.isEmpty()) << c.name;
        EXPECT_EQ(MesSearch.searchText, "") << c.name;
        EXPECT_EQ(MesSearch.searchHistory, "") << c.name;
        EXPECT_EQ(MesSearch.replaceHistory, "") << c.name;
        EXPECT_FALSE(form->isModified()) << c.name;
        EXPECT_EQ(text().toStdString(), "{1}{What?}\n{2}{Who? Why?}\n{3}{banana}") << c.name;
    }
    // Letters the code page holds are searched and replaced as ever.
    answerSearch(QString::fromUtf8("\u00e9"), QString::fromUtf8("\u20ac"));
    confirmAnswers = {TConfirmReplaceDialog::mrYesToAll};
    form->SynEditor->selectAll();
    type(QString::fromUtf8("{1}{Caf\u00e9}"));
    form->Replace1Click();
    form->Save1Click();
    EXPECT_EQ(read(conf("oname.mes")), "{1}{Caf\x80}\r\n");
}

// A carriage return inside a line stays inside it whatever brings it: a regular expression's
// replacement that carries it ($&, $1, $`, $'), or a paste.
TEST_F(MesEditorTest, ALoneCarriageReturnStaysInItsLineWhateverBringsIt)
{
    struct Case {
        QString pattern;
        QString with;
        std::string saved;
    };
    const Case cases[] = {
        {"lone.cr", "[$&]", "{4}{[lone\rcr]}\r\n{5}{x}\r\n"},
        {"(lone.cr)", "<$1>", "{4}{<lone\rcr>}\r\n{5}{x}\r\n"},
        {"cr}", "$`}", "{4}{lone\r{4}{lone\r}\r\n{5}{x}\r\n"},
        {"lone", "$'", "{4}{\rcr}\rcr}\r\n{5}{x}\r\n"},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(conf("oname.mes"), std::string("{4}{lone\rcr}\r\n{5}{x}\r\n"));
        form->AtelierVersion3Click();
        confirmAnswers = {TConfirmReplaceDialog::mrYesToAll};
        answerSearch(c.pattern, c.with, false, false, true);
        form->Replace1Click();
        EXPECT_EQ(form->SynEditor->document()->blockCount(), 2) << c.pattern.toStdString();
        form->Save1Click();
        EXPECT_EQ(read(conf("oname.mes")), c.saved) << c.pattern.toStdString();
        // Undone, the text is the file's again.
        form->SynEditor->undo();
        EXPECT_EQ(text().toStdString(), "{4}{lone\u240Dcr}\n{5}{x}" ) << c.pattern.toStdString();
    }
    // Pasted: "a" CR "b" is one line; CR LF still ends a line.
    form->SynEditor->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText("a\rb\r\n{6}{y}");
    meseditortest::pressKey(form->SynEditor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->SynEditor->document()->blockCount(), 3);
    form->Save1Click();
    EXPECT_EQ(read(conf("oname.mes")), "{4}{lone\rcr}\r\n{5}{x}a\rb\r\n{6}{y}\r\n");
}

// A regular expression's replacement that copies typed letters the code page lacks ($&, $1, $`,
// $') keeps them as they were typed: the save then refuses them, naming the line, instead of
// writing other bytes in their place.
TEST_F(MesEditorTest, AReplacementCopiesLettersTheCodePageLacksAsTheyWereTyped)
{
    const QString dom = QString::fromUtf8("\u0434\u043e\u043c");  // Cyrillic, typed
    struct Case {
        QString pattern;
        QString with;
        QString expected;
    };
    const Case cases[] = {
        {"\\{1\\}\\{(.*)\\}", "{1}{<$1>}", "{1}{<" + dom + ">}"},
        {"\\{1\\}.*", "[$&]", "[{1}{" + dom + "}]"},
        {"\\{1\\}", "$'", "{" + dom + "}{" + dom + "}"},
        {"\\}$", "|$`", "{1}{" + dom + "|{1}{" + dom},
    };
    const std::string original = "{1}{x}\r\n";
    for (const Case& c : cases) {
        testsupport::writeFile(conf("oname.mes"), original);
        form->AtelierVersion3Click();
        form->SynEditor->selectAll();
        type("{1}{" + dom + "}");
        confirmAnswers = {TConfirmReplaceDialog::mrYesToAll};
        answerSearch(c.pattern, c.with, false, false, true);
        form->Replace1Click();
        EXPECT_EQ(text(), c.expected) << c.pattern.toStdString();
        testsupport::ScriptedDialogs dialogs;
        form->Save1Click();
        ASSERT_NE(dialogs.last(), nullptr) << c.pattern.toStdString();
        EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
        EXPECT_EQ(read(conf("oname.mes")), original) << c.pattern.toStdString();
        form->SynEditor->document()->setModified(false);
    }
}

// "Save?" answered Yes with nowhere to write (no file yet, or the file deleted meanwhile) offers
// Save As; cancelled, the command ends and the text stays with its mark.
TEST_F(MesEditorTest, YesToSaveWithNowhereToWriteOffersSaveAsAndKeepsTheText)
{
    // The file deleted outside the program, then Ctrl+O, Yes, a file chosen to save into, then
    // the file to open.
    form->AtelierVersion1Click();
    form->SynEditor->moveCursor(QTextCursor::End);
    meseditortest::typeKeys(form->SynEditor, "EDIT");
    std::filesystem::remove(conf("description.mes"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answer(platform::MsgResult::Yes);
        dialogs.answerFile(QString::fromStdString((tmp / "kept.mes").string()));
        dialogs.answerFile(QString::fromStdString(conf("gamedesc.mes").string()));
        form->Open1->trigger();
        ASSERT_EQ(dialogs.asked().size(), 3u);
        EXPECT_EQ(dialogs.asked()[1].kind, "save");
        EXPECT_EQ(dialogs.asked()[1].text, "Save Mes File");
        EXPECT_EQ(read(tmp / "kept.mes"), "{100}{Sword}\r\n{101}{Long sword}  // x\r\n{102}{Axe}EDIT\r\n");
        EXPECT_EQ(text(), "{1}{Game}");
    }
    // Text typed into the fresh editor, which has no file: closing, Yes, Save As cancelled.
    TSearchReplaceDemoForm fresh;
    fresh.show();
    meseditortest::typeKeys(fresh.SynEditor, "{1}{typed}");
    for (auto close : {std::function<void()>([&] { fresh.close(); }), std::function<void()>([&] { fresh.Open1->trigger(); })}) {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answer(platform::MsgResult::Yes);
        dialogs.answerFile(std::nullopt);
        close();
        ASSERT_EQ(dialogs.asked().size(), 2u);  // no Open dialog after the cancelled save
        EXPECT_EQ(dialogs.asked()[1].kind, "save");
        EXPECT_TRUE(fresh.isVisible());
        EXPECT_TRUE(fresh.isModified());
        EXPECT_EQ(fresh.editorText(), "{1}{typed}");
    }
}

// Typed tabs become blanks; a line the user edits loses its trailing blanks once the caret has
// left it, or when the file is saved; lines the user did not edit, or edited and undid, keep
// theirs.
TEST_F(MesEditorTest, TheLinesTheUserEditsLoseTheirTrailingBlanksAndNoOtherLine)
{
    testsupport::writeFile(conf("oname.mes"),
                           std::string("{1}{a}  \r\n{2}{b}\t \r\n{3}{c}   \r\n{4}{d} \r\n{5}{e}  \r\n"));
    form->AtelierVersion3Click();
    auto lineText = [&](int n) { return form->SynEditor->document()->findBlockByNumber(n).text().toStdString(); };
    auto goTo = [&](int line, QTextCursor::MoveOperation where) {
        QTextCursor c(form->SynEditor->document()->findBlockByNumber(line));
        c.movePosition(where);
        form->SynEditor->setTextCursor(c);
    };
    // Line 1: typed at its end, then the caret goes down: trimmed then, not before.
    goTo(0, QTextCursor::EndOfBlock);
    meseditortest::typeKeys(form->SynEditor, "x  ");
    EXPECT_EQ(lineText(0), "{1}{a}  x  ");
    meseditortest::pressKey(form->SynEditor, Qt::Key_Down);
    EXPECT_EQ(lineText(0), "{1}{a}  x");
    // Line 2: typed into, then undone: it is the file's line again and keeps its blanks.
    goTo(1, QTextCursor::StartOfBlock);
    meseditortest::typeKeys(form->SynEditor, "q");
    meseditortest::pressKey(form->SynEditor, Qt::Key_Z, Qt::ControlModifier);
    meseditortest::pressKey(form->SynEditor, Qt::Key_Down);
    EXPECT_EQ(lineText(1), "{2}{b}\t ");
    // Line 4: a tab typed at its start; the caret is still there when the file is saved.
    goTo(3, QTextCursor::StartOfBlock);
    meseditortest::pressKey(form->SynEditor, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(lineText(3), "        {4}{d} ");
    form->Save1Click();
    EXPECT_EQ(read(conf("oname.mes")),
              "{1}{a}  x\r\n{2}{b}\t \r\n{3}{c}   \r\n        {4}{d}\r\n{5}{e}  \r\n");
    // Pasted lines are edited lines: those the caret is not on are trimmed at once.
    goTo(4, QTextCursor::EndOfBlock);
    QApplication::clipboard()->setText("\r\n{6}{f}  \r\n{7}{g}  ");
    meseditortest::pressKey(form->SynEditor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(lineText(4), "{5}{e}");
    EXPECT_EQ(lineText(5), "{6}{f}");
    EXPECT_EQ(lineText(6), "{7}{g}  ");
    form->Save1Click();
    EXPECT_EQ(read(conf("oname.mes")),
              "{1}{a}  x\r\n{2}{b}\t \r\n{3}{c}   \r\n        {4}{d}\r\n{5}{e}\r\n{6}{f}\r\n{7}{g}\r\n");
}

// A file over the size the colours are worked out for, holding a line of megabytes, opened while
// a search is active: the editor is not held marking it (a line that long gets no marks), only
// the matches on screen in the other lines are marked, and the next file opened after it is not
// marked as changed.
TEST_F(MesEditorTest, AHugeFileOpenedWhileASearchIsActiveMarksOnlyWhatIsOnScreen)
{
    // A line of a million matches, then ordinary lines past 4 MiB.
    std::string big = "{1}{";
    for (int i = 0; i < 1000000; ++i) big += "a ";
    big += "}\r\n";
    const int hugeLine = static_cast<int>(big.size());
    for (int i = 2; big.size() <= 4 * 1024 * 1024 + 1000; ++i) big += "{" + std::to_string(i) + "}{a line}\r\n";
    testsupport::writeFile(conf("big.mes"), big);
    form->GameVersion1Click();
    answerSearch("a");
    form->Search1Click();  // "{1}{Game}": found
    testsupport::ScriptedDialogs dialogs;
    dialogs.answerFile(QString::fromStdString(conf("big.mes").string()));
    form->Open1->trigger();
    QApplication::processEvents();
    form->SearchHighlighter->refresh();
    const auto& painted = form->SearchHighlighter->painted();
    EXPECT_LT(painted.size(), 500u);
    EXPECT_LT(form->SynEditor->extraSelections().size(), 500);
    for (const auto& mark : painted) EXPECT_GE(mark.first, hugeLine);  // the lines below it only
    ASSERT_FALSE(painted.empty());

    dialogs.answerFile(QString::fromStdString(conf("description.mes").string()));
    form->Open1->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->isModified());
    EXPECT_EQ(form->windowTitle().toStdString(), "Atelier Mes Editor - " + conf("description.mes").string());
}

// The progress window names the file being loaded as the file system has it.
TEST_F(MesEditorTest, TheProgressWindowNamesTheFileAsItIs)
{
    const std::string bytes = largeMessageFile(1200 * 1024);
    TForm14 progress;
    for (const testsupport::OddName& n : testsupport::oddNames()) {
        const std::string name = n.text + ".mes";
        if (n.text.find_first_of("/\\") != std::string::npos || n.text == ".." || name.size() > 255) continue;
        const std::filesystem::path file = tmp / name;
        testsupport::writeFile(file, bytes);
        QString seen;
        QTimer sampler;
        sampler.setInterval(0);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (progress.isVisible()) seen = progress.Label1->text();
        });
        sampler.start();
        form->loadFile(file);
        sampler.stop();
        EXPECT_TRUE(seen.startsWith("Loading " + QString::fromStdString(name) + " ... ")) << n.label << ": "
                                                                                          << seen.toStdString();
        std::filesystem::remove(file);
    }
}

// A replace of every match in a large file, its undo and the save show the progress window
// while they work, and the one undo step gives the text back.
TEST_F(MesEditorTest, LongCommandsShowTheirProgressAndAReplaceOfAllIsUndoneInOneStep)
{
    TSearchReplaceDemoForm::ProgressDelayMs = 0;
    const std::string original = largeMessageFile(1200 * 1024);
    testsupport::writeFile(conf("big.mes"), original);
    form->loadFile(conf("big.mes"));
    TForm14 progress;
    QStringList seen;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (progress.isVisible() && (seen.isEmpty() || seen.back() != progress.Label1->text()))
            seen.push_back(progress.Label1->text());
    });
    sampler.start();
    confirmAnswers = {TConfirmReplaceDialog::mrYesToAll};
    answerSearch("line", "row");
    form->Replace1Click();
    form->Save1Click();
    sampler.stop();
    EXPECT_FALSE(progress.isVisible());
    auto sawStatus = [&](const QString& start) {
        return std::any_of(seen.begin(), seen.end(), [&](const QString& s) { return s.startsWith(start) && s.endsWith(" %"); });
    };
    EXPECT_TRUE(sawStatus("Replacing ... ")) << seen.join(" | ").toStdString();
    EXPECT_TRUE(sawStatus("Saving big.mes ... ")) << seen.join(" | ").toStdString();
    std::string replaced = original;
    for (std::size_t at = 0; (at = replaced.find("line", at)) != std::string::npos; at += 3) replaced.replace(at, 4, "row");
    EXPECT_EQ(read(conf("big.mes")), replaced);
    // Ctrl+Z: the progress window says what goes on while the one step is taken back.
    meseditortest::pressKey(form->SynEditor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(progress.Label1->text(), "Undoing ...");
    EXPECT_FALSE(progress.isVisible());
    form->Save1Click();
    EXPECT_EQ(read(conf("big.mes")), original);
}

} // namespace
