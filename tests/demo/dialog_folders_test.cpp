// Where VorlaneAtelier's file dialogs start on the demo world: the art and portrait dialogs in the
// demo's "Samples" (its "art" and "portrait"), the imports in the game's "data", the settings'
// pickers at the path shown or in the game's folder; a real game without "Samples" gives its
// folder, no game the home folder; a folder the window names that exists here is kept.
#include "tests/atelier/shell/forms_fixture.h"

#include <functional>

#include <QAction>
#include <QListWidget>

#include "atelier/art/forms/ArmorArtForm.h"
#include "atelier/art/forms/ArtAtelierForm.h"
#include "atelier/art/forms/ArtSetForms.h"
#include "atelier/art/forms/GifMakerForm.h"
#include "atelier/art/forms/NewArtForm.h"
#include "atelier/art/forms/PortraitArtForm.h"
#include "atelier/shell/forms/PackageBuilderForm.h"
#include "tests/demo/SuiteLayout.h"
#include "tests/support/builders/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using demotest::folderText;

struct DialogSetup {
    const char* what;
    bool game;      // the demo world is the configured game
    bool samples;   // ... with its "Samples" (a real game has none)
    bool artTools;  // the project's "Utilities\ArtTools", which the art sets' dialogs name, is there
};

void PrintTo(const DialogSetup& s, std::ostream* os) { *os << s.what; }

class AtelierDialogFolders : public shelltest::FormsTest, public ::testing::WithParamInterface<DialogSetup> {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        world = testsupport::makeDemoWorld(tmp / "Demo Game");
        ASSERT_TRUE(platform::copyTree(fs::path(VORLANE_DIST_DIR) / "Atelier" / "Template", project / "Template"));
        if (GetParam().game) testsupport::writeFile(project / "Conf" / "Config.conf", world.game.exe.string() + "\r\n");
        if (!GetParam().samples) fs::rename(world.game.root / testsupport::kDemoSamples, tmp / "set aside");
        if (GetParam().artTools) fs::create_directories(project / "Utilities" / "ArtTools");
    }

    enum class Kind { Art, Portrait, ArtSet, Import, Picker, Preview };

    QString expected(Kind kind) const
    {
        const DialogSetup& s = GetParam();
        const fs::path game = world.game.root;
        if (kind == Kind::Preview) return demotest::homeFolder();
        if (kind == Kind::ArtSet && s.artTools) return folderText(project / "Utilities" / "ArtTools");
        if (!s.game) return demotest::homeFolder();
        switch (kind) {
        case Kind::Art:
        case Kind::ArtSet: return folderText(s.samples ? game / "Samples" / "art" : game);
        case Kind::Portrait: return folderText(s.samples ? game / "Samples" / "portrait" : game);
        case Kind::Import: return folderText(game / "data");
        default: return folderText(game);
        }
    }

    testsupport::DemoWorld world;
};

TEST_P(AtelierDialogFolders, EachDialogStartsInTheMatchingFolderOfTheConfiguredGame)
{
    testsupport::ScriptedDialogs dialogs;
    Form16->FormActivate();
    FormConvertPictures->FormActivate();  // shows the template art, which the exports need
    TFormArtManager armorArt;
    // A portrait of the demo's, where the case left it.
    const fs::path portraitFile = GetParam().samples
                                      ? world.portraits.front()
                                      : tmp / "set aside" / "portrait" / world.portraits.front().filename();
    ASSERT_TRUE(fs::is_regular_file(portraitFile));
    const QString portrait = platform::fromFileName(portraitFile.string());

    struct Command {
        const char* name;
        Kind kind;
        std::function<void()> run;  // answers its dialogs with a cancel, the one looked at last
    };
    auto cancelOpen = [&] { dialogs.answerFile(std::nullopt); };
    const Command commands[] = {
        {"Art Atelier: Load Art ...", Kind::Art, [&] { cancelOpen(); FormConvertPictures->LoadArt1->trigger(); }},
        {"Art Atelier: Save Art ...", Kind::Art, [&] { cancelOpen(); FormConvertPictures->SaveArt1->trigger(); }},
        {"Art Atelier: From Image ...", Kind::Art, [&] { cancelOpen(); FormConvertPictures->FromImage1->trigger(); }},
        {"Art Atelier: export frame", Kind::Art, [&] { cancelOpen(); FormConvertPictures->SpeedButton2Click(); }},
        {"Art Atelier: export anim infos", Kind::Art, [&] { cancelOpen(); FormConvertPictures->SpeedButton4Click(); }},
        {"Art Atelier: import anim infos", Kind::Art, [&] { cancelOpen(); FormConvertPictures->SpeedButton3Click(); }},
        {"New Art: main gif", Kind::Art, [&] { cancelOpen(); FormArtPalettes->Button1Click(); }},
        {"New Art: extra palette", Kind::Art, [&] { cancelOpen(); FormArtPalettes->Button2Click(); }},
        {"Gif Maker: Add Images", Kind::Art,
         [&] {
             dialogs.answerFiles(std::nullopt);
             FormGifMaker->Button1Click();
         }},
        {"Gif Maker: Save Gif", Kind::Art,
         [&] {
             dialogs.answerFiles(QStringList{portrait});
             FormGifMaker->Button1Click();
             cancelOpen();
             FormGifMaker->Button4Click();
         }},
        {"Portrait Art: small portrait", Kind::Portrait, [&] { cancelOpen(); FormPortraitArt->Button1Click(); }},
        {"Portrait Art: big portrait", Kind::Portrait, [&] { cancelOpen(); FormPortraitArt->Button2Click(); }},
        {"Armor Art: Load BMP", Kind::ArtSet, [&] { cancelOpen(); armorArt.GroupBox1->Button1Click(); }},
        {"Armor Art: Load ART", Kind::ArtSet, [&] { cancelOpen(); armorArt.GroupBox1->Button2Click(); }},
        {"Import: Game Proto Replacement", Kind::Import, [&] { cancelOpen(); Form16->EditedGameProto1->trigger(); }},
        {"Import: Script", Kind::Import, [&] { cancelOpen(); Form16->Script1->trigger(); }},
        {"Import: Dialog", Kind::Import, [&] { cancelOpen(); Form16->Dialog1->trigger(); }},
        {"Settings: the game", Kind::Picker, [&] { cancelOpen(); Form10->SpeedButton1Click(); }},
        {"Settings: the world editor", Kind::Picker, [&] { cancelOpen(); Form10->SpeedButton2Click(); }},
        {"Package: preview picture", Kind::Preview, [&] { cancelOpen(); Form20->SpeedButton3Click(); }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        c.run();
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->options.initialDir, expected(c.kind));
    }
    // A portrait chosen in one folder brings the next portrait dialog back there.
    dialogs.answerFile(portrait);
    FormPortraitArt->Button1Click();
    dialogs.answerFile(std::nullopt);
    FormPortraitArt->Button2Click();
    EXPECT_EQ(dialogs.last()->options.initialDir, folderText(portraitFile.parent_path()));
}

INSTANTIATE_TEST_SUITE_P(
    Setups, AtelierDialogFolders,
    ::testing::Values(DialogSetup{"the demo world", true, true, true}, DialogSetup{"a game without Samples", true, false, false},
                      DialogSetup{"no game configured", false, true, true}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
