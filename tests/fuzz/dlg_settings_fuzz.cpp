// Fuzz target for Parleyer's settings file ("parleyer.ctl"): the input is read from its file as
// the program starts, fitted to a screen, and written and read back as the program saves it
// when it closes. The values the window takes are always positive and within the screen, and
// the saved file reads back to the same sizes. The file's first law, with the differences its
// rule makes: the program writes the file whole from its three values in their fixed form, so
// other lines, unknown keys, spacing and invalid values of the file read are not kept; and the
// language name is written as it stands and read as one word, so it reads back from its first
// non-blank up to the next blank (a "_" in the file reads as a blank). What the program wrote
// is written again as the same bytes once read (for a name without a blank, short enough for
// the 255 characters the reader looks at after the key's 18).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "parleyer/core/Config.h"
#include "parleyer/core/Misc.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "dlg_settings_fuzz: %s\n", what);
    std::abort();
}

bool same(const parleyer::Settings& back, const parleyer::Settings& saved)
{
    // The name reads back as its first word: leading blanks are passed over.
    const std::size_t start = std::min(saved.language.find_first_not_of(' '), saved.language.size());
    const std::string name = saved.language.substr(start);
    const std::string firstWord = name.substr(0, name.find(' '));
    return firstWord.rfind(back.language, 0) == 0 && back.width == saved.width && back.height == saved.height &&
           back.colWidths == saved.colWidths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzzwork::put("parleyer.ctl", data, size);
    parleyer::Settings settings = parleyer::LoadConfig(path);
    if (settings.width <= 0 || settings.height <= 0) fail("a window size that is not positive");
    for (int w : settings.colWidths)
        if (w <= 0) fail("a column width that is not positive");

    parleyer::FitToScreen(settings, 1600, 1000);
    if (settings.width > 1600 || settings.height > 1000) fail("a window larger than the screen");
    for (int w : settings.colWidths)
        if (w <= 0 || w > 1600) fail("a column outside the screen");

    // The language file the program then opens: the name in capitals, beside the program.
    std::string language = settings.language;
    parleyer::UpperCaseText(language);

    const auto saved = fuzzwork::folder() / "saved.ctl";
    parleyer::SaveConfig(saved, settings);
    const parleyer::Settings back = parleyer::LoadConfig(saved);
    if (!same(back, settings)) fail("the saved settings read back otherwise");
    if (settings.language.find(' ') == std::string::npos && settings.language.size() <= 255 - 18 &&
        parleyer::ConfigText(back) != parleyer::ConfigText(settings))
        fail("the saved settings are written again as other bytes");
    return 0;
}
