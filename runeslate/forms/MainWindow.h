// Runeslate's main window: the script view with its statement text, the message log, the
// status bar, the menus from which all work starts, and the program's state (the one script
// record, the opcode tables, the macros, the settings and the game's archive directory).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>

#include "archive/core/DatLib.h"
#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
#include "runeslate/core/OpcodeTables.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/Settings.h"

class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm13;
class TAboutBox;
class TSelectModule;
class TModuleScriptList;

namespace runeslate::forms {

// Runs `convert`, which turns typed text into the game's code page for a file. A text the code
// page cannot hold (platform::UnrepresentableText) is refused with a box naming the text and
// the character; false then, and the caller writes nothing.
bool convertGameText(QWidget* parent, const QString& caption, const std::function<void()>& convert);

} // namespace runeslate::forms

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The start-up folder holds the settings, the macros, the override constants, the
    // prototype names and the archive cache.
    explicit TForm1(std::filesystem::path startupFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // The main window's start-up: macros and override constants, the settings (or the
    // Preferences dialog at the first start), the opcode tables and a new script. False when
    // the first start's Preferences was cancelled: the program ends.
    bool FormCreate();

    // Program state.
    std::filesystem::path StartupFolder;
    runeslate::RuneslateSettings Settings;
    std::string CurrentModule = runeslate::kOverrideModule;
    std::string CurrentScriptFile = "untitled";
    bool CompiledSinceEdit = false;
    int CurrentLine = 0;
    int ConditionCycle = 0;
    runeslate::scriptrec Script;
    runeslate::OpcodeTables Tables;
    runeslate::OpcodeMacros Macros;
    std::vector<runeslate::gdconst> OverrideConsts;
    vordat::datfileheader GameDatDirectory;
    vordat::datfileheader ModuleDatDirectory;
    bool TablesLoaded = false;

    // Controls.
    QGroupBox* ScriptViewGroup;
    QPlainTextEdit* ScriptView;
    QGroupBox* MessageLogGroup;
    QPlainTextEdit* MessageLog;
    QStatusBar* StatusBar1;
    QListWidget* ObjectList;
    QListWidget* ValueKindList;

    QMenu* File1;
    QAction* NewScript1;
    QAction* LoadScript1;
    QAction* LoadScriptfromDAT1;
    QAction* SaveScript1;
    QAction* SaveScriptAs1;
    QAction* Setcurrentmodule1;
    QAction* Preferences1;
    QAction* Quit1;
    QMenu* Script1;
    QAction* Compile1;
    QAction* SetScriptID1;
    QAction* Action1;
    QAction* Condition1;
    QAction* Properties1;
    QMenu* Modulespecificv1;
    QAction* Selectscript1;
    std::vector<QAction*> ModuleMesActions;   // in the order of the module message files
    QMenu* Utilities1;
    QAction* Prototypefinder1;
    QAction* EditDialogue1;
    QAction* Templates1;
    QAction* Createadialogueoverride1;
    QMenu* Help1;
    QAction* Reference1;
    QAction* About1;

    // The other windows, created once with the main window.
    TForm4* Form4;
    TForm5* Form5;
    TForm6* Form6;
    TForm7* Form7;
    TForm8* Form8;
    TForm9* Form9;
    TForm13* Form13;
    TAboutBox* AboutBox;
    TSelectModule* SelectModule;
    TModuleScriptList* ModuleScripts;

    // The view as single-byte lines, and changes to it. viewLines() is for reading the view
    // (a character the code page has not becomes "?"); what goes into a file comes from
    // viewLinesForGame(), which throws platform::UnrepresentableText for such a character.
    std::vector<std::string> viewLines() const;
    std::vector<std::string> viewLinesForGame() const;
    void setViewLines(const std::vector<std::string>& lines);
    void setViewLine(int index, const std::string& text);
    void insertViewLines(int at, const std::vector<std::string>& lines);
    void log(const std::string& line);
    // A log line already in words for the screen (one holding a path, read with the file-name
    // encoding rather than the script's code page).
    void logLine(const QString& line);
    // "Runeslate 1.0 - [ file ]", with a "*" while there are unsaved edits.
    void setCaption();
    std::filesystem::path settingsPath() const;
    std::filesystem::path moduleFolder() const;
    bool overrideMode() const { return CurrentModule == runeslate::kOverrideModule; }

    // Edits not yet written to a file (set by any change of the view, cleared by saving,
    // loading and New Script).
    bool Modified = false;

    // Asks "Save script ..." when Save Script is enabled or the script has unsaved edits; false
    // when the user cancelled, or answered Yes and the script was not saved.
    bool askSaveBefore(const std::string& tail);
    // Save Script; true when the script was written.
    bool saveScript();
    // Loads a ".scr" into the record and the view; `shownName` becomes the current file.
    bool openScriptFile(const std::filesystem::path& file, const std::string& shownName);
    // The module chosen in the Select Module window.
    void ModuleSelected(const std::string& name);
    // Loads the script of the module script list's row.
    void LoadModuleScript(const std::string& fileName);
    // Compiles the view; `forSave` when Save Script or Save Script As started it. True when
    // compiled and checked without a changed line.
    bool compile(bool forSave);

public slots:
    void NewScript1Click();
    void LoadScript1Click();
    void LoadScriptfromDAT1Click();
    void SaveScript1Click();
    void SaveScriptAs1Click();
    void Setcurrentmodule1Click();
    void Preferences1Click();
    void Quit1Click();
    void Compile1Click();
    void SetScriptID1Click();
    void Action1Click();
    void Condition1Click();
    void Properties1Click();
    void Selectscript1Click();
    void ModuleMesClick(int item);
    void Prototypefinder1Click();
    void EditDialogue1Click();
    void Templates1Click();
    void Createadialogueoverride1Click();
    void Reference1Click();
    void About1Click();

    // Script-view events.
    void ScriptViewChange();
    void ScriptViewKeyPress(int key);
    void ScriptViewClick();
    void ScriptViewTab();
    void ScriptViewRightButton(const QPoint& at);
    void ObjectListClick(QListWidgetItem* item);
    void ValueKindListClick(QListWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // New Script's work, without its question.
    void newScript();
    // Shows one of the modeless windows (Script Properties, Select Module, the module script list).
    void showWindow(QWidget* window);
    void loadTables();
    void updateStatusText();
    void computeCurrentLine();
    bool saveUntitled(const std::string& proposedName);
    // Asks before a save replaces an existing file (or, for a script, the comment file beside
    // it); true when there is none or the user answered Yes.
    bool confirmReplace(const std::filesystem::path& target, bool withComments);
    // The folder the load and save dialogs start in: beside the open script when it has a file,
    // else the setting's folder.
    QString dialogFolder(const std::string& setting) const;
    // Writes the script and its comment file; false when the user declined replacing a comment
    // file that could not be read (nothing written then).
    bool writeScriptTo(const std::filesystem::path& path);
    void openMesEditor(const std::filesystem::path& file);
    void startDialogEditor(const std::filesystem::path& file);
    // Starts the editor program of the setting on the file; a box says so when it cannot start.
    void startEditor(const char* settingKey, const std::filesystem::path& file);
    std::string selectedText() const;
    void replaceSelection(const QString& text);
    void setViewLineText(int index, const QString& text);

    std::unique_ptr<runeslate::ScriptCompiler> compiler_;
    bool busy_ = false;
    bool settingView_ = false;
    bool quitting_ = false;
    // Edits of the view so far, and their number when the module script list was opened.
    unsigned long edits_ = 0;
    unsigned long editsWhenListOpened_ = 0;   // Quit has asked already; the close that follows does not ask again
};
