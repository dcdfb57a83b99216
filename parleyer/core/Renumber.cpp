// Renumbering and the rewriting of line references.
#include "parleyer/core/Renumber.h"

#include <algorithm>

#include "parleyer/core/Misc.h"

namespace parleyer {

std::optional<RenumberOptions> ReadRenumberOptions(bool blocks, const std::string& stepEdit,
                                                   const std::string& blockStepEdit,
                                                   const std::string& blockEdit, bool rewriteGenerated,
                                                   bool rewriteResults, bool listQuests)
{
    RenumberOptions o;
    o.blocks = blocks;
    o.rewriteGenerated = rewriteGenerated;
    o.rewriteResults = rewriteResults;
    o.listQuests = listQuests;
    // Text that is no number becomes -1 and fails the range tests below. The block is read in both
    // modes but tested only in blocks mode.
    o.step = StrToIntOr(blockStepEdit);
    o.block = StrToIntOr(blockEdit);
    if (blocks) {
        // A step as large as the block would carry a player line past the next multiple: with a
        // block of 10, a step of 9 is accepted and 10 is not.
        if (o.block < 1 || o.block > 99 || o.step >= o.block) return std::nullopt;
    } else {
        // Without blocks the step comes from its own edit and replaces the one read above.
        o.step = StrToIntOr(stepEdit);
    }
    if (o.step < 1 || o.step > 99) return std::nullopt;
    return o;
}

namespace {

constexpr int kLowest = 1;
constexpr int kHighest = 9999;

bool referable(int n)
{
    // Shuts out 0 and the -1 that StrToIntOr gives for unreadable text, and keeps every index
    // inside `map_`.
    return n >= kLowest && n <= kHighest;
}

// The first word of an item as it stands (no "_" turned into a blank).
std::string firstWord(const std::string& item)
{
    std::size_t i = 0;
    while (i < item.size() && static_cast<unsigned char>(item[i]) <= 32) ++i;
    std::size_t start = i;
    while (i < item.size() && static_cast<unsigned char>(item[i]) > 32) ++i;
    return item.substr(start, i - start);
}

// Works in two passes over the rows from 1 on: numberRows fills `map_`, then rewriteRow looks
// references up in it. An object serves for one run, since the map and the heading flag are not
// reset and the report is moved out. It holds references to the grid, options and language, which
// must outlive it.
class Renumberer {
public:
    Renumberer(DialogGrid& grid, const RenumberOptions& options, const LanguageTables& lang)
        : grid_(grid), o_(options), lang_(lang), map_(kHighest + 1, 0)
    {
    }

    std::vector<ReportLine> run()
    {
        add(lang_.label(23), true);
        add(lang_.label(14) + " - " + IntToText(grid_.rowCount() - 1));
        add(lang_.label(24), true);
        // Must be complete before the first rewrite, because a row can refer to a line further
        // down.
        numberRows();
        add(lang_.label(26), true);
        for (int r = 1; r < grid_.rowCount(); ++r) rewriteRow(grid_.row(r));
        if (o_.listQuests) listQuests();
        add(lang_.label(32) + " !", true);
        return std::move(report_);
    }

private:
    void add(std::string text, bool bold = false) { report_.push_back({std::move(text), bold}); }

    void numberRows()
    {
        // New numbers are kept whole: a numbering past 65535 is not folded back onto small numbers.
        long long d = 0;
        for (int r = 1; r < grid_.rowCount(); ++r) {
            DialogRow& row = grid_.row(r);
            // A row that only shows a comment line is no dialog line and gets no number.
            if (row.isCommentRow()) continue;
            // With step 1 and block 10, a speaker line, two player lines and another speaker line
            // get 10, 11, 12 and 20. Ten player lines after 10 reach 20, and the next speaker line
            // then gets 30, so numbers always rise.
            if (isPlayerLine(row) || !o_.blocks) d += o_.step;
            else d = (d / o_.block + 1) * o_.block;
            // The old number has to be read before the cell is overwritten below.
            int old = StrToIntOr(row.cell(ColN));
            // If several rows share an old number, the last of them wins and references follow it.
            // A number outside the range is replaced too, but no reference can be traced to it.
            if (referable(old)) map_[static_cast<std::size_t>(old)] = d;
            row.cells[ColN] = IntToText(d);
        }
        add(lang_.label(25) + " - " + IntToText(d));
    }

    void problem(const DialogRow& row, const std::string& place, const std::string& reference)
    {
        // The heading lines appear once, before the first problem. The row is named by its new
        // number, as numbering is already done.
        if (!problems_) {
            problems_ = true;
            add(lang_.label(18) + " !!!!", true);
            add(lang_.label(19), true);
        }
        add(lang_.label(0) + " " + row.cell(ColN) + " : " + lang_.label(20) + " " + place + " " + lang_.label(21) +
            " " + reference);
    }

    // Puts a rewritten field into the row, unless a brace of the line ties the field to
    // another one: then the field stays as it was and the report says so.
    void put(DialogRow& row, Column column, std::string text, const std::string& place)
    {
        // The check needs the text before it is moved into the cell.
        if (CheckFieldChange(row, column, text) == FieldRefusal::None) {
            row.cells[static_cast<std::size_t>(column)] = std::move(text);
            return;
        }
        if (!problems_) {
            problems_ = true;
            add(lang_.label(18) + " !!!!", true);
        }
        add(lang_.label(0) + " " + row.cell(ColN) + " : " + place + " - " +
            lang_.caption(CapNotRewritten, "left as it was: a brace of the line ties this field to another field"));
    }

    void rewriteRow(DialogRow& row)
    {
        if (row.isCommentRow()) return;
        const std::string& R = row.cell(ColR);
        // An empty cell, 0 and negative values are not referable and stay untouched without a
        // report.
        if (int old = StrToIntOr(R); referable(old)) {
            // A 0 from the map means that no row had this number, so the reference is kept and
            // reported.
            if (long long now = map_[static_cast<std::size_t>(old)]) put(row, ColR, IntToText(now), "Respone Line");
            else problem(row, "Respone Line", R);
        }
        if (o_.rewriteGenerated) {
            rewriteGenerated(row, ColText);
            rewriteGenerated(row, ColG);
        }
        if (o_.rewriteResults) rewriteResults(row);
    }

    void rewriteGenerated(DialogRow& row, Column column)
    {
        const std::string& text = row.cell(column);
        // The length test comes first so that both leading characters exist. The letter must be a
        // capital.
        if (text.size() <= 2 || text[1] != ':' || (text[0] != 'G' && text[0] != 'M')) return;
        // A copy, so the pieces below do not depend on the cell that `put` may replace.
        const std::string rest = text.substr(2);
        const auto items = ListItems(rest);
        if (text[0] == 'G') {
            std::string rebuilt = "G:";
            for (std::string item : items) {
                // In a "G:" item the second word is the line number. If 5 became 20 and 7 became
                // 30, "G:100 5,101 7" turns into "G:100 20,101 30 ".
                std::string second = WordAt(item, 2);
                if (int old = StrToIntOr(second); referable(old)) {
                    // A rewritten item keeps its first word and the new number; words after the
                    // second are dropped. An item without a known number is copied as it was.
                    if (long long now = map_[static_cast<std::size_t>(old)]) item = firstWord(item) + " " + IntToText(now);
                    else problem(row, lang_.label(27) + " G:", second);
                }
                rebuilt += item;
                rebuilt += ',';
            }
            // The comma after the last item becomes a blank. With no items the text is just "G:"
            // and stays so.
            if (rebuilt.back() == ',') rebuilt.back() = ' ';
            put(row, column, std::move(rebuilt), lang_.label(27) + " G:");
            return;
        }
        // In an "M:" text the second list item is the line number. An absent one is empty, reads
        // as -1 and ends the work below, so `items[0]` exists whenever it is used.
        const std::string second = items.size() > 1 ? items[1] : std::string();
        int old = StrToIntOr(second);
        if (!referable(old)) return;
        long long now = map_[static_cast<std::size_t>(old)];
        if (!now) {
            problem(row, lang_.label(27) + " M:", second);
            return;
        }
        // Items after the second one stay as they were.
        std::string tail;
        // The tail is cut from the raw text to keep its blanks and empty items. For "M:1,5,x" the
        // second comma is at index 3 of `rest`, the tail is ",x", and with 5 now 20 the result is
        // "M:1,20,x".
        if (std::size_t c1 = rest.find(','); c1 != std::string::npos)
            if (std::size_t c2 = rest.find(',', c1 + 1); c2 != std::string::npos) tail = rest.substr(c2);
        put(row, column, "M:" + items[0] + "," + IntToText(now) + tail, lang_.label(27) + " M:");
    }

    void rewriteResults(DialogRow& row)
    {
        const std::string& result = row.cell(ColResult);
        if (result.size() <= 2) return;
        std::string rebuilt;
        bool first = true;
        for (std::string item : ListItems(result)) {
            std::string code = item.substr(0, std::min<std::size_t>(2, item.size()));
            if (code == "jo" || code == "et" || code == "uw") {
                // For these codes the second operand is the line number: with 5 now 20, "jo0 5"
                // becomes "jo0 20".
                int old = StrToIntOr(CodeOperand(item, 2));
                if (referable(old)) {
                    if (long long now = map_[static_cast<std::size_t>(old)])
                        item = code + CodeOperand(item, 1) + " " + IntToText(now);
                    else
                        problem(row, lang_.label(28) + " " + code, IntToText(old));
                }
            }
            // A flag is used rather than a test for empty text, because an empty first item still
            // needs its comma.
            if (!first) rebuilt += ',';
            rebuilt += item;
            first = false;
        }
        // Skipping an equal text avoids a needless refusal in the report. Blanks after commas and
        // empty items at the end are lost in rebuilding, so the text can differ without any new
        // number.
        if (rebuilt != result) put(row, ColResult, std::move(rebuilt), lang_.label(28));
    }

    void listQuests()
    {
        bool heading = false;
        for (int r = 1; r < grid_.rowCount(); ++r) {
            const DialogRow& row = grid_.row(r);
            const std::string& text = row.cell(ColText);
            if (text.size() <= 2 || text.compare(0, 2, "Q:") != 0) continue;
            // The leading zeros let only plain digits pass: "12" reads as 0012, while a sign, a
            // "$" or a blank now stands in the middle and gives -1.
            int quest = StrToIntOr("00" + text.substr(2));
            if (quest <= 0) continue;
            if (!heading) {
                heading = true;
                add(lang_.label(29) + " :", true);
            }
            // The cell already holds the new line number.
            add(IntToText(quest) + " " + lang_.label(30) + " " + row.cell(ColN));
        }
    }

    DialogGrid& grid_;
    const RenumberOptions& o_;
    const LanguageTables& lang_;
    std::vector<long long> map_;  // new number by old number; 0: no row had it
    std::vector<ReportLine> report_;
    bool problems_ = false;
};

} // namespace

std::vector<ReportLine> RenumberDialog(DialogGrid& grid, const RenumberOptions& options,
                                       const LanguageTables& language)
{
    return Renumberer(grid, options, language).run();
}

} // namespace parleyer
