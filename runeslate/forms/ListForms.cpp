// The official script list, the Select Module window and the module script list.
#include "runeslate/forms/ListForms.h"

#include <memory>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "platform/Text.h"
#include "runeslate/core/ModuleCommands.h"
#include "runeslate/core/ScriptArchive.h"
#include "runeslate/forms/SmallForms.h"
#include "runeslate/forms/MainWindow.h"

namespace {

// Shared by the three list windows, so their columns and sorting behave alike. The parent owns the
// list.
QTreeWidget* makeList(QWidget* parent, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(columns.size());
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSortingEnabled(true);
    // Column -1 names no sort column: rows stay in the order they were added until the user clicks
    // a header.
    list->sortByColumn(-1, Qt::AscendingOrder);
    return list;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

} // namespace

bool CaseInsensitiveItem::operator<(const QTreeWidgetItem& other) const
{
    // An item that is not in a tree has no sort column and compares by its first one. Numbers are
    // compared as text as well, so "1000" comes before "999".
    int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
}

TForm4::TForm4(QWidget* parent)
    : QDialog(parent), ListView1(makeList(this, {"ID", "Filename", "Path", "Size (unpacked)"})),
      Button1(new QPushButton("OK", this)), Button2(new QPushButton("Cancel", this)),
      Button3(new QPushButton("Build .SCR list", this)), Button4(new QPushButton("Change DAT file", this))
{
    setWindowTitle("Open script from a DAT file");
    Button4->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    auto* row = buttonRow({Button3, Button1, Button2});
    layout->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    // A double click ends the dialog just as OK does. The caller reads the row afterwards with
    // selectedEntryName, which may still be empty when OK was pressed with no row chosen.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(620, 420);
}

void TForm4::BuildList(const vordat::datfileheader& directory, TForm3* shownProgress)
{
    ListView1->clear();
    // With sorting on, a row could move while its texts are being set, and each insertion would
    // cost a sort. It goes back on after the loop.
    ListView1->setSortingEnabled(false);
    std::unique_ptr<TForm3> own;
    // A progress window is created only when the caller brought none. The reference below serves
    // both cases, and only the window made here is hidden at the end.
    if (!shownProgress) own = std::make_unique<TForm3>("Adding files to list.", this);
    TForm3& progress = shownProgress ? *shownProgress : *own;
    // The upper end is at least 1, because a range of 0 to 0 turns a Qt progress bar into a busy
    // indicator.
    progress.ProgressBar1->setRange(0, std::max(1, directory.count()));
    progress.show();
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
        const vordat::datfilerec& e = directory.entries[i];
        progress.ProgressBar1->setValue(static_cast<int>(i));
        progress.setStatus(platform::fromCp1252(e.name));
        QCoreApplication::processEvents();
        // Tested after the progress step, so the bar counts through all entries of the directory
        // and not only the scripts.
        if (!runeslate::IsScriptEntry(e)) continue;
        // For "scr\00123door.scr" the folder is "scr" and the file "00123door.scr", which fills
        // the ID column with "00123" and the name column with "door.scr". A file name of five
        // characters or fewer goes whole into the ID column.
        std::size_t cut = e.name.find_last_of('\\');
        std::string file = cut == std::string::npos ? e.name : e.name.substr(cut + 1);
        std::string folder = cut == std::string::npos ? std::string() : e.name.substr(0, cut);
        auto* item = new CaseInsensitiveItem(ListView1);
        item->setText(0, platform::fromCp1252(file.substr(0, std::min<std::size_t>(5, file.size()))));
        item->setText(1, platform::fromCp1252(file.size() > 5 ? file.substr(5) : std::string()));
        item->setText(2, platform::fromCp1252(folder));
        item->setText(3, QString::number(e.unpackedSize));
    }
    if (own) own->hide();
    ListView1->setSortingEnabled(true);
    ListView1->sortByColumn(-1, Qt::AscendingOrder);
    Button3->setEnabled(false);
}

void TForm4::Button3Click()
{
    // Does nothing until the owner has set Directory, which is only borrowed and must outlive its
    // use here.
    if (Directory) BuildList(*Directory);
}

std::string TForm4::selectedEntryName() const
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return {};
    std::string path = platform::toCp1252(item->text(2));
    // Joins the columns back in the way BuildList split them, so the result equals the archive's
    // entry name and can be looked up by it. An entry without a folder gets no leading backslash.
    return (path.empty() ? std::string() : path + "\\") + platform::toCp1252(item->text(0)) +
           platform::toCp1252(item->text(1));
}

TSelectModule::TSelectModule(TForm1& main, QWidget* parent)
    : QWidget(parent, Qt::Tool), ListView1(makeList(this, {"Module name", "Number of scripts found"})),
      Button1(new QPushButton("Select", this)), Button2(new QPushButton("Cancel", this)), main_(main)
{
    setWindowTitle("Select Module");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    layout->addLayout(buttonRow({Button1, Button2}));
    connect(Button1, &QPushButton::clicked, this, &TSelectModule::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TSelectModule::Button1Click);
    resize(380, 300);
}

void TSelectModule::fill()
{
    ListView1->clear();
    for (const runeslate::ModuleEntry& m : runeslate::ListModules(main_.Settings.dataPath)) {
        auto* item = new CaseInsensitiveItem(ListView1);
        // Stored with fromFileName and read back with toFileName in Button1Click; the two
        // conversions must stay a pair, or the name handed to ModuleSelected is not the folder's.
        item->setText(0, platform::fromFileName(m.name));
        item->setText(1, QString::number(m.scriptCount));
    }
}

void TSelectModule::Button1Click()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    main_.ModuleSelected(platform::toFileName(item->text(0)));
}

TModuleScriptList::TModuleScriptList(TForm1& main, QWidget* parent)
    : QWidget(parent, Qt::Tool), ListView1(makeList(this, {"Script ID", "Filename", "Description"})),
      Button1(new QPushButton("Load Script", this)), Button2(new QPushButton("Cancel", this)), main_(main)
{
    setWindowTitle("Load script");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    layout->addLayout(buttonRow({Button1, Button2}));
    connect(Button1, &QPushButton::clicked, this, &TModuleScriptList::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TModuleScriptList::Button1Click);
    resize(520, 380);
}

void TModuleScriptList::Button1Click()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    // The file to load comes from the row's hidden data, which TForm1::Selectscript1Click sets,
    // and not from the visible columns, whose texts are split and converted for display.
    main_.LoadModuleScript(platform::toFileName(item->data(0, Qt::UserRole).toString()));
}
