// Dialog files and language files from arbitrary bytes: the part before the first NUL byte is
// read as a language file, the rest as a dialog file. Reading, describing every row and saving
// never fail, and the editor's first law holds: saved without an edit, a dialog file is written
// back as its own bytes, with the one difference the format's rule makes: every line is written
// ending in CR LF, so a line read with a lone LF (or the last line, read without a line end)
// ends in CR LF. The saved file reads back as the same rows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "parleyer/core/Config.h"
#include "parleyer/core/Describe.h"
#include "parleyer/core/DialogFile.h"
#include "platform/Files.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "dlg_read_fuzz: %s\n", what);
    std::abort();
}

} // namespace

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

    std::string withCrLf;
    for (const std::string& line : platform::splitLines(dialogText)) withCrLf += line + "\r\n";
    const std::string saved = grid.saveText();
    if (saved != withCrLf) fail("an unchanged save changed the file beyond its line ends");
    if (!parleyer::UnwritableRows(grid).empty()) fail("a file as it was read is refused at save");

    parleyer::DialogGrid again;
    again.loadText(saved);
    if (again.rowCount() != grid.rowCount()) fail("the saved file reads back as other rows");
    for (int row = 1; row < grid.rowCount(); ++row)
        if (again.row(row).cells != grid.row(row).cells || again.row(row).isCommentRow() != grid.row(row).isCommentRow())
            fail("the saved file reads back as other rows");
    return 0;
}
