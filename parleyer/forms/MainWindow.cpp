// Parleyer's main window.
#include "parleyer/forms/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "parleyer/core/Misc.h"
#include "parleyer/core/Registration.h"
#include "parleyer/forms/AboutBox.h"
#include "parleyer/forms/NavigatorForm.h"
#include "parleyer/forms/RenumberForm.h"
#include "parleyer/forms/WizardForm.h"
#include "parleyer/forms/DialogTableModel.h"
#include "parleyer/forms/FieldEditor.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/StartFolders.h"
#include "platform/Text.h"

namespace parleyer {

namespace {

// Runs the editor's window around one DialogGrid, which the table model shows and the menu
// commands change. A command that inserts, deletes, moves or replaces rows does so inside
// model_->change, a model reset that drops the current row, so it makes a row current again and
// calls MakeLineDescr to refresh the description, status panels and jump list. modified_ records
// unsaved changes: Alarm asks about them before New, Open and closing, and N4Click does the
// writing for Save and Save As. The language file is read at the first show, not in the
// constructor.
const char* const kUntitled = "00000 - Untitled";

// Captions used while the language file gives none for an item.
const char* const kDefaultMenu[41] = {
    "&File", "&New", "&Open...", "&Save", "Save &as...", "E&xit", "&View", "Show kind descriptions",
    "&Edit", "&Insert line", "&Add line", "&Delete lines", "Copy text to second text",
    "Copy second text to text", "Edit mode", "&Tools", "&Renumber...", "Register as dialog-file opener",
    "&Help", "&About", "&Language", "English", "", "Move lines up", "Move lines down",
    "Show message entries", "&Buffer", "Copy to buffer", "Cut to buffer", "Paste from buffer",
    "Clear buffer", "Append to buffer", "Cut and append to buffer", "Buffer number", "Clear comments",
    "Navigator", "Number answers", "Blank line before speaker lines", "Delete empty lines", "Russian",
    "Russian (second)"};

// Texts from the grid and the language file are Windows-1251 bytes and pass through here on their
// way to a widget. File names do not: they go through the platform's own file name functions.
QString q(const std::string& bytes)
{
    return platform::fromCp1251(bytes);
}

} // namespace

// The order matters: emptyDialog and applyGridMode read EditModeItem, and making a row current
// calls MakeLineDescr, which reads the two view switches. These actions exist only after
// createMenus, and the grid they work on only after createControls.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    settings_ = LoadConfig(settingsPath());
    // The saved sizes are fitted to the free part of the screen before the window and the columns
    // take them below. Without a primary screen they are used as they were read.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        FitToScreen(settings_, available.width(), available.height());
    }
    createControls();
    createMenus();
    resize(settings_.width, settings_.height);
    for (int c = 0; c < ColumnCount; ++c) SG->setColumnWidth(c, settings_.colWidths[static_cast<std::size_t>(c)]);
    placeSplitter();
    emptyDialog();
    applyGridMode();
}

TMainForm::~TMainForm() = default;

// The constructor reads the settings from this path and closeEvent writes them to it, so both must
// get it from here. The file lies in the program's folder.
std::filesystem::path TMainForm::settingsPath() const
{
    // Named after the program file: "parleyer" (or "parleyer.exe") keeps "parleyer.ctl".
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // With an empty name the settings file would be called just ".ctl".
    if (program.isEmpty()) program = QStringLiteral("parleyer");
    return platform::programFolder() / (program.toStdString() + ".ctl");
}

// Widgets created here without a parent get one when they are put into a layout, the splitter, the
// status bar or the window's centre, and the others are given one at once, so Qt deletes them all
// with the window.
void TMainForm::createControls()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);

    // The model keeps a reference to grid_, so grid_ is assigned to and changed in place, as
    // LoadDlg does, and the model needs no exchange when another file is opened.
    model_ = new DialogTableModel(grid_, this);
    SG = new QTableView;
    SG->setModel(model_);
    SG->setItemDelegate(new FieldDelegate(SG));
    SG->verticalHeader()->setVisible(false);
    // Narrow columns (a width of 20 for the short fields) keep the width they were given.
    SG->horizontalHeader()->setMinimumSectionSize(1);
    // A row is one text line plus 6 pixels high: a font 16 pixels high gives rows of 22. Word wrap
    // is switched off below to match.
    SG->verticalHeader()->setDefaultSectionSize(SG->fontMetrics().height() + 6);
    SG->setWordWrap(false);
    // Lets eventFilter see the grid's key presses before the table does, which is how Enter
    // becomes a jump to another line.
    SG->installEventFilter(this);

    LineDesc = new QTextEdit;
    LineDesc->setReadOnly(true);
    GroupBox1 = new QGroupBox(QStringLiteral("Jump to"));
    GroupBox1->setFixedWidth(136);
    MoveList = new QListWidget(GroupBox1);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->setContentsMargins(4, 4, 4, 4);
    groupLayout->addWidget(MoveList);

    auto* bottom = new QWidget;
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(LineDesc, 1);
    bottomLayout->addWidget(GroupBox1);

    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->addWidget(SG);
    Splitter1->addWidget(bottom);
    // Dragging the handle stops at a pane's minimum size, so neither the grid nor the description
    // can be closed by it.
    Splitter1->setChildrenCollapsible(false);
    setCentralWidget(Splitter1);

    SB = statusBar();
    // These are minimum widths. Only the last panel is added with a stretch factor, so it takes
    // the spare width of the status bar.
    const int widths[3] = {300, 300, 50};
    for (int i = 0; i < 3; ++i) {
        SBPanels[static_cast<std::size_t>(i)] = new QLabel;
        SBPanels[static_cast<std::size_t>(i)]->setMinimumWidth(widths[i]);
        SB->addWidget(SBPanels[static_cast<std::size_t>(i)], i == 2 ? 1 : 0);
    }

    RenumberForm = new TRenumberForm(this);
    RenReport = new TRenReport(this);
    AboutBox = new TAboutBox(this);
    WizardForm = new TWizardForm(this);
    BlockForm = new TBlockForm(this);
    connect(BlockForm, &TBlockForm::activateMain, this, [this] {
        activateWindow();
        raise();
        FormActivate();
    });

    // The selection model belongs to the model set above: another setModel would replace it and
    // lose this connection. The signal comes when the current row changes, not when the cursor
    // moves within a row, so a command that stays on its row has to call MakeLineDescr itself.
    connect(SG->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { SGClick(); });
    connect(SG, &QTableView::doubleClicked, this, [this] { SGDblClick(); });
    // The model sends this only after the bytes of a cell have changed, so entering the same text
    // again does not mark the dialog as modified.
    connect(model_, &DialogTableModel::cellEdited, this, [this] {
        modified_ = true;
        MakeLineDescr();
    });
    // The model keeps the old cell and only reports the reason of a refusal. The message is put
    // together here because the captions come from the window's language tables.
    connect(model_, &DialogTableModel::editRefused, this, [this](int, int, FieldRefusal why) {
        platform::showWarning(this, text(CapWarning, "Warning"), refusalText(why));
    });
    connect(model_, &DialogTableModel::textRefused, this, [this](char32_t missing) {
        platform::showWarning(this, text(CapWarning, "Warning"), codePageRefusalText(missing));
    });
    connect(MoveList, &QListWidget::itemDoubleClicked, this, &TMainForm::MoveListDblClick);
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
        // The grid's share of the window height is kept, not its pixels: a grid 300 high in a
        // window of 600 gives 0.5, and placeSplitter makes that 400 when the window grows to 800.
        // The height test keeps the division from a zero height.
        if (height() > 0) gridRatio_ = static_cast<double>(Splitter1->sizes().value(0)) / height();
    });
}

// The English captions given here last until applyLanguage sets its own. Apart from the buffer
// numbers, the tool bar takes the same QAction objects as the menus, so a new caption or a
// disabled state shows in both places.
void TMainForm::createMenus()
{
    auto item = [this](QMenu* menu, const char* text, auto slot, QKeySequence key = {}) {
        QAction* a = menu->addAction(QString::fromLatin1(text));
        if (!key.isEmpty()) a->setShortcut(key);
        // The slots hang on triggered, which setChecked does not send, so code can tick an item
        // without running its command. A slot that runs finds the new tick already set.
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    NewItem = item(FileMenu, "&New", &TMainForm::NewItemClick, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    OpenItem = item(FileMenu, "&Open...", &TMainForm::OpenItemClick, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    N4 = FileMenu->addAction(QStringLiteral("&Save"));
    N4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    SaveAsItem = item(FileMenu, "Save &as...", &TMainForm::SaveAsItemClick, QKeySequence(Qt::SHIFT | Qt::Key_F2));
    FileMenu->addSeparator();
    ExitItem = item(FileMenu, "E&xit", &TMainForm::ExitItemClick);
    connect(FileMenu, &QMenu::aboutToShow, this, &TMainForm::FileMenuShow);
    // FileMenuShow greys Save while the menu is open and nothing has changed. It has to be enabled
    // again when the menu closes, because a disabled action would also switch off Ctrl+S and the
    // tool button, and nothing else here would turn them on again.
    connect(FileMenu, &QMenu::aboutToHide, this, [this] { N4->setEnabled(true); });

    ViewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    ShowKindsItem = item(ViewMenu, "Show kind descriptions", &TMainForm::ShowKindsItemClick,
                         QKeySequence(Qt::CTRL | Qt::Key_F1));
    ShowMesItem = item(ViewMenu, "Show message entries", &TMainForm::ShowMesItemClick,
                       QKeySequence(Qt::CTRL | Qt::Key_F2));
    for (QAction* a : {ShowKindsItem, ShowMesItem}) {
        a->setCheckable(true);
        a->setChecked(true);
    }

    EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    InsertLineItem = item(EditMenu, "&Insert line", &TMainForm::InsertLineItemClick, QKeySequence(Qt::Key_Insert));
    AddLineItem = item(EditMenu, "&Add line", &TMainForm::AddLineItemClick, QKeySequence(Qt::CTRL | Qt::Key_N));
    DeleteLinesItem = item(EditMenu, "&Delete lines", &TMainForm::DeleteLinesItemClick,
                           QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EditMenu->addSeparator();
    CopyTextToGItem = item(EditMenu, "Copy text to second text", &TMainForm::CopyTextToGItemClick);
    CopyGToTextItem = item(EditMenu, "Copy second text to text", &TMainForm::CopyGToTextItemClick);
    EditMenu->addSeparator();
    MoveUpItem = item(EditMenu, "Move lines up", &TMainForm::MoveUpItemClick,
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    MoveDownItem = item(EditMenu, "Move lines down", &TMainForm::MoveDownItemClick,
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));
    EditMenu->addSeparator();
    EditModeItem = item(EditMenu, "Edit mode", &TMainForm::EditModeItemClick, QKeySequence(Qt::Key_F4));
    EditModeItem->setCheckable(true);

    BufferMenu = menuBar()->addMenu(QStringLiteral("&Buffer"));
    CopyToBufferItem = item(BufferMenu, "Copy to buffer", &TMainForm::CopyToBufferItemClick, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    AppendToBufferItem = item(BufferMenu, "Append to buffer", &TMainForm::AppendToBufferItemClick,
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert));
    CutToBufferItem = item(BufferMenu, "Cut to buffer", &TMainForm::CutToBufferItemClick, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    CutAppendBufferItem = item(BufferMenu, "Cut and append to buffer", &TMainForm::CutAppendBufferItemClick,
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    PasteFromBufferItem = item(BufferMenu, "Paste from buffer", &TMainForm::PasteFromBufferItemClick, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    ClearBufferItem = item(BufferMenu, "Clear buffer", &TMainForm::ClearBufferItemClick);
    BufferMenu->addSeparator();
    BufferNumberMenu = BufferMenu->addMenu(QStringLiteral("Buffer number"));
    auto* bufferGroup = new QActionGroup(this);
    auto* buttonGroup = new QActionGroup(this);
    // Each buffer has two actions, a menu item and a tool button, in two exclusive groups that
    // BufferItemClick keeps in step. Buffers count from 1 and the arrays from 0: i = 4 gives the
    // caption "5", the shortcut Ctrl+5 and the call BufferItemClick(5), and its actions lie at
    // index 4.
    for (int i = 0; i < 5; ++i) {
        QAction* a = BufferNumberMenu->addAction(QString::number(i + 1));
        a->setCheckable(true);
        a->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        bufferGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { BufferItemClick(i + 1); });
        BufferItems[static_cast<std::size_t>(i)] = a;

        QAction* b = new QAction(QString::number(i + 1), this);
        b->setCheckable(true);
        buttonGroup->addAction(b);
        connect(b, &QAction::triggered, this, [this, i] { BufferItemClick(i + 1); });
        BufferButtons[static_cast<std::size_t>(i)] = b;
    }
    BufferItems[0]->setChecked(true);
    BufferButtons[0]->setChecked(true);

    ToolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
    NavigatorItem = item(ToolsMenu, "Navigator", &TMainForm::NavigatorItemClick, QKeySequence(Qt::CTRL | Qt::Key_B));
    NumberAnswersItem = item(ToolsMenu, "Number answers", &TMainForm::NumberAnswersItemClick, QKeySequence(Qt::CTRL | Qt::Key_R));
    N16 = item(ToolsMenu, "&Renumber...", &TMainForm::N16Click, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    BlankBeforeSpeakerItem = item(ToolsMenu, "Blank line before speaker lines", &TMainForm::BlankBeforeSpeakerItemClick);
    DeleteEmptyItem = item(ToolsMenu, "Delete empty lines", &TMainForm::DeleteEmptyItemClick);
    ClearCommentsItem = item(ToolsMenu, "Clear comments", &TMainForm::ClearCommentsItemClick);
    ToolsMenu->addSeparator();
    LanguageMenu = ToolsMenu->addMenu(QStringLiteral("&Language"));
    auto* languageGroup = new QActionGroup(this);
    EnglishItem = item(LanguageMenu, "English", &TMainForm::EnglishItemClick);
    RussianItem = item(LanguageMenu, "Russian", &TMainForm::RussianItemClick);
    RussTeItem = item(LanguageMenu, "Russian (second)", &TMainForm::RussTeItemClick);
    for (QAction* a : {EnglishItem, RussianItem, RussTeItem}) {
        a->setCheckable(true);
        languageGroup->addAction(a);
    }
    EnglishItem->setChecked(true);
    ToolsMenu->addSeparator();
    RegisterItem = item(ToolsMenu, "Register as dialog-file opener", &TMainForm::RegisterItemClick);

    HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    AboutItem = item(HelpMenu, "&About", &TMainForm::AboutItemClick);

    // Tool bar: the file and line commands, then the five buffer buttons.
    auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    NewItem->setIcon(icon(QStyle::SP_FileIcon));
    OpenItem->setIcon(icon(QStyle::SP_DialogOpenButton));
    N4->setIcon(icon(QStyle::SP_DialogSaveButton));
    SaveAsItem->setIcon(icon(QStyle::SP_DriveFDIcon));
    AddLineItem->setIcon(icon(QStyle::SP_FileDialogNewFolder));
    InsertLineItem->setIcon(icon(QStyle::SP_ArrowRight));
    DeleteLinesItem->setIcon(icon(QStyle::SP_TrashIcon));
    CopyTextToGItem->setIcon(icon(QStyle::SP_ArrowForward));
    CopyGToTextItem->setIcon(icon(QStyle::SP_ArrowBack));
    MoveUpItem->setIcon(icon(QStyle::SP_ArrowUp));
    MoveDownItem->setIcon(icon(QStyle::SP_ArrowDown));
    // Adding an action that already sits in a menu shares it and makes no copy, so the tool
    // buttons need no connections of their own.
    for (QAction* a : {NewItem, OpenItem, N4, SaveAsItem}) ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* a : {AddLineItem, InsertLineItem, DeleteLinesItem}) ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* a : {CopyTextToGItem, CopyGToTextItem}) ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* a : {MoveUpItem, MoveDownItem}) ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* b : BufferButtons) ToolBar1->addAction(b);
}

// ---- Grid helpers -------------------------------------------------------------------------

int TMainForm::currentRow() const
{
    // Grid rows are one ahead of view rows, because the model leaves grid row 0 out: view row 0 is
    // grid row 1. Without a current cell, as after a model reset, the answer is row 1, so a
    // command that needs the old row must read it before the reset.
    QModelIndex current = SG->currentIndex();
    int row = current.isValid() ? current.row() + 1 : 1;
    // The clamp needs a lower bound no greater than the upper one, so the grid must hold at least
    // one row after row 0.
    return std::clamp(row, 1, grid_.rowCount() - 1);
}

void TMainForm::setCurrentRow(int gridRow)
{
    // A row outside the grid is moved to the nearest one that exists, so a caller may pass a
    // number that a deletion has made too large. With rows 1 to 8, a request for 9 selects 8.
    gridRow = std::clamp(gridRow, 1, grid_.rowCount() - 1);
    int column = SG->currentIndex().isValid() ? SG->currentIndex().column() : 0;
    QModelIndex index = model_->index(gridRow - 1, column);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    // Outside edit mode the selection covers the whole row, as the line commands expect; in edit
    // mode it is the one cell that typing would change.
    if (!EditModeItem->isChecked()) flags |= QItemSelectionModel::Rows;
    SG->selectionModel()->setCurrentIndex(index, flags);
}

std::pair<int, int> TMainForm::selectedRange() const
{
    // 0 stands for "nothing found yet", which works because grid rows count from 1. The list holds
    // an index for each selected cell, so a row may come up several times and only the smallest
    // and largest numbers are kept: cells in rows 3, 4 and 5 give {3, 5}.
    int top = 0, bottom = 0;
    for (const QModelIndex& index : SG->selectionModel()->selectedIndexes()) {
        int row = index.row() + 1;
        if (top == 0 || row < top) top = row;
        if (row > bottom) bottom = row;
    }
    // With nothing selected the current row is the range, so callers get at least one row and need
    // no empty case.
    if (top == 0) top = bottom = currentRow();
    return {top, bottom};
}

void TMainForm::selectRange(int top, int bottom)
{
    // The current row has to be set first: setCurrentRow clears the selection and selects only its
    // own row, so done afterwards it would undo the range.
    setCurrentRow(top);
    QItemSelection selection(model_->index(top - 1, 0), model_->index(bottom - 1, ColumnCount - 1));
    SG->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TMainForm::emptyDialog()
{
    // The grid is cleared inside a model reset, after which no cell is current, so row 1 is chosen
    // anew. With fileName_ empty, the next save asks for a name.
    model_->change([this] { grid_.SGClear(); });
    setCurrentRow(1);
    fileName_.clear();
    modified_ = false;
    setWindowTitle(QString::fromLatin1(kUntitled));
}

void TMainForm::setCaptionFor(const std::filesystem::path& path, bool alsoTitle)
{
    // Loading a file passes true and saving passes false, so applicationTitle_ stays with the file
    // last loaded while the window title also follows a save.
    std::string caption = CaptionForFile(path);
    setWindowTitle(platform::fromFileName(caption));
    if (alsoTitle) applicationTitle_ = caption;
}

void TMainForm::applyGridMode()
{
    // Edit mode works on single cells that open for typing; otherwise whole rows are selected as
    // one unbroken block and no key or click opens an editor. selectedRange relies on that
    // unbroken block when it returns only the first and last row.
    bool editing = EditModeItem->isChecked();
    SG->setSelectionBehavior(editing ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    SG->setSelectionMode(editing ? QAbstractItemView::SingleSelection : QAbstractItemView::ContiguousSelection);
    SG->setEditTriggers(editing ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed)
                                : QAbstractItemView::NoEditTriggers);
    // These commands work on whole rows, so they are off while single cells are selected.
    // Disabling the actions also switches off their shortcuts, among them Shift+Delete and
    // Shift+Insert.
    for (QAction* a : {MoveUpItem, MoveDownItem, CopyToBufferItem, AppendToBufferItem, CutToBufferItem,
                       CutAppendBufferItem, PasteFromBufferItem, ClearBufferItem})
        a->setEnabled(!editing);
}

void TMainForm::placeSplitter()
{
    // The grid takes the window height less 220 (or the ratio the splitter was moved to); the
    // description gets the rest of the splitter.
    const int h = height();
    // Until a ratio is known, a window 600 high gives the grid 380. One 240 high would leave it
    // 20, which the next line raises to 40.
    int gridHeight = gridRatio_ > 0 ? static_cast<int>(gridRatio_ * h) : h - 220;
    gridHeight = std::max(gridHeight, 40);
    const int total = Splitter1->height() - Splitter1->handleWidth();
    Splitter1->setSizes({gridHeight, std::max(total - gridHeight, 40)});
}

// ---- Reading, describing, jumping ---------------------------------------------------------

bool TMainForm::LoadDlg(const std::filesystem::path& path)
{
    // The file is read into a grid of its own, so a failure halfway leaves the open dialog, its
    // name and its modified flag as they were.
    DialogGrid loaded;
    try {
        LoadDlgFile(loaded, path);
    } catch (const std::exception& e) {
        showFileError(CapCannotReadDialog, "Cannot read the dialog file", path, e);
        return false;
    }
    model_->change([&] { grid_ = std::move(loaded); });
    setCurrentRow(1);
    setCaptionFor(path, true);
    moduleFolder_ = ModuleFolderFor(path);
    modified_ = false;
    fileName_ = path;
    // This call is needed although setCurrentRow has already described the row: that happened
    // while moduleFolder_ still named the previous file's folder.
    MakeLineDescr();
    return true;
}

void TMainForm::OpenFromCommandLine(const QStringList& arguments)
{
    // Argument 0 is the program itself and argument 1 the dialog to open. Further arguments are
    // not looked at, and without a file the empty dialog stays.
    if (arguments.size() > 1 && !arguments.at(1).isEmpty())
        LoadDlg(std::filesystem::path(platform::toFileName(arguments.at(1))));
}

void TMainForm::MakeLineDescr()
{
    // The describer is made afresh for each description, so a changed language, module folder or
    // view switch takes effect with the next call. Only mesCache_ is carried over from one
    // description to the next.
    ViewSwitches view{ShowKindsItem->isChecked(), ShowMesItem->isChecked()};
    LineDescriber describer(lang_, mesCache_, moduleFolder_, view);
    // The result is kept in a member, and MakeBlocks is called only once it describes the current
    // row.
    description_ = describer.MakeLineDescr(grid_, currentRow());
    MakeBlocks();

    for (std::size_t i = 0; i < SBPanels.size(); ++i) SBPanels[i]->setText(q(ShownText(description_.panels[i])));
    LineDesc->clear();
    QTextCursor cursor(LineDesc->document());
    bool first = true;
    for (const DescLine& line : description_.lines) {
        QTextCharFormat format;
        format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
        // A new block is started before each line but the first, since a cleared document already
        // has one empty block; the text thus begins without a blank line.
        if (!first) cursor.insertBlock();
        cursor.setCharFormat(format);
        cursor.insertText(q(line.text), format);
        first = false;
    }
    MoveList->clear();
    for (const auto& entry : description_.jumpList) MoveList->addItem(q(entry));
}

void TMainForm::Responce(int lineNumber)
{
    // Goes to the line with this number. The search runs on after a match, so if several rows
    // carry the number the last of them is taken; 0 means none was found.
    int found = 0;
    for (int r = 1; r < grid_.rowCount(); ++r)
        if (StrToIntOr(grid_.row(r).cell(ColN)) == lineNumber) found = r;
    if (found > 0) {
        setCurrentRow(found);
        SG->scrollTo(model_->index(found - 1, 0), QAbstractItemView::PositionAtTop);
    }
    // After a successful search this holds for the row just made current. MakeLineDescr is called
    // outright because a jump to the row that was already current sends no row change. When
    // nothing was found the current row is left where it was and the warning appears.
    if (StrToIntOr(grid_.row(currentRow()).cell(ColN)) == lineNumber) {
        MakeLineDescr();
    } else {
        platform::dialogs().message(this, QStringLiteral("Warning"), QStringLiteral("Warning\n\nLine not found!"),
                                    platform::MsgIcon::Warning, platform::MsgButtons::Ok);
    }
    // A jump may start in the jump list, so the keyboard is given back to the grid.
    SG->setFocus();
}

void TMainForm::MoveListDblClick(QListWidgetItem* item)
{
    if (!item) return;
    // The entry is turned back into Windows-1251 bytes because the label it is compared with is
    // held that way.
    std::string entry = platform::toCp1251(item->text());
    const std::string& label = lang_.label(10);
    // Only entries that begin with the first two words of label 10 are jumps, and their third word
    // is the line number. If the label began with "Go to", the entry "Go to 25" would call
    // Responce(25). A label and its entries must therefore keep to two words before the number.
    if (WordAt(entry, 1) + WordAt(entry, 2) == WordAt(label, 1) + WordAt(label, 2))
        Responce(StrToIntOr(WordAt(entry, 3)));
}

QString TMainForm::text(int caption, const char* fallback) const
{
    return q(lang_.caption(caption, fallback));
}

void TMainForm::showFileError(int caption, const char* fallback, const std::filesystem::path& path,
                              const std::exception& e)
{
    // The name and the error go in with one arg call of two values, which fills both places in a
    // single pass. With separate calls, a file name holding "%3" would have the error text put
    // into it.
    platform::showError(this, text(CapError, "Error"),
                        QStringLiteral("%1\n%2\n\n%3")
                            .arg(text(caption, fallback))
                            .arg(platform::fileNameForDisplay(path.string()), platform::errorMessage(e)));
}

QString TMainForm::copyRefusalText(const QString& command, const std::string& copied, FieldRefusal why) const
{
    // A brace in the copied text has its own message, as the usual one speaks of typing; other
    // refusals share refusalText. The command's name heads the message, without the "&" that marks
    // its menu key.
    const QString reason = !hasBrace(copied)
                               ? refusalText(why)
                               : text(CapCopyBrace, "The copied text holds a brace, which would shift every later "
                                                    "field of the line when the file is read. Nothing was copied.");
    return QString(command).remove(QLatin1Char('&')) + QStringLiteral("\n\n") + reason;
}

QString TMainForm::refusalText(FieldRefusal why) const
{
    // FieldRefusal::None must not be passed: anything but the three reasons tested here gets the
    // message about typed braces at the end.
    if (why == FieldRefusal::InsideEarlierField)
        return text(CapInsideEarlierField, "The field is read from a \"{\" inside the field before it and cannot be "
                                           "changed on its own; change the field before it instead.");
    if (why == FieldRefusal::BraceKept)
        return text(CapBraceKept, "The field holds a brace read from the file, which opens or ends other fields of "
                                  "the line: it can be changed only with its braces taken out.");
    if (why == FieldRefusal::LineBreak)
        return text(CapLineBreak, "A field of a dialog line is one line of the file: a line break cannot be typed or "
                                  "pasted into it.");
    return text(CapBracesRefused, "Braces cannot be typed into a field of a dialog line: they would shift every "
                                  "later field when the file is read.");
}

QString TMainForm::codePageRefusalText(char32_t missing) const
{
    const QString letter = QString::fromUcs4(&missing, 1);
    // The code is shown in hexadecimal with at least four digits: the letter U+00E9 gives "E9",
    // which is padded to "00E9".
    const QString code = QString::number(static_cast<uint>(missing), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("%1 \"%2\" (U+%3).")
        .arg(text(CapCodePage, "This text cannot be written into the dialog file: its code page (Windows-1251) has no"),
             letter, code);
}

void TMainForm::SGClick()
{
    if (!holdDescription_) MakeLineDescr();
}

void TMainForm::SGKeyEnter()
{
    // Enter follows the number in the line's ColR cell. Zero and negative values are no jump and
    // do nothing, without a warning.
    if (EditModeItem->isChecked()) return;
    int r = StrToIntOr(grid_.row(currentRow()).cell(ColR));
    if (r > 0) Responce(r);
}

void TMainForm::SGDblClick()
{
    if (EditModeItem->isChecked()) return;
    WizardForm->ShowFor();
}

void TMainForm::setRowCells(int gridRow, const std::array<std::string, ColumnCount>& cells)
{
    // The cells are stored as given, without the checks that the model's setCell makes, so the
    // caller must hand over cells that are fit for the file. A row outside the grid is ignored.
    if (gridRow < 1 || gridRow >= grid_.rowCount()) return;
    // Read before the reset, which drops the current cell. The row that changes need not be the
    // current one, and the cursor stays where it was.
    const int current = currentRow();
    model_->change([&] { grid_.row(gridRow).cells = cells; });
    setCurrentRow(current);
    modified_ = true;
    MakeLineDescr();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SG && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the main pad and on the number pad are different keys in Qt. Returning true
        // keeps the table from handling the key as well; in edit mode it goes through to the
        // table.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !EditModeItem->isChecked()) {
            SGKeyEnter();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Language -----------------------------------------------------------------------------

bool TMainForm::LoadLanguage()
{
    // The name is put in upper case here and stored so, which is the form switchLanguage compares
    // with: "russian.lng" becomes "RUSSIAN.LNG". An empty setting means English.
    std::string name = settings_.language.empty() ? std::string("english.lng") : settings_.language;
    UpperCaseText(name);
    // The tables are read into a local object and moved into lang_ only when the whole file was
    // read, so after a failure the interface keeps its old language.
    LanguageTables tables;
    try {
        tables = LoadLanguageFile(platform::join(platform::programFolder(), name));
    } catch (const std::exception& e) {
        platform::showError(this, text(CapError, "Error"),
                            QStringLiteral("%1 %2:\n%3")
                                .arg(text(CapCannotReadLanguage, "Cannot read the language file"))
                                .arg(q(name), platform::errorMessage(e)));
        return false;
    }
    settings_.language = name;
    lang_ = std::move(tables);
    applyLanguage();
    return true;
}

void TMainForm::switchLanguage(const std::string& fileName)
{
    std::string previous = settings_.language;
    settings_.language = fileName;
    if (!LoadLanguage()) settings_.language = previous;  // the tables in use stay as they were
    // The ticks are set from the language now in use, not from the one asked for. A click has
    // already ticked its item, so after a failed load this moves the tick back. English is ticked
    // for any file name other than the two Russian ones.
    std::string current = settings_.language;
    UpperCaseText(current);
    RussianItem->setChecked(current == "RUSSIAN.LNG");
    RussTeItem->setChecked(current == "RUSSTE.LNG");
    EnglishItem->setChecked(current != "RUSSIAN.LNG" && current != "RUSSTE.LNG");
}

void TMainForm::applyLanguage()
{
    // The same number picks the caption from the language file and the fallback from kDefaultMenu,
    // so an entry added to or taken out of one table must be matched in the other. An empty
    // caption falls back by itself; the rest of the file still counts.
    auto caption = [this](int line) {
        const std::string& text = lang_.mainMenu[static_cast<std::size_t>(line)];
        return text.empty() ? QString::fromLatin1(kDefaultMenu[line]) : q(text);
    };
    QMenu* menus[] = {FileMenu, ViewMenu, EditMenu, ToolsMenu, HelpMenu, LanguageMenu, BufferMenu, BufferNumberMenu};
    int menuLines[] = {0, 6, 8, 15, 18, 20, 26, 33};
    for (std::size_t i = 0; i < std::size(menus); ++i) menus[i]->setTitle(caption(menuLines[i]));
    const std::pair<QAction*, int> items[] = {
        {NewItem, 1},           {OpenItem, 2},          {N4, 3},
        {SaveAsItem, 4},        {ExitItem, 5},          {ShowKindsItem, 7},
        {InsertLineItem, 9},    {AddLineItem, 10},      {DeleteLinesItem, 11},
        {CopyTextToGItem, 12},  {CopyGToTextItem, 13},  {EditModeItem, 14},
        {N16, 16},              {RegisterItem, 17},     {AboutItem, 19},
        {EnglishItem, 21},      {MoveUpItem, 23},       {MoveDownItem, 24},
        {ShowMesItem, 25},      {CopyToBufferItem, 27}, {CutToBufferItem, 28},
        {PasteFromBufferItem, 29}, {ClearBufferItem, 30}, {AppendToBufferItem, 31},
        {CutAppendBufferItem, 32}, {ClearCommentsItem, 34}, {NavigatorItem, 35},
        {NumberAnswersItem, 36}, {BlankBeforeSpeakerItem, 37}, {DeleteEmptyItem, 38},
        {RussianItem, 39},      {RussTeItem, 40}};
    for (const auto& [action, line] : items) {
        action->setText(caption(line));
        // The caption may hold an "&" for the menu key, which a tool tip would show as a plain
        // character.
        action->setToolTip(QString(caption(line)).remove(QLatin1Char('&')));
    }
    if (!lang_.captions[0].empty()) GroupBox1->setTitle(q(lang_.captions[0]));
    model_->setCommentHeader(lang_.captions[35].empty() ? QStringLiteral("Comment") : q(lang_.captions[35]));
    WizardForm->applyLanguage(lang_);
    // The buffer hints and the line description hold texts of the old language until they are made
    // again.
    BuffHint();
    MakeLineDescr();
}

void TMainForm::EnglishItemClick() { switchLanguage("english.lng"); }
void TMainForm::RussianItemClick() { switchLanguage("russian.lng"); }
void TMainForm::RussTeItemClick() { switchLanguage("russte.lng"); }

QString TMainForm::fileFilter() const
{
    // Qt separates the filters with ";;" and takes the patterns from the parentheses. Without
    // captions the result is "Dialog files (*.dlg);;All files (*)".
    QString dialogs = lang_.captions[31].empty() ? QStringLiteral("Dialog files") : q(lang_.captions[31]);
    QString all = lang_.captions[32].empty() ? QStringLiteral("All files") : q(lang_.captions[32]);
    return dialogs + QStringLiteral(" (*.dlg);;") + all + QStringLiteral(" (*)");
}

// ---- Start, close ---------------------------------------------------------------------------

void TMainForm::FormShow()
{
    // Show events come again whenever the window is hidden and shown, and each would read the
    // language file once more; the flag limits the start-up work to the first.
    if (shown_) return;
    shown_ = true;
    switchLanguage(settings_.language.empty() ? std::string("english.lng") : settings_.language);
    // These two calls repeat what applyLanguage does after a good load, and so fill the hints and
    // the description also when the language file could not be read.
    BuffHint();
    MakeLineDescr();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The splitter would share out a new height by its own rules; this restores the fixed space
    // below the grid or the ratio the user has set.
    placeSplitter();
}

platform::MsgResult TMainForm::Alarm()
{
    // Unchanged dialogs give Ok without a question. Callers test only for Cancel and Yes, so Ok
    // and No both let them go on without saving.
    if (!modified_) return platform::MsgResult::Ok;
    return platform::dialogs().message(this, QStringLiteral("Warning"),
                                       QStringLiteral("Dialog has been changed\n\nSave cganges?"),
                                       platform::MsgIcon::Warning, platform::MsgButtons::YesNoCancel);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The window size and column widths are written before the question about changes, so they are
    // kept even when the user then cancels. A failed write is reported but does not stop the
    // closing.
    settings_.width = width();
    settings_.height = height();
    for (int c = 0; c < ColumnCount; ++c) settings_.colWidths[static_cast<std::size_t>(c)] = SG->columnWidth(c);
    try {
        SaveConfig(settingsPath(), settings_);
    } catch (const std::exception& e) {
        platform::showError(this, text(CapError, "Error"),
                            QStringLiteral("%1:\n%2")
                                .arg(text(CapCannotWriteSettings, "Cannot write the settings file"),
                                     platform::errorMessage(e)));
    }
    switch (Alarm()) {
    case platform::MsgResult::Yes:
        // The window closes only after a save that went through. If the save was refused,
        // cancelled in the file dialog or failed, the event is ignored and the changes stay open.
        if (N4Click() && !modified_) event->accept();
        else event->ignore();
        break;
    case platform::MsgResult::Cancel:
        event->ignore();
        break;
    default:
        event->accept();
        break;
    }
}

// ---- File commands --------------------------------------------------------------------------

void TMainForm::FileMenuShow()
{
    N4->setEnabled(modified_);
}

void TMainForm::NewItemClick()
{
    auto answer = Alarm();
    if (answer == platform::MsgResult::Cancel) return;
    // Asked to save but not saved: the old dialog must stay, or its changes would be lost.
    if (answer == platform::MsgResult::Yes && !N4Click()) return;
    emptyDialog();
    MakeLineDescr();
}

void TMainForm::OpenItemClick()
{
    auto answer = Alarm();
    if (answer == platform::MsgResult::Cancel) return;
    if (answer == platform::MsgResult::Yes && !N4Click()) return;
    platform::FileDialogOptions options;
    options.filter = fileFilter();
    options.defaultSuffix = QStringLiteral("dlg");
    // The folder of the open file; without one, the configured game's modules, where the
    // modules' dialog folders lie.
    std::error_code ec;
    // An absolute path is made first because a file opened by its bare name has no parent folder:
    // "a.dlg" opened in /games/m becomes /games/m/a.dlg, whose parent is /games/m. An empty name
    // is passed on as it is and stands for no folder.
    const auto folder = fileName_.empty() ? fileName_ : std::filesystem::absolute(fileName_, ec).parent_path();
    options.initialDir = platform::dialogStartFolder(folder, platform::configuredGameFolder(), {"modules"});
    auto chosen = platform::dialogs().openFile(this, options);
    if (!chosen) return;
    LoadDlg(std::filesystem::path(platform::toFileName(*chosen)));
}

QString TMainForm::namedRows(const std::vector<std::pair<int, std::string>>& rows) const
{
    // A long list would make the message taller than the screen, so ten rows are named and the
    // rest counted: 13 rows give ten lines and "... 3 more". Each text is shortened as well.
    constexpr std::size_t kNamed = 10;
    QStringList named;
    for (std::size_t k = 0; k < rows.size() && k < kNamed; ++k)
        named << QStringLiteral("%1 %2: %3").arg(text(CapRow, "Row")).arg(rows[k].first).arg(q(ShownText(rows[k].second, 60)));
    if (rows.size() > kNamed) named << QStringLiteral("... %1 %2").arg(rows.size() - kNamed).arg(text(CapMore, "more"));
    return named.join(QLatin1Char('\n'));
}

bool TMainForm::refuseUnwritableRows()
{
    // Returns true when the save must not go on, after telling the user which rows stand in the
    // way. The grid itself is not changed.
    const std::vector<UnwritableRow> rows = UnwritableRows(grid_);
    if (rows.empty()) return false;
    QString message = text(CapNotSaved, "The dialog was not saved: the file would not read back as the grid shows it.");
    // The rows are listed in one group for each reason, since each reason has its own advice; a
    // reason without rows adds nothing to the message.
    for (UnwritableRow::Why why : {UnwritableRow::Why::NoNumber, UnwritableRow::Why::CommentMoves}) {
        std::vector<std::pair<int, std::string>> named;
        for (const UnwritableRow& r : rows) {
            if (r.why != why) continue;
            const DialogRow& row = grid_.row(r.row);
            // The row by its place and by what it shows: its first field that holds something, or
            // its comment line.
            std::string shown = "//" + row.cell(ColComment);
            // A row without a number may still hold texts, and the first filled field helps to
            // find it. If the fields from ColText to ColResult are all empty, the comment set
            // above is shown.
            if (why == UnwritableRow::Why::NoNumber)
                for (int c = ColText; c <= ColResult; ++c)
                    if (!row.cells[static_cast<std::size_t>(c)].empty()) {
                        shown = row.cells[static_cast<std::size_t>(c)];
                        break;
                    }
            named.emplace_back(r.row, shown);
        }
        if (named.empty()) continue;
        message += QStringLiteral("\n\n") +
                   (why == UnwritableRow::Why::NoNumber
                        ? text(CapNoNumber, "A line without a number is read back as an empty row, and its texts would "
                                            "be lost. Give these rows a number (or Renumber):")
                        : text(CapCommentMoves, "A row that holds only a comment, before a line without a comment of its "
                                                "own, is read back as that line's comment. Give the line a comment, or "
                                                "delete the row:")) +
                   QLatin1Char('\n') + namedRows(named);
    }
    // The first of these rows is made current and scrolled into view before the message opens, so
    // it can be seen behind it and is current when the message closes.
    setCurrentRow(rows.front().row);
    SG->scrollTo(model_->index(rows.front().row - 1, 0));
    platform::showWarning(this, text(CapWarning, "Warning"), message);
    return true;
}

bool TMainForm::N4Click()
{
    // Nothing is asked or written while a row would not read back as the grid shows it.
    if (refuseUnwritableRows()) return false;
    // True means that the file was written; a refusal, a cancelled file dialog and a write error
    // all give false. Callers rely on this before they drop the dialog. An empty fileName_ makes
    // the command ask for a name, which SaveAsItemClick uses.
    std::filesystem::path target = fileName_;
    bool chosen = false;
    if (target.empty()) {
        platform::FileDialogOptions options;
        options.filter = fileFilter();
        options.defaultSuffix = QStringLiteral("dlg");
        // Save As starts in the folder of the file it saves, as Open does.
        std::error_code ec;
        const auto folder = saveAsFolder_.empty() ? saveAsFolder_ : std::filesystem::absolute(saveAsFolder_, ec);
        options.initialDir = platform::dialogStartFolder(folder, platform::configuredGameFolder(), {"modules"});
        auto name = platform::dialogs().saveFile(this, options);
        if (!name) return false;
        target = std::filesystem::path(platform::toFileName(*name));
        chosen = true;
    }
    try {
        SaveDlgFile(grid_, target);
    } catch (const std::exception& e) {
        showFileError(CapCannotWriteDialog, "Cannot write the dialog file", target, e);
        return false;
    }
    // The new name and module folder are taken over only after the write has succeeded, so a
    // failed first save leaves the dialog unnamed.
    if (chosen) {
        fileName_ = target;
        moduleFolder_ = ModuleFolderFor(target);
    }
    modified_ = false;
    setCaptionFor(target, false);
    return true;
}

void TMainForm::SaveAsItemClick()
{
    // Clearing fileName_ makes N4Click ask for a name, and saveAsFolder_ carries the old folder to
    // its file dialog. If nothing was saved the old name comes back, so that a later Save still
    // writes to the file that was open.
    std::filesystem::path remembered = fileName_;
    fileName_.clear();
    saveAsFolder_ = remembered.parent_path();
    const bool saved = N4Click();
    saveAsFolder_.clear();
    if (!saved && fileName_.empty()) fileName_ = remembered;
}

void TMainForm::ExitItemClick()
{
    close();
}

// ---- View -----------------------------------------------------------------------------------

void TMainForm::ShowKindsItemClick() { MakeLineDescr(); }
// The item has changed its own tick before this runs, so a new description is all that is needed;
// the dialog is not modified. The same holds for the kind descriptions.
void TMainForm::ShowMesItemClick() { MakeLineDescr(); }

// ---- Line commands --------------------------------------------------------------------------

void TMainForm::InsertLineItemClick()
{
    // The row number is read before the reset and made current again after it, so the cursor stays
    // at the place of the insertion.
    int row = currentRow();
    model_->change([&] { grid_.insertRow(row); });
    setCurrentRow(row);
    modified_ = true;
    MakeLineDescr();
}

void TMainForm::AddLineItemClick()
{
    model_->change([this] { grid_.addNumberedRow(); });
    setCurrentRow(grid_.rowCount() - 1);
    modified_ = true;
    MakeLineDescr();
}

void TMainForm::DeleteLinesItemClick()
{
    auto [top, bottom] = selectedRange();
    int current = 1;
    // The grid itself says which row becomes current, since the numbers taken before the deletion
    // may no longer exist.
    model_->change([&] { current = grid_.deleteRows(top, bottom); });
    setCurrentRow(current);
    modified_ = true;
    MakeLineDescr();
}

void TMainForm::copyField(QAction* command, Column from, Column to)
{
    const int row = currentRow();
    // The value is a copy of its own, because setCell may write to the same row while the text is
    // still in use.
    const std::string value = grid_.row(row).cell(from);
    // Checked here, so that a refusal speaks of the copy and not of typing.
    if (FieldRefusal why = CheckFieldChange(grid_.row(row), to, value); why != FieldRefusal::None) {
        platform::showWarning(this, text(CapWarning, "Warning"), copyRefusalText(command->text(), value, why));
        return;
    }
    // The modified flag follows a real change only (the model's cellEdited).
    model_->setCell(row, to, q(value));
}

void TMainForm::CopyTextToGItemClick()
{
    copyField(CopyTextToGItem, ColText, ColG);
}

void TMainForm::CopyGToTextItemClick()
{
    copyField(CopyGToTextItem, ColG, ColText);
}

void TMainForm::MoveUpItemClick()
{
    if (EditModeItem->isChecked()) return;
    auto [top, bottom] = selectedRange();
    // Row 1 is the first line, so a block that starts there has nowhere to go and nothing is
    // marked as changed.
    if (top <= 1) return;
    model_->change([&] { grid_.moveUp(top, bottom); });
    // The selection goes with the lines, so the command can be repeated: rows 3 to 5 become rows 2
    // to 4, and the next call moves those.
    selectRange(top - 1, bottom - 1);
    modified_ = true;
    MakeLineDescr();
}

void TMainForm::MoveDownItemClick()
{
    if (EditModeItem->isChecked()) return;
    auto [top, bottom] = selectedRange();
    // The last row is rowCount() - 1. A block that ends there stays, without a change to the
    // modified flag.
    if (bottom >= grid_.rowCount() - 1) return;
    model_->change([&] { grid_.moveDown(top, bottom); });
    selectRange(top + 1, bottom + 1);
    modified_ = true;
    MakeLineDescr();
}

void TMainForm::EditModeItemClick()
{
    // The row is read before the selection mode changes. Making it current again then renews the
    // selection in the new form, a whole row or a single cell.
    int row = currentRow();
    applyGridMode();
    setCurrentRow(row);
}

void TMainForm::BufferItemClick(int number)
{
    currentBuffer_ = std::clamp(number, 1, 5);
    // The menu item and the tool button are both ticked, whichever was used, and their exclusive
    // groups untick the others. As setChecked sends no triggered signal, this does not call itself
    // again.
    BufferItems[static_cast<std::size_t>(currentBuffer_ - 1)]->setChecked(true);
    BufferButtons[static_cast<std::size_t>(currentBuffer_ - 1)]->setChecked(true);
}

// ---- Registration, about --------------------------------------------------------------------

void TMainForm::RegisterItemClick()
{
    // Links the ".dlg" extension with this program file by its present path, so the command has to
    // be run again when the program is moved. Label 46 supplies the name of the open command.
    const std::string program = QApplication::applicationFilePath().toStdString();
    const std::string command = lang_.label(46).empty() ? std::string("Open with Parleyer") : lang_.label(46);
#ifdef Q_OS_WIN
    // The user's own classes key, which Windows merges into the classes root.
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    // In QSettings' native format a key called "Default" is the unnamed default value of a
    // registry key. This one points the extension to the class DLGFile, which the next lines fill.
    classes.setValue(QStringLiteral(".dlg/Default"), QStringLiteral("DLGFile"));
    // The whole class is removed first, because the open command is stored under its caption:
    // after a change of language the old caption would otherwise stay as a second command.
    classes.remove(QStringLiteral("DLGFile"));
    classes.setValue(QStringLiteral("DLGFile/Default"), QStringLiteral("Vorlane Dialog file"));
    classes.setValue(QStringLiteral("DLGFile/EditFlags"), QByteArray(4, '\0'));
    classes.setValue(QStringLiteral("DLGFile/DefaultIcon/Default"),
                     QStringLiteral("C:\\WINDOWS\\SYSTEM\\SHELL32.DLL,69"));
    const QString verb = q(command);
    classes.setValue(QStringLiteral("DLGFile/shell/Default"), verb);
    // The verb here must be the one named as the default above. The program path and the text "%1"
    // are filled in together, so the latter stays as it is for Windows to replace with the file
    // name: "C:\P\parleyer.exe" "%1".
    classes.setValue(QStringLiteral("DLGFile/shell/%1/command/Default").arg(verb),
                     QStringLiteral("\"%1\" \"%2\"").arg(QDir::toNativeSeparators(QString::fromStdString(program)),
                                                         QStringLiteral("%1")));
    // Writes the values out now, so that status() below also covers errors of the writing.
    classes.sync();
    if (classes.status() != QSettings::NoError)
        platform::showError(this, text(CapError, "Error"), text(CapCannotRegister, "Cannot register the program"));
#else
    // An unset or empty variable falls back to a folder under HOME: with HOME=/home/u and no
    // XDG_DATA_HOME the data folder is /home/u/.local/share.
    auto home = [](const char* variable, const char* fallback) {
        QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) return std::filesystem::path(value.toStdString());
        return std::filesystem::path(qgetenv("HOME").toStdString()) / fallback;
    };
    const std::filesystem::path dataHome = home("XDG_DATA_HOME", ".local/share");
    try {
        // Desktop files are UTF-8 whatever the language file's code page.
        RegisterDesktopAssociation(dataHome, home("XDG_CONFIG_HOME", ".config"), program,
                                   q(command).toStdString());
    } catch (const std::exception& e) {
        platform::showError(this, text(CapError, "Error"),
                            QStringLiteral("%1:\n%2").arg(text(CapCannotRegister, "Cannot register the program"),
                                                          platform::errorMessage(e)));
        return;
    }
    // The new type and the default take effect once the desktop's databases are rebuilt.
    QStringList failures;
    // Without the MIME database the ".dlg" type is never known; the desktop-entry cache only
    // speeds lookups up, so its tool is run when present.
    const struct {
        const char* tool;
        std::filesystem::path folder;
        bool needed;
    } tools[] = {
        {"update-mime-database", dataHome / "mime", true},
        {"update-desktop-database", dataHome / "applications", false},
    };
    // Both tools are tried even when the first fails, and the failures are gathered for one
    // message. The association files have been written by now and stay in place.
    for (const auto& [tool, folder, needed] : tools) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        if (exe.isEmpty()) {
            // A missing tool counts as a failure only when it is needed; the other one is passed
            // over in silence.
            if (needed) failures << QStringLiteral("%1: %2").arg(QString::fromLatin1(tool),
                                                                QString::fromStdString(platform::whyCannotStart(tool)));
            continue;
        }
        const platform::RunResult result = platform::runner().run(exe.toStdString(), {folder.string()}, dataHome);
        if (!result.started)
            failures << QStringLiteral("%1: %2").arg(QString::fromLatin1(tool), QString::fromStdString(result.error));
        else if (result.exitCode != 0)
            failures << QStringLiteral("%1 ended with code %2.").arg(QString::fromLatin1(tool)).arg(result.exitCode);
    }
    if (!failures.isEmpty())
        platform::showError(this, text(CapError, "Error"),
                            QStringLiteral("%1:\n%2").arg(text(CapDesktopNotUpdated,
                                                                "The files were written, but the desktop was not told about them"),
                                                           failures.join(QLatin1Char('\n'))));
#endif
}

void TMainForm::AboutItemClick()
{
    AboutBox->exec();
}

} // namespace parleyer
