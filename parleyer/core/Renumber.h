// Renumbering a dialog: every row gets a new line number (in even steps, or speaker lines at
// multiples of a block size), then every reference to a line number (responses, "G:" and "M:"
// generated-dialog texts, the results jo, et and uw) is rewritten to name the same line as
// before. References to numbers that no row had are left alone and listed in the report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "parleyer/core/Config.h"
#include "parleyer/core/DialogFile.h"

namespace parleyer {

struct RenumberOptions {
    bool blocks = false;         // speaker lines start at multiples of `block`
    int step = 1;
    int block = 10;
    bool rewriteGenerated = true;  // "G:" and "M:" texts
    bool rewriteResults = true;    // jo, et, uw
    bool listQuests = true;        // "Q:" texts in the report
};

// The options as the dialog's edits give them; nothing when they are out of range (step 1 to
// 99; in blocks mode a block of 1 to 99 and a step below it).
std::optional<RenumberOptions> ReadRenumberOptions(bool blocks, const std::string& stepEdit,
                                                   const std::string& blockStepEdit,
                                                   const std::string& blockEdit, bool rewriteGenerated,
                                                   bool rewriteResults, bool listQuests);

struct ReportLine {
    std::string text;
    bool bold = false;
};

// Renumbers the grid and returns the report, line by line.
std::vector<ReportLine> RenumberDialog(DialogGrid& grid, const RenumberOptions& options,
                                       const LanguageTables& language);

} // namespace parleyer
