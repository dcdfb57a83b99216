// Bundlesmith's main window: the entry list of the open archive and every workflow (new, open,
// add, write the directory or rebuild, delete marks, extract, remap paths).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QMainWindow>

#include "archive/core/DatLib.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TForm2;
class TfrmPathRemap;
class Twildcardadd;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Program state shared with the dialogs.
    vordat::datfileheader CurrentDat;
    vordat::datfileheader RebuildDat;
    bool NewDatPending = false;   // the open archive was made with New
    bool DirFinalized = false;    // a directory was written since the last New or Open
    bool DirTreeWritten = false;  // a directory was written since the last New or the start

    // Tool bar, pop-up menu, menus, list and status.
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton5 = nullptr;  // New DAT
    QToolButton* ToolButton4 = nullptr;  // Open DAT
    QToolButton* ToolButton1 = nullptr;  // Add (drop-down)
    QToolButton* ToolButton6 = nullptr;  // Extract
    QToolButton* ToolButton2 = nullptr;  // Delete
    QToolButton* ToolButton3 = nullptr;  // Write DirTree
    QToolButton* ToolButton7 = nullptr;  // Remap Paths
    QMenu* PopupMenu1 = nullptr;
    QAction* Normal1 = nullptr;
    QAction* Bywildcards1 = nullptr;
    QAction* Fromlistfile1 = nullptr;
    QAction* NewDAT1 = nullptr;
    QAction* OpenDAT1 = nullptr;
    QAction* SaveDAT1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* About1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* StatusBar1 = nullptr;

    TForm2* Form2 = nullptr;
    TfrmPathRemap* frmPathRemap = nullptr;
    Twildcardadd* wildcardadd = nullptr;

    // Opens the archive named on the command line (relative to the current folder or absolute),
    // keeping the path as given; its bytes are the file name's, not a text's.
    void OpenFromCommandLine(const std::string& path);

    void RefreshDatList();
    void ShowDatEntry(int i);
    // The entry a row of ListView1 stands for.
    static int RowEntry(const QTreeWidgetItem* row);
    QString statusText() const;
    void setStatus(const QString& text);
    // Milliseconds for the listing's progress (every tenth of a second); a monotonic clock of the
    // window unless set.
    std::function<std::int64_t()> progressClock;

    // Whether the open archive cannot be read back yet: made with New and never finalized, or
    // members appended since its directory was last written.
    bool UnfinishedWarningDue() const;
    // Changes whenever CurrentDat is replaced by another archive's directory, so a dialog can
    // tell whether what it shows still belongs to the open archive.
    std::uint64_t datGeneration() const { return generation_; }

    // While a long loop runs the window keeps repainting, and every command is disabled.
    bool busy() const { return busy_ > 0; }
    void beginBusy();
    void endBusy();
    // Adds files with progress in the status bar, a message per unreadable file and an error box
    // when the archive cannot be written.
    void AddItems(const std::vector<vordat::DatAddItem>& items);
    // Shows an error raised by the library in the window's error box.
    void showFailure(const std::exception& ex);

signals:
    // Every text the status bar shows, in order.
    void statusChanged(const QString& text);

public slots:
    void ToolButton5Click();  // New
    void ToolButton4Click();  // Open
    void Normal1Click();
    void Bywildcards1Click();
    void Fromlistfile1Click();
    void ToolButton6Click();  // Extract
    void ToolButton2Click();  // Delete
    void ToolButton3Click();  // Write DirTree
    void ToolButton7Click();  // Remap Paths
    void Exit1Click();
    void About1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Leaving { Open, Exit, Close };
    // The unfinished-archive warning when it is due; false when the command that asked must
    // stop: the user cancelled, or the archive could not be written.
    bool AskUnfinished(Leaving why);
    // Writes the open archive's directory (a rebuild when entries are marked deleted) and marks
    // it finalized; false when a rebuild failed (reported), throws when a write failed.
    bool WriteDirectoryNow();
    // The rebuild of Write DirTree; false when it failed (reported).
    bool RebuildNow();
    void SetArchiveCommands(bool enabled);
    void UpdateCaption();
    // Empties the window after the open archive was deleted or its added files discarded.
    void ShowNoArchive();

    std::string newDatPath_;  // the file this run made with New: the only file "No" may delete
    std::uint64_t generation_ = 0;
    QElapsedTimer progressTimer_;
    std::optional<std::int64_t> lastProgress_;  // when the listing last showed progress
    int busy_ = 0;
    bool leaving_ = false;
};
