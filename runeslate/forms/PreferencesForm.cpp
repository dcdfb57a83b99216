// The Preferences dialog.
#include "runeslate/forms/PreferencesForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/Text.h"
#include "runeslate/core/IniFile.h"
#include "runeslate/forms/StatementForms.h"
#include "runeslate/forms/MainWindow.h"

namespace {
const char* const kInstalledToKey = "HKEY_LOCAL_MACHINE\\Software\\Dunmere\\Vorlane\\installed_to";
}

TForm9::TForm9(TForm1& main, QWidget* parent) : QDialog(parent), main_(main)
{
    setWindowTitle("Preferences");
    PageControl1 = new QTabWidget(this);

    auto* general = new QWidget;
    auto* folders = new QGroupBox("Folder settings", general);
    ZRDirectoryBox1 = new TZRDirectoryBox(folders);
    CheckBox1 = new QCheckBox("Read opcodes from the DAT files", folders);
    CheckBox1->setToolTip("If checked, Runeslate will read the opcode message files from a DAT file. If vorlane4.dat "
                          "is found, action.mes is read from there, otherwise from vorlane3.dat");
    CheckBox2 = new QCheckBox("Build list of official scripts during startup", folders);
    auto* folderLayout = new QFormLayout(folders);
    folderLayout->addRow("Path to the data files", ZRDirectoryBox1);
    folderLayout->addRow(CheckBox1);
    folderLayout->addRow(CheckBox2);
    auto* apps = new QGroupBox("External applications", general);
    ZRFileNameBox1 = new TZRFileNameBox(apps);
    ZRFileNameBox2 = new TZRFileNameBox(apps);
    for (TZRFileNameBox* box : {ZRFileNameBox1, ZRFileNameBox2}) {
#ifdef _WIN32
        box->DialogOptions.Filter = "EXE Files (*.exe)";
#else
        // Programs here carry no extension (the Parleyer program beside Runeslate, for one).
        box->DialogOptions.Filter = "EXE Files (*.exe);;All files (*)";
#endif
        box->DialogOptions.DefaultExt = "exe";
    }
    auto* appLayout = new QFormLayout(apps);
    appLayout->addRow("Program to use for editing dialogue", ZRFileNameBox1);
    appLayout->addRow("Program to use for editing the MES files", ZRFileNameBox2);
    CheckBox3 = new QCheckBox("Debug mode - compare script before and after compile", general);
    CheckBox3->hide();
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(folders);
    generalLayout->addWidget(apps);
    generalLayout->addWidget(CheckBox3);
    PageControl1->addTab(general, "General Preferences");

    auto* macros = new QWidget;
    ListView1 = new QTreeWidget(macros);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({"Shortcut string", "Replace with", "Section Descriptor"});
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Button3 = new QPushButton("Add", macros);
    Button4 = new QPushButton("Edit", macros);
    Button5 = new QPushButton("Delete", macros);
    auto* macroLayout = new QVBoxLayout(macros);
    macroLayout->addWidget(ListView1);
    auto* macroButtons = new QHBoxLayout;
    macroButtons->addWidget(Button3);
    macroButtons->addWidget(Button4);
    macroButtons->addWidget(Button5);
    macroButtons->addStretch();
    macroLayout->addLayout(macroButtons);
    PageControl1->addTab(macros, "Opcode Macros");

    auto* misc = new QWidget;
    auto* dialogue = new QGroupBox("Dialogue", misc);
    CheckBox4 = new QCheckBox("Generate a dialogue template for scripts requiring text (float or dialog) ", dialogue);
    (new QVBoxLayout(dialogue))->addWidget(CheckBox4);
    auto* opcodes = new QGroupBox("Actions and conditions", misc);
    UpDown1 = new QSpinBox(opcodes);
    UpDown1->setRange(1, 999);
    UpDown1->setValue(25);
    auto* opcodeLayout = new QFormLayout(opcodes);
    opcodeLayout->addRow("Max items shown in the opcode listboxes at one time", UpDown1);
    auto* miscLayout = new QVBoxLayout(misc);
    miscLayout->addWidget(dialogue);
    miscLayout->addWidget(opcodes);
    miscLayout->addStretch();
    PageControl1->addTab(misc, "Miscellaneous settings");

    Button1 = new QPushButton("OK", this);
    Button2 = new QPushButton("Cancel", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm9::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm9::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm9::Button5Click);
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (editing_ && column == 0) ListView1Edited(item);
    });
    connect(UpDown1, &QSpinBox::valueChanged, this, &TForm9::UpDown1Change);
    resize(560, 420);
}

void TForm9::loadControls()
{
    const runeslate::RuneslateSettings& s = main_.Settings;
    ZRDirectoryBox1->setDirectory(platform::fromFileName(s.dataPath));
    CheckBox1->setChecked(s.useCompressedData);
    CheckBox2->setChecked(s.readFileList);
    CheckBox3->setChecked(s.debugMode);
    CheckBox4->setChecked(s.generateDialogueLines);
    runeslate::IniFile ini = runeslate::IniFile::load(main_.settingsPath());
    ZRFileNameBox1->setFileName(platform::fromFileName(ini.readString("General", "DLG_Editor")));
    ZRFileNameBox2->setFileName(platform::fromFileName(ini.readString("General", "MES_Editor")));
    UpDown1->setValue(s.opcodeBoxMaxItems);
}

void TForm9::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm9::FormShow()
{
    editing_ = false;
    ListView1->clear();
    for (const runeslate::opcodemacro& m : main_.Macros) {
        auto* item = new QTreeWidgetItem(ListView1);
        item->setText(0, platform::fromCp1252(m.shortcut));
        item->setText(1, platform::fromCp1252(m.replacement));
        item->setText(2, platform::fromCp1252(m.sectionDescriptor));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    if (main_.Settings.dataPath.empty()) {
        std::string installed = platform::toFileName(platform::registryValue(kInstalledToKey).toString());
        main_.Settings.dataPath = runeslate::DataPathFromInstalledTo(installed);
        ZRDirectoryBox1->setDirectory(platform::fromFileName(main_.Settings.dataPath));
    }
}

void TForm9::Button1Click()
{
    // The macros are written into the macro file in the game's code page: one the code page
    // cannot hold is refused before anything is changed or written.
    std::vector<runeslate::MacroRow> rows;
    if (!runeslate::forms::convertGameText(this, "Preferences", [&] {
            for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = ListView1->topLevelItem(i);
                rows.push_back({platform::toGameText(item->text(0)), platform::toGameText(item->text(1))});
            }
        }))
        return;
    runeslate::RuneslateSettings& s = main_.Settings;
    s.debugMode = CheckBox3->isChecked();
    s.dataPath = platform::toFileName(ZRDirectoryBox1->Directory());
    s.readFileList = CheckBox2->isChecked();
    s.useCompressedData = CheckBox1->isChecked();
    s.dlgEditor = platform::toFileName(ZRFileNameBox1->FileName());
    s.mesEditor = platform::toFileName(ZRFileNameBox2->FileName());
    s.generateDialogueLines = CheckBox4->isChecked();
    s.opcodeBoxMaxItems = UpDown1->value();
    main_.Form13->setMaxItems(s.opcodeBoxMaxItems);

    if (!s.useCompressedData && runeslate::WordingFoldersMissing(s.dataPath)) {
        platform::showMessage(this, platform::fromFileName(runeslate::WordingFoldersMissingMessage(s.dataPath)));
        s.useCompressedData = true;
        CheckBox1->setChecked(true);
    }
    try {
        runeslate::IniFile ini = runeslate::IniFile::load(main_.settingsPath());
        runeslate::WritePreferences(ini, s);
        ini.save(main_.settingsPath());

        std::string refused = runeslate::StoreMacroRows(main_.Macros, rows,
                                                        main_.StartupFolder / runeslate::kMacroFileName);
        if (!refused.empty()) {
            platform::showError(this, "Preferences", platform::fromCp1252(refused));
            return;
        }
    } catch (const std::exception& e) {
        platform::showError(this, "Preferences", QString::fromLocal8Bit(e.what()));
        return;
    }
    accept();
}

void TForm9::Button2Click()
{
    reject();
}

void TForm9::Button3Click()
{
    auto* item = new QTreeWidgetItem(ListView1);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    ListView1->setCurrentItem(item);
    editing_ = true;
    ListView1->editItem(item, 0);
}

void TForm9::Button4Click()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    editing_ = true;
    ListView1->editItem(item, 0);
}

void TForm9::Button5Click()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    delete item;
}

void TForm9::ListView1Edited(QTreeWidgetItem* item)
{
    editing_ = false;
    std::optional<QString> answer = platform::dialogs().inputText(
        this, "Enter a string", "Enter a string for \"" + item->text(0) + "\" to  be replaced:", QString());
    if (answer) item->setText(1, *answer);
}

void TForm9::UpDown1Change(int value)
{
    main_.Settings.opcodeBoxMaxItems = value;
}
