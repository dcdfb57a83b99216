// The "Extract Files" dialog.
#include "archive/forms/ExtractFile.h"

#include <set>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "archive/core/DatLib.h"
#include "archive/forms/MainWindow.h"
#include "archive/forms/FolderLists.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

// Lets the user pick a target folder and extracts entries of the main window's open archive into
// it. The main window calls prepare before showing the dialog, which fits the radio buttons and
// path box to the moment; Button1Click then checks the folder, gathers entry indexes and passes
// them to vordat::ExtractDatFiles between beginBusy and endBusy. The dialog is modeless and reads
// the row selection again at OK, so the rows that count are those selected then, not those
// selected when it opened.
TForm2::TForm2(TForm1* main) : QDialog(main), main_(main)
{
    setWindowTitle("Extract Files");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Path:", this));
    Edit1 = new QLineEdit(this);
    layout->addWidget(Edit1);
    DriveComboBox1 = new DriveComboBox(this);
    layout->addWidget(DriveComboBox1);
    DirectoryListBox1 = new DirectoryListBox(this);
    layout->addWidget(DirectoryListBox1);
    DriveComboBox1->bind(DirectoryListBox1);

    RadioGroup1 = new QGroupBox("Extraction Flags", this);
    auto* flags = new QVBoxLayout(RadioGroup1);
    extractpathnames = new QCheckBox("Extract files with pathnames", RadioGroup1);
    extractpathnames->setChecked(true);
    // Both radio buttons have RadioGroup1 as parent, which is what makes Qt treat them as
    // exclusive: checking one unchecks the other.
    RadioButton1 = new QRadioButton("Selected files", RadioGroup1);
    RadioButton2 = new QRadioButton("All Files", RadioGroup1);
    RadioButton2->setChecked(true);
    flags->addWidget(extractpathnames);
    flags->addWidget(RadioButton1);
    flags->addWidget(RadioButton2);
    layout->addWidget(RadioGroup1);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton("OK", this);
    Button2 = new QPushButton("Cancel", this);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(DirectoryListBox1, &DirectoryListBox::directoryChanged, this, &TForm2::DirectoryListBox1Change);
    Edit1->setText(DirectoryListBox1->directory());
}

void TForm2::prepare(bool rowsSelected)
{
    RadioButton1->setEnabled(rowsSelected);
    // Disabling a radio button does not uncheck it. If "Selected files" was used last time and no
    // row is selected now, the choice has to move to "All Files" here.
    if (!rowsSelected && RadioButton1->isChecked()) RadioButton2->setChecked(true);
    Edit1->setText(DirectoryListBox1->directory());
}

void TForm2::DirectoryListBox1Change(const QString& folder)
{
    Edit1->setText(folder);
}

void TForm2::Button2Click()
{
    hide();
}

void TForm2::Button1Click()
{
    if (main_->busy()) return;
    // A reference to the live directory, not a copy. It stays valid during extraction because the
    // main window's New and Open commands refuse to run while busy() is true.
    vordat::datfileheader& dat = main_->CurrentDat;
    // Trimming makes a path of blanks count as empty, so it is refused below.
    std::string folderText = Edit1->text().trimmed().toStdString();
    if (folderText.empty()) {
        platform::showError(this, "Bundlesmith", "Please choose the folder to extract to.");
        return;
    }
    std::filesystem::path folder = platform::nativePath(folderText);
    if (!platform::ensureFolder(folder)) {
        platform::showError(this, "Bundlesmith", "Cannot create the folder \"" + Edit1->text() + "\".");
        return;
    }
    folder = platform::resolveCase(folder);
    QString folderShown = QString::fromStdString(folder.string());

    // The entries to extract, in order and each once.
    std::vector<std::size_t> picks;
    if (RadioButton1->isChecked() && RadioButton1->isEnabled()) {
        std::set<int> seen;
        QTreeWidget* list = main_->ListView1;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = list->topLevelItem(r);
            int i = TForm1::RowEntry(row);
            // The row's stored entry index is used, not its position: once entry 1 has been
            // deleted from the list, the second row holds entry 2. A repeated index fails the
            // insert into seen and is passed over.
            if (!row->isSelected() || i < 0 || i >= dat.count() || !seen.insert(i).second) continue;
            picks.push_back(static_cast<std::size_t>(i));
        }
    } else {
        for (std::size_t i = 0; i < dat.entries.size(); ++i) picks.push_back(i);
    }

    bool withPaths = extractpathnames->isChecked();
    // With a single selected entry neither branch of onAdding applies, so the status line keeps
    // its text during the extraction.
    bool manyRows = RadioButton1->isChecked() && picks.size() > 1;
    vordat::DatCallbacks cb;
    cb.pump = [] { QCoreApplication::processEvents(); };
    bool selected = RadioButton1->isChecked();
    cb.onAdding = [&](const std::string& name) {
        // All files name the entry; selected rows name the row's file name.
        if (!selected)
            main_->setStatus("Extracting " + platform::fromCp1252(name) + " to " + folderShown);
        else if (manyRows)
            main_->setStatus("Extracting " + platform::fromCp1252(vordat::DatBareName(name)) + " to " + folderShown);
    };
    // With pathnames a failed member is noted and the others go on, and every failure is listed
    // in one box at the end; without, the first failure ends the OK.
    std::vector<std::string> failures;
    if (withPaths) cb.onError = [&failures](const std::string& error) { failures.push_back(error); };
    // From here each way out has to call endBusy exactly once, or the toolbar, menus and dialogs
    // stay disabled; a new early return needs its own call.
    main_->beginBusy();
    try {
        vordat::ExtractDatFiles(dat, picks, folder, withPaths, cb);
    } catch (const std::exception& ex) {
        main_->endBusy();
        main_->showFailure(ex);
        return;
    }
    main_->endBusy();
    // Without pathnames onError is not set, so failures stays empty and this box cannot appear.
    if (!failures.empty())
        platform::showError(this, "Bundlesmith", platform::fromFileName(vordat::DatLibExceptionText(failures)));
    hide();
    // The count is that of the whole archive: extracting 2 of 50 entries ends with "50 file(s)
    // total."
    main_->setStatus(QString("%1 file(s) total.").arg(dat.count()));
}
