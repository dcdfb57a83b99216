// The art-set editors' common window, view boxes and slot lists.
#include "atelier/art/forms/ArtSetForms.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include <exception>

#include "atelier/art/core/Pictures.h"
#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/StartFolders.h"
#include "platform/Text.h"

namespace {

// Paths keep the platform's file-name encoding from the dialog to the file call, and are shown
// through it.
std::filesystem::path toPath(const QString& s) { return std::filesystem::path(platform::toFileName(s)); }
QString fromPath(const std::filesystem::path& p) { return platform::fromFileName(p.string()); }

// A list row keeps the bytes it stands for (a path, or game text) beside the text it shows, and
// is found again by those bytes, never by its shown text.
QByteArray bytesOf(std::string_view s) { return QByteArray(s.data(), qsizetype(s.size())); }
// The stored length is passed on, so a zero byte inside the data does not cut the string short. A
// row without data gives an empty string.
std::string rowBytes(const QVariant& data) { const QByteArray b = data.toByteArray(); return std::string(b.constData(), std::size_t(b.size())); }

// One entry per kind, holding plain pointers that own nothing. Constructors enter the new window
// here and destructors take it out, which is how an editor and its slot list find each other
// without being linked directly.
std::array<ArtSetEditor*, 4> editors{};
std::array<ArtSetSlotList*, 4> slotLists{};

// The numeric value of the kind is the index into both tables, so it must stay below 4. A further
// kind needs larger arrays as well.
std::size_t at(art::ArtSetKind kind) { return static_cast<std::size_t>(kind); }

platform::MsgIcon iconOf(art::ArtSetIcon icon)
{
    switch (icon) {
    case art::ArtSetIcon::Information: return platform::MsgIcon::Information;
    case art::ArtSetIcon::Warning: return platform::MsgIcon::Warning;
    case art::ArtSetIcon::Error: return platform::MsgIcon::Error;
    }
    // Reached only by a value outside the three named icons, which is then shown as plain
    // information.
    return platform::MsgIcon::Information;
}

} // namespace

// Result texts are held in the game's code page, so they are decoded here for display. Exceptions
// from saving or deleting do not pass through here; their callers show them with showError.
void showArtSetResult(QWidget* parent, const art::ArtSetResult& result)
{
    platform::dialogs().message(parent, platform::fromCp1252(result.caption), platform::fromCp1252(result.message),
                                iconOf(result.icon), platform::MsgButtons::Ok);
}

// ---- view box --------------------------------------------------------------------------------

ArtSetViewBox::ArtSetViewBox(const QString& caption, art::ArtView v, bool withGameArt, QWidget* parent)
    : QGroupBox(caption, parent), view(v)
{
    Image1 = new QLabel(this);
    // The fixed size is what setPicture measures against. Without it the label could change size
    // with its picture, and the limit for shrinking would move.
    Image1->setFixedSize(160, 160);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel("Atelier Preview (BMP)", this);
    Label2 = new QLabel("In-Game Art (ART)", this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Edit2 = new QLineEdit(this);
    Edit2->setReadOnly(true);
    Button1 = new QPushButton("Load BMP", this);
    Button2 = new QPushButton("Load ART", this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Image1, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(Label1, 1, 0, 1, 2);
    grid->addWidget(Edit1, 2, 0);
    grid->addWidget(Button1, 2, 1);
    grid->addWidget(Label2, 3, 0, 1, 2);
    grid->addWidget(Edit2, 4, 0);
    grid->addWidget(Button2, 4, 1);
    // Without game art both controls are not created, so code that can run for either sort of box
    // tests the pointers first.
    if (withGameArt) {
        CheckBox1 = new QCheckBox("Use Game Art", this);
        ComboBox1 = new QComboBox(this);
        // Matches the unticked check box; CheckBox1Click enables the list once game art is wanted.
        ComboBox1->setEnabled(false);
        ComboBox1->installEventFilter(new NoTypingFilter(ComboBox1));
        grid->addWidget(CheckBox1, 5, 0, 1, 2);
        grid->addWidget(ComboBox1, 6, 0, 1, 2);
        connect(CheckBox1, &QCheckBox::toggled, this, &ArtSetViewBox::CheckBox1Click);
        connect(ComboBox1, &QComboBox::currentIndexChanged, this, &ArtSetViewBox::ComboBox1Change);
    }
    connect(Button1, &QPushButton::clicked, this, &ArtSetViewBox::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ArtSetViewBox::Button2Click);
}

// Collects what the box holds for a save. The user's own picture and art file are passed along
// even when game art is ticked, with useGameArt telling which choice is current. With no game art
// selected, gameArtName keeps its default value.
art::ArtSetView ArtSetViewBox::request() const
{
    art::ArtSetView v;
    v.useGameArt = CheckBox1 && CheckBox1->isChecked();
    v.picture = picture_;
    v.artFile = artFile_;
    if (ComboBox1 && ComboBox1->currentIndex() >= 0) v.gameArtName = rowBytes(ComboBox1->currentData());
    return v;
}

void ArtSetViewBox::setGameArts(const std::vector<std::string>& names)
{
    if (!ComboBox1) return;
    // Clearing and filling would otherwise fire currentIndexChanged, and ComboBox1Change would
    // replace the shown picture although nobody had chosen a game art. The first name is therefore
    // selected silently.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (const std::string& name : names) ComboBox1->addItem(platform::fromCp1252(name), bytesOf(name));
    ComboBox1->setCurrentIndex(names.empty() ? -1 : 0);
}

// Shows a file without making it the user's choice: picture_ is left alone, so a game art preview
// is not sent as the chosen picture. On failure it reports false, shows no message and leaves the
// old picture standing.
bool ArtSetViewBox::showPicture(const std::filesystem::path& file)
{
    QImage picture;
    try {
        picture = art::loadPicture(file);
    } catch (const std::exception&) {
        return false;
    }
    setPicture(picture, file);
    return true;
}

void ArtSetViewBox::setPicture(const QImage& picture, const std::filesystem::path& file)
{
    // Pictures larger than the box are shrunk to fit; smaller ones are shown as they are.
    const bool fits = picture.width() <= Image1->width() && picture.height() <= Image1->height();
    // Both sides must fit. In the 160 by 160 box a 320 by 200 picture becomes 160 by 100, and one
    // of 200 by 40 becomes 160 by 32, while one of 40 by 30 keeps its size.
    const QImage shown = fits ? picture : picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(QPixmap::fromImage(shown));
    // Records what is on display, which may be a game art preview; the file picked for saving is
    // kept apart in picture_.
    shown_ = file;
}

void ArtSetViewBox::clearPicture()
{
    Image1->clear();
    shown_.clear();
}

void ArtSetViewBox::Button1Click()
{
    platform::FileDialogOptions o;
    o.title = "Select File";
    o.filter = "bmp (*.bmp)";
    o.initialDir =
        platform::dialogStartFolder(atelier::projectPath("Utilities\\ArtTools"), atelier::gameFolder(), {"Samples\\art"});
    const auto chosen = platform::dialogs().openFile(this, o);
    if (!chosen) return;
    const std::filesystem::path path = toPath(*chosen);
    // A picture that cannot be shown cannot serve as the preview either.
    QImage picture;
    try {
        // Loading comes before the fields are set, so after a failure the earlier choice, its path
        // text and its preview still belong together.
        picture = art::loadPicture(path);
    } catch (const std::exception& e) {
        platform::showError(this, "Load BMP", QString::fromStdString(e.what()));
        return;
    }
    picture_ = path;
    Edit1->setText(fromPath(path));
    setPicture(picture, path);
}

void ArtSetViewBox::Button2Click()
{
    platform::FileDialogOptions o;
    o.title = "Select File";
    o.filter = "art (*.art)";
    o.initialDir =
        platform::dialogStartFolder(atelier::projectPath("Utilities\\ArtTools"), atelier::gameFolder(), {"Samples\\art"});
    const auto chosen = platform::dialogs().openFile(this, o);
    if (!chosen) return;
    // Only the path is kept; the art file is not opened here and the preview does not change.
    artFile_ = toPath(*chosen);
    Edit2->setText(fromPath(artFile_));
}

void ArtSetViewBox::CheckBox1Click()
{
    const bool game = CheckBox1->isChecked();
    ComboBox1->setEnabled(game);
    // The user's own files and the game art exclude each other, so this whole group is switched
    // opposite to the list. Disabling does not clear the paths, and they are back in use when the
    // box is unticked.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Edit1),
                       static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2)})
        w->setEnabled(!game);
    // The selection in the list was made with signals blocked, so no change signal has shown its
    // picture yet. Calling the handler directly brings up the preview as soon as the box is
    // ticked.
    if (game) ComboBox1Change();
}

void ArtSetViewBox::ComboBox1Change()
{
    if (!ComboBox1 || ComboBox1->currentIndex() < 0) return;
    const std::filesystem::path preview = art::gameArtPreview(view, rowBytes(ComboBox1->currentData()));
    std::error_code ec;
    // The checks run left to right: a path was found, it is a regular file, and it loads as a
    // picture. The error code overload makes a file system error count as "no preview" instead of
    // throwing out of a Qt slot.
    if (!preview.empty() && std::filesystem::is_regular_file(preview, ec) && showPicture(preview)) return;
    // Ground and inventory keep what they showed; the paper doll shows nothing.
    if (view == art::ArtView::PaperDoll) clearPicture();
}

// ---- editor ----------------------------------------------------------------------------------

ArtSetEditor::ArtSetEditor(art::ArtSetKind kind, const QString& caption, const QString& editSetsText,
                           QWidget* parent)
    : QMainWindow(parent), kind_(kind)
{
    // A later editor of the same kind takes over the entry, and Save in the slot list then goes to
    // that one.
    editors[at(kind)] = this;
    setWindowTitle(caption);
    Atelier1 = menuBar()->addMenu("Atelier");
    EditSets1 = Atelier1->addAction(editSetsText);
    Atelier1->addSeparator();
    Quit1 = Atelier1->addAction("Quit");
    connect(EditSets1, &QAction::triggered, this, &ArtSetEditor::EditSets1Click);
    connect(Quit1, &QAction::triggered, this, &ArtSetEditor::Quit1Click);

    // Only armor and weapon sets are built on a skin. For the other kinds GroupBox4 and ComboBox4
    // are not created, which placeViews, loadLists and ComboBox4Change test for.
    if (kind == art::ArtSetKind::Armor || kind == art::ArtSetKind::Weapon) {
        GroupBox4 = new QGroupBox("  Base Type / Skin  ");
        ComboBox4 = new QComboBox(GroupBox4);
        ComboBox4->installEventFilter(new NoTypingFilter(ComboBox4));
        auto* note = new QLabel("[Select a default skin (for anims), it will also define the base type of your Art]",
                                GroupBox4);
        note->setWordWrap(true);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("Skin :", GroupBox4));
        row->addWidget(ComboBox4, 1);
        auto* box = new QVBoxLayout(GroupBox4);
        box->addLayout(row);
        box->addWidget(note);
        connect(ComboBox4, &QComboBox::currentIndexChanged, this, &ArtSetEditor::ComboBox4Change);
    }
}

ArtSetEditor::~ArtSetEditor()
{
    // The entry is cleared only if it is still this editor's own, so closing down an older editor
    // does not unregister a newer one.
    if (editors[at(kind_)] == this) editors[at(kind_)] = nullptr;
}

ArtSetEditor* ArtSetEditor::forKind(art::ArtSetKind kind)
{
    return editors[at(kind)];
}

// Must run after views has been filled, since only the boxes present at that moment get a place.
// It also gives GroupBox4, which was made without a parent, its owner.
void ArtSetEditor::placeViews()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    if (GroupBox4) {
        GroupBox4->setParent(central);
        column->addWidget(GroupBox4);
    }
    auto* row = new QHBoxLayout;
    for (ArtSetViewBox* v : views) {
        v->setParent(central);
        row->addWidget(v);
    }
    column->addLayout(row);
}

ArtSetSlotList* ArtSetEditor::slotList()
{
    // A list already registered for this kind is reused, whoever made it. Otherwise the editor
    // makes one and keeps ownership, so callers must not delete the returned pointer.
    if (ArtSetSlotList* list = ArtSetSlotList::forKind(kind_)) return list;
    ownSlotList_.reset(makeSlotList());
    return ownSlotList_.get();
}

void ArtSetEditor::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormActivate();
}

void ArtSetEditor::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Activation changes arrive both when the window gains and when it loses focus; isActiveWindow
    // lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void ArtSetEditor::closeEvent(QCloseEvent* event)
{
    // Asks the table and not slotList(), which would build a new list just to close it.
    if (ArtSetSlotList* list = ArtSetSlotList::forKind(kind_)) list->close();
    QMainWindow::closeEvent(event);
}

void ArtSetEditor::Quit1Click()
{
    close();
}

void ArtSetEditor::FormActivate()
{
    if (!firstActivation_) return;
    // Cleared before the work starts, because the progress window or an error box can move the
    // focus and bring another activation, which would start the loading again. It also means the
    // lists are loaded by one attempt per editor.
    firstActivation_ = false;
    // The schematic editor has no skin or game art lists to fill, so it only takes the focus.
    if (kind_ == art::ArtSetKind::Schematic) {
        setFocus();
        return;
    }
    atelier::showProgress(kind_ == art::ArtSetKind::Item ? "Loading Items..." : "Loading Art ...");
    try {
        loadLists();
    } catch (const std::exception& e) {
        // The progress window goes away before the error box opens, so the two are not on screen
        // together.
        atelier::closeProgress();
        platform::showError(this, windowTitle(), QString::fromStdString(e.what()));
        return;
    }
    atelier::closeProgress();
}

void ArtSetEditor::loadLists()
{
    if (ComboBox4) {
        {
            // Blocked so that filling does not read a skin scheme on each change of the index. The
            // block ends with the inner scope, and the single call after it reads the scheme that
            // ends up selected.
            const QSignalBlocker block(ComboBox4);
            ComboBox4->clear();
            // Shown through the file-name encoding; the row keeps the scheme's path.
            for (const art::SkinScheme& skin : art::skinList(kind_))
                ComboBox4->addItem(platform::fromFileName(skin.name), bytesOf(skin.file.string()));
            ComboBox4->setCurrentIndex(ComboBox4->count() > 0 ? 0 : -1);
        }
        ComboBox4Change();
    }
    const art::GameArtLists lists = art::gameArtLists(kind_);
    const std::vector<std::string>* byView[] = {&lists.ground, &lists.inventory, &lists.paperDoll};
    // Lists are matched to boxes by position, so views must be in the order ground, inventory,
    // paper doll. An editor with two boxes gets the first two lists.
    for (std::size_t v = 0; v < views.size() && v < 3; ++v) views[v]->setGameArts(*byView[v]);
}

void ArtSetEditor::ComboBox4Change()
{
    if (!ComboBox4 || ComboBox4->currentIndex() < 0) return;
    const std::filesystem::path file(rowBytes(ComboBox4->currentData()));
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // the skin stays as it was
    // ComboBox4 exists only for armor and weapon, so whatever is not a weapon here is armor. The
    // result lands in Skin, which both the slot list content and the save request use.
    const bool read = kind_ == art::ArtSetKind::Weapon ? art::ReadWeaponArtScheme(file, Skin)
                                                       : art::ReadArmorArtScheme(file, Skin);
    if (!read)
        platform::showWarning(this, "Skin",
                              "The skin scheme \"" + fromPath(file.filename()) +
                                  "\" could not be read; the skin chosen before stays in use.");
}

void ArtSetEditor::EditSets1Click()
{
    ArtSetSlotList* list = slotList();
    try {
        // The list is filled again at each opening, since its content depends on the current skin.
        // If that fails, the list is not brought up.
        list->fill(art::slotListContent(kind_, Skin));
    } catch (const std::exception& e) {
        platform::showError(this, windowTitle(), QString::fromStdString(e.what()));
        return;
    }
    list->show();
    list->raise();
}

// Called by the slot list's Save button. It gathers the view boxes, the skin and the selected row
// into one request, lets the core write the set, then updates the row and tells the user the
// outcome.
art::ArtSetResult ArtSetEditor::SaveArtSet(std::int32_t slot, const std::string& name)
{
    art::ArtSetRequest rq;
    rq.kind = kind_;
    rq.slot = slot;
    // The other kinds have no set name, so for them the field keeps its default and the argument
    // is ignored.
    if (kind_ == art::ArtSetKind::Armor || kind_ == art::ArtSetKind::Weapon) rq.setName = name;
    for (ArtSetViewBox* v : views) rq.views.push_back(v->request());
    rq.skin = Skin;
    ArtSetSlotList* list = slotList();
    rq.slotLine = list->selectedLine();
    // The slot list stays on top of other windows, so while it is visible the message belongs to
    // it and not to the editor beneath.
    QWidget* owner = list->isVisible() ? static_cast<QWidget*>(list) : this;
    art::ArtSetResult result;
    try {
        result = art::SaveArtSet(rq);
    } catch (const std::exception& e) {
        platform::showError(owner, "Art Not Saved", platform::errorMessage(e));
        // The user has already seen the error, so the result only informs the caller. It carries
        // the old slot line, as the row was not changed.
        return {false, "Art Not Saved", e.what(), art::ArtSetIcon::Error, rq.slotLine};
    }
    // The row is changed before the message opens, so the list already shows the new state while
    // the user reads it. A refused save leaves the row alone.
    if (result.ok) list->setSelectedLine(result.slotLine);
    showArtSetResult(owner, result);
    return result;
}

// ---- slot list -------------------------------------------------------------------------------

ArtSetSlotList::ArtSetSlotList(art::ArtSetKind kind, const QString& caption, const QString& groupCaption,
                               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), kind_(kind)
{
    slotLists[at(kind)] = this;
    setWindowTitle(caption);
    GroupBox1 = new QGroupBox(groupCaption, this);
    ListBox1 = new QListWidget(GroupBox1);
    const bool schematic = kind == art::ArtSetKind::Schematic;
    Label1 = new QLabel(schematic ? "Edit your schematics art :" : "Set Name :", GroupBox1);
    // Edit1 stays null for schematics; the layout below and Button1Click depend on checking the
    // kind or the pointer before using it.
    if (!schematic) Edit1 = new QLineEdit(GroupBox1);
    Button1 = new QPushButton("Save", GroupBox1);
    Button2 = new QPushButton("Delete", GroupBox1);
    Button3 = new QPushButton("Exit", GroupBox1);

    auto* box = new QVBoxLayout(GroupBox1);
    box->addWidget(Label1);
    if (Edit1) box->addWidget(Edit1);
    box->addWidget(ListBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    box->addLayout(buttons);
    (new QVBoxLayout(this))->addWidget(GroupBox1);
    resize(320, 420);

    connect(Button1, &QPushButton::clicked, this, &ArtSetSlotList::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ArtSetSlotList::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &ArtSetSlotList::Button3Click);
}

ArtSetSlotList::~ArtSetSlotList()
{
    // As with the editors, only this list's own entry is removed, so a newer list of the same kind
    // stays registered.
    if (slotLists[at(kind_)] == this) slotLists[at(kind_)] = nullptr;
}

ArtSetSlotList* ArtSetSlotList::forKind(art::ArtSetKind kind)
{
    return slotLists[at(kind)];
}

// Replaces the whole content, so an earlier selection is lost and the first row becomes current.
// That gives Save and Delete a line to work on at once; an empty content leaves no row selected.
void ArtSetSlotList::fill(const art::SlotListContent& content)
{
    GroupBox1->setTitle(platform::fromCp1252(content.caption));
    ListBox1->clear();
    for (const std::string& line : content.lines) {
        auto* item = new QListWidgetItem(platform::fromCp1252(line), ListBox1);
        // The undecoded line is stored beside the text because the core reads the slot number from
        // it and gets it back when saving or deleting.
        item->setData(Qt::UserRole, bytesOf(line));
    }
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
}

// Gives an empty string when no row is current; both buttons pass it to slotOfLine and stop if no
// slot comes back.
std::string ArtSetSlotList::selectedLine() const
{
    const QListWidgetItem* item = ListBox1->currentItem();
    return item ? rowBytes(item->data(Qt::UserRole)) : std::string();
}

// Changes text and stored bytes together, so the next save or delete works from the line now
// shown. Without a current row it does nothing.
void ArtSetSlotList::setSelectedLine(const std::string& line)
{
    if (QListWidgetItem* item = ListBox1->currentItem()) {
        item->setText(platform::fromCp1252(line));
        item->setData(Qt::UserRole, bytesOf(line));
    }
}

void ArtSetSlotList::Button1Click()
{
    const std::optional<std::int32_t> slot = art::slotOfLine(kind_, selectedLine());
    // Save does nothing, without a message, when the row names no slot or no editor of this kind
    // is registered.
    if (!slot) return;
    ArtSetEditor* editor = ArtSetEditor::forKind(kind_);
    if (!editor) return;
    const bool named = kind_ == art::ArtSetKind::Armor || kind_ == art::ArtSetKind::Weapon;
    // The test of named comes first because Edit1 is null in the schematic list.
    if (named && Edit1->text().isEmpty()) {
        platform::showInfo(this, "Missing", "Please enter a Name and choose a Slot for your set.");
        return;
    }
    // The set name goes into the graphic scheme in the game's code page: a name it cannot hold is
    // refused before anything is written, and stays in its box to be corrected.
    std::string name;
    if (named) {
        try {
            name = platform::toGameText(Edit1->text());
        } catch (const platform::UnrepresentableText& e) {
            platform::showWarning(this, "Wrong Name", platform::errorMessage(e));
            return;
        }
    }
    editor->SaveArtSet(*slot, name);
}

void ArtSetSlotList::Button2Click()
{
    const std::string line = selectedLine();
    // The slot is taken from the line before the question is asked, and the same copy of the line
    // goes to DeleteArtSet after the answer.
    const std::optional<std::int32_t> slot = art::slotOfLine(kind_, line);
    if (!slot) return;
    const QString question = platform::fromCp1252(art::deleteArtSetQuestion(kind_));
    if (platform::dialogs().message(this, "Confirm", question, platform::MsgIcon::Information,
                                    platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
        return;
    art::ArtSetResult result;
    try {
        result = art::DeleteArtSet(kind_, *slot, line);
    } catch (const std::exception& e) {
        platform::showError(this, "Art Not Deleted", platform::errorMessage(e));
        return;
    }
    // Success is shown only by the changed row, while a refusal gets a message and leaves the row
    // as it was. Saving differs: it reports both outcomes.
    if (result.ok)
        setSelectedLine(result.slotLine);
    else
        showArtSetResult(this, result);
}

void ArtSetSlotList::Button3Click()
{
    close();
}
