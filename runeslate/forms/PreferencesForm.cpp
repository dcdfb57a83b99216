// The Preferences dialog.
#include "runeslate/forms/PreferencesForm.h"

#include <utility>

#include <QAbstractItemDelegate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/Text.h"
#include "platform/Files.h"
#include "runeslate/core/IniFile.h"
#include "runeslate/core/ScriptFile.h"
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
    // The in-place edit ends with Enter (or by leaving the box): the replacement is asked for
    // then, whether or not the shortcut was changed. Escape ends it without a question.
    // The edit is noted when it is committed and asked about once the editor has closed: the
    // box takes the keyboard focus, and an editor still open would then be closed and deleted
    // under the commit that is still running.
    connect(ListView1->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this](QWidget*) {
        QTreeWidgetItem* item = ListView1->currentItem();
        if (editing_ && item) committedRow_ = ListView1->indexOfTopLevelItem(item);
    });
    connect(ListView1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        editing_ = false;
        // The list has closed the editor (its own handler runs first): the box may take the focus.
        const int row = std::exchange(committedRow_, -1);
        if (QTreeWidgetItem* item = row < 0 ? nullptr : ListView1->topLevelItem(row)) ListView1Edited(item);
    });
    connect(UpDown1, &QSpinBox::valueChanged, this, &TForm9::UpDown1Change);
    resize(560, 420);
}

void TForm9::loadControls(bool firstStart)
{
    const runeslate::RuneslateSettings& s = main_.Settings;
    runeslate::IniFile ini = runeslate::IniFile::load(main_.settingsPath());
    showPath(dataPath_, ZRDirectoryBox1, s.dataPath);
    showPath(dlgEditor_, ZRFileNameBox1, ini.readString("General", "DLG_Editor"));
    showPath(mesEditor_, ZRFileNameBox2, ini.readString("General", "MES_Editor"));
    CheckBox1->setChecked(s.useCompressedData);
    CheckBox2->setChecked(s.readFileList);
    CheckBox3->setChecked(s.debugMode);
    CheckBox4->setChecked(s.generateDialogueLines);
    // At the first start the number box shows its own 25 (there is no setting to show yet).
    shownMaxItems_ = firstStart ? 25 : s.opcodeBoxMaxItems;
    UpDown1->setValue(shownMaxItems_);
    shownBox_ = UpDown1->value();
}

void TForm9::showPath(ShownPath& shown, TZRCustomBox* box, const std::string& bytes)
{
    shown.bytes = bytes;
    shown.text = platform::fromFileName(bytes);
    box->setText(shown.text);
}

std::string TForm9::takePath(const ShownPath& shown, const TZRCustomBox* box) const
{
    // The box shows a path through the file-name encoding, which cannot show every byte (a name
    // that is not valid UTF-8): while its text is the one shown, the path is the bytes it came
    // from; only a path the user changed is taken from the text.
    const QString text = box->text();
    return text == shown.text ? shown.bytes : platform::toFileName(text);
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
    if (main_.Settings.dataPath.empty() && ZRDirectoryBox1->Directory().isEmpty()) {
        // The registry's game folder is proposed in the box; it becomes the data path at OK.
        std::string installed = platform::toFileName(platform::registryValue(kInstalledToKey).toString());
        showPath(dataPath_, ZRDirectoryBox1, runeslate::DataPathFromInstalledTo(installed));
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
    // The settings in memory change only when both files were written.
    runeslate::RuneslateSettings s = main_.Settings;
    s.debugMode = CheckBox3->isChecked();
    s.dataPath = takePath(dataPath_, ZRDirectoryBox1);
    s.readFileList = CheckBox2->isChecked();
    s.useCompressedData = CheckBox1->isChecked();
    s.dlgEditor = takePath(dlgEditor_, ZRFileNameBox1);
    s.mesEditor = takePath(mesEditor_, ZRFileNameBox2);
    s.generateDialogueLines = CheckBox4->isChecked();
    // A stored number the box cannot show (out of its range) stays while the box is untouched.
    s.opcodeBoxMaxItems = UpDown1->value() == shownBox_ ? shownMaxItems_ : UpDown1->value();

    // A value the settings file would give back otherwise (a pasted line break) is refused, naming
    // its box, before either file is written.
    if (const std::string refused = runeslate::UnstorablePreference(s); !refused.empty()) {
        platform::showError(this, "Preferences", platform::fromFileName(refused));
        return;
    }
    if (!s.useCompressedData && runeslate::WordingFoldersMissing(s.dataPath)) {
        platform::showMessage(this, platform::fromFileName(runeslate::WordingFoldersMissingMessage(s.dataPath)));
        s.useCompressedData = true;
        CheckBox1->setChecked(true);
    }
    const std::filesystem::path settingsPath = platform::resolveCase(main_.settingsPath());
    const std::filesystem::path macroPath = platform::resolveCase(main_.StartupFolder / runeslate::kMacroFileName);
    runeslate::OpcodeMacros macros;
    try {
        std::error_code ec;
        runeslate::IniFile ini = runeslate::IniFile::load(settingsPath);
        const std::string settingsBefore = ini.text();
        // A settings file that is not there yet is written whole; an existing one gets the keys
        // that changed, so an unchanged OK leaves it byte for byte.
        const bool settingsThere = std::filesystem::exists(settingsPath, ec);
        runeslate::WritePreferences(ini, s, settingsThere);

        runeslate::IniFile macroIni = runeslate::IniFile::load(macroPath);
        bool macrosChanged = false;
        const std::string refused = runeslate::PrepareMacroRows(main_.Macros, rows, macroIni, macros, macrosChanged);
        if (!refused.empty()) {
            platform::showError(this, "Preferences", platform::fromCp1252(refused));
            return;
        }
        std::vector<runeslate::FileToSave> files;
        auto add = [&files](const std::filesystem::path& path, const std::string& text) {
            files.push_back({path, platform::Bytes(text.begin(), text.end())});
        };
        if (!settingsThere || ini.text() != settingsBefore) add(settingsPath, ini.text());
        if (macrosChanged) add(macroPath, macroIni.text());
        runeslate::SaveFilesTogether(files);
    } catch (const std::exception& e) {
        platform::showError(this, "Preferences", QString::fromLocal8Bit(e.what()));
        return;
    }
    main_.Settings = s;
    main_.Macros = std::move(macros);
    main_.Form13->setMaxItems(s.opcodeBoxMaxItems);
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
    // The row's replacement is proposed, so that Edit changes it alone and a box answered
    // without typing keeps it; a new row has none.
    std::optional<QString> answer = platform::dialogs().inputText(
        this, "Enter a string", "Enter a string for \"" + item->text(0) + "\" to  be replaced:", item->text(1));
    if (answer) item->setText(1, *answer);
}

void TForm9::UpDown1Change(int)
{
    // The number is taken at OK: a cancelled dialog leaves the setting as it was.
}
