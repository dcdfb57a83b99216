// Message files of any content through the one model of a message file and its readers. Nothing
// crashes, and the editor's laws hold for every entry the model finds:
// - an entry the model can rewrite, written back with the text it holds, gives the same bytes;
// - an edit changes the bytes of the entry's own lines and no others, and reads back;
// - an entry it cannot rewrite (its key on several lines, another entry on its line, no closing
//   brace before the next entry, lines ending in different ways) is refused and the file keeps
//   every byte.
// The readers give back less than the bytes only where the format's rules say so: every "{" is
// removed, the first "}" ends the text, "#" ends it (unless kept), a leading double quote makes
// it a quoted text. Where the text a reader gives, written back, would differ, the editors show
// the entry read-only (their own tests); here the reader's text is checked against those rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "platform/Errors.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

// Entries checked per input, so one input stays quick.
constexpr std::size_t kEntriesChecked = 12;

void fail(const char* what)
{
    std::fprintf(stderr, "mes_entries_fuzz: %s\n", what);
    std::abort();
}

// The text the single-line reader must give for a closed entry with nothing behind its brace,
// by the format's rules, from the entry's own bytes.
std::string byTheRules(const std::string& body, bool keepHash)
{
    std::string text;
    for (char c : body)
        if (c != '{' && c != '}') text += c;
    text = atelier::mesFieldValue(text);
    if (!keepHash && text.find('#') != std::string::npos) text.erase(text.find('#'));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto file = fuzzwork::put("fuzz.mes", data, size);
    for (int n : {0, 1, 5, 12, 50, -1}) {
        atelier::ReadMesEntry(file, n, false);
        atelier::MesSequentialLine = 0;
        atelier::ReadMesEntry(file, n, true);
        atelier::ReadMesEntryMultiline(file, n, true);
    }
    std::vector<std::string> list;
    atelier::SplitDelimited(',', text, list);
    atelier::NormalizeSignedNumber(text.substr(0, 16));

    const atelier::MesFile read(file);
    if (read.data().raw != text) fail("the model does not hold the bytes it read");
    std::size_t checked = 0;
    for (const auto& [n, lines] : read.data().keyLines) {
        if (++checked > kEntriesChecked) break;
        const atelier::MesEntry e = read.entry(n);
        atelier::MesFile f = read;
        if (!e.writable()) {
            try {
                f.setEntry(n, "fuzzed");
                fail("an entry in no single place was rewritten");
            } catch (const atelier::MesEntryLocked&) {
            }
            if (f.changed()) fail("a refused edit changed the file");
            continue;
        }
        // The first law: written back with what it holds, the entry gives the same bytes.
        f.setEntry(n, e.body);
        if (f.changed() || f.data().raw != text) fail("an entry written back unchanged changed the file");
        // What the reader gives back of it differs only by the format's rules.
        const bool alone = read.data().lines[std::size_t(e.first)].rfind(atelier::mesSearchKey(n), 0) == 0;
        if (alone && e.first == e.last && e.tail.empty() && !byTheRules(e.body, true).empty() &&
            f.text(n, 0, nullptr, atelier::MesRemark::Keep) != byTheRules(e.body, true))
            fail("the reader gives back other than the format's rules make of the entry");
        // The second law: an edit changes only the entry's own lines and reads back.
        // (It may be refused where it would not read back: a "//" in the old text hid a key behind
        // it. The file then keeps every byte.)
        try {
            f.setEntry(n, "fuzzed\r\nagain");
        } catch (const atelier::MesEntryLocked&) {
            if (f.data().raw != text) fail("a refused edit changed the file");
            continue;
        }
        const auto& spans = read.data().spans;
        const std::size_t from = spans[std::size_t(e.first)].begin, to = spans[std::size_t(e.last)].end;
        const std::string& out = f.data().raw;
        if (out.size() < from + (text.size() - to) || out.compare(0, from, text, 0, from) != 0 ||
            out.compare(out.size() - (text.size() - to), std::string::npos, text, to, std::string::npos) != 0)
            fail("an edit changed bytes outside its entry");
        const atelier::MesEntry again = f.entry(n);
        if (!again.writable() || again.body != "fuzzed\r\nagain" || again.tail != e.tail)
            fail("an edited entry does not read back");
    }

    // Through the file: a rewrite either happens whole and reads back, or leaves every byte.
    bool replaced = false;
    try {
        replaced = atelier::ReplaceMesEntryMultiline(file, 5, "{5}{fuzzed}");
    } catch (const atelier::MesEntryLocked&) {
    }
    const atelier::MesFile after(file);
    if (!replaced && after.data().raw != text) fail("a refused rewrite changed the file");
    if (replaced && after.entry(5).body != "fuzzed") fail("a rewritten entry does not read back");
    return 0;
}
