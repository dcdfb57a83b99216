// Bundlesmith's main window.
#include "archive/forms/MainWindow.h"

#include <algorithm>
#include <set>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "archive/core/DatSources.h"
#include "archive/forms/AddByWildcards.h"
#include "archive/forms/ExtractFile.h"
#include "archive/forms/PathRemap.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/StartFolders.h"
#include "platform/Text.h"

namespace {

// Shows the entries of one DAT archive in a list and runs the commands that create, open, extend,
// extract and rebuild it. CurrentDat holds the open directory, and the rows carry indexes into its
// entries, so RefreshDatList refills the list after entries are replaced or appended. Commands
// that could lose an unwritten directory go through AskUnfinished first, which relies on
// NewDatPending, DirFinalized and newDatPath_. Long work runs on the GUI thread between beginBusy
// and endBusy and pumps events, so the handlers that work on the archive test busy() first to keep
// a second command from starting in the middle.
const char* const kCaption = "Bundlesmith 1.0";
const char* const kTitle = "Bundlesmith";

// For entry names, which the archive holds as code page 1252 bytes. File paths and the library's
// error texts go through platform::fromFileName instead; mixing the two garbles letters outside
// ASCII.
QString fromBytes(const std::string& s)
{
    return platform::fromCp1252(s);
}

// QString::toStdString gives UTF-8, so paths are handed to the archive library in that encoding.
std::string toPathText(const QString& s)
{
    return s.toStdString();
}

// The unfinished-archive warning. A new archive whose directory was never written cannot be
// read back at all, and "No" deletes it. An archive that can be read (opened, or new and
// finalized) is never deleted: files added since its directory was written are not in it yet,
// and "No" drops them.
QString warningText(const std::string& path, bool leavingProgram, bool madeWithNew)
{
    const QString shown = platform::fromFileName(path);
    if (madeWithNew) {
        QString text = QString("The currently opened DAT File '%1' has not been finalized.\r\n").arg(shown);
        text += leavingProgram ? "If you quit without saving the directory tree to the DAT, you \r\n"
                               : "If you load a new DAT without saving the directory tree to the DAT, you \r\n";
        return text + "won't be able to open the file later.\r\n\r\n"
                      "Choose YES to save the directory tree or NO to delete the DAT.";
    }
    QString text = QString("Files were added to the currently opened DAT File '%1'\r\n"
                           "since its directory tree was last written.\r\n")
                       .arg(shown);
    text += leavingProgram ? "If you quit without saving the directory tree to the DAT, \r\n"
                           : "If you load another DAT without saving the directory tree to the DAT, \r\n";
    return text + "the added files are lost; the files written before stay.\r\n\r\n"
                  "Choose YES to save the directory tree or NO to discard the added files.";
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(kCaption);
    resize(900, 560);

    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto button = [&](const char* caption, const char* hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(ToolBar1);
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        ToolBar1->addWidget(b);
        return b;
    };
    ToolButton5 = button("&New DAT", "Create a new DAT file", QStyle::SP_FileIcon);
    ToolButton4 = button("Open DAT", "Open a DAT file and display entries", QStyle::SP_DialogOpenButton);
    ToolButton1 = button("Add", "Add files to DAT", QStyle::SP_FileDialogNewFolder);
    ToolButton6 = button("Extract", "Extract files from the DAT", QStyle::SP_ArrowDown);
    ToolButton2 = button("Delete", "Delete entry (rebuilds  the DAT after the operation)", QStyle::SP_TrashIcon);
    ToolButton3 = button("Write DirTree", "Writes the directory structure at the end of the file",
                         QStyle::SP_DialogSaveButton);
    ToolButton7 = button("Remap Paths", "Define new pathnames for the DAT entries", QStyle::SP_FileDialogDetailedView);

    PopupMenu1 = new QMenu(this);
    Normal1 = PopupMenu1->addAction("Normal");
    Bywildcards1 = PopupMenu1->addAction("By wildcards");
    Fromlistfile1 = PopupMenu1->addAction("From listfile");
    ToolButton1->setMenu(PopupMenu1);
    // A click anywhere on the button opens the menu: the button has no action of its own.
    ToolButton1->setPopupMode(QToolButton::InstantPopup);

    QMenu* file = menuBar()->addMenu("&File");
    NewDAT1 = file->addAction("&New DAT");
    OpenDAT1 = file->addAction("&Open DAT");
    SaveDAT1 = file->addAction("&Save DAT");
    file->addSeparator();
    Exit1 = file->addAction("&Exit");
    QMenu* help = menuBar()->addMenu("&Help");
    About1 = help->addAction("&About");

    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setUniformRowHeights(true);
    ListView1->setHeaderLabels({"Filename", "Path", "Packed Size", "Unpacked Size", "Compression Ratio",
                                "Offset", "UNKNOWN"});
    // Widths for the first five columns only; the last two keep Qt's default. The loop bound below
    // has to match the length of this array.
    const int widths[] = {230, 140, 90, 90, 135};
    for (int c = 0; c < 5; ++c) ListView1->setColumnWidth(c, widths[c]);
    // Grid lines through the item style; a styled item draws no selection of its own, so the
    // selected rows take the palette's highlight (light and dark looks alike).
    ListView1->setStyleSheet(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
    // The filter lets the window see the Delete key while the list has the focus; eventFilter
    // handles it.
    ListView1->installEventFilter(this);
    setCentralWidget(ListView1);

    StatusBar1 = new QLabel(this);
    statusBar()->addWidget(StatusBar1, 1);

    connect(ToolButton5, &QToolButton::clicked, this, &TForm1::ToolButton5Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TForm1::ToolButton4Click);
    connect(Normal1, &QAction::triggered, this, &TForm1::Normal1Click);
    connect(Bywildcards1, &QAction::triggered, this, &TForm1::Bywildcards1Click);
    connect(Fromlistfile1, &QAction::triggered, this, &TForm1::Fromlistfile1Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TForm1::ToolButton6Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TForm1::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TForm1::ToolButton3Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TForm1::ToolButton7Click);
    connect(NewDAT1, &QAction::triggered, this, &TForm1::ToolButton5Click);
    connect(OpenDAT1, &QAction::triggered, this, &TForm1::ToolButton4Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);

    // No archive is open yet. Extract and Delete are not switched by this call; their handlers
    // check for entries or selected rows themselves.
    SetArchiveCommands(false);
    // Started once and left running: ShowDatEntry only compares differences between its readings.
    progressTimer_.start();

    // The dialogs are children of this window, so Qt deletes them with it. beginBusy and endBusy
    // use all three without a null test, so no busy work may start before this point.
    Form2 = new TForm2(this);
    frmPathRemap = new TfrmPathRemap(this);
    wildcardadd = new Twildcardadd(this);
}

TForm1::~TForm1() = default;

// Switches the Add, Write DirTree and Remap Paths buttons, which need an archive open by its own
// path.
void TForm1::SetArchiveCommands(bool enabled)
{
    ToolButton1->setEnabled(enabled);
    ToolButton3->setEnabled(enabled);
    ToolButton7->setEnabled(enabled);
}

void TForm1::UpdateCaption()
{
    // The two-argument form of arg fills both places in one pass, so a path that itself contains
    // "%1" or "%2" is shown unchanged.
    setWindowTitle(CurrentDat.archivePath.empty()
                       ? QString(kCaption)
                       : QString("%1 - [%2]").arg(kCaption, platform::fromFileName(CurrentDat.archivePath)));
}

QString TForm1::statusText() const
{
    return StatusBar1->text();
}

// Every status text set here is also sent out as statusChanged, so a listener sees the progress
// messages as well as the final ones.
void TForm1::setStatus(const QString& text)
{
    StatusBar1->setText(text);
    emit statusChanged(text);
}

// Busy sections may nest: the count goes 0, 1, 2, 1, 0, and only the first step up disables the
// controls. ListView1 stays enabled, so a handler that can be reached from the list, such as
// ToolButton2Click through the Delete key, depends on its own busy() test.
void TForm1::beginBusy()
{
    if (busy_++ == 0) {
        ToolBar1->setEnabled(false);
        menuBar()->setEnabled(false);
        Form2->setEnabled(false);
        frmPathRemap->setEnabled(false);
        wildcardadd->setEnabled(false);
    }
}

// Has to match each beginBusy, on failure paths too. Enabling the toolbar again does not wake
// buttons that SetArchiveCommands disabled one by one, because Qt keeps an explicit disable on a
// child.
void TForm1::endBusy()
{
    if (--busy_ == 0) {
        ToolBar1->setEnabled(true);
        menuBar()->setEnabled(true);
        Form2->setEnabled(true);
        frmPathRemap->setEnabled(true);
        wildcardadd->setEnabled(true);
    }
}

void TForm1::showFailure(const std::exception& ex)
{
    platform::showError(this, kTitle, QString::fromStdString(ex.what()));
}

// True when leaving the archive now would lose something: either it was made with New and its
// directory was never written, or files were appended since the last write. The path comparison is
// needed because CurrentDat can be replaced, by a cache file for instance, while NewDatPending is
// still set; the flag then belongs to another archive.
bool TForm1::UnfinishedWarningDue() const
{
    if (CurrentDat.archivePath.empty()) return false;
    bool newUnwritten = NewDatPending && !DirFinalized && CurrentDat.archivePath == newDatPath_;
    return newUnwritten || CurrentDat.appendedSinceWrite;
}

// Gives the index into CurrentDat.entries that ShowDatEntry stored in the row, or -1 for a null
// row. Callers have to check the range before indexing.
int TForm1::RowEntry(const QTreeWidgetItem* row)
{
    return row ? row->data(0, Qt::UserRole).toInt() : -1;
}

// Rebuilds the whole list from CurrentDat, which also drops the selection. It opens its own busy
// section, because ShowDatEntry pumps events while the list is half filled.
void TForm1::RefreshDatList()
{
    ListView1->clear();
    setStatus("Displaying DAT file entries..");
    beginBusy();
    // An empty value makes the first row report progress at once, however recently the last
    // listing ended.
    lastProgress_.reset();
    for (int i = 0; i < CurrentDat.count(); ++i) ShowDatEntry(i);
    endBusy();
    setStatus(QString("%1 file(s) total. (display finished)").arg(CurrentDat.count()));
}

void TForm1::ShowDatEntry(int i)
{
    if (i < 0 || i >= CurrentDat.count()) return;
    // Progress and a turn of the event loop at the first row and then every tenth of a second:
    // the window repaints and counts on, and a directory of 80000 entries still lists quickly.
    const std::int64_t now = progressClock ? progressClock() : progressTimer_.elapsed();
    // With a report at 0 ms, rows at 40 and 99 ms stay silent, and one at 100 ms reports and
    // becomes the new starting point.
    if (!lastProgress_ || now - *lastProgress_ >= 100) {
        lastProgress_ = now;
        // The row being made counts in neither number: for index 0 of 3 entries the text says 0
        // added, 2 remaining.
        setStatus(QString("Displaying DAT file entries.. %1 added, %2 remaining.").arg(i).arg(CurrentDat.count() - i - 1));
        QCoreApplication::processEvents();
    }
    const vordat::datfilerec& e = CurrentDat.entries[static_cast<std::size_t>(i)];
    QTreeWidgetItem* row = nullptr;
    // A folder entry fills the first column only; the others stay empty.
    if (e.isFolder()) {
        row = new QTreeWidgetItem(QStringList{fromBytes(vordat::DatBareName(e.name))});
    } else {
        auto packed = static_cast<std::int32_t>(e.packedSize);
        auto unpacked = static_cast<std::int32_t>(e.unpackedSize);
        // An entry of unknown kind gets a row too, naming its flags where a member shows its
        // ratio, so it can be marked deleted (a rebuild cannot read it and leaves it out).
        QString ratio;
        // The ratio is the share saved: 250 packed from 1000 unpacked gives 100 - 25 = 75.00%, and
        // 1100 packed from 1000 gives -10.00%. The test for sizes of zero or less comes first, so
        // the division never has a zero divisor.
        if (!e.isMember())
            ratio = QString("flags %1").arg(e.flags);
        else if (packed <= 0 || unpacked <= 0)
            ratio = "0.00%";
        else
            ratio = QString::asprintf("%0.02f%%", 100.0 - double(packed) / double(unpacked) * 100.0);
        row = new QTreeWidgetItem(QStringList{
            fromBytes(vordat::DatBareName(e.name)), fromBytes(vordat::DatFolderPart(e.name) + "\\"),
            QString::number(packed), QString::number(unpacked), ratio, QString::number(e.offset),
            QString::number(static_cast<std::int32_t>(e.nameCheck))});
    }
    // The index is stored because a row's position stops matching its entry as soon as a row above
    // it is deleted; entries marked deleted keep their place in CurrentDat.entries, so stored
    // indexes stay right.
    row->setData(0, Qt::UserRole, i);
    ListView1->addTopLevelItem(row);
}

// Writes the directory of the open archive and returns whether that was done. A failed rebuild has
// already been shown and gives false, while an exception from WriteDatDirectory goes on to the
// caller, so callers need both a test and a catch.
bool TForm1::WriteDirectoryNow()
{
    // Entries marked deleted would be written with the directory and come back: a directory
    // written while some are marked is written by a rebuild, which leaves them out.
    const bool marked = std::any_of(CurrentDat.entries.begin(), CurrentDat.entries.end(),
                                    [](const vordat::datfilerec& e) { return e.deleted != 0; });
    if (marked) {
        if (!RebuildNow()) return false;
    } else {
        vordat::DatWriteResult r = vordat::WriteDatDirectory(CurrentDat);
        platform::showInfo(this, kTitle, QString::fromStdString(vordat::DatHeaderWrittenText(r)));
    }
    // Reached only after a successful write. DirFinalized stops the archive from counting as new
    // and deletable in AskUnfinished; DirTreeWritten makes the next Write DirTree offer a rebuild
    // instead of the first-time warning.
    DirFinalized = true;
    DirTreeWritten = true;
    return true;
}

// Rebuilds the archive without the entries marked deleted and takes over the result. The new
// directory goes to RebuildDat first, so when the rebuild throws, CurrentDat and the list still
// describe the archive as before. Exceptions from the rebuild are shown here and become false.
bool TForm1::RebuildNow()
{
    setStatus("Rebuilding DAT");
    vordat::DatCallbacks cb;
    cb.onExtracting = [this](const std::string& name) { setStatus("Rebuilding DAT ... Extracting " + fromBytes(name)); };
    cb.onAdding = [this](const std::string& name) { setStatus("Rebuilding DAT ... Adding " + fromBytes(name)); };
    // Members that cannot be read are listed in one box once the rebuild is over, not one box each.
    QStringList skipped;
    cb.onError = [&skipped](const std::string& text) { skipped << platform::fromFileName(text); };
    cb.pump = [] { QCoreApplication::processEvents(); };
    beginBusy();
    try {
        RebuildDat = vordat::RebuildDat(CurrentDat, cb);
    } catch (const std::exception& ex) {
        endBusy();
        setStatus("Rebuilding DAT failed; the DAT file was left as it was.");
        showFailure(ex);
        return false;
    }
    endBusy();
    if (!skipped.isEmpty()) platform::showError(this, kTitle, skipped.join("\r\n\r\n"));
    setStatus("All done!");
    std::error_code ec;
    // The error_code form keeps a failed size query from throwing, which matters because this line
    // is outside the try block. Size and count are packed as WriteDatDirectory returns them, so
    // both ways of writing share one message text.
    vordat::DatWriteResult r{std::filesystem::file_size(platform::resolveCase(RebuildDat.archivePath), ec),
                             RebuildDat.count()};
    platform::showInfo(this, kTitle, QString::fromStdString(vordat::DatHeaderWrittenText(r)));
    // From this assignment until RefreshDatList the rows still carry indexes of the old directory,
    // so nothing in between may use RowEntry.
    CurrentDat = RebuildDat;
    for (auto& e : CurrentDat.entries) e.deleted = 0;
    // The number goes up each time CurrentDat is replaced: here, in ShowNoArchive and after New
    // and both ways of opening. Adding files or marking entries deleted leaves it alone.
    ++generation_;
    RefreshDatList();
    return true;
}

// Returns true when the caller may go on: nothing was unfinished, or the user answered and the
// answer was carried out. After Yes the archive is still open; after No nothing is, even if the
// user then cancels the file dialog that follows. False means the command has to stop.
bool TForm1::AskUnfinished(Leaving why)
{
    if (!UnfinishedWarningDue()) return true;
    // Only a new archive that was never finalized is deleted by "No": once its directory has
    // been written it is a finished archive, and "No" drops what was added since, as for an
    // opened one.
    bool madeWithNew = NewDatPending && !DirFinalized && CurrentDat.archivePath == newDatPath_;
    platform::MsgResult answer = platform::dialogs().message(
        this, kTitle, warningText(CurrentDat.archivePath, why != Leaving::Open, madeWithNew),
        platform::MsgIcon::Warning, platform::MsgButtons::YesNoCancel);
    // Cancel (or closing the box) cancels the command: the window stays and the archive stays
    // open with what was added to it.
    if (answer != platform::MsgResult::Yes && answer != platform::MsgResult::No) return false;
    try {
        if (answer == platform::MsgResult::Yes) {
            // A failed rebuild stops the leaving as well, so the user can try again or answer No.
            if (!WriteDirectoryNow()) return false;
        } else {
            if (madeWithNew) {
                if (why == Leaving::Close) platform::showMessage(this, "[DEBUG] Wiping DAT file");
                std::error_code ec;
                // With an error_code a failed removal does not throw, so it does not stop the
                // command.
                std::filesystem::remove(std::filesystem::path(newDatPath_), ec);
                newDatPath_.clear();
            } else {
                vordat::DiscardAppendedData(CurrentDat);
            }
            // The directory no longer describes a file: whatever follows, nothing is open.
            ShowNoArchive();
        }
    } catch (const std::exception& ex) {
        // The archive could not be finished: the command stops, so it is not left behind.
        showFailure(ex);
        return false;
    }
    return true;
}

// Returns the window to its state without an archive. It touches no file, so deleting the archive
// or discarding its added data has to come first, while CurrentDat still names it.
void TForm1::ShowNoArchive()
{
    CurrentDat = vordat::datfileheader{};
    ++generation_;
    NewDatPending = false;
    DirFinalized = false;
    SetArchiveCommands(false);
    ListView1->clear();
    setStatus(QString());
    UpdateCaption();
}

void TForm1::OpenFromCommandLine(const std::string& path)
{
    // The path is kept as it was given: it is the path the program holds the archive by (shown
    // in the caption, and the one the trailer's path checksum covers); a relative one is read
    // from the current folder.
    vordat::datfileheader dat;
    try {
        beginBusy();
        // The directory is read into a local and moved into CurrentDat only on success, so a
        // failed open leaves the archive and list shown before untouched. The callback keeps the
        // window alive during a long read.
        vordat::OpenDatDirectory(dat, path, [] { QCoreApplication::processEvents(); });
        endBusy();
    } catch (const std::exception& ex) {
        endBusy();
        showFailure(ex);
        return;
    }
    CurrentDat = std::move(dat);
    ++generation_;
    UpdateCaption();
    RefreshDatList();
}

void TForm1::ToolButton5Click()
{
    if (busy()) return;
    // Leaving an unfinished archive for a new one would leave it unreadable: ask first.
    if (!AskUnfinished(Leaving::Open)) return;
    platform::FileDialogOptions o;
    o.title = "New DAT";
    o.filter = "DAT Files (*.dat)";
    o.defaultSuffix = "dat";
    o.initialDir = platform::dialogStartFolder(std::filesystem::current_path(), platform::configuredGameFolder());
    std::optional<QString> chosen = platform::dialogs().saveFile(this, o);
    if (!chosen) return;  // nothing changes: no file made, none deleted
    QString path = *chosen;
    // Adds the extension only when there is none: "pack" becomes "pack.dat", while "pack.bin"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += ".dat";
    vordat::datfileheader dat;
    try {
        vordat::NewDatFile(dat, toPathText(path));
    } catch (const std::exception& ex) {
        showFailure(ex);
        return;
    }
    CurrentDat = std::move(dat);
    ++generation_;
    // Taken from the new directory rather than from the typed path, because UnfinishedWarningDue
    // and AskUnfinished compare it with CurrentDat.archivePath as exact text.
    newDatPath_ = CurrentDat.archivePath;
    NewDatPending = true;
    // Sends the first Write DirTree on this archive down the finalizing branch of ToolButton3Click
    // instead of the rebuilding one.
    DirTreeWritten = false;
    DirFinalized = false;
    SetArchiveCommands(true);
    ListView1->clear();
    setStatus(QString());  // the count shown belonged to the archive before
    UpdateCaption();
}

// Opens an archive or a cache file. AskUnfinished comes before the file dialog, so the archive in
// hand is settled first, and the current one is replaced only after the chosen file has been read.
void TForm1::ToolButton4Click()
{
    if (busy()) return;
    if (!AskUnfinished(Leaving::Open)) return;
    platform::FileDialogOptions o;
    o.title = "Open DAT";
    o.filter = "Vorlane DAT Files (*.dat);;Vorlane PATCH files (*.patch?);;Both DAT and PATCH files (*.patch? *.dat);;"
               "VorDATLib Cache files (*.inf)";
    o.initialDir = platform::dialogStartFolder(std::filesystem::current_path(), platform::configuredGameFolder());
    QString filter;
    // The dialog writes the chosen filter into this local, which has to outlive the openFile call;
    // its text decides the kind of file below.
    o.selectedFilter = &filter;
    std::optional<QString> chosen = platform::dialogs().openFile(this, o);
    if (!chosen) return;
    QFileInfo info(*chosen);
    vordat::datfileheader dat;
    // The filter chosen, not the file's extension, decides the kind: the last one opens a cache
    // file, which lists the directory of the archive of the same name beside it.
    bool cache = filter == o.filter.split(";;").last();
    try {
        beginBusy();
        // For "pack.inf" in folder "data" this passes the full path of "data" and the name
        // "pack.dat". completeBaseName cuts only the last extension, so "a.b.inf" gives "a.b.dat".
        if (cache)
            vordat::LoadDatCache(dat, toPathText(info.absolutePath()), toPathText(info.completeBaseName() + ".dat"));
        else
            vordat::OpenDatDirectory(dat, toPathText(*chosen), [] { QCoreApplication::processEvents(); });
        endBusy();
    } catch (const std::exception& ex) {
        endBusy();
        showFailure(ex);
        return;
    }
    CurrentDat = std::move(dat);
    ++generation_;
    if (!cache) {
        NewDatPending = false;
        DirFinalized = false;
        SetArchiveCommands(true);
        UpdateCaption();
    }
    RefreshDatList();
}

// Adds the items to CurrentDat and shows any std::exception itself, so callers need no catch. It
// does not refill the list; they call RefreshDatList afterwards, which lets the wildcard dialog
// add many rows and refresh once.
void TForm1::AddItems(const std::vector<vordat::DatAddItem>& items)
{
    vordat::DatCallbacks cb;
    cb.onAdding = [this](const std::string& name) { setStatus("Adding " + fromBytes(name)); };
    // Each error gets its own box at the moment it happens, unlike RebuildNow, which gathers them.
    cb.onError = [this](const std::string& text) { platform::showError(this, kTitle, platform::fromFileName(text)); };
    cb.pump = [] { QCoreApplication::processEvents(); };
    beginBusy();
    try {
        vordat::AddDatFiles(CurrentDat, items, cb);
    } catch (const std::exception& ex) {
        endBusy();
        showFailure(ex);
        return;
    }
    endBusy();
}

void TForm1::Normal1Click()
{
    if (busy()) return;
    platform::FileDialogOptions o;
    o.title = "Add file(s) to DAT";
    o.filter = "All files (*);;List files (*.lst)";
    o.initialDir = platform::dialogStartFolder(std::filesystem::current_path(), platform::configuredGameFolder());
    std::optional<QStringList> chosen = platform::dialogs().openFiles(this, o);
    if (chosen && !chosen->isEmpty()) {
        std::vector<std::string> paths;
        for (const QString& p : *chosen) paths.push_back(toPathText(p));
        // The list is refilled below even when the dialog was cancelled.
        AddItems(vordat::NormalAddItems(paths));
    }
    RefreshDatList();
}

void TForm1::Bywildcards1Click()
{
    if (busy()) return;
    // show returns at once; the adding happens later, in the dialog's own OK handler, which tests
    // busy() again.
    wildcardadd->show();
    wildcardadd->raise();
}

void TForm1::Fromlistfile1Click()
{
    if (busy()) return;
    platform::FileDialogOptions o;
    o.title = "Add file(s) to DAT";
    o.filter = "All files (*);;List files (*.lst)";
    o.initialDir = platform::dialogStartFolder(std::filesystem::current_path(), platform::configuredGameFolder());
    std::optional<QStringList> chosen = platform::dialogs().openFiles(this, o);
    if (chosen && !chosen->isEmpty()) {
        std::vector<std::string> skipped;
        std::vector<vordat::DatAddItem> items;
        try {
            // Only the first chosen list file is read. If reading throws, items stays empty and
            // the code goes on, so lines noted as skipped before the failure are still reported.
            items = vordat::CollectListFile(toPathText(chosen->first()), std::filesystem::current_path(), &skipped);
        } catch (const std::exception& ex) {
            showFailure(ex);
        }
        for (const std::string& line : skipped)
            platform::showError(this, kTitle,
                                "The list line \"" + fromBytes(line) + "\" leaves the archive's root and was skipped.");
        AddItems(items);
    }
    RefreshDatList();
}

void TForm1::ToolButton6Click()
{
    if (busy()) return;
    if (CurrentDat.entries.empty()) {
        platform::showError(this, kTitle, "No files in DAT or\r\nno DAT file loaded!");
        return;
    }
    // The selection is looked at here only to offer or withhold "Selected files"; the dialog reads
    // the rows themselves when OK is pressed.
    Form2->prepare(!ListView1->selectedItems().isEmpty());
    Form2->show();
    Form2->raise();
}

// Marks the entries of the selected rows as deleted and takes their rows away. The archive file is
// not changed here: the marked entries leave it at the next rebuild, which WriteDirectoryNow
// chooses when it finds a mark.
void TForm1::ToolButton2Click()
{
    if (busy()) return;
    QList<QTreeWidgetItem*> rows = ListView1->selectedItems();
    if (rows.isEmpty()) return;
    try {
        if (rows.size() == 1) {
            // An index of -1 turns into a huge unsigned number, which at() rejects with an
            // exception that the catch below shows, instead of writing outside the vector.
            CurrentDat.entries.at(static_cast<std::size_t>(RowEntry(rows.front()))).deleted = 1;
            delete rows.front();
            return;
        }
        for (QTreeWidgetItem* row : rows) CurrentDat.entries.at(static_cast<std::size_t>(RowEntry(row))).deleted = 1;
        ListView1->clearSelection();
        QString text = "List of files to be deleted: \r\n\r\n";
        // The list names every entry marked so far, not just this selection: one entry deleted
        // alone and then two together gives three names.
        for (const auto& e : CurrentDat.entries)
            if (e.deleted) text += fromBytes(e.name) + "\r\n";
        // All rows are taken out and the kept ones put back in one pass: deleting rows one by
        // one searches the list for each and takes minutes for tens of thousands of rows.
        const QSet<QTreeWidgetItem*> gone(rows.begin(), rows.end());
        // takeChildren hands ownership of the rows to this function: each is then either deleted
        // in the loop below or given back by addTopLevelItems. The kept rows hold on to their
        // stored indexes, which are still right because no entry was removed from the vector.
        QList<QTreeWidgetItem*> kept = ListView1->invisibleRootItem()->takeChildren();
        kept.removeIf([&](QTreeWidgetItem* row) {
            if (!gone.contains(row)) return false;
            delete row;
            return true;
        });
        ListView1->addTopLevelItems(kept);
        platform::showMessage(this, text);
    } catch (const std::exception& ex) {
        platform::showError(this, kTitle, QString("Error while deleting DAT files:\r\n\r\nEXCEPTION: %1").arg(ex.what()));
    }
}

void TForm1::ToolButton3Click()
{
    if (busy() || CurrentDat.archivePath.empty()) return;
    // Before the directory has been written, this writes it after a warning; afterwards, the
    // button offers a full rebuild instead.
    if (!DirTreeWritten) {
        platform::MsgResult answer = platform::dialogs().message(
            this, kTitle,
            "You're about to finalize the DAT file.\r\nIf you do this, the next time you add files\r\nto the DAT "
            "it needs to be rebuilt. This\r\nprocess could take a long time\r\nif there's a lot of files.\r\n\r\n"
            "Are you sure you want to continue?",
            platform::MsgIcon::Warning, platform::MsgButtons::YesNoCancel);
        if (answer != platform::MsgResult::Yes) return;
        try {
            // The result can be ignored because nothing follows and a failed rebuild has already
            // been shown; the catch is for a failed plain write.
            WriteDirectoryNow();
        } catch (const std::exception& ex) {
            showFailure(ex);
        }
        return;
    }
    platform::MsgResult answer = platform::dialogs().message(
        this, kTitle,
        "Bundlesmith needs to recompress the\r\ndatabase. This could take several minutes\r\ndepending on the number "
        "of files.\r\n\r\nDo you wish to continue?",
        platform::MsgIcon::Information, platform::MsgButtons::YesNo);
    if (answer != platform::MsgResult::Yes) return;
    RebuildNow();
}

void TForm1::ToolButton7Click()
{
    if (busy()) return;
    // Filled at each opening, before it is shown, so the dialog starts from the directory as it is
    // now.
    frmPathRemap->Fill();
    frmPathRemap->show();
    frmPathRemap->raise();
}

void TForm1::Exit1Click()
{
    if (busy()) return;
    if (!AskUnfinished(Leaving::Exit)) return;
    // Tells closeEvent that the question has been answered, so close() does not ask a second time.
    leaving_ = true;
    close();
}

void TForm1::About1Click()
{
    platform::showInfo(this, "About", "Bundlesmith v1.0\r\n\r\nVorlane DAT file manager");
}

// Takes every way of closing the window. A close that arrives through the event pump during work
// is refused, because the running operation still uses this window and its archive.
void TForm1::closeEvent(QCloseEvent* event)
{
    if (busy()) {
        event->ignore();
        return;
    }
    // leaving_ is tested first, so after Exit1Click the question is skipped. When the user
    // cancels, the event is ignored and the window stays open.
    if (!leaving_ && !AskUnfinished(Leaving::Close)) {
        event->ignore();
        return;
    }
    leaving_ = true;
    Form2->hide();
    frmPathRemap->hide();
    wildcardadd->hide();
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The key press runs the same handler as the Delete button, and returning true keeps it from
    // the list itself. Everything else goes to the base class.
    if (watched == ListView1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        ToolButton2Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
