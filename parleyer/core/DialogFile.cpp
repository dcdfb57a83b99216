// Reading and writing dialog files through the grid.
#include "parleyer/core/DialogFile.h"

#include <algorithm>

#include "parleyer/core/Misc.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace parleyer {

bool DialogRow::fieldsEmpty() const
{
    for (int c = ColN; c <= ColResult; ++c)
        if (!cells[static_cast<std::size_t>(c)].empty()) return false;
    return true;
}

bool DialogRow::allEmpty() const
{
    return fieldsEmpty() && cells[ColComment].empty();
}

bool DialogRow::isCommentRow() const
{
    if (!fieldsEmpty()) return false;
    if (commentOnly) return true;
    // A comment typed into an empty row: its comment line is what a save writes and a reading
    // gives back as a row of its own (or refuses, before a line without a comment).
    return !cells[ColComment].empty() && (!source || source->empty());
}

bool isPlayerLine(const DialogRow& row)
{
    return !WordAt(row.cell(ColI), 1).empty();
}

bool isCommentLine(const std::string& line)
{
    return line.size() > 2 && line[0] == '/' && line[1] == '/';
}

bool isDialogLine(const std::string& line)
{
    return !isCommentLine(line) && !GetBraceField(line, 1).empty();
}

bool hasBrace(std::string_view text)
{
    return text.find_first_of("{}") != std::string_view::npos;
}

bool isInsideEarlierField(const DialogRow& row, Column column)
{
    // Each "{" of a field opens one of the fields after it, as writing the fields does.
    std::size_t k = 0;
    const auto target = static_cast<std::size_t>(column);
    while (k < target) {
        const std::string& field = row.cells[k];
        const std::size_t next = k + 1 + static_cast<std::size_t>(std::count(field.begin(), field.end(), '{'));
        if (next > target) return true;
        k = next;
    }
    return false;
}

FieldRefusal CheckFieldChange(const DialogRow& row, Column column, std::string_view text)
{
    const std::string& old = row.cells[static_cast<std::size_t>(column)];
    if (old == text) return FieldRefusal::None;
    // The reader splits lines at line feeds only: a carriage return inside a line stays in its
    // field. One that came with the file may stay; a new one would be a line break typed in.
    if (text.find('\n') != std::string_view::npos ||
        std::count(text.begin(), text.end(), '\r') > std::count(old.begin(), old.end(), '\r'))
        return FieldRefusal::LineBreak;
    if (column == ColComment) return FieldRefusal::None;
    if (isInsideEarlierField(row, column)) return FieldRefusal::InsideEarlierField;
    if (hasBrace(text))
        return hasBrace(row.cells[static_cast<std::size_t>(column)]) ? FieldRefusal::BraceKept : FieldRefusal::Brace;
    return FieldRefusal::None;
}

namespace {

// The fields one after the other; a "{" inside a field opens the next field, whose text the
// reader then finds inside this one, so it is skipped here.
std::string writtenFields(const DialogRow& row)
{
    std::string line;
    std::size_t k = 0;
    while (k < static_cast<std::size_t>(ColComment)) {
        const std::string& field = row.cells[k];
        line += '{';
        line += field;
        line += '}';
        k += 1 + static_cast<std::size_t>(std::count(field.begin(), field.end(), '{'));
    }
    return line;
}

// The source line with each changed field put in its place; nothing when a changed field
// cannot be put there without moving another field (it overlaps one, is missing from the
// line, or its new text holds a brace).
std::optional<std::string> splicedSource(const std::string& source, const DialogRow& row)
{
    const auto spans = BraceSpans(source);
    std::string out;
    std::size_t copied = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const BraceSpan& span = spans[k];
        const std::string& cell = row.cells[k];
        if (!span.present) {
            if (!cell.empty()) return std::nullopt;
            continue;
        }
        std::string_view old(source.data() + span.begin, span.end - span.begin);
        if (old == cell) continue;
        const bool overlapsPrevious = k > 0 && spans[k - 1].present && span.begin <= spans[k - 1].end;
        if (overlapsPrevious || hasBrace(old) || hasBrace(cell)) return std::nullopt;
        out.append(source, copied, span.begin - copied);
        out += cell;
        copied = span.end;
    }
    out.append(source, copied, std::string::npos);
    return out;
}

} // namespace

std::string RowFieldsLine(const DialogRow& row)
{
    if (row.source && isDialogLine(*row.source))
        if (auto spliced = splicedSource(*row.source, row)) return *spliced;
    return writtenFields(row);
}

DialogGrid::DialogGrid()
{
    SGClear();
}

void DialogGrid::SGClear()
{
    rows_.assign(1, DialogRow{});
    trailer_.clear();
    pendingComment_.reset();
    pendingLead_.clear();
    pendingCommentAt_ = -1;
    haveDialogLine_ = false;
}

void DialogGrid::givePendingComment(DialogRow& row)
{
    row.cells[ColComment] = pendingComment_.value_or(std::string());
    row.commentAt = pendingComment_ ? pendingCommentAt_ : -1;
    row.lead = std::move(pendingLead_);
    row.placeholder = false;
    pendingLead_.clear();
    pendingComment_.reset();
    pendingCommentAt_ = -1;
}

void DialogGrid::SGAdd(const std::string& line)
{
    bool added = false;
    if (haveDialogLine_ && !pendingComment_) {
        rows_.emplace_back();
        added = true;
    }
    if (isDialogLine(line)) {
        DialogRow& row = rows_.back();
        auto fields = BraceFields(line);
        for (std::size_t c = 0; c < fields.size(); ++c) row.cells[c] = std::move(fields[c]);
        givePendingComment(row);
        row.source = line;
        haveDialogLine_ = true;
    } else if (isCommentLine(line)) {
        if (pendingComment_) {
            // The earlier comment of a run keeps the row that waited for it; this one waits in a
            // new row.
            DialogRow& row = rows_.back();
            givePendingComment(row);
            row.commentOnly = true;
            rows_.emplace_back();
        }
        pendingLead_.push_back(line);
        pendingCommentAt_ = static_cast<int>(pendingLead_.size()) - 1;
        pendingComment_ = line.substr(2);
    } else if (added) {
        rows_.back().source = line;
    } else {
        pendingLead_.push_back(line);
    }
}

void DialogGrid::finishReading()
{
    if (pendingComment_) {
        DialogRow& row = rows_.back();
        givePendingComment(row);
        row.commentOnly = true;
    }
    trailer_ = std::move(pendingLead_);
    pendingLead_.clear();
}

void DialogGrid::loadText(std::string_view text)
{
    SGClear();
    rows_.front().placeholder = true;
    auto lines = platform::splitLines(text);
    rows_.reserve(lines.size() + 1);
    for (const auto& line : lines) SGAdd(line);
    finishReading();
}

namespace {

void appendLine(std::string& out, std::string_view line)
{
    out.append(line);
    out.append("\r\n");
}

} // namespace

std::string DialogGrid::saveText() const
{
    std::string out;
    for (const DialogRow& row : rows_) {
        if (row.placeholder && row.allEmpty() && row.lead.empty()) continue;
        const std::string& comment = row.cells[ColComment];
        for (std::size_t i = 0; i < row.lead.size(); ++i) {
            if (static_cast<int>(i) == row.commentAt) {
                // The lines between a comment and its line belong to the comment: without it
                // they would be read as empty rows.
                if (comment.empty()) break;
                appendLine(out, "//" + comment);
            } else {
                appendLine(out, row.lead[i]);
            }
        }
        if (row.commentAt < 0 && !comment.empty()) appendLine(out, "//" + comment);

        if (row.fieldsEmpty()) {
            // A comment row writes its comment line alone; an other line of the file stays as
            // it was read while nothing was typed into its row.
            if (row.isCommentRow()) continue;
            appendLine(out, row.source && !isDialogLine(*row.source) ? *row.source : std::string());
        } else {
            appendLine(out, RowFieldsLine(row));
        }
    }
    for (const auto& line : trailer_) appendLine(out, line);
    return out;
}

void DialogGrid::insertRow(int gridRow)
{
    if (gridRow < 1) gridRow = 1;
    if (gridRow > rowCount()) gridRow = rowCount();
    rows_.insert(rows_.begin() + (gridRow - 1), DialogRow{});
}

const DialogRow& DialogGrid::lastLine() const
{
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        if (!it->isCommentRow()) return *it;
    return rows_.back();
}

void DialogGrid::addNumberedRow()
{
    DialogRow row;
    row.cells[ColN] = IntToText(static_cast<long long>(StrToIntOr(lastLine().cell(ColN))) + 1);
    rows_.push_back(std::move(row));
}

int DialogGrid::deleteRows(int top, int bottom)
{
    if (top < 1) top = 1;
    if (bottom > rowCount() - 1) bottom = rowCount() - 1;
    if (bottom < top) return std::max(1, std::min(top, rowCount() - 1));
    rows_.erase(rows_.begin() + (top - 1), rows_.begin() + bottom);
    if (rows_.empty()) rows_.emplace_back();
    return std::min(top, rowCount() - 1);
}

bool DialogGrid::moveUp(int top, int bottom)
{
    if (top <= 1 || bottom > rowCount() - 1 || bottom < top) return false;
    DialogRow above = std::move(rows_[static_cast<std::size_t>(top - 2)]);
    rows_.erase(rows_.begin() + (top - 2));
    rows_.insert(rows_.begin() + (bottom - 1), std::move(above));
    return true;
}

bool DialogGrid::moveDown(int top, int bottom)
{
    if (top < 1 || bottom >= rowCount() - 1 || bottom < top) return false;
    DialogRow below = std::move(rows_[static_cast<std::size_t>(bottom)]);
    rows_.erase(rows_.begin() + bottom);
    rows_.insert(rows_.begin() + (top - 1), std::move(below));
    return true;
}

std::vector<UnwritableRow> UnwritableRows(const DialogGrid& grid)
{
    std::vector<UnwritableRow> rows;
    int waiting = 0;  // the row whose comment line waits for the next line of the file
    for (int r = 1; r < grid.rowCount(); ++r) {
        const DialogRow& row = grid.row(r);
        const bool comment = !row.cell(ColComment).empty();
        if (!row.fieldsEmpty()) {
            if (row.cell(ColN).empty()) rows.push_back({UnwritableRow::Why::NoNumber, r});
            if (!comment && waiting > 0) rows.push_back({UnwritableRow::Why::CommentMoves, waiting});
            waiting = 0;
        } else if (comment) {
            // A comment line that waited before is followed by this one: it keeps a row of its own.
            waiting = r;
        }
        // A row whose fields and comment are empty is written as an empty line (or as the other
        // line it was read from), which a waiting comment passes over.
    }
    std::stable_sort(rows.begin(), rows.end(), [](const UnwritableRow& a, const UnwritableRow& b) { return a.row < b.row; });
    return rows;
}

void LoadDlgFile(DialogGrid& grid, const std::filesystem::path& path)
{
    std::string text = platform::readFileText(path);
    grid.loadText(text);
}

void SaveDlgFile(const DialogGrid& grid, const std::filesystem::path& path)
{
    platform::writeFileAtomic(path, grid.saveText());
}

std::string CaptionForFile(const std::filesystem::path& path)
{
    std::string bytes = path.filename().string();
    // Paths typed with backslashes on another system keep them in the name.
    if (auto slash = bytes.find_last_of('\\'); slash != std::string::npos) bytes = bytes.substr(slash + 1);
    // Characters are counted in the name as the file system spells it.
    const std::u32string name = platform::fromFileName(bytes).toStdU32String();
    const std::u32string stem = name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
    auto encoded = [](const std::u32string& part) {
        return platform::toFileName(QString::fromStdU32String(part));
    };
    const std::string number = encoded(stem.substr(0, std::min<std::size_t>(5, stem.size())));
    const std::string rest = stem.size() > 5 ? encoded(stem.substr(5)) : std::string();
    return number + " - " + WordAt(rest, 1);
}

std::filesystem::path ModuleFolderFor(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) full = path;
    std::filesystem::path folder = full.parent_path();
    std::filesystem::path above = folder.parent_path();
    return above.empty() ? folder : above;
}

} // namespace parleyer
