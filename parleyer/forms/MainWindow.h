// Parleyer's main window: the tool bar, the grid of dialog lines with the description pane and
// jump list below a splitter, the status bar, the menus with the file and line commands, the
// language switch and the registration as the opener of dialog files.
#pragma once

#include <array>
#include <exception>
#include <filesystem>
#include <string>

#include <QMainWindow>
#include <QStringList>

#include "parleyer/core/Config.h"
#include "parleyer/core/Describe.h"
#include "parleyer/core/DialogFile.h"
#include "parleyer/core/MesCache.h"
#include "platform/Dialogs.h"

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QStatusBar;
class QTableView;
class QTextEdit;
class QToolBar;

namespace parleyer {

class DialogTableModel;
class TAboutBox;
class TBlockForm;
class TRenReport;
class TRenumberForm;
class TWizardForm;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls.
    QToolBar* ToolBar1;
    QTableView* SG;
    QSplitter* Splitter1;
    QTextEdit* LineDesc;
    QGroupBox* GroupBox1;
    QListWidget* MoveList;
    QStatusBar* SB;
    std::array<QLabel*, 3> SBPanels;
    TAboutBox* AboutBox;
    TRenumberForm* RenumberForm;
    TRenReport* RenReport;
    TWizardForm* WizardForm;
    TBlockForm* BlockForm;

    // Menus and their items.
    QMenu *FileMenu, *ViewMenu, *EditMenu, *BufferMenu, *BufferNumberMenu, *ToolsMenu, *LanguageMenu, *HelpMenu;
    QAction *NewItem, *OpenItem, *N4, *SaveAsItem, *ExitItem;
    QAction *ShowKindsItem, *ShowMesItem;
    QAction *InsertLineItem, *AddLineItem, *DeleteLinesItem, *CopyTextToGItem, *CopyGToTextItem;
    QAction *MoveUpItem, *MoveDownItem, *EditModeItem;
    QAction *CopyToBufferItem, *AppendToBufferItem, *CutToBufferItem, *CutAppendBufferItem;
    QAction *PasteFromBufferItem, *ClearBufferItem;
    std::array<QAction*, 5> BufferItems;
    std::array<QAction*, 5> BufferButtons;
    QAction *NavigatorItem, *NumberAnswersItem, *N16, *BlankBeforeSpeakerItem, *DeleteEmptyItem, *ClearCommentsItem;
    QAction *EnglishItem, *RussianItem, *RussTeItem, *RegisterItem, *AboutItem;

    // State.
    DialogGrid& grid() { return grid_; }
    DialogTableModel* model() { return model_; }
    const LanguageTables& language() const { return lang_; }
    const Settings& settings() const { return settings_; }
    bool modified() const { return modified_; }
    void setModified(bool on) { modified_ = on; }
    const std::filesystem::path& fileName() const { return fileName_; }
    const std::filesystem::path& moduleFolder() const { return moduleFolder_; }
    const std::string& applicationTitle() const { return applicationTitle_; }
    int currentBuffer() const { return currentBuffer_; }
    int currentRow() const;
    void setCurrentRow(int gridRow);
    const LineDescription& description() const { return description_; }
    MessageFileCache& mesCache() { return mesCache_; }
    std::filesystem::path settingsPath() const;

    // Reads a dialog file into the grid; false when it could not be read.
    bool LoadDlg(const std::filesystem::path& path);
    // Rebuilds the description pane, the jump list and the status bar.
    void MakeLineDescr();
    // A text of the language file's "CAPTIONS" section, or the fallback when the file has none.
    QString text(int caption, const char* fallback) const;
    // Why a change of a field was refused, for a message.
    QString refusalText(FieldRefusal why) const;
    // Why a typed text was refused: the dialog file's code page has no `missing`.
    QString codePageRefusalText(char32_t missing) const;
    // Why a copy of one field into another was refused: the command, then the reason.
    QString copyRefusalText(const QString& command, const std::string& copied, FieldRefusal why) const;
    // The error box of a file that could not be read or written: caption line `caption` (or
    // the fallback), the file and the reason.
    void showFileError(int caption, const char* fallback, const std::filesystem::path& path, const std::exception& e);
    // Makes the row with that number current.
    void Responce(int lineNumber);
    // Asks whether to save a changed dialog; Ok when nothing was changed (no question).
    platform::MsgResult Alarm();
    // Reads the language file the settings name into new tables and uses them; on failure a
    // message, and the tables in use stay.
    bool LoadLanguage();
    // The open and save dialogs' filter: dialog files, then all files.
    QString fileFilter() const;
    // Opens the dialog file named by the first program argument (after the program's own name);
    // each argument is a name as platform::fromFileName gives it, so that its bytes are kept.
    void OpenFromCommandLine(const QStringList& arguments);
    // The work of the window's first showing (language, description).
    void FormShow();
    // The file of line buffer n (1 to 5) beside the program.
    std::filesystem::path bufferPath(int number) const;
    // Rebuilds the hints and pictures of the five buffer buttons.
    void BuffHint();
    // Rebuilds the Navigator's list.
    void MakeBlocks();
    // Replaces the eight cells of a row (the line wizard's apply), marks the dialog changed.
    void setRowCells(int gridRow, const std::array<std::string, ColumnCount>& cells);
    // Selects rows top..bottom (all columns), top current.
    void selectRange(int top, int bottom);

public slots:
    void NewItemClick();
    void OpenItemClick();
    bool N4Click();  // Save; true when the dialog was written
    void SaveAsItemClick();
    void ExitItemClick();
    void ShowKindsItemClick();
    void ShowMesItemClick();
    void InsertLineItemClick();
    void AddLineItemClick();
    void DeleteLinesItemClick();
    void CopyTextToGItemClick();
    void CopyGToTextItemClick();
    void MoveUpItemClick();
    void MoveDownItemClick();
    void EditModeItemClick();
    void BufferItemClick(int number);
    void N16Click();  // Renumber
    void CopyToBufferItemClick();
    void AppendToBufferItemClick();
    void CutToBufferItemClick();
    void CutAppendBufferItemClick();
    void PasteFromBufferItemClick();
    void ClearBufferItemClick();
    void NavigatorItemClick();
    void NumberAnswersItemClick();
    void BlankBeforeSpeakerItemClick();
    void DeleteEmptyItemClick();
    void ClearCommentsItemClick();
    // Activation of the main window: applies the Navigator's choice.
    void FormActivate();
    void EnglishItemClick();
    void RussianItemClick();
    void RussTeItemClick();
    void RegisterItemClick();
    void AboutItemClick();
    void FileMenuShow();
    void SGClick();
    void SGKeyEnter();
    void SGDblClick();
    void MoveListDblClick(QListWidgetItem* item);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createMenus();
    void createControls();
    void applyLanguage();
    void applyGridMode();
    void setCaptionFor(const std::filesystem::path& path, bool alsoTitle);
    // Copy text to second text and back: `to` := `from` of the current row, when it may.
    void copyField(QAction* command, Column from, Column to);
    void emptyDialog();
    // Names the rows a save would not give back as shown, makes the first current; false when
    // there are none.
    bool refuseUnwritableRows();
    // "Row 12: <what it shows>" for each of the rows (ten at most, then how many more), each
    // paired with the text that shows it.
    QString namedRows(const std::vector<std::pair<int, std::string>>& rows) const;
    // Moves the selected rows into the current buffer and deletes them; refused with a message
    // naming the rows when some hold file lines the buffer cannot carry.
    void cutToBuffer(bool append);
    std::pair<int, int> selectedRange() const;
    // Writes the selected rows into the current buffer; false (after a message) when it failed.
    bool writeBuffer(bool append);
    void switchLanguage(const std::string& fileName);
    void placeSplitter();

    DialogGrid grid_;
    DialogTableModel* model_ = nullptr;
    LanguageTables lang_;
    Settings settings_;
    MessageFileCache mesCache_;
    LineDescription description_;
    bool modified_ = false;
    bool shown_ = false;
    std::filesystem::path fileName_;
    std::filesystem::path moduleFolder_;
    std::string applicationTitle_ = "Parleyer";
    int currentBuffer_ = 1;
    double gridRatio_ = 0;
    bool holdDescription_ = false;        // moving the current row does not describe it
    std::filesystem::path saveAsFolder_;  // where Save As opens its dialog
    QStringList navigatorEntries_;  // what the Navigator lists now
};

} // namespace parleyer
