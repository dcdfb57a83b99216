// The skin schemes and preview pictures shipped in the project folder, read against the art-name
// lists that the first start gathers from the demo game: every skin names a game art that has
// its previews, and can hold the slots its editor offers.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QImage>

#include "atelier/art/core/ArtSetLists.h"
#include "atelier/art/core/GraphicScheme.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;

namespace {

fs::path shippedConf()
{
    return fs::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "dist" / "Atelier" / "Conf";
}

bool loads(const fs::path& file)
{
    return fs::is_regular_file(file) && !QImage(QString::fromStdString(file.string())).isNull();
}

TEST(ShippedSkins, EverySkinNamesADemoGameArtWithPreviewsAndHoldsItsSlots)
{
    if (!fs::exists(shippedConf() / "GraphicSchemes")) GTEST_SKIP() << "the shipped project folder is not laid out";
    testsupport::TempDir tmp;
    fs::path conf = tmp / "Atelier" / "Conf";
    fs::create_directories(conf);
    fs::copy(shippedConf() / "GraphicSchemes", conf / "GraphicSchemes", fs::copy_options::recursive);
    fs::copy(shippedConf() / "Pics", conf / "Pics", fs::copy_options::recursive);
    testsupport::writeDemoMessageFiles(tmp / "game");
    for (const char* list : {"item_inven.mes", "item_ground.mes", "item_paper.mes"})
        fs::copy_file(tmp / "game" / "data" / "art" / "item" / list, conf / list);
    atelier::AtelierFolder = tmp / "Atelier";

    for (art::ArtSetKind kind : {art::ArtSetKind::Armor, art::ArtSetKind::Weapon}) {
        const std::vector<art::SkinScheme> skins = art::skinList(kind);
        EXPECT_GE(skins.size(), kind == art::ArtSetKind::Armor ? 7u : 2u);
        for (const art::SkinScheme& scheme : skins) {
            const std::string& name = scheme.name;
            art::ArtSkin skin;
            ASSERT_TRUE(art::ReadArmorArtScheme(scheme.file, skin)) << name;
            struct View {
                std::size_t word;
                const char* list;
                art::ArtView view;
            };
            for (View v : {View{0, "item_inven.mes", art::ArtView::Inventory}, View{6, "item_ground.mes", art::ArtView::Ground},
                           View{4, "item_paper.mes", art::ArtView::PaperDoll}}) {
                atelier::ArtIdFields f{};
                std::uint16_t number = atelier::DecodeArtId(f, skin.words[v.word], skin.words[v.word + 1]);
                std::string entry = atelier::ReadMesEntry(conf / v.list, number, false);
                ASSERT_GT(entry.size(), 4u) << name << ": no entry " << number << " in " << v.list;
                EXPECT_TRUE(loads(art::gameArtPreview(v.view, entry.substr(0, entry.size() - 4)))) << name << " " << entry;
            }
            std::uint16_t base = art::skinBaseNumber(skin);
            art::SlotRange range = kind == art::ArtSetKind::Armor ? art::armorSlotGroup(skin).range
                                                                  : art::artSetSlots(kind).front();
            EXPECT_TRUE(art::slotFitsSkin(range.first, base) && art::slotFitsSkin(range.last, base)) << name;
        }
    }
    // The slot groups the armor skins select: one skin for each kind of armor.
    std::vector<std::string> captions;
    for (const art::SkinScheme& scheme : art::skinList(art::ArtSetKind::Armor)) {
        art::ArtSkin skin;
        art::ReadArmorArtScheme(scheme.file, skin);
        captions.emplace_back(art::armorSlotGroup(skin).caption);
    }
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(std::unique(captions.begin(), captions.end()) - captions.begin(), 7);
    // Every game art an editor offers has its previews.
    for (art::ArtSetKind kind : {art::ArtSetKind::Armor, art::ArtSetKind::Weapon, art::ArtSetKind::Item}) {
        art::GameArtLists lists = art::gameArtLists(kind);
        EXPECT_FALSE(lists.inventory.empty());
        for (const auto& n : lists.ground) EXPECT_TRUE(loads(art::gameArtPreview(art::ArtView::Ground, n))) << n;
        for (const auto& n : lists.inventory) EXPECT_TRUE(loads(art::gameArtPreview(art::ArtView::Inventory, n))) << n;
        for (const auto& n : lists.paperDoll) EXPECT_TRUE(loads(art::gameArtPreview(art::ArtView::Inventory, n))) << n;
    }
}

// "Load BMP" and "Load ART" of the art-set editors start in this folder, so it is shipped even
// while empty.
TEST(ShippedSkins, TheArtToolsFolderIsShipped)
{
    if (!fs::exists(shippedConf())) GTEST_SKIP() << "the shipped project folder is not laid out";
    EXPECT_TRUE(fs::is_directory(shippedConf() / ".." / "Utilities" / "ArtTools"));
}

} // namespace
