// The armor atelier form: what sets it apart from the weapon atelier (the size boxes, "Unlock"
// and the art words shown in boxes, the armor scheme list and its previews).
#include "atelier/objects/forms/ArmorAtelierForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QVBoxLayout>

#include "atelier/art/core/GraphicScheme.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/forms/ArmorSaveSlotsForm.h"
#include "atelier/objects/forms/ArmorEditSlotsForm.h"
#include "atelier/objects/forms/ArmorEffectsForm.h"
#include "atelier/objects/forms/ResistanceEditorForm.h"
#include "atelier/objects/forms/ArmorSpellsForm.h"
#include "atelier/objects/forms/ArmorScriptsForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Files.h"
#include "platform/Text.h"

// Adds the armor-specific parts to the shared atelier form: template menus, the unlock box, the
// size boxes, the art list and its two previews. The base class owns the image, the file path and
// the loaded flag, which this class reaches through references under its own names. After a load,
// afterLoad refreshes the boxes from the image and rebuilds the art list; choosing an art row
// copies a scheme into the boxes and the image and redraws the previews. The box lists run
// parallel to kArmorFields and kArmorFlags, so one index serves both.
TForm1::TForm1(QWidget* parent) : ObjectAtelierOf(parent)
{
    // Only now do virtual calls reach this class's overrides; during the base constructor they
    // would not.
    buildForm();
    Quit1->setShortcut(QKeySequence("Ctrl+Q"));
}

TForm1::~TForm1() = default;

// Body armor goes into a submenu and the rest directly into the given menu, but TemplateActions
// keeps the order of kArmorTemplates, so an action's position there is still its template index.
void TForm1::addTemplates(QMenu* templates)
{
    QMenu* bodyArmor = templates->addMenu("Armor");
    for (std::size_t i = 0; i < atelier::kArmorTemplates.size(); ++i) {
        const auto& t = atelier::kArmorTemplates[i];
        QAction* a = (t.bodyArmor ? bodyArmor : templates)->addAction(t.menuCaption);
        connect(a, &QAction::triggered, this, [this, i] { TemplateClick(static_cast<int>(i)); });
        TemplateActions.push_back(a);
    }
}

// The form pointers are read at each call, since sub-forms such as Form12 are created after this
// one. Their order is positional and must match the members of ObjectSubForms.
ObjectSubForms TForm1::subForms() const
{
    return {Form3, Form6, Form7b, Form21b, Form11, Form12};
}

void TForm1::addArtControls(QWidget* group, QVBoxLayout* layout)
{
    CheckBoxUnlock = new QCheckBox("Unlock", group);
    // clicked fires for the user's clicks and not for setChecked, so ticking the box from code
    // does not switch the art boxes.
    connect(CheckBoxUnlock, &QCheckBox::clicked, this, &TForm1::CheckBoxUnlockClick);
    layout->addWidget(CheckBoxUnlock);
}

// Flips the enabled state of each box whose field is not normalised, rather than setting it from
// the tick. Tick and boxes therefore agree only while they start in step and nothing else switches
// these boxes.
void TForm1::CheckBoxUnlockClick()
{
    for (std::size_t i = 0; i < NumericEdits.size(); ++i)
        if (!atelier::kArmorFields[i].normalised) NumericEdits[i]->setEnabled(!NumericEdits[i]->isEnabled());
}

void TForm1::afterLoad(bool)
{
    for (std::size_t i = 0; i < atelier::kArmorFields.size(); ++i) {
        // Copied into a std::string so that the comparisons below test the text and not the
        // pointer.
        const std::string label = atelier::kArmorFields[i].label;
        if (label == "Material :" || label == "Craft Type :")
            showField(i, atelier::fieldValue(ArmorRecordImage, atelier::kArmorFields[i]));
    }
    showSizeBoxes();
    // The list depends on the image's kind byte, so it must be rebuilt whenever another image may
    // have been loaded.
    rebuildArtList();
}

// The size boxes are enabled for body armor only; the first size set in the size byte is ticked.
void TForm1::showSizeBoxes()
{
    std::uint8_t size = ArmorRecordImage.proto.itemByte(atelier::item_r::KindFlags);
    bool body = ArmorRecordImage.isBodyArmor();
    bool checkedOne = false;
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i) {
        const atelier::ArmorFlag& f = atelier::kArmorFlags[i];
        if (f.group != 2) continue;
        // Clearing first removes ticks left from the previous prototype; for anything but body
        // armor the boxes then stay clear and disabled.
        FlagBoxes[i]->setChecked(false);
        FlagBoxes[i]->setEnabled(body);
        // If the byte has several size bits, only the first in kArmorFlags order is ticked.
        if (body && !checkedOne && (size & f.mask)) {
            FlagBoxes[i]->setChecked(true);
            checkedOne = true;
        }
    }
}

// ---- art list and previews --------------------------------------------------------------------

void TForm1::rebuildArtList()
{
    setArtRows(art::armorSchemeList(atelier::projectPath("Conf\\GraphicSchemes\\"), atelier::ProtoRanges.armor.last - 20,
                                    ArmorRecordImage.kindByte()));
}

// Does nothing when the row yields no scheme, so the current art words stay as they are.
void TForm1::ComboBox5Change(int row)
{
    std::optional<art::GraphicScheme> scheme = chosenScheme(row, "Conf\\GraphicSchemes\\");
    if (!scheme) return;
    // Must follow the order of scheme->words, as the loop below pairs label and word by index.
    static const char* const order[] = {"ArtInv1 :", "ArtInv2 :", "ArtWld1 :", "ArtWld2 :", "ArtEq1 :",
                                        "ArtEq2 :",  "ArtGr1 :",  "ArtGr2 :",  "Art??1 :",  "Art??2 :"};
    for (int i = 0; i < 10; ++i) edit(order[i])->setText(QString::number(scheme->words[static_cast<std::size_t>(i)]));
    ArmorRecordImage.proto.setItemByte(atelier::item_r::Kind, static_cast<std::uint8_t>(scheme->kind));
    // The previews read the art words from the image and not from the boxes, so they come last,
    // once the new texts and the kind byte are set.
    showPreviews();
}

void TForm1::showPreviews()
{
    struct Preview {
        QLabel* label;
        std::uint16_t a, b;
        const char* list;
        const char* folder;
    };
    const atelier::ItemProtoRecord& p = ArmorRecordImage.proto;
    const Preview previews[] = {
        {Image1, p.itemWord(atelier::item_r::ArtInv1), p.itemWord(atelier::item_r::ArtInv2), "Conf\\item_inven.mes",
         "Conf\\Pics\\Inventory\\"},
        {Image2, p.commonWord(atelier::common_at::ArtGr1), p.commonWord(atelier::common_at::ArtGr2),
         "Conf\\item_ground.mes", "Conf\\Pics\\Ground\\"},
    };
    for (const Preview& v : previews) {
        atelier::ArtIdFields f{};
        // The two words decode to one art number, which is looked up in the list; the part of that
        // entry before the first dot names the picture.
        std::uint16_t art = atelier::DecodeArtId(f, v.a, v.b);
        std::string entry = atelier::ReadMesEntry(atelier::projectPath(v.list), art, false);
        std::vector<std::string> parts;
        atelier::SplitDelimited('.', entry, parts);
        // Starts out null, so a missing entry or file clears the label instead of leaving the
        // previous prototype's picture.
        QPixmap picture;
        const std::filesystem::path file = parts.empty() ? std::filesystem::path()
                                                         : atelier::previewPicture(v.folder, parts[0]);
        if (!file.empty()) picture.load(platform::fromFileName(file.string()));
        v.label->setPixmap(picture);
    }
}
