// Creation of the forms in the start-up order.
#include "atelier/shell/forms/Forms.h"

#include <functional>
#include <vector>

#include <QWidget>

#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/objects/forms/ItemManagerForm.h"
#include "atelier/objects/forms/ResistanceEditorForm.h"
#include "atelier/objects/forms/ArmorSpellsForm.h"
#include "atelier/objects/forms/ItemScriptsForm.h"
#include "atelier/objects/forms/WeaponEffectsForm.h"
#include "atelier/objects/forms/ArmorEffectsForm.h"
#include "atelier/objects/forms/ArmorScriptsForm.h"
#include "atelier/objects/forms/ArmorSaveSlotsForm.h"
#include "atelier/objects/forms/ArmorEditSlotsForm.h"
#include "atelier/objects/forms/WeaponAtelierForm.h"
#include "atelier/objects/forms/DamageEditorForm.h"
#include "atelier/objects/forms/WeaponSpellsForm.h"
#include "atelier/objects/forms/WeaponScriptsForm.h"
#include "atelier/objects/forms/WeaponSaveSlotsForm.h"
#include "atelier/objects/forms/WeaponEditSlotsForm.h"
#include "atelier/objects/forms/SchematicAtelierForm.h"
#include "atelier/objects/forms/SchematicItemSlotsForm.h"
#include "atelier/objects/forms/GlobalEffectsForm.h"
#include "atelier/objects/forms/BackgroundSlotsForm.h"
#include "atelier/objects/forms/BackgroundAtelierForm.h"
#include "atelier/shell/forms/GeneralSettingsForm.h"
#include "atelier/shell/forms/ContainersForm.h"
#include "atelier/shell/forms/InventoryTitleDialog.h"
#include "atelier/shell/forms/ProgressForm.h"
#include "atelier/shell/forms/MainWindow.h"
#include "atelier/shell/forms/PackageBuilderForm.h"
#include "atelier/art/forms/NewArtForm.h"
#include "atelier/art/forms/ArtAtelierForm.h"
#include "atelier/art/forms/GifMakerForm.h"
#include "atelier/art/forms/GridPreviewForm.h"
#include "atelier/shell/forms/MesEditorForm.h"
#include "atelier/art/forms/ArmorArtForm.h"
#include "atelier/art/forms/WeaponArtForm.h"
#include "atelier/art/forms/PortraitArtForm.h"
#include "atelier/art/forms/ItemArtForm.h"
#include "atelier/art/forms/ArmorArtSlotsForm.h"
#include "atelier/art/forms/ItemArtSlotsForm.h"
#include "atelier/art/forms/SchematicArtSlotsForm.h"
#include "atelier/art/forms/WeaponArtSlotsForm.h"
#include "atelier/art/forms/SchematicArtForm.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"

TForm16* Form16 = nullptr;
TForm1* Form1 = nullptr;
TForm3* Form3 = nullptr;
TForm6* Form6 = nullptr;
TForm7* Form7 = nullptr;
TForm21b* Form21b = nullptr;
TForm21* Form21 = nullptr;
TForm7b* Form7b = nullptr;
TForm11* Form11 = nullptr;
TForm12* Form12 = nullptr;
TFormWeapon1* FormWeapon1 = nullptr;
TFormWeapon3* FormWeapon3 = nullptr;
TFormWeapon6* FormWeapon6 = nullptr;
TFormWeapon7* FormWeapon7 = nullptr;
TFormWeapon11* FormWeapon11 = nullptr;
TFormWeapon12* FormWeapon12 = nullptr;
TForm10* Form10 = nullptr;
TForm13* Form13 = nullptr;
TFormGameLanguage* FormGameLanguage = nullptr;
TForm14* Form14 = nullptr;
TForm18* Form18 = nullptr;
TFormPotionManager* FormPotionManager = nullptr;
TForm17* Form17 = nullptr;
TForm19* Form19 = nullptr;
TForm20* Form20 = nullptr;
TFormBackgrounds* FormBackgrounds = nullptr;
TFormArmorBonus* FormArmorBonus = nullptr;
TFormBackManager* FormBackManager = nullptr;
TFormArtManager* FormArtManager = nullptr;
TFormSaveArmorArt* FormSaveArmorArt = nullptr;
TFormPotArt* FormPotArt = nullptr;
TFormSavePotArt* FormSavePotArt = nullptr;
TFormArtWeap* FormArtWeap = nullptr;
TFormSaveWeapArt* FormSaveWeapArt = nullptr;
TFormSaveSchemaArt* FormSaveSchemaArt = nullptr;
TFormSchemaArt* FormSchemaArt = nullptr;
TFormPortraitArt* FormPortraitArt = nullptr;
TFormConvertPictures* FormConvertPictures = nullptr;
TFormArtPalettes* FormArtPalettes = nullptr;
TFormGifMaker* FormGifMaker = nullptr;
TFormGridPreview* FormGridPreview = nullptr;
TSearchReplaceDemoForm* SearchReplaceDemoForm = nullptr;

namespace {

struct Created {
    std::function<QWidget*()> form;
    std::function<void()> destroy;
};

std::vector<Created>& created()
{
    static std::vector<Created> forms;
    return forms;
}

template <typename T>
void make(T*& slot)
{
    slot = new T();
    slot->hide();
    created().push_back({[&slot]() -> QWidget* { return slot; }, [&slot] {
                             delete slot;
                             slot = nullptr;
                         }});
}

} // namespace

void createForms()
{
    make(Form16);  //  1 TForm16 "Vorlane Atelier 1.4.1"
    make(Form1);   //  2 TForm1 "Armor Atelier"
    make(Form3);   //  3 TForm3 "Resistance Editor"
    make(Form6);   //  4 TForm6 "Spells Editor"
    make(Form7b);  //  5 TForm7b "Armor Scripts"
    make(Form10);  //  6 TForm10 "General Settings"
    make(Form11);  //  7 TForm11 "Save Armor"
    make(Form12);  //  8 TForm12 "Edit your Armors"
    make(Form13);  //  9 TForm13 "Modify Vorlane Containers"
    make(Form14);  // 10 TForm14 "Progress"
    make(Form17);  // 11 TForm17 "Schematic Atelier"
    make(Form18);  // 12 TForm18 "Item Atelier"
    make(Form19);  // 13 TForm19 "File Manager"
    make(Form20);  // 14 TForm20 "Vorlane Package Manager"
    make(FormWeapon1);  // 15 TFormWeapon1 "Weapon Atelier"
    make(FormWeapon3);  // 16 TFormWeapon3 "Damage Editor"
    make(FormWeapon6);  // 17 TFormWeapon6 "Spells Editor"
    make(FormWeapon7);  // 18 TFormWeapon7 "Weapon Scripts"
    make(FormWeapon11);  // 19 TFormWeapon11 "Save Weapon"
    make(FormWeapon12);  // 20 TFormWeapon12 "Edit your Weapons"
    make(FormPotionManager);  // 21 TFormPotionManager "Iem Manager"
    make(FormArtManager);  // 22 TFormArtManager "Armor Art"
    make(FormSaveArmorArt);  // 23 TFormSaveArmorArt "Armors Art Sets"
    make(FormPotArt);  // 24 TFormPotArt "Item Art"
    make(FormSavePotArt);  // 25 TFormSavePotArt "Potions Art Sets"
    make(FormArtWeap);  // 26 TFormArtWeap "Weapon Art"
    make(FormSaveWeapArt);  // 27 TFormSaveWeapArt "Weapon Art Sets"
    make(FormSaveSchemaArt);  // 28 TFormSaveSchemaArt "Schematics Art Sets"
    make(FormSchemaArt);  // 29 TFormSchemaArt "Schematic Art"
    make(FormBackgrounds);  // 30 TFormBackgrounds "Backgound Atelier"
    make(FormArmorBonus);  // 31 TFormArmorBonus "Global Effects"
    make(FormBackManager);  // 32 TFormBackManager "Manage Backgrounds"
    make(Form7);  // 33 TForm7 "Item Scripts"
    make(Form21b);  // 34 TForm21b "Armor Effects"
    make(Form21);  // 35 TForm21 "Weapon Effects"
    make(FormPortraitArt);  // 36 TFormPortraitArt "Portrait Art"
    make(FormConvertPictures);  // 37 TFormConvertPictures "Art Atelier"
    make(FormArtPalettes);  // 38 TFormArtPalettes "New Art"
    make(FormGameLanguage);  // 39 TFormGameLanguage "Set Inventory Title"
    make(FormGifMaker);  // 40 TFormGifMaker "Gif Maker"
    make(FormGridPreview);  // 41 TFormGridPreview "Grid Preview"
    // 42 TConfirmReplaceDialog "Confirm replace" (made for each use)
    make(SearchReplaceDemoForm);  // 43 TSearchReplaceDemoForm "Atelier Mes Editor"
}

void destroyForms()
{
    auto& forms = created();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) it->destroy();
    forms.clear();
}

bool endProgram(QWidget* asker)
{
    // The main window refuses to close while the packer works; asked first, nothing is hidden
    // then, so the form that asked stays usable.
    if (atelier::refuseCloseWhileBusy(asker ? asker : static_cast<QWidget*>(Form16))) return false;
    for (const Created& c : created()) {
        QWidget* w = c.form();
        if (w && w != static_cast<QWidget*>(Form16)) w->hide();
    }
    if (Form16) Form16->close();
    return true;
}

void reportNotStarted(QWidget* parent, const std::filesystem::path& program, const platform::RunResult& run)
{
    if (!run.started)
        platform::showCannotStart(parent, QString::fromStdString(program.string()), QString::fromStdString(run.error));
}
