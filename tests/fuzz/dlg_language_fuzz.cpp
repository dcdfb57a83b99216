// Fuzz target for Parleyer's language files: the input is read from its file as the program
// loads a language, and everything the program builds from it is run: the captions, a dialog of
// lines using every test and result code and every generated-dialog kind described line by
// line, each code's item list as the wizard describes it, and the choices the wizard offers for
// each code's operands. Nothing may crash, hang or build texts without bound. (The program
// only reads its language files, never writes them: no law of an editor's save applies.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "parleyer/core/Config.h"
#include "parleyer/core/Describe.h"
#include "parleyer/core/DialogFile.h"
#include "parleyer/core/WizardItems.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "dlg_language_fuzz: %s\n", what);
    std::abort();
}

// A dialog with a line per test code, per result code and per generated-dialog kind.
std::string dialogFor(const parleyer::LanguageTables& language)
{
    std::string text;
    int n = 10;
    for (const auto& t : language.testTable)
        text += "{" + std::to_string(n++) + "}{Well met.}{}{1}{" + t.code + "1 2," + t.code + "-3 $4}{20}{}\r\n";
    for (const auto& r : language.resultTable)
        text += "{" + std::to_string(n++) + "}{Go.}{}{-2}{}{20}{" + r.code + "1 2," + r.code + "-3 7}\r\n";
    for (char kind = 'A'; kind <= 'Z'; ++kind)
        text += "{" + std::to_string(n++) + "}{" + std::string(1, kind) + ":1,2-5}{}{1}{}{0}{}\r\n";
    text += "{20}{Farewell.}{}{1}{}{0}{}\r\n";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzzwork::put("english.lng", data, size);
    const parleyer::LanguageTables language = parleyer::LoadLanguageFile(path);
    if (language.testTable.size() > 50 || language.resultTable.size() > 50) fail("a vocabulary of more than 50 entries");
    for (int k = 0; k < parleyer::CaptionCount; ++k) (void)language.caption(k, "fallback");
    for (int k = 0; k < 50; ++k) (void)language.label(k);

    parleyer::DialogGrid grid;
    grid.loadText(dialogFor(language));
    parleyer::MessageFileCache cache;
    parleyer::LineDescriber describer(language, cache, {});
    for (int row = 1; row < grid.rowCount(); ++row) {
        describer.reset();
        (void)describer.MakeLineDescr(grid, row);
    }

    for (bool tests : {true, false}) {
        const auto& table = tests ? language.testTable : language.resultTable;
        for (const auto& entry : table) {
            const std::string field = parleyer::MakeItem(entry.code, "1", "2") + "," + parleyer::MakeItem(entry.code, "-3", "4");
            (void)parleyer::DescribeItems(field, tests, describer, language);
            for (int operand : {1, 2}) {
                const parleyer::OperandChoices choices = parleyer::ChoicesFor(tests, entry.code, operand, language);
                for (int i = 0; i < int(choices.entries.size()) && i < 8; ++i) {
                    const std::string value = choices.valueFor(i, "-1");
                    if (choices.indexFor(value) < 0) fail("a chosen operand does not show its own entry");
                }
            }
        }
    }
    return 0;
}
