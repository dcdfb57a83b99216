// Runeslate's main window: start-up, the File and Script commands, the script view's events,
// and the module, dialogue and external-editor commands.
#include "runeslate/forms/MainWindow.h"

#include <system_error>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Process.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "runeslate/core/ObjectNames.h"
#include "runeslate/core/ModuleCommands.h"
#include "runeslate/core/ScriptArchive.h"
#include "runeslate/core/ScriptSession.h"
#include "runeslate/core/ScriptText.h"
#include "runeslate/core/Words.h"
#include "runeslate/forms/ListForms.h"
#include "runeslate/forms/Modal.h"
#include "runeslate/forms/SmallForms.h"
#include "runeslate/forms/StatementForms.h"
#include "runeslate/forms/PreferencesForm.h"

namespace fs = std::filesystem;
using platform::fromCp1252;
using platform::toCp1252;

namespace {

// These captions are more than labels: ValueKindListClick compares some of them and puts them into
// the script text, so changing one changes the statements written.
const char* const kValueKinds[] = {"Counter", "Global Flag", "Global Variable", "Local", "Number", "PC Flag",
                                   "PC Variable"};

// LoadScript1Click compares the filter the dialog returns with this very string to tell plain text
// from a script, so the filter list below must contain it unchanged.
const QString kTextLoadFilter = "Plain text (*.txt)";
const QString kScriptFilter = "Vorlane script files (*.scr);;" + kTextLoadFilter;

fs::path pathOf(const QString& chosen)
{
    return fs::path(chosen.toStdString());
}

QString q(const std::string& s)
{
    return fromCp1252(s);
}

} // namespace

// Runs a conversion and turns UnrepresentableText into a message and false; other exceptions pass
// through to the caller. Callers put the whole conversion into the function and go on only on
// true, so nothing has been changed or written when a letter is refused.
bool runeslate::forms::convertGameText(QWidget* parent, const QString& caption, const std::function<void()>& convert)
{
    try {
        convert();
        return true;
    } catch (const platform::UnrepresentableText& e) {
        platform::showError(parent, caption, QString::fromStdString(e.what()));
        return false;
    }
}

TForm1::TForm1(fs::path startupFolder, QWidget* parent) : QMainWindow(parent), StartupFolder(std::move(startupFolder))
{
    ScriptViewGroup = new QGroupBox("Script View");
    ScriptView = new QPlainTextEdit(ScriptViewGroup);
    ScriptView->setLineWrapMode(QPlainTextEdit::NoWrap);
    ScriptView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScriptView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScriptView->setTabChangesFocus(false);
    ScriptView->setToolTip("This is the script view");
    // The view's own menu is switched off so that ScriptViewRightButton can decide between the
    // pick lists and the standard menu.
    ScriptView->setContextMenuPolicy(Qt::CustomContextMenu);
    (new QVBoxLayout(ScriptViewGroup))->addWidget(ScriptView);
    MessageLogGroup = new QGroupBox("Message Log");
    MessageLog = new QPlainTextEdit(MessageLogGroup);
    MessageLog->setReadOnly(true);
    (new QVBoxLayout(MessageLogGroup))->addWidget(MessageLog);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(ScriptViewGroup);
    splitter->addWidget(MessageLogGroup);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    StatusBar1 = statusBar();

    // Children of the viewport, because the position delivered with a context menu request of the
    // view is in viewport coordinates; ScriptViewRightButton passes it to move() as it is.
    ObjectList = new QListWidget(ScriptView->viewport());
    for (const char* n : runeslate::kObjectNames) ObjectList->addItem(n);
    ObjectList->hide();
    ValueKindList = new QListWidget(ScriptView->viewport());
    for (const char* n : kValueKinds) ValueKindList->addItem(n);
    ValueKindList->hide();
    for (QListWidget* list : {ObjectList, ValueKindList}) {
        list->resize(300, 160);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // A right click on an open list puts it away without choosing anything.
        connect(list, &QListWidget::customContextMenuRequested, list, &QWidget::hide);
    }
    connect(ObjectList, &QListWidget::itemClicked, this, &TForm1::ObjectListClick);
    connect(ValueKindList, &QListWidget::itemClicked, this, &TForm1::ValueKindListClick);

    // Must come before the text signal is connected: ScriptViewChange enables SaveScript1, and
    // that action is created in here.
    buildMenus();

    connect(ScriptView, &QPlainTextEdit::textChanged, this, &TForm1::ScriptViewChange);
    connect(ScriptView, &QPlainTextEdit::customContextMenuRequested, this, &TForm1::ScriptViewRightButton);
    // Two filters are needed, since key events arrive at the view itself while mouse events arrive
    // at its viewport. eventFilter tells them apart by the watched object.
    ScriptView->installEventFilter(this);
    ScriptView->viewport()->installEventFilter(this);
    // Without tracking, move events would come only while a button is held, and the status bar
    // hints about the selected text would not appear on hovering.
    ScriptView->viewport()->setMouseTracking(true);

    runeslate::CompileHooks hooks;
    hooks.log = [this](const std::string& s) { log(s); };
    // Form6 does not exist yet at this point. The function holds only the window's pointer and
    // reads Form6 when it is called, so no compile may start before the forms below are created.
    hooks.linesPanel = [this](const std::string& s) { Form6->LinesPanel->setText(q(s)); };
    hooks.processEvents = [] { QCoreApplication::processEvents(); };
    compiler_ = std::make_unique<runeslate::ScriptCompiler>(Tables, hooks);

    // The forms take this window as their Qt parent, which deletes them with it. Several also keep
    // a reference to it, so they must not outlive it.
    SelectModule = new TSelectModule(*this, this);
    ModuleScripts = new TModuleScriptList(*this, this);
    Form13 = new TForm13(*this, this);
    Form6 = new TForm6(this);
    Form7 = new TForm7(*this, this);
    Form8 = new TForm8(*this, this);
    Form9 = new TForm9(*this, this);
    AboutBox = new TAboutBox(this);
    Form4 = new TForm4(this);
    Form5 = new TForm5(this);

    setCaption();
    resize(900, 700);
}

TForm1::~TForm1()
{
    // Repeats the clean-up of closeEvent for a window that is destroyed without having been
    // closed.
    vordat::DeleteExtractedFiles(GameDatDirectory, platform::privateTempFolder(),
                                 vordat::DatExtractedLayout::BareNames);
}

void TForm1::buildMenus()
{
    // Creates an action, gives it a status bar hint and connects it to a member function, so each
    // command is one line below. The returned pointer is kept where the action is changed later,
    // as with the visibility of the archive command.
    auto item = [this](QMenu* menu, const QString& caption, const QString& hint, void (TForm1::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    File1 = menuBar()->addMenu("&File");
    NewScript1 = item(File1, "New Script", "Start a new script", &TForm1::NewScript1Click);
    LoadScript1 = item(File1, "Load Script", "Load a script file or a plain text", &TForm1::LoadScript1Click);
    LoadScriptfromDAT1 = item(File1, "Load an \"official\" script", "Load one of the game's own scripts",
                              &TForm1::LoadScriptfromDAT1Click);
    SaveScript1 = item(File1, "Save Script", "Compile and save the script", &TForm1::SaveScript1Click);
    SaveScriptAs1 = item(File1, "Save Script As...", "Compile and save the script under a new name",
                         &TForm1::SaveScriptAs1Click);
    File1->addSeparator();
    Setcurrentmodule1 = item(File1, "Select Module", "Choose the module to work on", &TForm1::Setcurrentmodule1Click);
    Preferences1 = item(File1, "Preferences...", "Change the settings", &TForm1::Preferences1Click);
    File1->addSeparator();
    Quit1 = item(File1, "Quit", "Quit Runeslate", &TForm1::Quit1Click);

    Script1 = menuBar()->addMenu("Script");
    Compile1 = item(Script1, "Compile", "Compile the script (results in faster saving of the script)",
                    &TForm1::Compile1Click);
    Compile1->setShortcut(QKeySequence("Ctrl+F9"));
    SetScriptID1 = item(Script1, "Set Script ID", "Set the number the script is saved under", &TForm1::SetScriptID1Click);
    Action1 = item(Script1, "Action", "Add an action at the current line", &TForm1::Action1Click);
    Action1->setShortcut(QKeySequence("Ctrl+A"));
    Condition1 = item(Script1, "Condition", "Add a condition at the current line", &TForm1::Condition1Click);
    Condition1->setShortcut(QKeySequence("Ctrl+I"));
    Properties1 = item(Script1, "Properties", "Description, counters, flags and attached variables",
                       &TForm1::Properties1Click);

    Modulespecificv1 = menuBar()->addMenu("Module: ");
    Selectscript1 = item(Modulespecificv1, "Load script", "Load a script of the module", &TForm1::Selectscript1Click);
    QMenu* internal = Modulespecificv1->addMenu("Internal Data");
    QMenu* inGame = Modulespecificv1->addMenu("In Game Text");
    QMenu* rumors = inGame->addMenu("Rumors");
    QMenu* reputations = inGame->addMenu("Reputations");
    QMenu* written = inGame->addMenu("Written");
    QMenu* misc = Modulespecificv1->addMenu("Miscellaneous");
    const auto& items = runeslate::ModuleMesItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string sub = items[i].submenu;
        // Chosen by the submenu's caption; an item whose text matches none of the four lands under
        // "Miscellaneous", so a misspelt name moves an entry rather than losing it.
        QMenu* menu = sub == "Internal Data" ? internal
                      : sub == "Rumors"      ? rumors
                      : sub == "Reputations" ? reputations
                      : sub == "Written"     ? written
                                             : misc;
        QAction* a = menu->addAction(items[i].caption);
        a->setObjectName(items[i].action);
        a->setStatusTip(QString("Open %1 of the module in the message-file editor").arg(items[i].file));
        // The index is captured by value and used again in ModuleMesClick to look into the same
        // ModuleMesItems table, so the action and its file stay matched even though the items are
        // spread over several menus.
        connect(a, &QAction::triggered, this, [this, i] { ModuleMesClick(static_cast<int>(i)); });
        ModuleMesActions.push_back(a);
    }

    Utilities1 = menuBar()->addMenu("Utilities");
    Prototypefinder1 = item(Utilities1, "Prototype finder", "Find the number of a prototype by its name",
                            &TForm1::Prototypefinder1Click);
    EditDialogue1 = item(Utilities1, "Edit Dialogue", "Open the script's dialog file", &TForm1::EditDialogue1Click);
    Templates1 = item(Utilities1, "Generate script template", "Store this script as a macro",
                      &TForm1::Templates1Click);
    Createadialogueoverride1 = item(Utilities1, "Create a dialogue override",
                                    "Write a dialog file of NPC dialogue overrides for the script",
                                    &TForm1::Createadialogueoverride1Click);
    Help1 = menuBar()->addMenu("Help");
    Reference1 = item(Help1, "Reference Sheet", "List the opcode macros", &TForm1::Reference1Click);
    About1 = item(Help1, "About", "About Runeslate", &TForm1::About1Click);
}

fs::path TForm1::settingsPath() const
{
    return StartupFolder / runeslate::kSettingsFileName;
}

fs::path TForm1::moduleFolder() const
{
    // Worked out anew on each call from the data path and CurrentModule, so it follows a change of
    // either. CurrentModule must be set before anything asks for it.
    return runeslate::ModuleFolder(Settings.dataPath, CurrentModule);
}

// Start-up after construction: constants and macros, then the settings or the first Preferences
// dialog, then the tables and an empty script. False means that the first dialog was cancelled;
// the tables have not been loaded then and the program has no settings to run with.
bool TForm1::FormCreate()
{
    auto warn = [this](const std::string& s) { platform::showWarning(this, "Runeslate", q(s)); };
    try {
        OverrideConsts = runeslate::LoadOverrideConsts(StartupFolder / runeslate::kOverrideFileName, warn);
    } catch (const std::exception& e) {
        // Only the dialogue overrides need the constants; the rest of the program works without.
        platform::showError(this, "Runeslate", QString::fromLocal8Bit(e.what()));
    }
    Macros = runeslate::LoadOpcodeMacros(StartupFolder / runeslate::kMacroFileName, warn);
    CurrentScriptFile = runeslate::kUntitled;

    std::error_code ec;
    // The form with an error code does not throw. A settings file that cannot be examined counts
    // as missing and leads to the first-start dialog.
    if (fs::exists(settingsPath(), ec)) {
        Settings = runeslate::LoadSettings(settingsPath());
        CurrentModule = Settings.lastModule;
        if (overrideMode())
            platform::showMessage(this, "Runeslate is being started in Override mode.\r\nYou can change to \r\n "
                                        "module editing mode by selecting a module from the File->Select Module menu.");
    } else {
        Settings = runeslate::ReadSettings(runeslate::IniFile{});
        // The boxes show the defaults (archive mode on) before the first dialog.
        Form9->loadControls(true);
        if (runeslate::forms::runModal(*Form9) != QDialog::Accepted) return false;
        // Taken only after the dialog has closed, because both folders default to the data path,
        // and that is one of the things the dialog sets. Folders already given are kept.
        if (Settings.openDir.empty()) Settings.openDir = Settings.dataPath;
        if (Settings.saveDir.empty()) Settings.saveDir = Settings.dataPath;
        CurrentModule = runeslate::kOverrideModule;
        platform::showMessage(this, "Runeslate has been started in Override mode.\r\nYou can change to module editing "
                                    "mode by selecting a module from the \r\nFile->Select Module menu.");
    }
    Modulespecificv1->setTitle(platform::fromFileName("Module: " + CurrentModule));
    Modulespecificv1->menuAction()->setVisible(!overrideMode());
    // The command reads from GameDatDirectory, which loadTables hands over to be filled only in
    // archive mode.
    LoadScriptfromDAT1->setVisible(Settings.useCompressedData);

    // Needs the settings to be complete, since the data path and archive mode decide where the
    // tables come from.
    loadTables();
    Form13->fill();
    newScript();
    return true;
}

// Loads the opcode tables from the archives or from plain files, as the settings say. A failure is
// shown and start-up goes on, with TablesLoaded and the action count left as they were.
void TForm1::loadTables()
{
    auto message = [this](const std::string& s) { platform::showMessage(this, q(s)); };
    // Warnings about the wording and the game's script list carry the warning icon.
    auto warn = [this](const std::string& s) { platform::showWarning(this, "Runeslate", q(s)); };
    try {
        if (Settings.useCompressedData)
            runeslate::LoadOpcodeTablesFromArchives(Tables, Settings.dataPath, message, &GameDatDirectory,
                                                    StartupFolder, warn);
        else
            runeslate::LoadOpcodeTables(Tables, {Settings.dataPath, false}, message, warn);
        TablesLoaded = true;
        // Actions are numbered from 0, so the count is one more than the last number: a last
        // action of 137 gives 138.
        Settings.actionCount = Tables.lastAction + 1;
    } catch (const std::exception& e) {
        platform::showError(this, "Runeslate", "Error: \r\n" + QString::fromLocal8Bit(e.what()));
    }
}

// ---- The view ----

std::vector<std::string> TForm1::viewLines() const
{
    QString text = ScriptView->toPlainText();
    // Splitting an empty text would give one empty line; callers get no lines instead, so an empty
    // view counts as an empty script.
    if (text.isEmpty()) return {};
    std::vector<std::string> lines;
    for (const QString& line : text.split('\n')) lines.push_back(toCp1252(line));
    return lines;
}

// Like viewLines, but for text that ends up in a file: toGameText throws UnrepresentableText where
// the code page has no such letter. Callers have to catch it, either through convertGameText or
// with a handler of their own.
std::vector<std::string> TForm1::viewLinesForGame() const
{
    QString text = ScriptView->toPlainText();
    if (text.isEmpty()) return {};
    std::vector<std::string> lines;
    for (const QString& line : text.split('\n')) lines.push_back(platform::toGameText(line));
    return lines;
}

void TForm1::setViewLines(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines) out << fromCp1252(l);
    // setPlainText emits textChanged before it returns. With the flag set, ScriptViewChange
    // updates only the current line and the status text, so showing a script does not mark it as
    // edited. A caller that wants it marked has to do so itself, as the plain text load does.
    settingView_ = true;
    ScriptView->setPlainText(out.join('\n'));
    settingView_ = false;
}

void TForm1::setViewLine(int index, const std::string& text)
{
    setViewLineText(index, fromCp1252(text));
}

// Replaces one line, counted from 0, through the document. The settingView_ flag is not set, so
// this counts as an edit: it makes the compiled record stale and marks the script as modified.
void TForm1::setViewLineText(int index, const QString& text)
{
    QTextDocument* doc = ScriptView->document();
    while (doc->blockCount() <= index) {
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        end.insertText("\n");
    }
    QTextCursor cursor(doc->findBlockByNumber(index));
    // Selecting up to the end of the block leaves the line break out, so the insertion replaces
    // this line's text and does not join it with the next one.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

// Puts the lines in front of line `at`, counted from 0, or behind the last line when there is no
// such line; no empty lines are added to fill a gap. As with setViewLineText, this counts as an
// edit.
void TForm1::insertViewLines(int at, const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines) out << fromCp1252(l);
    QTextDocument* doc = ScriptView->document();
    QTextCursor cursor(doc);
    if (at < doc->blockCount()) {
        cursor = QTextCursor(doc->findBlockByNumber(at));
        // The break goes behind the new text here, which pushes the old line down. At the end of
        // the document it goes in front instead, to part the new text from the last line. With 3
        // lines, 1 inserts before the second and 3 appends.
        cursor.insertText(out.join('\n') + '\n');
    } else {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText('\n' + out.join('\n'));
    }
}

void TForm1::log(const std::string& line)
{
    logLine(q(line));
}

void TForm1::logLine(const QString& line)
{
    MessageLog->appendPlainText(line);
}

void TForm1::setCaption()
{
    setWindowTitle(platform::fromFileName("Runeslate 1.0 - [ " + CurrentScriptFile + (Modified ? "* ]" : " ]")));
}

void TForm1::computeCurrentLine()
{
    // Counted from 0, as findBlockByNumber expects it. The status text shows the same number, so
    // the first line reads as 0 there.
    CurrentLine = ScriptView->textCursor().blockNumber();
}

void TForm1::updateStatusText()
{
    StatusBar1->showMessage(QStringLiteral("Script \"%1\": %2 lines. Current line: %3")
                                .arg(platform::fromFileName(CurrentScriptFile))
                                .arg(runeslate::CountNumberedLines(viewLines()))
                                .arg(CurrentLine));
}

std::string TForm1::selectedText() const
{
    // Qt separates the lines of a selection with U+2029 and not with a line feed, so the result
    // should not be split at "\n".
    return toCp1252(ScriptView->textCursor().selectedText());
}

void TForm1::replaceSelection(const QString& text)
{
    ScriptView->textCursor().insertText(text);
}

// Called for every change of the text, by the user or by the program; settingView_ tells the two
// apart. The line and status updates at the end run in both cases.
void TForm1::ScriptViewChange()
{
    if (!settingView_) {
        // Any edit makes the compiled record stale, whether typed or inserted by a command.
        CompiledSinceEdit = false;
        Modified = true;
        // Never goes back, not even on saving. Selectscript1Click remembers the value and
        // LoadModuleScript compares it, to learn whether anything was edited in between.
        ++edits_;
        // Also brings the command back after a failed compile, which disables it: the next edit
        // may have mended the script.
        SaveScript1->setEnabled(true);
        setCaption();
        // Set from the edited view's line count; a view shown from the record shows its value,
        // which an unchanged save writes back.
        int count = runeslate::CountNumberedLines(viewLines());
        Script.maxLinesAllocated = runeslate::MaxLinesForCount(count, Script.maxLinesAllocated);
    }
    computeCurrentLine();
    updateStatusText();
}

// Called from the event filter, before the view itself has handled the key, so the caret is still
// on the old line. If the key changes the text, ScriptViewChange computes the line again
// afterwards. A key that changes nothing still makes the record stale, which costs no more than
// another compile on saving.
void TForm1::ScriptViewKeyPress(int key)
{
    CompiledSinceEdit = false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) computeCurrentLine();
    updateStatusText();
}

void TForm1::ScriptViewClick()
{
    ObjectList->hide();
    ValueKindList->hide();
    computeCurrentLine();
    updateStatusText();
}

void TForm1::ScriptViewTab()
{
    computeCurrentLine();
    // The line stays text of the view: only the word test reads it in the code page, so a
    // letter the code page has not is kept when the tabs go.
    const QString line = ScriptView->document()->findBlockByNumber(CurrentLine).text();
    QString stripped = line;
    stripped.remove('\t');
    if (runeslate::ContainsWord(toCp1252(stripped), "if")) {
        // Runs from 1 to kLastCondition and then starts at 1 again. If the last were 3, the values
        // after 0 would be 1, 2, 3, 1. The counter belongs to the window and not to the line, so
        // another "if" line carries on where the last one stopped.
        ConditionCycle = ConditionCycle % runeslate::kLastCondition + 1;
        // The whole line is replaced, including a statement number and any text that stood behind
        // the condition.
        stripped = fromCp1252("if " + Tables.ConditionNames[ConditionCycle]);
    }
    // Writing the line back counts as an edit even when the text is equal, so an unchanged line is
    // left alone and the script does not become modified.
    if (stripped != line) setViewLineText(CurrentLine, stripped);
}

void TForm1::ScriptViewRightButton(const QPoint& at)
{
    const std::string sel = selectedText();
    bool shown = false;
    // A selected focus name offers the list as well as the "obj" placeholder does, so an object
    // that has already been filled in can be exchanged for another.
    if (sel.find("obj") != std::string::npos || !Tables.MatchFocusName(1, sel).empty()) {
        ObjectList->move(at);
        ObjectList->show();
        ObjectList->raise();
        shown = true;
    } else {
        ObjectList->hide();
    }
    if (sel.find("num") != std::string::npos) {
        ValueKindList->move(at);
        ValueKindList->show();
        ValueKindList->raise();
        shown = true;
    }
    // The standard menu comes up only when neither list applies, and only for a visible window,
    // since it is placed by screen position.
    if (!shown && isVisible()) {
        QMenu* menu = ScriptView->createStandardContextMenu();
        // createStandardContextMenu leaves the menu to its caller, and popup returns at once, so
        // the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(ScriptView->viewport()->mapToGlobal(at));
    }
}

void TForm1::ObjectListClick(QListWidgetItem* item)
{
    const std::string sel = selectedText();
    // Tested again because the selection may have changed while the list was open. This test wants
    // "(obj)" with its brackets, so a selection of "obj" alone opens the list but is not replaced.
    if (item && (sel.find("(obj)") != std::string::npos || !Tables.MatchFocusName(1, sel).empty()))
        replaceSelection(item->text());
    ObjectList->hide();
}

void TForm1::ValueKindListClick(QListWidgetItem* item)
{
    // The list stays open when the selection is not a "(num)" placeholder. Once it is, the list
    // goes away before the first question, and cancelling either question leaves the script text
    // as it was.
    if (!item || selectedText().find("(num)") == std::string::npos) return;
    ValueKindList->hide();
    // The answers go into the view as typed; compiling is what checks them.
    const QString kind = item->text();
    std::optional<QString> number = platform::dialogs().inputText(this, "Number", "Enter a number here:", "0");
    if (!number) return;
    if (kind == "Number") {
        replaceSelection(*number);
    } else if (kind == "PC Flag" || kind == "PC Variable") {
        std::optional<QString> focus =
            platform::dialogs().inputText(this, "Focus", "Attachee/Player/Triggerer:", QString());
        if (!focus) return;
        // "PC Flag" with 12 and "Player" becomes "PC Flag 12 of Player". The kinds without a focus
        // give "Local 3", and "Number" puts in the bare number.
        replaceSelection(kind + " " + *number + " of " + *focus);
    } else {
        replaceSelection(kind + " " + *number);
    }
}

// Sees the view's keys and the viewport's mouse events before they do. True keeps an event from
// its target; where nothing is returned early, the event goes on to the view, which still types,
// selects and moves the caret.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScriptView && event->type() == QEvent::ShortcutOverride) {
        // The view would take Ctrl+A as Select All; the menu's shortcut (Action) goes first.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* a : {Action1, Condition1, Compile1}) {
            if (a->shortcut() == pressed) {
                // Qt first offers a shortcut key to the focused widget, and one that accepts the
                // offer gets the key as ordinary input. Leaving the event ignored and keeping it
                // from the view lets the menu's shortcut fire.
                event->ignore();
                return true;
            }
        }
    }
    if (watched == ScriptView && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab) {
            // Tab never stays in the text: it cycles the condition of an "if" line, and on any
            // other line only takes the line's tab characters away.
            ScriptViewKeyPress(key->key());
            ScriptViewTab();
            return true;
        }
        // Keys without text, such as the arrows or Shift alone, are left out, so moving the caret
        // does not make the compiled record stale.
        if (!key->text().isEmpty()) ScriptViewKeyPress(key->key());
    } else if (watched == ScriptView->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A right click must leave the list alone, because it is the click that opens it. The
            // object list is not touched on pressing; releasing the left button hides both.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) ValueKindList->hide();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) ScriptViewClick();
        } else if (event->type() == QEvent::MouseMove) {
            // This is the line of the caret, not the one under the mouse. The hint below also goes
            // by the selection and not by the word being pointed at.
            computeCurrentLine();
            const std::string sel = selectedText();
            if (sel.find("obj") != std::string::npos)
                StatusBar1->showMessage("Variable type = (OBJ) - (Player, Attachee, Triggerer ... etc)");
            else if (sel.find("num") != std::string::npos)
                StatusBar1->showMessage("Variable type = (NUM) - (Number, Local, Global Variable ... etc)");
            else
                updateStatusText();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- File commands ----

bool TForm1::askSaveBefore(const std::string& tail)
{
    // A failed compile disables Save Script, yet the edits are still unsaved: they are asked for.
    // The script and any module the question names are file names.
    if (!SaveScript1->isEnabled() && !Modified) return true;
    // Callers go on when this function returns true and stop on false. `tail` completes the
    // question with what is about to happen.
    platform::MsgResult r = platform::askQuestion(this, "Confirm", platform::fromFileName("Save script \"" + CurrentScriptFile + "\"" + tail),
                                                  platform::MsgButtons::YesNoCancel);
    if (r == platform::MsgResult::Cancel) return false;
    // Yes goes on only when the script was written; a failed or cancelled save keeps it open.
    if (r == platform::MsgResult::Yes) return saveScript();
    // No goes on without saving, and the caller then drops the edits.
    return true;
}

void TForm1::NewScript1Click()
{
    if (!askSaveBefore(" before starting a new script?")) return;
    newScript();
}

// Starts an untitled script without asking; NewScript1Click asks first, and FormCreate has nothing
// to lose yet.
void TForm1::newScript()
{
    MessageLog->clear();
    CurrentScriptFile = runeslate::kUntitled;
    runeslate::ResetForNewScript(Script);
    // The header shows what the record holds: the count an empty view gives.
    Script.maxLinesAllocated = runeslate::MaxLinesForCount(0, Script.maxLinesAllocated);
    // Shown only after the record has been reset and its line allocation worked out, because the
    // header lines carry that number.
    setViewLines(runeslate::NewScriptViewLines(Script.maxLinesAllocated));
    Form7->scriptReplaced();
    Form6->scriptReplaced(platform::fromFileName(CurrentScriptFile), Script.scriptId);
    // The caret starts on the first statement line, below the header lines.
    ScriptView->setTextCursor(QTextCursor(ScriptView->document()->findBlockByNumber(3)));
    CompiledSinceEdit = false;
    // setViewLines does not touch these marks, so those of the previous script would otherwise
    // stay and askSaveBefore would ask about an empty one.
    Modified = false;
    SaveScript1->setEnabled(false);
    setCaption();
    computeCurrentLine();
    updateStatusText();
}

// Reads `file` but treats the script as `shownName` from then on. The two differ for a script from
// the archive, which is read from a temporary copy and shown by a bare name; saveScript takes such
// a name to mean that there is no file to write back to. Unsaved edits are the caller's business.
bool TForm1::openScriptFile(const fs::path& file, const std::string& shownName)
{
    MessageLog->clear();
    logLine(QStringLiteral("Opening script \"%1\"").arg(platform::fromFileName(shownName)));
    std::vector<std::string> problems, commentWarnings, lines;
    try {
        lines = runeslate::LoadScriptAsText(Script, file, Tables, Macros, &problems, &commentWarnings);
    } catch (const std::exception& e) {
        platform::showError(this, "Runeslate", QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Set only after the load has succeeded, so that after a failure the caption and the save
    // target still belong to the script in the view.
    CurrentScriptFile = shownName;
    setViewLines(lines);
    Form7->scriptReplaced();
    Form6->scriptReplaced(platform::fromFileName(CurrentScriptFile), Script.scriptId);
    CompiledSinceEdit = false;
    Modified = false;
    SaveScript1->setEnabled(false);
    setCaption();
    for (const std::string& p : problems) log(p);
    log(std::to_string(Script.lineCount) + " line(s) in script.");
    updateStatusText();
    // Each warning goes to the log, and all of them appear in a single box, so several bad
    // comments do not open one box after another.
    if (!commentWarnings.empty()) {
        std::string text;
        for (const std::string& w : commentWarnings) {
            text += (text.empty() ? "" : "\r\n") + w;
            log("Warning: " + w);
        }
        platform::showWarning(this, "Runeslate", q(text));
    }
    return true;
}

void TForm1::LoadScript1Click()
{
    if (!askSaveBefore(" before loading another?")) return;
    platform::FileDialogOptions o;
    o.title = "Load Script";
    o.filter = kScriptFilter;
    o.initialDir = dialogFolder(Settings.openDir);
    o.defaultSuffix = "scr";
    // The chosen filter, not the file's extension, says whether the file is read as text.
    QString filter;
    o.selectedFilter = &filter;
    std::optional<QString> chosen = platform::dialogs().openFile(this, o);
    if (!chosen) return;
    const fs::path path = pathOf(*chosen);
    if (filter == kTextLoadFilter) {
        try {
            std::vector<std::string> lines = platform::readLines(path);
            // The text replaces the script: its statements are compiled from the view. It has
            // no script file yet, so Save asks for a name instead of overwriting the last one.
            Script.lineCount = 0;
            Script.description.fill('\0');
            Script.clearLines();
            CurrentScriptFile = runeslate::kUntitled;
            setViewLines(lines);
            Form7->scriptReplaced();
            Form6->scriptReplaced(platform::fromFileName(CurrentScriptFile), Script.scriptId);
            // setViewLines has kept the change quiet, so the handler is called by hand to mark the
            // text as an edit. The script then counts as modified, Save Script is available and
            // the next save compiles it.
            ScriptViewChange();
        } catch (const std::exception& e) {
            platform::showError(this, "Runeslate", QString::fromLocal8Bit(e.what()));
        }
        return;
    }
    openScriptFile(path, path.string());
}

void TForm1::LoadScriptfromDAT1Click()
{
    if (!askSaveBefore(" before loading another?")) return;
    Form4->Directory = &GameDatDirectory;
    Form4->Button3->setEnabled(!Settings.readFileList);
    if (runeslate::forms::runModal(*Form4) != QDialog::Accepted) return;
    // Accepting the dialog does not require a chosen row; an empty name means that there is
    // nothing to load.
    const std::string name = Form4->selectedEntryName();
    if (name.empty()) return;
    int index = vordat::FindDatEntry(GameDatDirectory, name);
    if (index < 0) {
        platform::showError(this, "Runeslate", q("The game's archive holds no \"" + name + "\"."));
        return;
    }
    const fs::path temp = platform::privateTempFolder();
    try {
        fs::path file = vordat::ExtractDatFile(GameDatDirectory, static_cast<std::size_t>(index), temp);
        // Shown and proposed for saving as a file name, like every current script file.
        openScriptFile(file, vordat::DatMemberFileName(name));
    } catch (const std::exception& e) {
        platform::showError(this, "Runeslate", QString::fromLocal8Bit(e.what()));
    }
    // Reached after success and failure alike, since the handler above does not leave the
    // function. The script is in memory by now, and the copy in the temporary folder is no longer
    // needed.
    vordat::DeleteExtractedFiles(GameDatDirectory, temp, vordat::DatExtractedLayout::BareNames);
}

// Compiles the view into Script and reports through the log and Form6. True is returned only for a
// script without errors or mismatch; only then is the view rewritten and CompiledSinceEdit set.
// The other ways out leave the view's text alone, and apart from the busy refusal they disable
// Save Script.
bool TForm1::compile(bool forSave)
{
    // Events are processed while compiling, so a menu command or shortcut could start a second
    // compile inside the first one. That call is turned away here.
    if (busy_) return false;
    busy_ = true;
    // Clears the busy mark on every way out, by return or exception; left set, it would refuse all
    // later compiles.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{busy_};

    // The view's text goes into the compiled file in the game's code page: a letter the code
    // page cannot hold is refused before anything is compiled, and the view keeps it.
    std::vector<std::string> input;
    if (!runeslate::forms::convertGameText(this, "Runeslate", [&] { input = viewLinesForGame(); })) {
        SaveScript1->setEnabled(false);
        return false;
    }
    MessageLog->clear();
    Form6->FilenamePanel->setText("Filename: " + platform::fromFileName(CurrentScriptFile));
    Form6->IdPanel->setText("Script ID: " + QString::number(Script.scriptId));
    Form6->setStatus("Status: compiling script...", false);
    Form6->show();
    log("Compiling script.. ");
    // Save Script As stays: its dialog's plain-text filter keeps a view that does not compile.
    auto disableSaving = [this] { SaveScript1->setEnabled(false); };
    try {
        runeslate::CompileViewHooks hooks;
        hooks.log = [this](const std::string& s) { log(s); };
        hooks.fileSize = [this](std::size_t n) {
            Form6->SizePanel->setText("File size: " + QString::number(n));
            QCoreApplication::processEvents();
        };
        runeslate::CompileViewResult r = runeslate::CompileView(*compiler_, Script, input, Settings.debugMode,
                                                                Tables, Macros, platform::privateTempFolder(), hooks);
        if (!r.compiled) {
            Form6->setStatus("Status: There were errors.", false);
            disableSaving();
            return false;
        }
        if (r.mismatch) {
            // The view keeps what was typed, so the lines named in the log can be corrected.
            Form6->setStatus("Status: Parts of the script were incorrectly compiled.", false);
            log("Script didn't compile correctly.");
            disableSaving();
            return false;
        }
        // Shows the text that belongs to the compiled record in place of what was typed. It goes
        // through setViewLines, so Modified stays as it was and the record does not become stale;
        // the flag below is set after it.
        setViewLines(r.text);
        Form7->headerChanged();
        Form6->setStatus("Status: OK", true);
        log("Script OK, no errors.");
        CompiledSinceEdit = true;
        // askSaveBefore also looks at this command's state, so a script that was compiled but not
        // saved is asked about even when no edit is pending.
        SaveScript1->setEnabled(true);
        // The status window goes away only after a successful compile for saving. After errors it
        // stays open with its message.
        if (forSave) Form6->hide();
        return true;
    } catch (const std::exception& e) {
        platform::showError(this, "Runeslate", "Error occurred: \r\n" + QString::fromLocal8Bit(e.what()));
        disableSaving();
        return false;
    }
}

void TForm1::Compile1Click()
{
    compile(false);
}

// Writes the record in Script and not the view's text, so both callers compile first. False means
// that the user declined and nothing was written; errors while writing are thrown to the caller,
// which names the file in its message.
bool TForm1::writeScriptTo(const fs::path& path)
{
    // A comment file that cannot be read is the user's, not this script's: it is replaced or
    // deleted only when the user says so.
    runeslate::DamagedComments damaged = runeslate::DamagedComments::Keep;
    const std::string unreadable = runeslate::UnreadableCommentFile(path);
    if (!unreadable.empty()) {
        const QString named = platform::fromFileName("The comment file \"" +
                                                     platform::resolveCase(runeslate::CommentPathFor(path)).string() +
                                                     "\"") +
                              " could not be read (" + QString::fromLocal8Bit(unreadable) + ").\r\n";
        if (Script.comments.empty()) {
            // With no comments to store, the script can be saved either way: Yes deletes the file,
            // No saves the script and leaves `damaged` at Keep, and Cancel stops the save.
            const platform::MsgResult r = platform::askQuestion(
                this, "Confirm", named + "The script has no comments now. Delete the comment file? (No keeps it as it is.)",
                platform::MsgButtons::YesNoCancel);
            if (r == platform::MsgResult::Cancel) return false;
            if (r == platform::MsgResult::Yes) damaged = runeslate::DamagedComments::Replace;
        } else {
            // Here the script has comments that need this very file, so there is no middle way:
            // any answer but Yes stops the whole save.
            if (platform::askQuestion(this, "Confirm", named + "Replace it with the script's comments?") !=
                platform::MsgResult::Yes)
                return false;
            damaged = runeslate::DamagedComments::Replace;
        }
    }
    runeslate::SaveScriptFile(
        Script, path, [this](std::size_t n) { Form6->SizePanel->setText("File size: " + QString::number(n)); },
        damaged);
    return true;
}

void TForm1::SaveScript1Click()
{
    saveScript();
}

// True only when the compiled script is on disk; askSaveBefore relies on this to decide whether
// the view may be replaced. A script without a file of its own goes to saveUntitled.
bool TForm1::saveScript()
{
    // Only an absolute path counts as a file to write back to. A script loaded from the archive
    // carries just a file name and would otherwise be written relative to the working folder.
    const bool hasFile = CurrentScriptFile != runeslate::kUntitled &&
                         platform::nativePath(CurrentScriptFile).is_absolute();
    if (!hasFile) {
        // An untitled script, or one of the game's own scripts shown by its archive name.
        return saveUntitled(CurrentScriptFile == runeslate::kUntitled ? std::string()
                                                                       : runeslate::ProposedSaveName(CurrentScriptFile));
    }
    // A record that is still current is saved as it is, which is what makes saving after Compile
    // faster. The flag tested next covers both cases, a compile that has just succeeded and an
    // earlier one.
    if (!CompiledSinceEdit) compile(true);
    if (!CompiledSinceEdit) {
        log("The script was not saved. Save Script As... with the plain text filter keeps the view as text.");
        return false;
    }
    const fs::path target = platform::nativePath(CurrentScriptFile);
    try {
        if (!writeScriptTo(target)) {
            log("The script was not saved.");
            return false;
        }
    } catch (const std::exception& e) {
        platform::showError(this, "Runeslate",
                            platform::fromFileName("Could not save \"" + target.string() + "\": ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Cleared only after the file has been written, so a failed or declined save still leaves the
    // script marked as unsaved.
    Modified = false;
    setCaption();
    SaveScript1->setEnabled(false);
    return true;
}

// Asks for a name and a format, then writes either the view as plain text or the compiled script.
// Only the second makes the chosen file the current script and returns true; after a plain text
// save, a caller that wanted to quit or load something else stops.
bool TForm1::saveUntitled(const std::string& proposedName)
{
    std::optional<runeslate::forms::SaveChoice> chosen =
        runeslate::forms::askSaveScript(this, dialogFolder(Settings.saveDir), platform::fromFileName(proposedName));
    if (!chosen) return false;
    // A compiled script is written under its ID: that file, and the comment file beside it, are
    // the ones asked about.
    fs::path target = chosen->plainText ? chosen->path : runeslate::SavePathWithId(chosen->path, Script.scriptId);
    // Asked before compiling, so a refusal costs nothing and changes neither the view nor the
    // record.
    if (!confirmReplace(target, !chosen->plainText)) return false;
    try {
        if (chosen->plainText) {
            // The view's lines as they are; the script itself stays unsaved.
            platform::writeLines(target, viewLinesForGame());
            return false;
        }
        compile(true);
        // After a failed compile there is no valid record to write, and compile has already shown
        // what is wrong.
        if (!CompiledSinceEdit) return false;
        if (!writeScriptTo(target)) {
            log("The script was not saved.");
            return false;
        }
    } catch (const platform::UnrepresentableText& e) {
        platform::showError(this, "Runeslate", QString::fromStdString(e.what()));
        return false;
    } catch (const std::exception& e) {
        platform::showError(this, "Runeslate",
                            platform::fromFileName("Could not save \"" + target.string() + "\": ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    // From here on Save Script writes to this path without asking for a name. The ID is part of it
    // already.
    CurrentScriptFile = target.string();
    Modified = false;
    setCaption();
    SaveScript1->setEnabled(false);
    return true;
}

// The folder of the current script wins over the remembered setting as long as it exists. Untitled
// scripts, archive scripts with their bare names and scripts whose folder has gone use the
// setting.
QString TForm1::dialogFolder(const std::string& setting) const
{
    if (CurrentScriptFile != runeslate::kUntitled) {
        const fs::path script = platform::nativePath(CurrentScriptFile);
        std::error_code ec;
        if (script.is_absolute() && fs::is_directory(script.parent_path(), ec))
            return platform::fromFileName(script.parent_path().string());
    }
    return platform::fromFileName(setting);
}

bool TForm1::confirmReplace(const fs::path& target, bool withComments)
{
    std::error_code ec;
    fs::path existing;
    // Asks about the target itself if it exists, otherwise about a comment file left beside it,
    // which saving the script could overwrite. Plain text writes no comment file, so its callers
    // pass false and only the target counts.
    if (fs::exists(target, ec)) existing = target;
    else if (withComments && fs::exists(platform::resolveCase(runeslate::CommentPathFor(target)), ec))
        existing = runeslate::CommentPathFor(target);
    if (existing.empty()) return true;
    return platform::askQuestion(this, "Confirm",
                                 platform::fromFileName("\"" + existing.string() + "\" already exists.\r\n") +
                                     "Do you want to replace it?") == platform::MsgResult::Yes;
}

void TForm1::SaveScriptAs1Click()
{
    // The result is not needed, because nothing follows that depends on the save.
    saveUntitled(runeslate::ProposedSaveName(CurrentScriptFile));
}

void TForm1::Preferences1Click()
{
    // Filled again each time, so values left in the boxes by a cancelled dialog do not come back.
    Form9->loadControls();
    runeslate::forms::runModal(*Form9);
}

void TForm1::Quit1Click()
{
    if (!askSaveBefore(" before exiting?")) return;
    Settings.lastModule = CurrentModule;
    try {
        // The file is loaded, changed and saved whole, so the preferences in it survive the
        // writing of the last folders.
        runeslate::IniFile ini = runeslate::IniFile::load(settingsPath());
        runeslate::WriteLastFolders(ini, Settings);
        ini.save(settingsPath());
    } catch (const std::exception& e) {
        // A settings file that cannot be written is reported but does not keep the program open.
        platform::showError(this, "Runeslate", QString::fromLocal8Bit(e.what()));
    }
    // Tells closeEvent that the question has been answered; otherwise answering No here would
    // bring it up a second time. It is reset afterwards in case the window stays.
    quitting_ = true;
    close();
    quitting_ = false;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing the window by other means asks about unsaved edits as Quit does.
    if (!quitting_ && !askSaveBefore(" before exiting?")) {
        event->ignore();
        return;
    }
    vordat::DeleteExtractedFiles(GameDatDirectory, platform::privateTempFolder(),
                                 vordat::DatExtractedLayout::BareNames);
    QMainWindow::closeEvent(event);
}

void TForm1::showWindow(QWidget* window)
{
    // A window that is not showing opens over the main window, inside the screen (made smaller
    // where the screen is smaller than it); one already open stays where the user put it.
    if (!window->isVisible()) platform::centreOver(window, this);
    window->show();
    window->raise();
}

// ---- Script commands ----

void TForm1::SetScriptID1Click()
{
    std::optional<QString> answer = platform::dialogs().inputText(this, "Script ID", "Enter script ID here:",
                                                                  QString::number(Script.scriptId));
    if (!answer) return;
    // No value means refused input, and the ID in the record then stays as it was.
    std::optional<std::int32_t> id = runeslate::ParseScriptId(toCp1252(*answer));
    if (!id) {
        platform::showError(this, "Runeslate", "'" + *answer + "' is not a script ID from 0 to 99999.");
        return;
    }
    Script.scriptId = *id;
}

void TForm1::Action1Click()
{
    // Taken afresh from the caret, since the statement is to be added at the current line and the
    // stored number may be older.
    computeCurrentLine();
    Form13->ShowAction();
}

void TForm1::Condition1Click()
{
    computeCurrentLine();
    Form13->ShowCondition();
}

void TForm1::Properties1Click()
{
    Form7->FormShow();
    showWindow(Form7);
}

// ---- Utilities and Help ----

void TForm1::Prototypefinder1Click()
{
    Form8->show();
}

void TForm1::Templates1Click()
{
    if (platform::askQuestion(this, "Confirm", runeslate::kTemplateQuestion) != platform::MsgResult::Yes) return;
    // The template, its shortcut and its description are written into the macro file in the
    // game's code page; a letter it cannot hold is refused and nothing is written.
    std::string templ;
    if (!runeslate::forms::convertGameText(
            this, "Runeslate", [&] { templ = runeslate::ScriptTemplateText(viewLinesForGame(), Macros); }))
        return;
    std::optional<QString> shortcut = platform::dialogs().inputText(this, runeslate::kTemplateCaption,
                                                                    runeslate::kTemplateShortcutPrompt, QString());
    // Cancelling the shortcut gives the template up. Cancelling the description does not: it
    // counts as an empty one further down.
    if (!shortcut) return;
    std::optional<QString> description = platform::dialogs().inputText(this, runeslate::kTemplateCaption,
                                                                       runeslate::kTemplateDescriptionPrompt, QString());
    std::string shortcutText, descriptionText;
    if (!runeslate::forms::convertGameText(this, "Runeslate", [&] {
            shortcutText = platform::toGameText(*shortcut);
            descriptionText = platform::toGameText(description.value_or(QString()));
        }))
        return;
    try {
        std::string refused = runeslate::AddTemplateMacro(Macros, StartupFolder / runeslate::kMacroFileName,
                                                          shortcutText, descriptionText, templ);
        // A refusal comes back as a message and a failure as an exception. Both end here, so the
        // confirmation below appears only after the macro has been added.
        if (!refused.empty()) {
            platform::showError(this, "Runeslate", q(refused));
            return;
        }
    } catch (const std::exception& e) {
        platform::showError(this, "Runeslate", QString::fromLocal8Bit(e.what()));
        return;
    }
    platform::showMessage(this, q(runeslate::TemplateAddedMessage(shortcutText)));
}

void TForm1::Reference1Click()
{
    // Filled on each opening, so macros added as templates since the last time are listed.
    Form5->fill(Macros);
    Form5->show();
}

void TForm1::About1Click()
{
    AboutBox->show();
}

// ---- Modules ----

void TForm1::Setcurrentmodule1Click()
{
    SelectModule->fill();
    showWindow(SelectModule);
}

void TForm1::ModuleSelected(const std::string& name)
{
    if (!platform::isPlainName(name)) return;
    // Set before anything below asks for moduleFolder(), which is built from it.
    CurrentModule = name;
    logLine(platform::fromFileName("Selected module \"" + name + "\" (" + Settings.dataPath + "\\modules\\" + name + ")"));
    SelectModule->hide();
    if (!overrideMode()) {
        // Loading and saving both start in the new module's "scr" folder, whatever folders were
        // remembered before. In override mode the branch below uses "data\scr" under the data path
        // and creates the folder first.
        Settings.openDir = Settings.saveDir = platform::join(moduleFolder(), "scr").string();
        Modulespecificv1->menuAction()->setVisible(true);
    } else {
        fs::path scr = platform::join(Settings.dataPath, "data\\scr");
        platform::ensureFolder(scr);
        Settings.openDir = Settings.saveDir = scr.string();
    }
    Modulespecificv1->setTitle(platform::fromFileName("Module: " + name));

    if (std::optional<fs::path> archive = runeslate::ModuleArchive(Settings.dataPath, name)) {
        // Answering No skips only the unpacking; the module is selected in any case. So does a
        // failed extraction, which is shown and leaves the selection standing.
        if (platform::askQuestion(this, "Confirm", platform::fromFileName(runeslate::CompressedModuleQuestion(name))) ==
            platform::MsgResult::Yes) {
            TForm3 progress("Opening module", this);
            progress.show();
            runeslate::ExtractProgress hooks;
            // The upper end is at least 1, so an archive without entries does not turn the bar
            // into a busy indicator.
            hooks.start = [&](int count) { progress.ProgressBar1->setRange(0, std::max(1, count)); };
            hooks.entry = [&](int i, const std::string& entry) {
                progress.setStatus(q("Extracting: " + entry));
                progress.ProgressBar1->setValue(i);
            };
            hooks.pump = [] { QCoreApplication::processEvents(); };
            try {
                runeslate::ExtractModuleArchive(*archive, moduleFolder(), hooks);
                // Opened only after the extraction has succeeded, because an exception skips this
                // line.
                vordat::OpenDatDirectory(ModuleDatDirectory, archive->string());
            } catch (const std::exception& e) {
                platform::showError(this, "Runeslate", QString::fromLocal8Bit(e.what()));
            }
            progress.hide();
        }
    }
    if (overrideMode())
        platform::showMessage(this, platform::fromFileName("Working in override mode.\r\n Scripts and dialogue will be saved in " +
                                                   Settings.dataPath + "\\data\\"));
}

void TForm1::Selectscript1Click()
{
    ModuleScripts->ListView1->clear();
    if (!askSaveBefore(" before loading a script from the module \"" + CurrentModule + "\" folder?")) return;
    // Taken after the question, so edits the user has just agreed to drop are not asked about
    // again when a row is chosen. Only later edits make the number differ in LoadModuleScript.
    editsWhenListOpened_ = edits_;
    if (CurrentModule.empty()) {
        platform::showMessage(this, "No module selected. \r\nYou can select a module from the File->Select Module menu");
        return;
    }
    std::vector<runeslate::ModuleScriptRow> rows = runeslate::ListModuleScripts(moduleFolder());
    if (rows.empty()) {
        platform::showMessage(this, "No files found.");
        return;
    }
    // Sorting is off while the rows are filled, so that none of them moves between its setText
    // calls, and goes back on below without a chosen column.
    ModuleScripts->ListView1->setSortingEnabled(false);
    for (const auto& r : rows) {
        auto* item = new CaseInsensitiveItem(ModuleScripts->ListView1);
        item->setText(0, q(r.id));
        item->setText(1, q(r.fileName));
        item->setText(2, q(r.description));
        // The real file name travels with the row, because the visible columns hold it split into
        // ID and name. TModuleScriptList::Button1Click reads it from this role.
        item->setData(0, Qt::UserRole, platform::fromFileName(r.file));
    }
    ModuleScripts->ListView1->setSortingEnabled(true);
    ModuleScripts->ListView1->sortByColumn(-1, Qt::AscendingOrder);
    showWindow(ModuleScripts);
}

void TForm1::LoadModuleScript(const std::string& fileName)
{
    if (!platform::isPlainName(fileName)) return;
    // The list stays open while the user edits: edits made since it opened (and its question)
    // are asked about as Load Script asks.
    if (edits_ != editsWhenListOpened_ &&
        !askSaveBefore(" before loading a script from the module \"" + CurrentModule + "\" folder?"))
        return;
    // The row holds only a file name, so the folder comes from the module that is current now, and
    // the plain-name test above keeps the path inside its "scr" folder.
    fs::path path = platform::join(platform::join(moduleFolder(), "scr"), fileName);
    // The list closes only when the script has loaded; after a failure it stays open so that
    // another one can be chosen.
    if (openScriptFile(path, path.string())) ModuleScripts->hide();
}

void TForm1::openMesEditor(const fs::path& file)
{
    startEditor("MES_Editor", file);
}

void TForm1::startDialogEditor(const fs::path& file)
{
    startEditor("DLG_Editor", file);
}

void TForm1::startEditor(const char* settingKey, const fs::path& file)
{
    // The program is read from the settings file on each start and not from Settings, so what
    // counts is the value stored there. An empty one gives "notepad.exe".
    runeslate::IniFile ini = runeslate::IniFile::load(settingsPath());
    const std::string program = runeslate::EditorProgram(ini.readString("General", settingKey));
    platform::RunResult r = platform::runner().shellOpen(program, {file.string()});
    if (!r.started) platform::showCannotStart(this, platform::fromFileName(program), QString::fromStdString(r.error));
}

void TForm1::ModuleMesClick(int item)
{
    const auto& items = runeslate::ModuleMesItems();
    // The index comes from the menu action and is checked against the table before it is used.
    if (item < 0 || item >= static_cast<int>(items.size())) return;
    openMesEditor(platform::join(moduleFolder(), items[static_cast<std::size_t>(item)].file));
}

// Opens the dialog file that belongs to the current script. In override mode a missing one is
// first looked for among the game's own; if there is still none, a new file is created when the
// user agrees, either empty or filled from a template.
void TForm1::EditDialogue1Click()
{
    if (CurrentScriptFile == runeslate::kUntitled) {
        platform::showMessage(this, "Save your script before editing the dialogue");
        return;
    }
    const fs::path dialog = runeslate::ScriptDialogPath(Settings.dataPath, CurrentModule, CurrentScriptFile);
    std::error_code ec;
    try {
        if (overrideMode() && !fs::exists(dialog, ec)) {
            auto message = [this](const std::string& s) { platform::showMessage(this, q(s)); };
            // False ends the command here. After true the file's existence is tested again below,
            // so a dialog that was not in the archive leads on to the question about a new one.
            if (!runeslate::ExtractGameDialog(Settings.dataPath, dialog.filename().string(), message)) return;
        }
        if (fs::exists(dialog, ec)) {
            startDialogEditor(dialog);
            return;
        }
        if (platform::askQuestion(this, "Confirm", runeslate::kNoDialogueQuestion, platform::MsgButtons::YesNoCancel) !=
            platform::MsgResult::Yes)
            return;
        std::vector<std::string> lines;
        if (Settings.generateDialogueLines) {
            fs::path scriptName = dialog.filename();
            // The template wants the script's name, and the dialog's name differs from it only in
            // the extension: "guard.dlg" would give "guard.scr".
            scriptName.replace_extension(".scr");
            runeslate::DialogueTemplateHooks hooks;
            hooks.message = [this](const std::string& s) { platform::showMessage(this, q(s)); };
            hooks.askDescription = [this]() -> std::optional<std::string> {
                std::optional<QString> a = platform::dialogs().inputText(this, "Enter description",
                                                                         "Enter description for this group", QString());
                // Cancelling is passed on as "no value", which differs from an empty description
                // that was confirmed.
                if (!a) return std::nullopt;
                // Refused (UnrepresentableText, below) before the file is written.
                return platform::toGameText(*a);
            };
            // The names are written into the dialog file as its text, in the game's code page.
            lines = runeslate::DialogueTemplate(viewLines(), platform::fileNameToGameText(scriptName.string()),
                                                platform::fileNameToGameText(CurrentModule), hooks);
        }
        // No lines, either because the setting is off or because the template gave none, still
        // make an empty file, so the editor has something to open.
        if (lines.empty()) platform::writeFileAtomic(dialog, std::string_view());
        else platform::writeLines(dialog, lines);
        startDialogEditor(dialog);
    } catch (const std::exception& e) {
        platform::showError(this, "Runeslate", QString::fromLocal8Bit(e.what()));
    }
}

void TForm1::Createadialogueoverride1Click()
{
    if (CurrentScriptFile == runeslate::kUntitled) {
        platform::showMessage(this, "Save your script before creating a dialog override");
        return;
    }
    const fs::path dialog = runeslate::ScriptDialogPath(Settings.dataPath, CurrentModule, CurrentScriptFile);
    std::error_code ec;
    // An existing dialog file is never overwritten: the command ends without a message and without
    // starting the editor.
    if (fs::exists(dialog, ec)) return;
    try {
        platform::writeLines(dialog, runeslate::OverrideTemplate(platform::fileNameToGameText(CurrentScriptFile),
                                                                 OverrideConsts));
    } catch (const std::exception& e) {
        platform::showError(this, "Runeslate", QString::fromLocal8Bit(e.what()));
        // Without a written file there is nothing to edit, so the editor is not started.
        return;
    }
    startDialogEditor(dialog);
}
