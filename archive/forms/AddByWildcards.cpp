// The "Add files by wildcards" dialog.
#include "archive/forms/AddByWildcards.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "archive/core/DatSources.h"
#include "archive/forms/MainWindow.h"
#include "archive/forms/FolderLists.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

// Collects pairs of folder and wildcard in a list and adds the files they match to the archive of
// the main window. The path box follows the folder list through directoryChanged, Button1Click
// copies both boxes into a new row, and Button4Click walks the rows from the top, turning each
// into items that main_->AddItems writes. The dialog is modeless and is hidden, not destroyed, by
// OK and Cancel, so its rows and boxes are still there when it is shown again.
Twildcardadd::Twildcardadd(TForm1* main) : QDialog(main), main_(main)
{
    setWindowTitle("Add files by wildcards");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Path:", this), 0, 0);
    grid->addWidget(new QLabel("Wildcard:", this), 0, 1);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    layout->addLayout(grid);
    DriveComboBox1 = new DriveComboBox(this);
    layout->addWidget(DriveComboBox1);
    DirectoryListBox1 = new DirectoryListBox(this);
    layout->addWidget(DirectoryListBox1);
    DriveComboBox1->bind(DirectoryListBox1);
    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({"Path", "Wildcard"});
    ListView1->setColumnWidth(0, 180);
    ListView1->setColumnWidth(1, 160);
    // Wide enough for both columns and a scroll bar, so the dialog opens showing them whole.
    ListView1->setMinimumWidth(180 + 160 + 2 * ListView1->frameWidth() +
                               style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1));
    layout->addWidget(ListView1);
    auto* rowButtons = new QHBoxLayout;
    Button1 = new QPushButton("Add", this);
    Button2 = new QPushButton("Remove", this);
    Button3 = new QPushButton("Clear List", this);
    rowButtons->addWidget(Button1);
    rowButtons->addWidget(Button2);
    rowButtons->addWidget(Button3);
    layout->addLayout(rowButtons);
    CheckBox1 = new QCheckBox("Recurse Subfolders", this);
    CheckBox1->setChecked(true);
    layout->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    Button4 = new QPushButton("OK", this);
    Button5 = new QPushButton("Cancel", this);
    buttons->addStretch();
    buttons->addWidget(Button4);
    buttons->addWidget(Button5);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &Twildcardadd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Twildcardadd::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Twildcardadd::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Twildcardadd::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &Twildcardadd::Button5Click);
    connect(DirectoryListBox1, &DirectoryListBox::directoryChanged, this, &Twildcardadd::DirectoryListBox1Change);
    // The folder list chose its folder in its own constructor, before the connection above
    // existed, so that first directoryChanged reached nobody and the text has to be copied once by
    // hand.
    Edit1->setText(DirectoryListBox1->directory());
}

void Twildcardadd::DirectoryListBox1Change(const QString& folder)
{
    Edit1->setText(folder);
}

void Twildcardadd::Button1Click()
{
    ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{Edit1->text(), Edit2->text()}));
}

void Twildcardadd::Button2Click()
{
    // Only a selected row goes: the current row alone may be one the user never chose.
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    // With nothing selected the click does nothing.
    if (!selected.isEmpty()) delete selected.first();
}

void Twildcardadd::Button3Click()
{
    ListView1->clear();
}

void Twildcardadd::Button5Click()
{
    hide();
}

void Twildcardadd::Button4Click()
{
    // AddItems pumps the event loop while it works, so a click can arrive during a running
    // operation; it is dropped here.
    if (main_->busy()) return;
    for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
        QCoreApplication::processEvents();
        QTreeWidgetItem* row = ListView1->topLevelItem(r);
        std::vector<vordat::DatAddItem> items;
        try {
            // Matching runs when OK is pressed, not when the row was made, so the files are those
            // on disk now, and one check box setting governs the rows alike.
            items = vordat::CollectWildcardRow(platform::nativePath(row->text(0).toStdString()),
                                               row->text(1).toStdString(), CheckBox1->isChecked());
        } catch (const std::exception& ex) {
            main_->showFailure(ex);  // rows before stay added; the dialog stays open
            main_->RefreshDatList();
            return;
        }
        // AddItems shows a std::exception itself and returns normally, so a failure while adding
        // does not stop the rows that follow; only a failure while collecting ends the loop.
        main_->AddItems(items);
    }
    hide();
    // AddItems changes the entries but not the main window's list, so the new entries get their
    // rows here, once for the whole run.
    main_->RefreshDatList();
}
