// Writes the seed inputs of the fuzz targets for the cache, anim-info, art (large frames and long
// tails), GIF, comment, settings, language and containers readers into the corpus folder given as argument
// (tests/fuzz/corpus): every seed is made here by the project's own writers or from texts
// written out below. Run it after changing a fixture; the seeds it writes are committed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/GifCodec.h"
#include "parleyer/core/Config.h"
#include "runeslate/core/ScriptFile.h"
#include "tests/archive/dat_fixtures.h"
#include "tests/atelier/art/art_fixtures.h"
#include "tests/fuzz/art_fuzz_document.h"
#include "tests/fuzz/dat_fuzz_archive.h"

namespace fs = std::filesystem;

namespace {

fs::path corpus;

void write(const std::string& target, const std::string& name, const std::string& bytes)
{
    fs::create_directories(corpus / target);
    std::ofstream(corpus / target / name, std::ios::binary | std::ios::trunc) << bytes;
}

void write(const std::string& target, const std::string& name, const platform::Bytes& bytes)
{
    write(target, name, std::string(bytes.begin(), bytes.end()));
}

void cacheSeeds()
{
    const fs::path work = fs::temp_directory_path() / "vorlane-fuzz-seeds";
    fs::remove_all(work);
    fs::create_directories(work);
    const platform::Bytes cache = dattest::cacheOf(datfuzz::writeArchive(work));
    write("dat_cache_fuzz", "three-members.inf", cache);
    write("dat_cache_fuzz", "empty.inf", platform::Bytes{0, 0, 0, 0});
    fs::remove_all(work);
}

void animInfoSeeds()
{
    for (std::uint32_t frames : {1u, 3u, 8u}) {
        art::AnimInfos infos = art::animInfosOf(artfuzz::document(frames));
        if (frames == 3) {
            infos.frame_rate = 12;
            infos.action_frame = 2;
            infos.records[1].center_x = 0xFFFFFFF0u;  // negative centres and offsets as the editor shows them
            infos.records[2].offset_y = 0xFFFFFFFEu;
        }
        write("art_animinfo_fuzz", std::to_string(frames) + "-frames.info", art::encodeAnimInfos(infos));
    }
}

// An art whose frame declares the largest size a frame may have in a few coded bytes, and an art
// followed by a long tail.
void artSeeds()
{
    arttest::ArtRecipe large;
    large.header.flags = 1;
    large.header.frame_count = 1;
    large.header.palettes[0] = art::kPresentPaletteWord;
    large.palettes.push_back(arttest::palette(9));
    for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{360, 364}}) {
        arttest::FrameSpec f;
        f.record = art::ARTBmpHeader::forNewFrame(w, h);
        f.stored = {0x7F, 0x05, 0x83, 0x01, 0x02, 0x03, 0x7F, 0x09};  // runs that cover a few hundred pixels
        large.frames.push_back(f);
    }
    write("art_reader_fuzz", "large_frames.art", arttest::buildArt(large));
    platform::Bytes tailed = arttest::buildArt(arttest::simpleArt(2, 1, 6, 4));
    for (int i = 0; i < 48 * 1024; ++i) tailed.push_back(std::uint8_t(i * 31));
    write("art_reader_fuzz", "long_tail.art", tailed);
}

// A GIF whose frames declare far more pixels than an art holds, a GIF followed by a long tail and
// one cut short.
void gifSeeds()
{
    write("art_gif_fuzz", "large_frames.gif", arttest::hugeFramesGif(16384, 2441, 10));
    art::IndexedImage gif;
    gif.width = 7;
    gif.height = 5;
    gif.loopCount = 0;
    for (int k = 0; k < 8; ++k) {
        art::IndexedFrame f;
        f.width = 7;
        f.height = 5;
        for (int i = 0; i < 8; ++i) f.colors.push_back(qRgb(i * 30, k * 30, 60));
        for (int i = 0; i < 35; ++i) f.indices.push_back(std::uint8_t((i + k) % 8));
        f.delayCs = 30;
        f.disposal = art::Disposal::RestoreBackground;
        gif.frames.push_back(f);
    }
    const platform::Bytes whole = art::encodeGif(gif);
    write("art_gif_fuzz", "cut_short.gif", platform::Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 3 / 5)));
    gif.frames.resize(1);
    platform::Bytes tailed = art::encodeGif(gif);
    for (int i = 0; i < 48 * 1024; ++i) tailed.push_back(std::uint8_t(i * 17));
    write("art_gif_fuzz", "long_tail.gif", tailed);
}

void commentSeeds()
{
    runeslate::scriptrec script;
    script.comments = {{"// the guard", 3}, {"//", 5}, {"// past the end", 40}};
    write("scr_comments_fuzz", "three.cmt", runeslate::CommentFileText(script));
    script.comments = {{"// first", 0}};
    write("scr_comments_fuzz", "header-line.cmt", runeslate::CommentFileText(script));
}

void settingsSeeds()
{
    parleyer::Settings s;
    s.language = "english.lng";
    write("dlg_settings_fuzz", "defaults.ctl", parleyer::ConfigText(s));
    s.language = "RUSSIAN.LNG";
    s.width = 4000;
    s.height = 3000;
    s.colWidths = {10, 3000, 400, 1, 70, 20, 70, 2};
    write("dlg_settings_fuzz", "large.ctl", parleyer::ConfigText(s) + "EOF\r\nDefWindowSize 1 1\r\n");
}

void languageSeeds()
{
    write("dlg_language_fuzz", "vocabulary.lng",
          "[TEST]\r\ngf flag #1 !2{on,off}\r\nlv level at least #1\r\nsk skill &K1 #2\r\n\r\n"
          "[RESULT]\r\nal alignment &S1 #2 !1{a,b,c}\r\ngq quest &Q1 to &D2\r\n\r\n"
          "[QUESTS]\r\nThe lost ring\r\nThe old mill\r\n\r\n[DEGREE]\r\nunknown\r\nmentioned\r\naccepted\r\ndone\r\n\r\n"
          "[SKILLS]\r\nBow\r\nDodge\r\n\r\n[RACES]\r\nHuman\r\nDwarf\r\n\r\n"
          "[MAINDESCRIPTION]\r\nLine\r\nText\r\nTests\r\nResults\r\n\r\nEOF\r\n");
    write("dlg_language_fuzz", "kinds-and-captions.lng",
          "[GENERATEDDIALOG]\r\n5 A Greeting\r\n*A1 &Q. #1 %2\r\n2 B Barter\r\nbarter with #1\r\n\r\n"
          "[CAPTIONS]\r\nFile\r\nEdit\r\n\r\n[SKILLKIND]\r\nbasic\r\nexpert\r\n\r\n"
          "[GREETINGTESTS]\r\nfriendly\r\n\r\n[SPELLS]\r\nSpark\r\n\r\n[SOMETHINGELSE]\r\nskipped\r\n");
}

void containerSeeds()
{
    write("containers_fuzz", "three-inventories.mes",
          "{1}{Chest: 100,50 50,1234 25,77}\r\n"
          "{2}{Barrel: 0,0}  // empty\r\n"
          "{3}{Crate: 100,5 x,9 30,-1 40,2147483647}\r\n");
    write("containers_fuzz", "comments-and-gaps.mes",
          "// containers\r\n{10}{Sack:}\r\n\r\n{11}{Purse: 100,10 // the rest\r\n}\r\n{499}{Last: 1,1}\r\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    corpus = argv[1];
    cacheSeeds();
    animInfoSeeds();
    artSeeds();
    gifSeeds();
    commentSeeds();
    settingsSeeds();
    languageSeeds();
    containerSeeds();
    return 0;
}
