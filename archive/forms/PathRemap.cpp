// The "Path Remapping" dialog.
#include "archive/forms/PathRemap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "archive/core/DatLib.h"
#include "archive/forms/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"

// Gives the open archive's members new folder parts, holding all edits in the list until OK is
// pressed. Fill copies the names from the main window's CurrentDat into rows of bare name, old
// path and new path, and the row click and the two Apply buttons work on the new path column only.
// Button1Click then checks that the rows still fit the archive, checks each changed path, renames
// the entries and refreshes the main list. A row finds its entry by the index kept under
// Qt::UserRole, which holds only for the directory generation Fill noted.
TfrmPathRemap::TfrmPathRemap(TForm1* main) : QDialog(main), main_(main)
{
    setWindowTitle("Path Remapping");
    // The main window stays usable while the dialog is open, so entries can change under the list;
    // RowsStillMatch exists for that case.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Path List:", this));
    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setHeaderLabels({"Filename", "Old Path", "New Path"});
    ListView1->setColumnWidth(0, 120);
    ListView1->setColumnWidth(1, 180);
    ListView1->setColumnWidth(2, 200);
    layout->addWidget(ListView1);
    layout->addWidget(new QLabel("Edit path:", this));
    Edit1 = new QLineEdit(this);
    layout->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    Button3 = new QPushButton("Apply to selected", this);
    Button4 = new QPushButton("Apply to all", this);
    Button1 = new QPushButton("OK", this);
    Button2 = new QPushButton("Cancel", this);
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    // A fixed dialog border: the window manager is given the same least and largest size, so the
    // dialog cannot be resized under X11 either.
    setFixedSize(540, 420);

    connect(ListView1, &QTreeWidget::itemClicked, this, &TfrmPathRemap::ListView1Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmPathRemap::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmPathRemap::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TfrmPathRemap::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmPathRemap::Button2Click);
}

// Starts from an empty list, so paths applied but not confirmed are dropped. Folder entries get no
// row, so a row's position is not its entry's index: with a folder at 0 and files at 1 and 2, rows
// 0 and 1 carry 1 and 2.
void TfrmPathRemap::Fill()
{
    ListView1->clear();
    const auto& entries = main_->CurrentDat.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].isFolder()) continue;
        QString folder = platform::fromCp1252(vordat::DatFolderPart(entries[i].name));
        // Both path columns start equal, and OK takes equal columns to mean an untouched row.
        auto* row = new QTreeWidgetItem(
            QStringList{platform::fromCp1252(vordat::DatBareName(entries[i].name)), folder, folder});
        row->setData(0, Qt::UserRole, static_cast<int>(i));
        ListView1->addTopLevelItem(row);
    }
    filledFor_ = main_->datGeneration();
}

// With extended selection a Ctrl+click can deselect the row it makes current; the isSelected test
// then leaves the edit line alone.
void TfrmPathRemap::ListView1Click()
{
    QTreeWidgetItem* row = ListView1->currentItem();
    if (row && row->isSelected()) Edit1->setText(row->text(2));
}

// The text goes in as typed; trimming and checking wait for OK.
void TfrmPathRemap::Button3Click()
{
    for (QTreeWidgetItem* row : ListView1->selectedItems()) row->setText(2, Edit1->text());
}

void TfrmPathRemap::Button4Click()
{
    for (int r = 0; r < ListView1->topLevelItemCount(); ++r) ListView1->topLevelItem(r)->setText(2, Edit1->text());
}

void TfrmPathRemap::Button2Click()
{
    hide();
}

// The generation test catches a replaced directory, the row tests catch entries moved, removed or
// given another bare name within the same one. Entries appended since Fill do not make it fail, as
// the indexes held by the rows still fit.
bool TfrmPathRemap::RowsStillMatch() const
{
    const auto& entries = main_->CurrentDat.entries;
    if (filledFor_ != main_->datGeneration()) return false;
    for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = ListView1->topLevelItem(r);
        int i = row->data(0, Qt::UserRole).toInt();
        // The range tests must come first: they keep entries[i] from being read out of bounds.
        if (i < 0 || static_cast<std::size_t>(i) >= entries.size() || entries[i].isFolder() ||
            platform::fromCp1252(vordat::DatBareName(entries[i].name)) != row->text(0))
            return false;
    }
    return true;
}

void TfrmPathRemap::Button1Click()
{
    if (main_->busy()) return;
    if (!RowsStillMatch()) {
        platform::showError(this, "Bundlesmith",
                            "The open DAT file has changed since this list was filled.\r\n"
                            "The list now shows its current entries; please apply the paths again.");
        Fill();
        return;
    }
    // Every new name is checked before any is changed, so a bad path changes nothing. A row whose
    // path the user left as it was keeps its entry's name as it is and is not checked: one odd
    // name the archive already holds does not block the others.
    std::vector<std::pair<std::size_t, std::string>> names;
    for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = ListView1->topLevelItem(r);
        if (row->text(2) == row->text(1)) continue;
        std::string path;
        try {
            // A character the game's text cannot hold stops OK here, with the dialog still open
            // and the edits kept.
            path = platform::toGameText(row->text(2).trimmed());
        } catch (const platform::UnrepresentableText& e) {
            platform::showError(this, "Bundlesmith", QString::fromStdString(e.what()));
            return;
        }
        // For a member "a.art", the path "art/items/" becomes "art\items" and the name
        // "art\items\a.art". A path left empty puts the member at the root.
        for (char& c : path)
            if (c == '/') c = '\\';
        while (!path.empty() && path.back() == '\\') path.pop_back();
        std::string name = path.empty() ? platform::toCp1252(row->text(0)) : path + "\\" + platform::toCp1252(row->text(0));
        // The limit covers folder and bare name together plus one byte, so a path applied to all
        // rows can fit one member and be too long for another.
        if (!platform::isContainedRelativePath(name) || name.size() + 1 > vordat::kDatMaxNameBytes) {
            platform::showError(this, "Bundlesmith",
                                "The path \"" + row->text(2) + "\" cannot be used: a path must stay below the "
                                "archive's root (no \"..\", no drive, no leading backslash) and names are at most 255 characters.");
            return;
        }
        names.emplace_back(static_cast<std::size_t>(row->data(0, Qt::UserRole).toInt()), name);
    }
    for (const auto& [i, name] : names) vordat::RenameDatEntry(main_->CurrentDat, i, name);
    main_->RefreshDatList();
    hide();
}
