// The main window of VorlaneAtelier: the editor buttons, the menus of every command, the log
// pane and the start-up work of its first activation.
#pragma once

#include <atomic>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

#include "atelier/shell/core/State.h"

// Holds the buttons, menu actions and handlers of one window and is also a log sink, so code that
// knows only atelier::LogSink can write lines to it. Clicks are meant to reach the parameterless
// slots, and Qt's window events the three protected overrides. Two flags carry state between
// calls: one for the first activation, one pair for the capture worker. QMainWindow has to stay
// the first base, because Qt's meta-object compiler expects the QObject side there.
class TForm16 : public QMainWindow, public atelier::LogSink {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent = nullptr);
    ~TForm16() override;

    // Widgets may be touched only on the GUI thread, so a line that comes from a worker has to be
    // handed over to that thread before it reaches a text pane.
    void addLogLine(const std::string& line) override;

    // Picture and buttons.
    QLabel* Image1 = nullptr;
    // These are raw pointers, null until assigned: destroying the window's members deletes no
    // widget, which is left to Qt's parent-child ownership. The numbers follow no caption, so go
    // by the text beside each.
    QPushButton* SpeedButton1 = nullptr;  // "Exit"
    QPushButton* SpeedButton2 = nullptr;  // "Weapons"
    QPushButton* SpeedButton3 = nullptr;  // "Armors"
    QPushButton* SpeedButton4 = nullptr;  // "Schematics"
    QPushButton* SpeedButton5 = nullptr;  // "Backgrounds"
    QPushButton* SpeedButton6 = nullptr;  // "Effects"
    QPushButton* SpeedButton7 = nullptr;  // "Descriptions"
    QPushButton* SpeedButton8 = nullptr;  // "Items"
    QPushButton* SpeedButton9 = nullptr;  // "Containers"
    QGroupBox* GroupBox1 = nullptr;       // "   Logs  "
    QTextEdit* LogEdit = nullptr;

    // Menu "Atelier".
    QMenu* File1 = nullptr;
    // A QMenu among the actions is a submenu: it opens a list and has no Click slot below.
    QMenu* Art1 = nullptr;
    QAction* ImageConverter1 = nullptr;
    QAction* NewArmorArt1 = nullptr;
    QAction* NewArmorArt2 = nullptr;
    QAction* NewPotionArt1 = nullptr;
    QAction* NewSchematicArt1 = nullptr;
    QAction* NewPortraitArt1 = nullptr;
    QMenu* Items1 = nullptr;
    QAction* EditWeapons1 = nullptr;
    QAction* EditArmors1 = nullptr;
    QAction* EditItems1 = nullptr;
    QAction* EditSchematics1 = nullptr;
    QMenu* Misc1 = nullptr;
    QAction* EditEffects1 = nullptr;
    QAction* EditDescriptions1 = nullptr;
    QAction* EditBackgrounds1 = nullptr;
    QAction* EditContainers1 = nullptr;
    QMenu* Import1 = nullptr;
    QAction* EditedGameProto1 = nullptr;
    QAction* Script1 = nullptr;
    QAction* Dialog1 = nullptr;
    QAction* Quit1 = nullptr;
    // Menu "Vorlane".
    QMenu* Package1 = nullptr;
    QAction* CreateModPackage1 = nullptr;
    QAction* ApplyModToVorlane1 = nullptr;
    QAction* RestoreVorlane1 = nullptr;
    QAction* LaunchVorlane1 = nullptr;
    // Menu "WorldEd".
    QMenu* WorldEd1 = nullptr;
    QAction* ExtractVorlaneCampaignEditinWorldEd1 = nullptr;
    QAction* DeleteVorlaneModule1 = nullptr;
    QAction* Listmodifiedsectorsandmobilefiles1 = nullptr;
    QAction* RetrieveLatestVersionOfTheseFiles1 = nullptr;
    QAction* CaptureWorldEdClipBoard1 = nullptr;
    QAction* ClearMapsCache1 = nullptr;
    QAction* LaunchWorldEd1 = nullptr;
    // Menu "Tools".
    QMenu* Tools1 = nullptr;
    QAction* DatUtility1 = nullptr;
    QAction* Runeslate1 = nullptr;
    QAction* DialogueEditor2 = nullptr;
    QAction* SaveGameEditor1 = nullptr;
    // Menu "Options".
    QMenu* Options1 = nullptr;
    QAction* GeneralSettings1 = nullptr;
    QAction* InstallWineD3DDlls1 = nullptr;
    // Menu "Help".
    QMenu* Help1 = nullptr;
    QAction* ReadMe1 = nullptr;
    QAction* Forum1 = nullptr;
    QAction* Forum2 = nullptr;
    QAction* ReleaseThread1 = nullptr;
    QAction* WorldEdTutorial1 = nullptr;
    QAction* Contact1 = nullptr;

    // The world-editor capture worker's state: FormClose stops it and gives it a second.
    bool CaptureOn = false;
    // Atomic because one thread sets it while another polls it. Setting it is only a request: the
    // worker goes on until it next reads the flag, and a value left true would also meet the next
    // worker.
    std::atomic<bool> CaptureStop{false};

    // Set by FormCreate, cleared at the end of the first activation.
    bool FirstActivation = false;

public slots:
    // FirstActivation is false both before this has run and after the first activation is over, so
    // false alone does not tell the two apart.
    void FormCreate();
    void FormActivate();
    // Returns nothing, so unlike the message editor's FormClose, whose bool decides whether that
    // form hides, it cannot refuse the closing through its result.
    void FormClose();

    // Qt's connection by name looks for slots called on_object_signal, so names of this form need
    // an explicit connect. Having no parameters, they drop the checked flag that clicked and
    // triggered send.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();

    void ImageConverter1Click();
    void NewArmorArt1Click();
    void NewArmorArt2Click();
    void NewPotionArt1Click();
    void NewSchematicArt1Click();
    void NewPortraitArt1Click();
    void EditWeapons1Click();
    void EditArmors1Click();
    void EditItems1Click();
    void EditSchematics1Click();
    void EditEffects1Click();
    void EditDescriptions1Click();
    void EditBackgrounds1Click();
    void EditContainers1Click();
    void EditedGameProto1Click();
    void Script1Click();
    void Dialog1Click();
    void Quit1Click();

    void CreateModPackage1Click();
    void ApplyModToVorlane1Click();
    void RestoreVorlane1Click();
    void LaunchVorlane1Click();

    void ExtractVorlaneCampaignEditinWorldEd1Click();
    void DeleteVorlaneModule1Click();
    void Listmodifiedsectorsandmobilefiles1Click();
    void RetrieveLatestVersionOfTheseFiles1Click();
    void CaptureWorldEdClipBoard1Click();
    void ClearMapsCache1Click();
    void LaunchWorldEd1Click();

    void DatUtility1Click();
    void Runeslate1Click();
    void DialogueEditor2Click();
    void SaveGameEditor1Click();

    void GeneralSettings1Click();
    void InstallWineD3DDlls1Click();
    void ReadMe1Click();
    void Forum1Click();
    void Forum2Click();
    void ReleaseThread1Click();
    void WorldEdTutorial1Click();
    void Contact1Click();

protected:
    // Qt sends this at every showing, also when a minimised window is restored, so work meant to
    // run once needs a guard.
    void showEvent(QShowEvent* event) override;
    // Receives many kinds of change, such as activation, font, style and language, so the event's
    // type has to be tested before acting on it.
    void changeEvent(QEvent* event) override;
    // An accepted event hides the window and an ignored one keeps it open. Closing does not
    // destroy the object unless Qt::WA_DeleteOnClose is set.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildButtons();
    // An action has to be created before it is connected: connecting a null pointer makes no
    // connection and gives only a run-time warning.
    void buildMenus();
    void importFile(const QString& title, const QString& filter, const char* folder);
    void openTool(const char* folder, const char* file);
    void openHelpLink(int index);
    void loadHelpLinks();
};
