// The main window: its layout, its first activation and the commands that belong to it.
#include "atelier/shell/forms/MainWindow.h"

#include <thread>

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "atelier/shell/core/Config.h"
#include "atelier/shell/core/State.h"
#include "atelier/art/forms/ArmorArtForm.h"
#include "atelier/art/forms/WeaponArtForm.h"
#include "atelier/art/forms/ArtAtelierForm.h"
#include "atelier/art/forms/PortraitArtForm.h"
#include "atelier/art/forms/ItemArtForm.h"
#include "atelier/art/forms/SchematicArtForm.h"
#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/objects/forms/WeaponAtelierForm.h"
#include "atelier/objects/forms/SchematicAtelierForm.h"
#include "atelier/objects/forms/GlobalEffectsForm.h"
#include "atelier/objects/forms/BackgroundAtelierForm.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/HintPause.h"
#include "atelier/shell/forms/GeneralSettingsForm.h"
#include "atelier/shell/forms/ContainersForm.h"
#include "atelier/shell/forms/WorldEdCommands.h"
#include "atelier/shell/forms/PackageBuilderForm.h"
#include "atelier/shell/forms/MesEditorForm.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/OpenLink.h"
#include "platform/Process.h"
#include "platform/StartFolders.h"
#include "platform/Text.h"

namespace {

// The parent owns the button, so nothing has to delete it. The object name repeats the member's
// name, which lets a style sheet or findChild address the button.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(30);
    return b;
}

// The menu owns the new action. It does nothing yet: buildMenus connects it to its slot further
// down.
QAction* makeItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// Headings ("[ Art ]") and separators ("    -----------") are disabled items.
void heading(QMenu* menu, const char* caption)
{
    // A disabled action cannot be triggered, so a heading needs neither a member nor a slot.
    menu->addAction(caption)->setEnabled(false);
}

// Shows a modeless form (created at start-up) in front; nothing when it was not created.
void showForm(QWidget* form)
{
    if (!form) return;
    form->show();
    // show() alone changes nothing for a form that is already open behind another window; raising
    // and activating it bring it to the front.
    form->raise();
    form->activateWindow();
}

// Changes the look alone: the bold item is triggered like its neighbours.
void markDefault(QAction* a)
{
    // font() returns a copy, so the changed font has to be set on the action again.
    QFont f = a->font();
    f.setBold(true);
    a->setFont(f);
}

// The picture on the left: drawn, so the program ships no image file.
QPixmap banner()
{
    // The drawn card keeps a margin of 8 pixels on each side: 180 - 2 * 8 = 164 wide and 330 - 2 *
    // 8 = 314 high. A new picture size means new numbers in the rectangles and the gradient below.
    QPixmap pm(180, 330);
    // A new pixmap has undefined contents, so it is filled first. White matches the window's own
    // background, which makes the margin around the card blend in.
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 330);
    g.setColorAt(0, QColor(70, 50, 30));
    g.setColorAt(1, QColor(150, 110, 60));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8, 8, 164, 314), 10, 10);
    // The card was drawn without an outline; text is drawn with the pen, so it needs a real one
    // again or it would not appear.
    p.setPen(QColor(240, 220, 170));
    QFont f("Serif", 20, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(8, 40, 164, 120), Qt::AlignCenter, "Vorlane\nAtelier");
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(8, 270, 164, 40), Qt::AlignCenter, "1.4.1");
    return pm;
}

} // namespace

// The order counts: the buttons, the log box and the menus are built first, because the size is
// taken from them and the log needs its text box. FormCreate comes last and arms the start-up
// work, which runs later, when the window is shown or activated.
TForm16::TForm16(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Form16");
    setWindowTitle("Vorlane Atelier 1.4.1");
    // This replaces the whole set of flags. There is no maximise button among them, in keeping
    // with the fixed size set below.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    buildButtons();
    buildMenus();
    // Takes the larger value in each direction: a hint of 600 x 450 gives a window of 640 x 450.
    // It has to follow the building of the contents, or the hint would not count them.
    setFixedSize(sizeHint().expandedTo(QSize(640, 400)));
    // The available area leaves out task bars and docks. The size must be fixed by now, since
    // rect() is used to centre the window; without a screen the position is left to the system.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // Registered after buildButtons, because addLogLine writes to LogEdit without checking that it
    // exists.
    atelier::setLogSink(this);
    FormCreate();
}

TForm16::~TForm16()
{
    // Takes the window out as log target before it is gone, so the log keeps no pointer to a
    // destroyed object.
    atelier::setLogSink(nullptr);
}

// Creates the central area: the picture on the left, and on the right the editor buttons, the log
// and the exit button. The widgets are children of the central widget or the log's group box and
// are deleted with the window.
void TForm16::buildButtons()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Image1 = new QLabel(central);
    Image1->setObjectName("Image1");
    Image1->setPixmap(banner());

    SpeedButton2 = makeButton(central, "SpeedButton2", "Weapons");
    SpeedButton3 = makeButton(central, "SpeedButton3", "Armors");
    SpeedButton8 = makeButton(central, "SpeedButton8", "Items");
    SpeedButton4 = makeButton(central, "SpeedButton4", "Schematics");
    SpeedButton5 = makeButton(central, "SpeedButton5", "Backgrounds");
    SpeedButton6 = makeButton(central, "SpeedButton6", "Effects");
    SpeedButton7 = makeButton(central, "SpeedButton7", "Descriptions");
    SpeedButton9 = makeButton(central, "SpeedButton9", "Containers");
    SpeedButton1 = makeButton(central, "SpeedButton1", "Exit");

    GroupBox1 = new QGroupBox("   Logs  ", central);
    GroupBox1->setObjectName("GroupBox1");
    LogEdit = new QTextEdit(GroupBox1);
    LogEdit->setObjectName("LogEdit");
    LogEdit->setReadOnly(true);
    LogEdit->setAcceptRichText(false);
    auto* logLayout = new QVBoxLayout(GroupBox1);
    logLayout->addWidget(LogEdit);

    auto* grid = new QGridLayout;
    // The order on screen, which is not the order of the numbers: Weapons, Armors, Items and
    // Schematics in the first row, Backgrounds, Effects, Descriptions and Containers in the
    // second.
    QPushButton* order[] = {SpeedButton2, SpeedButton3, SpeedButton8, SpeedButton4,
                            SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton9};
    // Four buttons to a row: index 5, "Effects", goes to row 5 / 4 = 1 and column 5 % 4 = 1. The
    // limit 8 must stay equal to the number of entries in the array.
    for (int i = 0; i < 8; ++i) grid->addWidget(order[i], i / 4, i % 4);
    auto* right = new QVBoxLayout;
    right->addLayout(grid);
    // The stretch factor gives the spare height to the log, while the button rows keep their own.
    right->addWidget(GroupBox1, 1);
    auto* exitRow = new QHBoxLayout;
    // The stretch in front takes up the free width and so pushes the exit button to the right
    // edge.
    exitRow->addStretch(1);
    SpeedButton1->setMinimumWidth(90);
    exitRow->addWidget(SpeedButton1);
    right->addLayout(exitRow);
    auto* main = new QHBoxLayout(central);
    main->addWidget(Image1, 0, Qt::AlignTop);
    main->addLayout(right, 1);

    connect(SpeedButton1, &QPushButton::clicked, this, &TForm16::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm16::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TForm16::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TForm16::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TForm16::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TForm16::SpeedButton6Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &TForm16::SpeedButton7Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &TForm16::SpeedButton8Click);
    connect(SpeedButton9, &QPushButton::clicked, this, &TForm16::SpeedButton9Click);
}

// Works in two passes: first the menus and their items are created in display order, then the
// items are connected to their slots. Submenus and actions belong to their parent menu, so the
// members are plain pointers that own nothing.
void TForm16::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The slots take no arguments; Qt drops the checked state that triggered carries. The typed
    // member pointer lets the compiler reject a slot of another shape.
    auto wire = [this](QAction* a, void (TForm16::*slot)()) { connect(a, &QAction::triggered, this, slot); };

    File1 = bar->addMenu("Atelier");
    File1->setObjectName("File1");
    heading(File1, "[ Project Files ]");
    Art1 = File1->addMenu("Art");
    Art1->setObjectName("Art1");
    heading(Art1, "[ Art ]");
    ImageConverter1 = makeItem(Art1, "ImageConverter1", "Art Editor");
    heading(Art1, "    -----------");
    // The names of this item and the next are nearly alike, but the captions tell them apart: the
    // first is for weapons, the second for armors, and their slots open different forms
    // accordingly.
    NewArmorArt1 = makeItem(Art1, "NewArmorArt1", "New Weapon Set");
    NewArmorArt2 = makeItem(Art1, "NewArmorArt2", "New Armor Set");
    NewPotionArt1 = makeItem(Art1, "NewPotionArt1", "New Item Set");
    NewSchematicArt1 = makeItem(Art1, "NewSchematicArt1", "New Schematic Set");
    heading(Art1, "    -----------");
    NewPortraitArt1 = makeItem(Art1, "NewPortraitArt1", "New Portrait");
    Items1 = File1->addMenu("Items");
    Items1->setObjectName("Items1");
    heading(Items1, "[ Items ]");
    EditWeapons1 = makeItem(Items1, "EditWeapons1", "Edit Weapons");
    EditArmors1 = makeItem(Items1, "EditArmors1", "Edit Armors");
    EditItems1 = makeItem(Items1, "EditItems1", "Edit Items");
    EditSchematics1 = makeItem(Items1, "EditSchematics1", "Edit Schematics");
    Misc1 = File1->addMenu("Misc");
    Misc1->setObjectName("Misc1");
    heading(Misc1, "[ Misc ]");
    EditEffects1 = makeItem(Misc1, "EditEffects1", "Edit Effects");
    EditDescriptions1 = makeItem(Misc1, "EditDescriptions1", "Edit Descriptions");
    EditBackgrounds1 = makeItem(Misc1, "EditBackgrounds1", "Edit Backgrounds");
    EditContainers1 = makeItem(Misc1, "EditContainers1", "Edit Containers");
    Import1 = File1->addMenu("Import ");
    Import1->setObjectName("Import1");
    heading(Import1, "[ Import ]");
    EditedGameProto1 = makeItem(Import1, "EditedGameProto1", "Game Proto Replacement  (*.pro) ...");
    Script1 = makeItem(Import1, "Script1", "Script  (*.scr) ...");
    Dialog1 = makeItem(Import1, "Dialog1", "Dialog  (*.dlg) ...");
    heading(File1, "    -----------");
    Quit1 = makeItem(File1, "Quit1", "Quit");
    // The shortcut triggers the same action as a click, so it also ends in close() and its checks.
    Quit1->setShortcut(QKeySequence("Ctrl+Q"));

    Package1 = bar->addMenu("Vorlane");
    Package1->setObjectName("Package1");
    heading(Package1, "[ Extend Vorlane Content ]");
    CreateModPackage1 = makeItem(Package1, "CreateModPackage1", "Create Mod Installer ...");
    heading(Package1, "    -----------");
    ApplyModToVorlane1 = makeItem(Package1, "ApplyModToVorlane1", "Apply Directly to Vorlane !");
    RestoreVorlane1 = makeItem(Package1, "RestoreVorlane1", "Restore Vorlane Content");
    markDefault(RestoreVorlane1);
    heading(Package1, "    -----------");
    LaunchVorlane1 = makeItem(Package1, "LaunchVorlane1", "Launch Vorlane ...");

    WorldEd1 = bar->addMenu("WorldEd");
    WorldEd1->setObjectName("WorldEd1");
    heading(WorldEd1, "[ WorldEd Helper ]");
    // A local pointer is enough here: the parent menu owns the submenu, and nothing outside this
    // method needs it.
    QMenu* campaign = WorldEd1->addMenu("Campaign");
    campaign->setObjectName("Campaign1");
    heading(campaign, "[ Campaign ]");
    ExtractVorlaneCampaignEditinWorldEd1 =
        makeItem(campaign, "ExtractVorlaneCampaignEditinWorldEd1", "Extract Vorlane to PATCH5 ...");
    DeleteVorlaneModule1 = makeItem(campaign, "DeleteVorlaneModule1", "Delete Vorlane PATCH5 ...");
    markDefault(DeleteVorlaneModule1);
    QMenu* mods = WorldEd1->addMenu("Modifications");
    mods->setObjectName("Modifications1");
    heading(mods, "[ Modifications ]");
    Listmodifiedsectorsandmobilefiles1 =
        makeItem(mods, "Listmodifiedsectorsandmobilefiles1", "Save New Files and Modified Sectors ...");
    RetrieveLatestVersionOfTheseFiles1 =
        makeItem(mods, "RetrieveLatestVersionOfTheseFiles1", "Update Saved Files ...");
    // The state is part of the caption. The click slot therefore hands this action itself to
    // worlded::ToggleCapture, together with the two capture flags.
    CaptureWorldEdClipBoard1 = makeItem(mods, "CaptureWorldEdClipBoard1",
                                        "Capture Mob Files from WorlEd's clipboard    [ OFF ]");
    heading(WorldEd1, "    -----------");
    ClearMapsCache1 = makeItem(WorldEd1, "ClearMapsCache1", "Refresh Maps Cache ...");
    LaunchWorldEd1 = makeItem(WorldEd1, "LaunchWorldEd1", "Launch WorldEd ...");

    Tools1 = bar->addMenu("Tools");
    Tools1->setObjectName("Tools1");
    heading(Tools1, "[ I am not the author of these tools ]");
    DatUtility1 = makeItem(Tools1, "DatUtility1", "Dat/Undat Tool");
    Runeslate1 = makeItem(Tools1, "Runeslate1", "Script Compiler");
    DialogueEditor2 = makeItem(Tools1, "DialogueEditor2", "Dialogue Editor");
    SaveGameEditor1 = makeItem(Tools1, "SaveGameEditor1", "SaveGame Editor");

    Options1 = bar->addMenu("Options");
    Options1->setObjectName("Options1");
    heading(Options1, "[ Options ]");
    GeneralSettings1 = makeItem(Options1, "GeneralSettings1", "Settings ...");
    InstallWineD3DDlls1 = makeItem(Options1, "InstallWineD3DDlls1", "Install D3D Dlls ( Fixes Slowdowns )");

    Help1 = bar->addMenu("Help");
    Help1->setObjectName("Help1");
    heading(Help1, "[ Help and Links ]");
    ReadMe1 = makeItem(Help1, "ReadMe1", "ReadMe.txt");
    heading(Help1, "    -----------");
    // These five captions are defaults: loadHelpLinks replaces those for which the link file gives
    // a text, and enables or disables the items.
    Forum1 = makeItem(Help1, "Forum1", "Discussion Board");
    Forum2 = makeItem(Help1, "Forum2", "Second Discussion Board");
    ReleaseThread1 = makeItem(Help1, "ReleaseThread1", "Atelier Release Thread");
    WorldEdTutorial1 = makeItem(Help1, "WorldEdTutorial1", "WorldEd Tutorial");
    Contact1 = makeItem(Help1, "Contact1", "Contact");

    // An item created above needs its own line here; without one it can be chosen but does
    // nothing.
    wire(ImageConverter1, &TForm16::ImageConverter1Click);
    wire(NewArmorArt1, &TForm16::NewArmorArt1Click);
    wire(NewArmorArt2, &TForm16::NewArmorArt2Click);
    wire(NewPotionArt1, &TForm16::NewPotionArt1Click);
    wire(NewSchematicArt1, &TForm16::NewSchematicArt1Click);
    wire(NewPortraitArt1, &TForm16::NewPortraitArt1Click);
    wire(EditWeapons1, &TForm16::EditWeapons1Click);
    wire(EditArmors1, &TForm16::EditArmors1Click);
    wire(EditItems1, &TForm16::EditItems1Click);
    wire(EditSchematics1, &TForm16::EditSchematics1Click);
    wire(EditEffects1, &TForm16::EditEffects1Click);
    wire(EditDescriptions1, &TForm16::EditDescriptions1Click);
    wire(EditBackgrounds1, &TForm16::EditBackgrounds1Click);
    wire(EditContainers1, &TForm16::EditContainers1Click);
    wire(EditedGameProto1, &TForm16::EditedGameProto1Click);
    wire(Script1, &TForm16::Script1Click);
    wire(Dialog1, &TForm16::Dialog1Click);
    wire(Quit1, &TForm16::Quit1Click);
    wire(CreateModPackage1, &TForm16::CreateModPackage1Click);
    wire(ApplyModToVorlane1, &TForm16::ApplyModToVorlane1Click);
    wire(RestoreVorlane1, &TForm16::RestoreVorlane1Click);
    wire(LaunchVorlane1, &TForm16::LaunchVorlane1Click);
    wire(ExtractVorlaneCampaignEditinWorldEd1, &TForm16::ExtractVorlaneCampaignEditinWorldEd1Click);
    wire(DeleteVorlaneModule1, &TForm16::DeleteVorlaneModule1Click);
    wire(Listmodifiedsectorsandmobilefiles1, &TForm16::Listmodifiedsectorsandmobilefiles1Click);
    wire(RetrieveLatestVersionOfTheseFiles1, &TForm16::RetrieveLatestVersionOfTheseFiles1Click);
    wire(CaptureWorldEdClipBoard1, &TForm16::CaptureWorldEdClipBoard1Click);
    wire(ClearMapsCache1, &TForm16::ClearMapsCache1Click);
    wire(LaunchWorldEd1, &TForm16::LaunchWorldEd1Click);
    wire(DatUtility1, &TForm16::DatUtility1Click);
    wire(Runeslate1, &TForm16::Runeslate1Click);
    wire(DialogueEditor2, &TForm16::DialogueEditor2Click);
    wire(SaveGameEditor1, &TForm16::SaveGameEditor1Click);
    wire(GeneralSettings1, &TForm16::GeneralSettings1Click);
    wire(InstallWineD3DDlls1, &TForm16::InstallWineD3DDlls1Click);
    wire(ReadMe1, &TForm16::ReadMe1Click);
    wire(Forum1, &TForm16::Forum1Click);
    wire(Forum2, &TForm16::Forum2Click);
    wire(ReleaseThread1, &TForm16::ReleaseThread1Click);
    wire(WorldEdTutorial1, &TForm16::WorldEdTutorial1Click);
    wire(Contact1, &TForm16::Contact1Click);
}

// Adds the line as a new paragraph at the end. It touches a widget, so it must run on the
// user-interface thread.
void TForm16::addLogLine(const std::string& line)
{
    // Log lines are made of the program's own words and the names of files and folders.
    LogEdit->append(platform::fromFileName(line));
}

// ---- Start-up ----------------------------------------------------------------------------

void TForm16::FormCreate()
{
    // FormActivate clears this flag on its first run, so the start-up work is done once however
    // often the window is shown or activated.
    FirstActivation = true;
}

void TForm16::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Activation does not come on every platform (offscreen, some window managers): the
    // first showing starts the activation work too, once the window is up.
    if (FirstActivation) QTimer::singleShot(0, this, &TForm16::FormActivate);
}

// The event comes both when the window gains and when it loses the focus; the isActiveWindow test
// lets just the gain through. Together with showEvent this gives FormActivate two ways in, and the
// flag decides which one does the work.
void TForm16::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// The start-up work, in a fixed order: folder, language table, configuration, then the settings
// form if the game is not found. It is left early when the language table cannot be loaded, and
// since the flag is already cleared by then, a later activation does not try again.
void TForm16::FormActivate()
{
    if (!FirstActivation) return;
    FirstActivation = false;  // a second activation while a box of this one is open does nothing
    setHintHidePause(5000);
    atelier::AtelierFolder = atelier::atelierFolderFor(platform::programFolder());
    if (!atelier::LoadLanguageTable(atelier::projectPath("Conf\\LanguageUS.lang"))) {
        platform::dialogs().message(this, "No language file",
                                    "No Language file found, please re-intall or copy\n\r your language file to the "
                                    "install folder !",
                                    platform::MsgIcon::Warning, platform::MsgButtons::Ok);
        endProgram();
        return;
    }
    // Locked until a game path that names an existing file is known. Either the test below unlocks
    // the window at once, or the settings form does it when it is applied or closed with such a
    // path.
    setEnabled(false);
    // The returned text is empty when there is nothing to report. It is kept because it is used in
    // two places: in the settings form if the game is missing, or in the log if the game was
    // found.
    const std::string configProblem = atelier::ReadMainConfig();
    loadHelpLinks();
    if (Form10) {
        // Paths in the file system's own encoding, as the configuration keeps them.
        Form10->Edit1->setText(QString::fromStdString(atelier::GameExePath));
        Form10->Edit2->setText(QString::fromStdString(atelier::WorldEditorPath));
    }
    // Tests the file itself, not just whether the configuration gave a path, so a game that was
    // moved or deleted leads to the settings again.
    if (atelier::configuredFileExists(atelier::GameExePath)) {
        setEnabled(true);
    } else if (Form10) {
        Form10->show();
        // Why the settings ask again when the configuration names a game that is no path.
        if (!configProblem.empty()) Form10->reportConfigProblem(QString::fromStdString(configProblem));
    }
    atelier::ResetNumberRanges();
    // Drops whatever was logged so far, so the start line comes first. That is why the
    // configuration problem is logged after this point and not where it is found.
    LogEdit->clear();
    atelier::logEvent(" - Vorlane Atelier Started...");
    // A world editor line that names no file: said here, refused by install and restore.
    if (!configProblem.empty() && atelier::configuredFileExists(atelier::GameExePath))
        atelier::logEvent(" - " + configProblem);
}

// Two checks may refuse the close, and both come before anything is shut down. A refused close
// therefore leaves the window and a running capture as they were.
void TForm16::closeEvent(QCloseEvent* event)
{
    // An install or package build in progress would go on unseen and report to no one.
    if (atelier::refuseCloseWhileBusy(this)) {
        // Ignoring the event is what keeps the window open; returning alone would not, because a
        // close event is accepted by default.
        event->ignore();
        return;
    }
    // The message-file editor asks about its unsaved text first: a save that failed or was
    // cancelled keeps the program, and this window, running.
    if (SearchReplaceDemoForm && !SearchReplaceDemoForm->agreesToEndProgram()) {
        event->ignore();
        return;
    }
    // Comes after both checks, since a capture that has been told to stop is not started again
    // here.
    FormClose();
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program, whatever other forms are still open.
    QCoreApplication::quit();
}

// Ends a running clipboard capture before the program goes; without one it returns at once.
void TForm16::FormClose()
{
    if (CaptureOn) {
        CaptureStop = true;
        // Gives the capture a fixed second to notice the flag. The user-interface thread sleeps
        // meanwhile, so the window does not react.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
}

// ---- Buttons -----------------------------------------------------------------------------

void TForm16::SpeedButton1Click()
{
    // Goes through closeEvent, so this button, the "Quit" item and the window's own close button
    // all pass the same checks.
    close();
}

void TForm16::SpeedButton2Click()
{
    showForm(FormWeapon1);
}

void TForm16::SpeedButton3Click()
{
    showForm(Form1);
}

void TForm16::SpeedButton4Click()
{
    showForm(Form17);
}

void TForm16::SpeedButton5Click()
{
    showForm(FormBackgrounds);
}

void TForm16::SpeedButton6Click()
{
    showForm(FormArmorBonus);
}

void TForm16::SpeedButton7Click()
{
    // showForm has its own null check, but the repaint below uses the pointer directly and needs
    // this one.
    if (!SearchReplaceDemoForm) return;
    showForm(SearchReplaceDemoForm);
    // Draws the editor at once instead of waiting for the next pass of the event loop.
    SearchReplaceDemoForm->repaint();
}

void TForm16::SpeedButton8Click()
{
    showForm(Form18);
}

void TForm16::SpeedButton9Click()
{
    // The containers editor is opened through its own method rather than showForm.
    if (Form13) Form13->ShowContainers();
}

// ---- Menu "Atelier" ----------------------------------------------------------------------

void TForm16::ImageConverter1Click()
{
    showForm(FormConvertPictures);
}

// Despite its name, this slot belongs to "New Weapon Set"; the armor set is handled by
// NewArmorArt2Click.
void TForm16::NewArmorArt1Click()
{
    showForm(FormArtWeap);
}

void TForm16::NewArmorArt2Click()
{
    showForm(FormArtManager);
}

void TForm16::NewPotionArt1Click()
{
    showForm(FormPotArt);
}

void TForm16::NewSchematicArt1Click()
{
    showForm(FormSchemaArt);
}

void TForm16::NewPortraitArt1Click()
{
    showForm(FormPortraitArt);
}

// The edit items of the menu call the button slots instead of opening the forms themselves, so a
// change to a button's slot holds for the menu too.
void TForm16::EditWeapons1Click()
{
    SpeedButton2Click();
}

void TForm16::EditArmors1Click()
{
    SpeedButton3Click();
}

void TForm16::EditItems1Click()
{
    SpeedButton8Click();
}

void TForm16::EditSchematics1Click()
{
    SpeedButton4Click();
}

void TForm16::EditEffects1Click()
{
    SpeedButton6Click();
}

void TForm16::EditDescriptions1Click()
{
    SpeedButton7Click();
}

void TForm16::EditBackgrounds1Click()
{
    SpeedButton5Click();
}

void TForm16::EditContainers1Click()
{
    SpeedButton9Click();
}

// Copies one chosen file into a folder of the project. The checks run from the file itself to its
// name and then to the target, and a file that fails one is reported and not copied. A successful
// import shows no message.
void TForm16::importFile(const QString& title, const QString& filter, const char* folder)
{
    platform::FileDialogOptions o;
    o.title = title;
    o.filter = filter;
    o.initialDir = platform::dialogStartFolder({}, atelier::gameFolder(), {"data"});
    auto chosen = platform::dialogs().openFile(this, o);
    // A cancelled dialog is no error, so nothing is reported.
    if (!chosen) return;
    std::filesystem::path from = platform::nativePath(chosen->toStdString());
    std::string name = from.filename().string();
    // A path that ends in a separator has an empty file name; the whole path is shown then, so the
    // message never names an empty string in its quotes.
    const QString shown = QString::fromStdString(name.empty() ? from.string() : name);
    // With an error code the file system queries below answer false on failure instead of throwing
    // out of the slot.
    std::error_code ec;
    // Holds references to the local variables, which is fine because it is called within this
    // method alone. The dialog's title serves as the title of the warning too.
    auto notImported = [&](const QString& why) {
        platform::showWarning(this, title, "\"" + shown + "\" was not imported: " + why);
    };
    // The name is checked before it is joined to the project folder below. The second test also
    // turns away folders, which exist but are not regular files.
    if (!platform::isPlainName(name) || !std::filesystem::is_regular_file(from, ec)) {
        notImported("the file was not found.");
        return;
    }
    // Install and the package builder put it into the game, which reads names in its code page.
    try {
        // The converted name is not used: the call is made for its exception, which tells that the
        // name has a letter the code page lacks.
        platform::fileNameToGameText(name);
    } catch (const platform::UnrepresentableText& e) {
        notImported(QString::fromStdString(e.what()) + " Rename the file and import it again.");
        return;
    }
    std::filesystem::path dest = atelier::projectPath(folder);
    // The folder may not exist before the first import. It is created after the checks on the
    // chosen file, so a file refused there leaves no empty folder behind.
    platform::ensureFolder(dest);
    std::filesystem::path target = platform::join(dest, name);
    // A file of that name already in the project stays as it is.
    if (std::filesystem::exists(target, ec)) {
        notImported("the project already holds a file of that name in \"" + QString(folder) +
                    "\". Delete or rename it there first to import this one.");
        return;
    }
    if (!platform::copyFile(from, target, false))
        notImported("it could not be copied into \"" + QString::fromStdString(dest.string()) + "\".");
}

// The three import commands differ in title, file filter and target folder; the last argument is
// the folder inside the project.
void TForm16::EditedGameProto1Click()
{
    importFile("Import custom version of Game Proto", "Vorlane Proto File (*.pro)", "EditedGameProtos");
}

void TForm16::Script1Click()
{
    importFile("Import Script", "Vorlane Script File (*.scr)", "Scr");
}

void TForm16::Dialog1Click()
{
    importFile("Import Dialog", "Vorlane Dialog File (*.dlg)", "Dlg");
}

void TForm16::Quit1Click()
{
    close();
}

// ---- Menu "Vorlane" ----------------------------------------------------------------------

void TForm16::CreateModPackage1Click()
{
    showForm(Form20);
}

void TForm16::ApplyModToVorlane1Click()
{
    atelier::ApplyModToVorlane(this);
}

void TForm16::RestoreVorlane1Click()
{
    atelier::RestoreVorlaneContent(this);
}

void TForm16::LaunchVorlane1Click()
{
    // The game folder's own executable, whatever file the settings name.
    std::filesystem::path game = atelier::gameFolder();
    // Without a game folder there is no executable to start, and the command ends silently.
    if (game.empty()) return;
    std::filesystem::path exe = platform::join(game, "Vorlane.exe");
    // The same switches that InstallWineD3DDlls1Click tells the user to pass when starting the
    // game by hand.
    reportNotStarted(this, exe, platform::runner().shellOpen(exe, {"-no3d", "-doublebuffer"}));
}

// ---- Menu "WorldEd" ----------------------------------------------------------------------

void TForm16::ExtractVorlaneCampaignEditinWorldEd1Click()
{
    worlded::ExtractCampaign(this);
}

void TForm16::DeleteVorlaneModule1Click()
{
    worlded::DeleteWorkingModule(this);
}

void TForm16::Listmodifiedsectorsandmobilefiles1Click()
{
    worlded::SaveModifiedFiles(this);
}

void TForm16::RetrieveLatestVersionOfTheseFiles1Click()
{
    worlded::UpdateSavedFiles(this);
}

void TForm16::CaptureWorldEdClipBoard1Click()
{
    // These are the flags FormClose uses to end a capture when the window closes.
    worlded::ToggleCapture(CaptureWorldEdClipBoard1, CaptureOn, CaptureStop);
}

void TForm16::ClearMapsCache1Click()
{
    worlded::RefreshMapsCache();
}

void TForm16::LaunchWorldEd1Click()
{
    worlded::LaunchWorldEd(this);
}

// ---- Menu "Tools" ------------------------------------------------------------------------

void TForm16::openTool(const char* folder, const char* file)
{
#ifdef _WIN32
    // Callers pass the bare program name: "Bundlesmith" becomes "Bundlesmith.exe" on Windows and
    // stays as it is elsewhere.
    std::string name = std::string(file) + ".exe";
#else
    std::string name = file;
#endif
    std::filesystem::path program = platform::join(atelier::projectPath(folder), name);
    // shellOpen runs first and its result goes straight to reportNotStarted, together with the
    // path that was tried.
    reportNotStarted(this, program, platform::runner().shellOpen(program));
}

void TForm16::DatUtility1Click()
{
    openTool("Utilities\\Bundlesmith", "Bundlesmith");
}

void TForm16::Runeslate1Click()
{
    openTool("Utilities\\runeslate_beta_26", "runeslate");
}

void TForm16::DialogueEditor2Click()
{
    openTool("Utilities\\dlgedit2", "parleyer");
}

void TForm16::SaveGameEditor1Click()
{
    openTool("Utilities\\voreditor1_8", "Vorlane Edit");
}

// ---- Menus "Options" and "Help" ----------------------------------------------------------

void TForm16::GeneralSettings1Click()
{
    // The main window is locked while the settings are open. TForm10::FormCloseQuery unlocks it,
    // provided the game path names an existing file.
    setEnabled(false);
    if (Form10) {
        Form10->show();
        Form10->raise();
        Form10->activateWindow();
    }
}

// Copies the three libraries from the project's "Dll" folder into the game folder and reports the
// result, naming those that could not be copied.
void TForm16::InstallWineD3DDlls1Click()
{
    std::filesystem::path game = atelier::gameFolder();
    if (game.empty()) return;
    int copied = 0;
    QStringList missing;
    // A failed copy does not end the loop, so the count and the list of missing names cover all
    // three files.
    for (const char* dll : {"ddraw.dll", "wined3d.dll", "libwine.dll"}) {
        if (platform::copyFile(atelier::projectPath(std::string("Dll\\") + dll), platform::join(game, dll), true))
            ++copied;
        else
            missing << dll;
    }
    // Must match the number of names in the loop above, as must the 3 in the text below.
    if (copied == 3) {
        platform::showInfo(this, "Wine D3D Dlls",
                           "Wine D3D Dlls have been installed, please use -no3d -doublebuffer when you start Vorlane "
                           "or launch from here.");
        return;
    }
    // With two files copied the text starts with "2 of 3", and the line added below names the
    // third.
    QString text = copied == 0 ? QString("No Wine D3D Dll was installed.")
                               : QString("%1 of 3 Wine D3D Dlls have been installed.").arg(copied);
    text += "\n\nNot copied from the Atelier's \"Dll\" folder into the game folder: " + missing.join(", ") + ".";
    platform::showWarning(this, "Wine D3D Dlls", text);
}

void TForm16::ReadMe1Click()
{
    // Looked up in the program's folder, not through projectPath as the tools and the link file
    // are.
    std::filesystem::path readMe = platform::join(platform::programFolder(), "ReadMe.txt");
    reportNotStarted(this, readMe, platform::runner().shellOpen(readMe));
}

// The five links are settings: "Conf\HelpLinks.conf" holds one "caption|target" line each,
// in the order of the menu. Only web and mail links are opened.
void TForm16::loadHelpLinks()
{
    // The position in this array is the line number in the file, counted from 0. openHelpLink
    // holds the same array, and the click slots pass fixed positions, so all of them have to
    // change together.
    QAction* items[] = {Forum1, Forum2, ReleaseThread1, WorldEdTutorial1, Contact1};
    std::vector<std::string> lines;
    // A file that cannot be read is treated like an empty one: the captions stay as buildMenus set
    // them and the targets are empty.
    try {
        lines = platform::readLines(atelier::projectPath("Conf\\HelpLinks.conf"));
    } catch (const std::exception&) {
    }
    for (int i = 0; i < 5; ++i) {
        std::string caption, target;
        // Lines beyond the fifth are ignored, and items without a line get an empty target.
        if (i < static_cast<int>(lines.size())) {
            std::size_t bar = lines[i].find('|');
            // The line is split at its first bar: "Board|T" has it at 5 and gives the caption
            // "Board" and the target "T". Without a bar, substr takes the whole line as caption
            // and the target stays empty; further bars remain part of the target.
            caption = lines[i].substr(0, bar);
            if (bar != std::string::npos) target = lines[i].substr(bar + 1);
        }
        if (!caption.empty()) items[i]->setText(platform::fromCp1252(caption));
        // The target travels with the action itself; openHelpLink reads it back from there.
        items[i]->setData(QString::fromStdString(target));
        // A disabled item cannot be triggered, so a target that does not pass the test is never
        // handed to openHelpLink from the menu.
        items[i]->setEnabled(platform::isWebOrMailLink(target));
    }
}

// The index must be 0 to 4; it is used without a check, and the five slots below pass constants in
// that range.
void TForm16::openHelpLink(int index)
{
    QAction* items[] = {Forum1, Forum2, ReleaseThread1, WorldEdTutorial1, Contact1};
    platform::openLink(items[index]->data().toString().toStdString());
}

void TForm16::Forum1Click()
{
    openHelpLink(0);
}

void TForm16::Forum2Click()
{
    openHelpLink(1);
}

void TForm16::ReleaseThread1Click()
{
    openHelpLink(2);
}

void TForm16::WorldEdTutorial1Click()
{
    openHelpLink(3);
}

// The last of the five links; like the others it opens whatever target the link file gave for its
// position.
void TForm16::Contact1Click()
{
    openHelpLink(4);
}
