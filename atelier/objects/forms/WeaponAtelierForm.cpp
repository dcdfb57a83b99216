// The weapon atelier form: what sets it apart from the armor atelier (the weapon fields behind
// the arrays, the boxes a type-5 prototype cannot use, the weapon scheme list and its previews).
#include "atelier/objects/forms/WeaponAtelierForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

#include "atelier/art/core/GraphicScheme.h"
#include "atelier/objects/core/WeaponTemplates.h"
#include "atelier/objects/forms/WeaponEffectsForm.h"
#include "atelier/objects/forms/WeaponSaveSlotsForm.h"
#include "atelier/objects/forms/WeaponEditSlotsForm.h"
#include "atelier/objects/forms/DamageEditorForm.h"
#include "atelier/objects/forms/WeaponSpellsForm.h"
#include "atelier/objects/forms/WeaponScriptsForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Files.h"
#include "platform/Text.h"

// Supplies what the shared object atelier needs for weapons: the template menu, the sub-forms, the
// art scheme list and two preview pictures. Choosing a scheme writes its art words and kind into
// the prototype record and redraws both pictures; showPreviews draws them from the words the
// record already holds. Both paths end in showPreview, which goes from two art words to an art
// number, from there to a list entry, and from the entry to a picture file.
TFormWeapon1::TFormWeapon1(QWidget* parent) : ObjectAtelierOf(parent)
{
    buildForm();
    RawOpen1->setEnabled(false);  // enabled at the first activation
    RawSave1->setEnabled(false);
}

TFormWeapon1::~TFormWeapon1() = default;

void TFormWeapon1::addTemplates(QMenu* templates)
{
    for (std::size_t i = 0; i < atelier::kWeaponTemplates.size(); ++i) {
        // Entries 0 to 10 stand above the separator; the number follows the table's order, so a
        // weapon inserted before that point moves it.
        if (i == 11) templates->addSeparator();  // the two curiosities after the real weapons
        QAction* a = templates->addAction(atelier::kWeaponTemplates[i].menuCaption);
        // The index is captured by value and is all the click handler gets.
        connect(a, &QAction::triggered, this, [this, i] { TemplateClick(static_cast<int>(i)); });
        TemplateActions.push_back(a);
    }
}

ObjectSubForms TFormWeapon1::subForms() const
{
    // The order is positional and must match ObjectSubForms; the globals are read at each call, so
    // forms created after this one are found.
    return {FormWeapon3, FormWeapon6, FormWeapon7, Form21, FormWeapon11, FormWeapon12};
}

QString TFormWeapon1::ownHint() const
{
    return atelier::kMagToHitHint;
}

// They stay disabled for later loads.
void TFormWeapon1::afterRead(std::uint32_t objectType)
{
    if (objectType != 5) return;
    checkBox("Can Use Box")->setEnabled(false);
    checkBox("Need Target")->setEnabled(false);
}

void TFormWeapon1::afterLoad(bool chosen)
{
    // Without a choice or a loaded prototype the art list stays as it was.
    if (chosen && WeaponLoaded) rebuildArtList();
}

// ---- art list and previews --------------------------------------------------------------------

void TFormWeapon1::rebuildArtList()
{
    setArtRows(atelier::weaponSchemeList(atelier::projectPath("Conf\\GraphicSchemes\\Weapon\\")));
}

void TFormWeapon1::ComboBox5Change(int row)
{
    std::optional<art::GraphicScheme> scheme = chosenScheme(row, "Conf\\GraphicSchemes\\Weapon\\");
    // A row that yields no scheme leaves both the record and the pictures untouched.
    if (!scheme) return;
    atelier::ItemProtoRecord& p = WeaponRecordImage.proto;
    // Ten words in five pairs, stored in this fixed order; pairs 0-1 and 6-7 also feed the
    // previews below.
    const auto& w = scheme->words;
    p.setItemWord(atelier::item_r::ArtInv1, w[0]);
    p.setItemWord(atelier::item_r::ArtInv2, w[1]);
    p.setItemWord(atelier::item_r::ArtWld1, w[2]);
    p.setItemWord(atelier::item_r::ArtWld2, w[3]);
    p.setItemWord(atelier::item_r::ArtEq1, w[4]);
    p.setItemWord(atelier::item_r::ArtEq2, w[5]);
    p.setCommonWord(atelier::common_at::ArtGr1, w[6]);
    p.setCommonWord(atelier::common_at::ArtGr2, w[7]);
    p.setCommonWord(atelier::common_at::ArtFifth1, w[8]);
    p.setCommonWord(atelier::common_at::ArtFifth2, w[9]);
    p.setItemByte(atelier::item_r::Kind, static_cast<std::uint8_t>(scheme->kind));
    showPreview(Image1, w[0], w[1], "Conf\\item_inven.mes", "Conf\\Pics\\Inventory\\", true);
    showPreview(Image2, w[6], w[7], "Conf\\item_ground.mes", "Conf\\Pics\\Ground\\", true);
}

void TFormWeapon1::showPreviews()
{
    const atelier::ItemProtoRecord& p = WeaponRecordImage.proto;
    showPreview(Image1, p.itemWord(atelier::item_r::ArtInv1), p.itemWord(atelier::item_r::ArtInv2),
                "Conf\\item_inven.mes", "Conf\\Pics\\Inventory\\", false);
    showPreview(Image2, p.commonWord(atelier::common_at::ArtGr1), p.commonWord(atelier::common_at::ArtGr2),
                "Conf\\item_ground.mes", "Conf\\Pics\\Ground\\", false);
}

// The art name of the decoded art number, without its extension: after choosing a scheme the last
// four characters are dropped, after a load the text up to the first "." or blank is taken.
void TFormWeapon1::showPreview(QLabel* label, std::uint16_t a, std::uint16_t b, const char* list, const char* folder,
                               bool dropExtension)
{
    atelier::ArtIdFields f{};
    std::uint16_t art = atelier::DecodeArtId(f, a, b);
    std::string entry = atelier::ReadMesEntry(atelier::projectPath(list), art, false);
    std::string name;
    if (dropExtension) {
        // "sword.art" gives "sword" and "a.b.art" gives "a.b"; an entry of four characters or
        // fewer gives an empty name.
        name = entry.size() > 4 ? entry.substr(0, entry.size() - 4) : std::string();
    } else {
        std::vector<std::string> parts;
        atelier::SplitDelimited('.', entry, parts);
        // "long sword.art" gives "long"; with no blank, find returns npos and substr keeps the
        // whole part.
        if (!parts.empty()) name = parts[0].substr(0, parts[0].find(' '));
    }
    QPixmap picture;
    if (const std::filesystem::path file = atelier::previewPicture(folder, name); !file.empty())
        picture.load(platform::fromFileName(file.string()));
    // Set even when no file was found or loaded: the empty pixmap then clears the previous
    // weapon's picture.
    label->setPixmap(picture);
}
