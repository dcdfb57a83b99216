// Dialog files and language files from arbitrary bytes: the part before the first NUL byte is
// read as a language file, the rest as a dialog file. Reading, describing every row and saving
// must never fail, and a saved file must read back and save to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "parleyer/core/Config.h"
#include "parleyer/core/Describe.h"
#include "parleyer/core/DialogFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string languageText = split == std::string::npos ? std::string() : input.substr(0, split);
    std::string dialogText = split == std::string::npos ? input : input.substr(split + 1);

    parleyer::LanguageTables language = parleyer::ParseLanguage(languageText);
    parleyer::DialogGrid grid;
    grid.loadText(dialogText);

    parleyer::MessageFileCache cache;
    parleyer::LineDescriber describer(language, cache, {});
    for (int row = 1; row < grid.rowCount() && row <= 200; ++row) describer.MakeLineDescr(grid, row);

    const std::string saved = grid.saveText();
    parleyer::DialogGrid again;
    again.loadText(saved);
    if (again.saveText() != saved) std::abort();
    return 0;
}
