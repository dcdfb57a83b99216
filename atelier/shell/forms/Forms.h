// The single instances of VorlaneAtelier's forms. createForms() makes them hidden, in the
// start-up order, the main window first; a form joins by one declaration here and one line in
// Forms.cpp at its place in that order.
#pragma once

#include <filesystem>

class QWidget;
namespace platform {
struct RunResult;
}

class TForm1;
class TForm3;
class TForm6;
class TForm7;
class TForm7b;
class TForm11;
class TForm12;
class TFormWeapon1;
class TFormWeapon3;
class TFormWeapon6;
class TFormWeapon7;
class TFormWeapon11;
class TFormWeapon12;
class TForm10;
class TForm13;
class TForm14;
class TForm16;
class TForm18;
class TForm17;
class TForm19;
class TForm20;
class TForm21;
class TForm21b;
class TFormArmorBonus;
class TFormArtManager;
class TFormBackgrounds;
class TFormBackManager;
class TFormArtPalettes;
class TFormArtWeap;
class TFormConvertPictures;
class TFormGifMaker;
class TFormGridPreview;
class TFormGameLanguage;
class TSearchReplaceDemoForm;
class TFormPortraitArt;
class TFormPotionManager;
class TFormPotArt;
class TFormSaveArmorArt;
class TFormSavePotArt;
class TFormSaveSchemaArt;
class TFormSaveWeapArt;
class TFormSchemaArt;

extern TForm16* Form16;  // "Vorlane Atelier 1.4.1" (main window)
extern TForm1* Form1;    // "Armor Atelier"
extern TForm3* Form3;    // "Resistance Editor"
extern TForm6* Form6;    // "Spells Editor"
extern TForm7b* Form7b;  // "Armor Scripts"
extern TForm11* Form11;  // "Save Armor"
extern TForm12* Form12;  // "Edit your Armors"
extern TFormWeapon1* FormWeapon1;    // "Weapon Atelier"
extern TFormWeapon3* FormWeapon3;    // "Damage Editor"
extern TFormWeapon6* FormWeapon6;    // "Spells Editor"
extern TFormWeapon7* FormWeapon7;    // "Weapon Scripts"
extern TFormWeapon11* FormWeapon11;  // "Save Weapon"
extern TFormWeapon12* FormWeapon12;  // "Edit your Weapons"
extern TForm7* Form7;                // "Item Scripts"
extern TForm21b* Form21b;  // "Armor Effects"
extern TForm21* Form21;    // "Weapon Effects"
extern TForm10* Form10;  // "General Settings"
extern TForm13* Form13;  // "Modify Vorlane Containers"
extern TForm14* Form14;  // "Progress"
extern TForm18* Form18;  // "Item Atelier"
extern TFormPotionManager* FormPotionManager;  // "Iem Manager"
extern TForm17* Form17;  // "Schematic Atelier"
extern TForm19* Form19;  // "File Manager"
extern TForm20* Form20;  // "Vorlane Package Manager"
extern TFormBackgrounds* FormBackgrounds;           // "Backgound Atelier"
extern TFormArmorBonus* FormArmorBonus;             // "Global Effects"
extern TFormBackManager* FormBackManager;           // "Manage Backgrounds"
extern TFormArtManager* FormArtManager;            // "Armor Art"
extern TFormSaveArmorArt* FormSaveArmorArt;        // "Armors Art Sets"
extern TFormPotArt* FormPotArt;                    // "Item Art"
extern TFormSavePotArt* FormSavePotArt;            // "Potions Art Sets"
extern TFormArtWeap* FormArtWeap;                  // "Weapon Art"
extern TFormSaveWeapArt* FormSaveWeapArt;          // "Weapon Art Sets"
extern TFormSaveSchemaArt* FormSaveSchemaArt;      // "Schematics Art Sets"
extern TFormSchemaArt* FormSchemaArt;              // "Schematic Art"
extern TFormPortraitArt* FormPortraitArt;          // "Portrait Art"
extern TFormConvertPictures* FormConvertPictures;  // "Art Atelier"
extern TFormArtPalettes* FormArtPalettes;          // "New Art"
extern TFormGifMaker* FormGifMaker;                // "Gif Maker"
extern TFormGridPreview* FormGridPreview;          // "Grid Preview"
extern TFormGameLanguage* FormGameLanguage;        // "Set Inventory Title"
extern TSearchReplaceDemoForm* SearchReplaceDemoForm;  // "Atelier Mes Editor"

// Creates every form, hidden, in the start-up order.
void createForms();
// Deletes the forms in the reverse order (at the end of the program and of a test).
void destroyForms();

// Ends the program as closing the main window does: every other form is hidden and the main
// window closed, so the application leaves its message loop. While an install or package
// build runs the program cannot end: the modder is told so (in a box over `asker`), every
// form is left as it is, and false is returned.
bool endProgram(QWidget* asker = nullptr);

// Says in a box that a program or file could not be started, when the run says so.
void reportNotStarted(QWidget* parent, const std::filesystem::path& program, const platform::RunResult& run);
