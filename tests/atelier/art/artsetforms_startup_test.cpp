// The art-set editors and the portrait form as the program makes them at start-up: reached
// from the main window's Art menu, each editor working with the program's single slot list.
#include <gtest/gtest.h>

#include "atelier/art/forms/ArmorArtForm.h"
#include "atelier/art/forms/WeaponArtForm.h"
#include "atelier/art/forms/PortraitArtForm.h"
#include "atelier/art/forms/ItemArtForm.h"
#include "atelier/art/forms/ArmorArtSlotsForm.h"
#include "atelier/art/forms/ItemArtSlotsForm.h"
#include "atelier/art/forms/SchematicArtSlotsForm.h"
#include "atelier/art/forms/WeaponArtSlotsForm.h"
#include "atelier/art/forms/SchematicArtForm.h"
#include "atelier/art/core/GraphicScheme.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/MainWindow.h"
#include "platform/Files.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

// Fills a temporary project folder with one skin and two inventory arts, creates the program's
// global forms, and opens each art-set editor through its main-window handler. For each editor it
// checks the caption and that its slot list is the matching global form, shown by the sets command
// and hidden on quitting. The combo boxes checked afterwards hold what the editors read from that
// folder, so the files are written before the forms are created.
TEST(ArtSetStartUp, ArtMenuShowsEveryEditorWithItsSlotList)
{
    testsupport::TempDir tmp;
    testsupport::ScriptedDialogs dialogs;
    platform::setProgramFolder(tmp.path());
    atelier::AtelierFolder = tmp / "Atelier";
    testsupport::writeFile(tmp / "Atelier" / "Conf" / "LanguageUS.lang", std::string("entry 0\r\n"));
    // One entry per editor: 2020 turns up in the armor editor as "coat" and 20 in the weapon
    // editor as "dagger", both without ".art".
    testsupport::writeMesFile(tmp / "Atelier" / "Conf" / "item_inven.mes", {{2020, "coat.art"}, {20, "dagger.art"}});
    art::GraphicScheme skin;
    skin.name = "Coat";
    skin.kind = 1;
    skin.words = {578, 24576, 0, 0, 0, 0, 0, 0, 0, 0};
    std::filesystem::create_directories(tmp / "Atelier" / "Conf" / "GraphicSchemes");
    // The skin list shows the file name without its extension, hence "8000 - Coat" below.
    art::writeGraphicScheme(tmp / "Atelier" / "Conf" / "GraphicSchemes" / "8000 - Coat.gart", skin);
    createForms();
    // The rows below dereference these globals, so a null one has to end the test here.
    ASSERT_TRUE(FormArtManager && FormSaveArmorArt && FormPotArt && FormSavePotArt && FormArtWeap &&
                FormSaveWeapArt && FormSaveSchemaArt && FormSchemaArt && FormPortraitArt);

    struct Item {
        void (TForm16::*click)();
        ArtSetEditor* editor;
        ArtSetSlotList* list;
        const char* caption;
    };
    // The handler names don't follow the editors: NewArmorArt1Click opens the weapon editor,
    // NewArmorArt2Click the armor one.
    const Item menu[] = {
        {&TForm16::NewArmorArt2Click, FormArtManager, FormSaveArmorArt, "Armor Art"},
        {&TForm16::NewArmorArt1Click, FormArtWeap, FormSaveWeapArt, "Weapon Art"},
        {&TForm16::NewPotionArt1Click, FormPotArt, FormSavePotArt, "Item Art"},
        {&TForm16::NewSchematicArt1Click, FormSchemaArt, FormSaveSchemaArt, "Schematic Art"},
    };
    for (const Item& item : menu) {
        // Hidden beforehand, so the visibility checked next comes from this row's click.
        EXPECT_FALSE(item.editor->isVisible());
        (Form16->*item.click)();
        EXPECT_TRUE(item.editor->isVisible()) << item.caption;
        EXPECT_EQ(item.editor->windowTitle(), item.caption);
        // Compares pointers: a second list of the same type would fail.
        EXPECT_EQ(item.editor->slotList(), item.list) << item.caption;
        item.editor->EditSets1Click();
        EXPECT_TRUE(item.list->isVisible()) << item.caption;
        item.editor->Quit1Click();
        EXPECT_FALSE(item.list->isVisible()) << item.caption;
    }
    // Showing the armor editor ran its first activation.
    EXPECT_EQ(FormArtManager->ComboBox4->currentText(), "8000 - Coat");
    EXPECT_EQ(FormArtManager->GroupBox2->ComboBox1->currentText(), "coat");
    EXPECT_EQ(FormArtWeap->GroupBox2->ComboBox1->currentText(), "dagger");

    Form16->NewPortraitArt1Click();
    EXPECT_TRUE(FormPortraitArt->isVisible());
    EXPECT_EQ(FormPortraitArt->windowTitle(), "Portrait Art");

    destroyForms();
    // These settings are global and would otherwise still name the temporary folder after this
    // test.
    platform::setProgramFolder({});
    atelier::AtelierFolder.clear();
}
