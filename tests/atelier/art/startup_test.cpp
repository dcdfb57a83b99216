// The art forms as the program makes them at start-up: reached from the main window's Art menu,
// the editor using the single New Art, Gif Maker and Grid Preview forms.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "atelier/art/forms/NewArtForm.h"
#include "atelier/art/forms/ArtAtelierForm.h"
#include "atelier/art/forms/GifMakerForm.h"
#include "atelier/art/forms/GridPreviewForm.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/MainWindow.h"
#include "platform/Files.h"
#include "tests/atelier/art/art_fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

TEST(ArtStartUp, ArtEditorItemShowsTheEditorWithTheTemplateArt)
{
    testsupport::TempDir tmp;
    testsupport::ScriptedDialogs dialogs;
    platform::setProgramFolder(tmp.path());
    testsupport::writeFile(tmp / "Atelier" / "Conf" / "LanguageUS.lang", std::string("entry 0\r\n"));
    testsupport::writeFile(tmp / "Atelier" / "Template" / "generic_art.art", arttest::buildArt(arttest::simpleArt(2, 1)));
    atelier::AtelierFolder = tmp / "Atelier";
    createForms();
    ASSERT_TRUE(FormConvertPictures && FormArtPalettes && FormGifMaker && FormGridPreview);
    EXPECT_FALSE(FormConvertPictures->isVisible());

    Form16->ImageConverter1Click();
    EXPECT_TRUE(FormConvertPictures->isVisible());
    QCoreApplication::processEvents();  // the template art comes once the window is on screen
    EXPECT_EQ(FormConvertPictures->windowTitle(), "Art Atelier");
    EXPECT_EQ(FormConvertPictures->ComboBox2->count(), 2);
    EXPECT_EQ(FormConvertPictures->gifMakerForm(), FormGifMaker);
    EXPECT_EQ(FormConvertPictures->artPalettesForm(), FormArtPalettes);
    EXPECT_EQ(FormConvertPictures->gridPreviewForm(), FormGridPreview);

    FormConvertPictures->FromGif1Click();
    EXPECT_TRUE(FormArtPalettes->isVisible());
    FormConvertPictures->close();  // closing the editor closes the New Art form
    EXPECT_FALSE(FormArtPalettes->isVisible());

    destroyForms();
    platform::setProgramFolder({});
    atelier::AtelierFolder.clear();
}
