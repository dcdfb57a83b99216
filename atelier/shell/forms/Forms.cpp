// Creation of the forms in the start-up order.
#include "atelier/shell/forms/Forms.h"

#include <functional>
#include <vector>

#include <QWidget>

#include "atelier/objects/forms/TForm1.h"
#include "atelier/objects/forms/TForm18.h"
#include "atelier/objects/forms/TFormPotionManager.h"
#include "atelier/objects/forms/TForm3.h"
#include "atelier/objects/forms/TForm6.h"
#include "atelier/objects/forms/TForm7.h"
#include "atelier/objects/forms/TForm21.h"
#include "atelier/objects/forms/TForm21b.h"
#include "atelier/objects/forms/TForm7b.h"
#include "atelier/objects/forms/TForm11.h"
#include "atelier/objects/forms/TForm12.h"
#include "atelier/objects/forms/TFormWeapon1.h"
#include "atelier/objects/forms/TFormWeapon3.h"
#include "atelier/objects/forms/TFormWeapon6.h"
#include "atelier/objects/forms/TFormWeapon7.h"
#include "atelier/objects/forms/TFormWeapon11.h"
#include "atelier/objects/forms/TFormWeapon12.h"
#include "atelier/objects/forms/TForm17.h"
#include "atelier/objects/forms/TForm19.h"
#include "atelier/objects/forms/TFormArmorBonus.h"
#include "atelier/objects/forms/TFormBackManager.h"
#include "atelier/objects/forms/TFormBackgrounds.h"
#include "atelier/shell/forms/TForm10.h"
#include "atelier/shell/forms/TForm13.h"
#include "atelier/shell/forms/TFormGameLanguage.h"
#include "atelier/shell/forms/TForm14.h"
#include "atelier/shell/forms/TForm16.h"
#include "atelier/shell/forms/TForm20.h"
#include "atelier/art/forms/TFormArtPalettes.h"
#include "atelier/art/forms/TFormConvertPictures.h"
#include "atelier/art/forms/TFormGifMaker.h"
#include "atelier/art/forms/TFormGridPreview.h"
#include "atelier/shell/forms/TSearchReplaceDemoForm.h"
#include "atelier/art/forms/TFormArtManager.h"
#include "atelier/art/forms/TFormArtWeap.h"
#include "atelier/art/forms/TFormPortraitArt.h"
#include "atelier/art/forms/TFormPotArt.h"
#include "atelier/art/forms/TFormSaveArmorArt.h"
#include "atelier/art/forms/TFormSavePotArt.h"
#include "atelier/art/forms/TFormSaveSchemaArt.h"
#include "atelier/art/forms/TFormSaveWeapArt.h"
#include "atelier/art/forms/TFormSchemaArt.h"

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

void endProgram()
{
    for (const Created& c : created()) {
        QWidget* w = c.form();
        if (w && w != static_cast<QWidget*>(Form16)) w->hide();
    }
    if (Form16) Form16->close();
}
