// Reading and replacing message-file entries.
#include "atelier/shell/core/MesFiles.h"

#include <cstdio>
#include <string_view>
#include <system_error>

#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/State.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

namespace {

std::string removeAll(std::string_view s, char c)
{
    std::string out;
    out.reserve(s.size());
    for (char x : s)
        if (x != c) out += x;
    return out;
}

// An entry start at the beginning of a line: "{digits}{" after optional blanks.
bool startsEntry(const std::string& line)
{
    // A minus sign may stand before the digits, so "  {-12}{" passes. "{}{" fails because p > d
    // asks for at least one digit, and "{12} {" fails because the second brace must follow at
    // once.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '{') return false;
    std::size_t p = i + 1;
    if (p < line.size() && line[p] == '-') ++p;
    std::size_t d = p;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
    return p > d && p + 1 < line.size() && line[p] == '}' && line[p + 1] == '{';
}

// The bytes that end line i ("\r\n", "\n" or nothing on a last line without one).
std::string_view lineEnd(const MesFileData& d, std::size_t i)
{
    const auto& s = d.spans[i];
    // The view is taken over d.raw itself: a substr of the string would be a temporary that dies
    // on return. The result is valid only as long as d is.
    return std::string_view(d.raw).substr(s.end, s.next - s.end);
}

// The line end an edit writes inside an entry: the entry's own, else the file's first, else CR LF.
std::string entryLineEnd(const MesFileData& d, const MesEntry& e)
{
    // Only the entry's first line is asked. It has no line end when the entry stands on an
    // unfinished last line, and then the first line of the file that has one decides.
    std::string_view own = lineEnd(d, static_cast<std::size_t>(e.first));
    if (!own.empty()) return std::string(own);
    for (std::size_t i = 0; i < d.spans.size(); ++i)
        if (!lineEnd(d, i).empty()) return std::string(lineEnd(d, i));
    return "\r\n";
}

// Text whose line breaks (CR LF or LF) are written as `eol`.
std::string withLineEnds(const std::string& text, const std::string& eol)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The pair counts as one break, so the LF is skipped here or it would be written a second
        // time. A carriage return without an LF is copied as it is.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += eol;
            ++i;
        } else if (text[i] == '\n') {
            out += eol;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

namespace {

// Takes an entry line apart: every "{" goes, the first "}" separates the number from the text,
// every other "}" goes; the quoting rule, then "#" ends the text unless it is kept. Empty unless
// the number part is n exactly and the text is not empty.
std::string takeApart(std::string_view line, std::int32_t n, MesRemark remark)
{
    // Text behind the closing brace stays in the result: "{50}{Fire} // big" becomes "50}Fire} //
    // big", which splits into "50" and "Fire // big". LoadEffectList relies on this to see the
    // remark.
    std::string s = removeAll(line, '{');
    std::size_t sep = s.find('}');
    std::string number = mesFieldValue(std::string_view(s).substr(0, sep));
    std::string text = mesFieldValue(removeAll(std::string_view(s).substr(sep + 1), '}'));
    std::size_t hash = remark == MesRemark::Cut ? text.find('#') : std::string::npos;
    if (hash != std::string::npos) text.erase(hash);
    // The number comes from the first brace of the line, so a key that stands second on its line
    // yields nothing here.
    if (number.empty() || text.empty() || number != std::to_string(n)) return {};
    return text;
}

} // namespace

std::string mesEntryText(const MesFileData& data, std::int32_t n, std::int32_t from, std::int32_t* foundLine,
                         MesRemark remark)
{
    // Only the first line found with the key is tried. When it gives no text, later lines are not
    // searched and foundLine keeps its old value.
    std::int32_t at = data.firstKeyLine(n, from);
    if (at < 0) return {};
    std::string text = takeApart(data.lines[static_cast<std::size_t>(at)], n, remark);
    if (!text.empty() && foundLine) *foundLine = at;
    return text;
}

namespace {

// The multi-line reader on a parsed file.
std::string multilineOf(const MesFileData& data, std::int32_t n, bool cutComment)
{
    std::int32_t at = data.firstKeyLine(n, 0);
    if (at < 0) return {};
    const auto& lines = data.lines;
    // The first pair of braces goes, so the number is left bare in front of the text.
    // "{101}{Hello" followed by "world}" becomes "101{Hello", then "101{Hello", CR LF, "world}",
    // and at last "Hello", CR LF, "world".
    std::string text = lines[static_cast<std::size_t>(at)];
    std::size_t p = text.find('{');
    if (p != std::string::npos) text.erase(p, 1);
    p = text.find('}');
    if (p != std::string::npos) text.erase(p, 1);
    // Gather continuation lines up to the closing brace; an entry that never closes ends
    // with the file.
    for (std::size_t i = static_cast<std::size_t>(at) + 1;
         text.find('}') == std::string::npos && i < lines.size(); ++i) {
        text += "\r\n";
        text += lines[i];
    }
    p = text.find('}');
    if (p != std::string::npos) text.erase(p, 1);
    std::size_t open = text.find('{');
    std::string_view body = open == std::string::npos ? std::string_view() : std::string_view(text).substr(open + 1);
    // Cuts off an entry that was gathered by mistake: when entry 101 never closes, the brace in a
    // following "{102}{B}" line ends the gathering, and its opening brace marks where the foreign
    // text begins.
    std::size_t further = body.find('{');
    if (further != std::string_view::npos) body = body.substr(0, further);
    std::string result = mesFieldValue(body);
    if (cutComment && result.find("//") != std::string::npos) result.erase(result.find('/'));
    return result;
}

std::string fileNameOf(const std::filesystem::path& p)
{
    return p.filename().string();
}

} // namespace

// The phrases have no capital and no full stop because lockedText and apply set them into the
// middle of a sentence.
std::string mesEntryStateText(MesEntryState state)
{
    switch (state) {
    case MesEntryState::Writable: return "it can be written";
    case MesEntryState::Missing: return "no line holds it";
    case MesEntryState::Repeated: return "its number stands on more than one line";
    case MesEntryState::SharedLine: return "its line holds a second entry number";
    case MesEntryState::Unclosed: return "its closing brace does not come before the next entry";
    case MesEntryState::MixedLineEnds: return "its lines end in different ways";
    }
    return {};
}

// Both pointers start on the same parse. read_ stays on what was read from disk while apply moves
// data_ on to edited text. Since data is moved from for data_, read_ has to be initialized first,
// which depends on the order the members are declared in.
MesFile::MesFile(const std::filesystem::path& file, std::shared_ptr<const MesFileData> data)
    : path_(file), read_(data), data_(std::move(data))
{
}

MesFile::MesFile(const std::filesystem::path& file) : MesFile(file, requireMesFile(file)) {}

// A null result from loadMesFile becomes nullopt, but an IoError it throws goes on to the caller.
std::optional<MesFile> MesFile::open(const std::filesystem::path& file)
{
    auto data = loadMesFile(file);
    if (!data) return std::nullopt;
    return MesFile(file, std::move(data));
}

std::string MesFile::text(std::int32_t n, std::int32_t from, std::int32_t* foundLine, MesRemark remark) const
{
    return mesEntryText(*data_, n, from, foundLine, remark);
}

std::string MesFile::ownText(std::int32_t n, MesRemark remark) const
{
    const std::int32_t at = data_->firstKeyLine(n, 0);
    if (at < 0) return {};
    std::string_view line = data_->lines[static_cast<std::size_t>(at)];
    const std::string key = mesSearchKey(n);
    // The search starts behind the key, whose number has a closing brace of its own. For entry 5
    // in "{5}{Hi} {6}{Yo}" the line is cut to "{5}{Hi}" and gives "Hi", where text() would take in
    // the rest of the line too.
    const std::size_t close = line.find('}', line.find(key) + key.size());
    return takeApart(line.substr(0, close == std::string_view::npos ? line.size() : close + 1), n, remark);
}

std::string MesFile::multilineText(std::int32_t n, bool cutComment) const
{
    return multilineOf(*data_, n, cutComment);
}

// Finds the span of lines an edit may replace, and the one reason that forbids it. The body is
// always joined with CR LF, whatever the file uses, so compare it only with text brought to the
// same form.
MesEntry MesFile::entry(std::int32_t n) const
{
    const MesFileData& d = *data_;
    MesEntry e;
    auto it = d.keyLines.find(n);
    if (it == d.keyLines.end() || it->second.empty()) return e;
    e.first = it->second.front();
    e.state = it->second.size() > 1 ? MesEntryState::Repeated : MesEntryState::Writable;
    // The first reason found stays: a repeated number is still reported as repeated when its line
    // is shared or its brace is missing.
    auto demote = [&e](MesEntryState s) {
        if (e.state == MesEntryState::Writable) e.state = s;
    };
    const std::size_t first = static_cast<std::size_t>(e.first);
    if (d.keysOnLine[first] > 1) demote(MesEntryState::SharedLine);
    const std::string key = mesSearchKey(n);
    const std::string& line = d.lines[first];
    const std::size_t bodyStart = line.find(key) + key.size();
    const std::size_t close = line.find('}', bodyStart);
    if (close != std::string::npos) {
        e.body = line.substr(bodyStart, close - bodyStart);
        e.tail = line.substr(close + 1);
        e.last = e.first;
        return e;
    }
    // The text goes on over the next lines up to the one holding the closing brace; a line that
    // starts or holds another entry first means the entry never closed.
    e.body = line.substr(bodyStart);
    std::size_t j = first + 1;
    for (; j < d.lines.size(); ++j) {
        const std::string& next = d.lines[j];
        if (d.keysOnLine[j] > 0 || startsEntry(next)) break;
        const std::size_t c = next.find('}');
        e.body += "\r\n";
        // When c is npos the whole line is taken. "{7}{One" and "two} // x" give the body "One",
        // CR LF, "two" and the tail " // x".
        e.body += next.substr(0, c);
        if (c != std::string::npos) {
            e.tail = next.substr(c + 1);
            break;
        }
    }
    // The loop tests for another entry before it looks for the brace, so a line that closed this
    // entry can't meet these conditions. Here j is the line that broke in, or the end of the file,
    // and the entry ends one line above it.
    if (j >= d.lines.size() || d.keysOnLine[j] > 0 || startsEntry(d.lines[j])) {
        e.last = static_cast<std::int32_t>(j) - 1;
        demote(MesEntryState::Unclosed);
        return e;
    }
    e.last = static_cast<std::int32_t>(j);
    // The closing line is left out: its line end lies behind the entry, and apply keeps it
    // untouched.
    for (std::size_t i = first + 1; i < j; ++i)
        if (lineEnd(d, i) != lineEnd(d, first)) demote(MesEntryState::MixedLineEnds);
    return e;
}

std::string MesFile::lockedText(std::int32_t n, const std::string& why) const
{
    return "Entry " + std::to_string(n) + " of \"" + fileNameOf(path_) + "\" cannot be written where it stands: " +
           why + ". Nothing was saved; mend it in the file itself.";
}

// Keeps whatever follows the closing brace, such as a remark. The overload with a tail replaces
// it, and an empty tail removes it.
void MesFile::setEntry(std::int32_t n, const std::string& body)
{
    const MesEntry e = entry(n);
    apply(n, e, {}, body, e.tail);
}

void MesFile::setEntry(std::int32_t n, const std::string& body, const std::string& tail)
{
    apply(n, entry(n), {}, body, tail);
}

// The text must be the entry's whole lines, key included. An empty text doesn't remove the entry:
// apply then rebuilds it with an empty body and tail.
void MesFile::replaceEntryLines(std::int32_t n, const std::string& text)
{
    apply(n, entry(n), text, {}, {});
}

// `lines` replaces the entry's lines whole when not empty; otherwise the entry is rebuilt from
// what stood before its key, the key, `body`, the closing brace and `tail`.
void MesFile::apply(std::int32_t n, const MesEntry& e, const std::string& lines, const std::string& body,
                    const std::string& tail)
{
    if (!e.writable()) throw MesEntryLocked(lockedText(n, mesEntryStateText(e.state)));
    const MesFileData& d = *data_;
    const std::string eol = entryLineEnd(d, e);
    const auto& firstSpan = d.spans[static_cast<std::size_t>(e.first)];
    const auto& lastSpan = d.spans[static_cast<std::size_t>(e.last)];
    std::string replacement;
    // This parse looks for foreign keys only. Lines that lack n, or hold it twice, are refused
    // further down when the result is read back.
    if (!lines.empty()) {
        // New lines that hold another entry's key would add or repeat that entry.
        const auto own = parseMesText(lines);
        for (const auto& [k, at] : own->keyLines)
            if (k != n)
                throw MesEntryLocked(lockedText(n, "the new text holds entry " + std::to_string(k) + " too"));
        replacement = withLineEnds(lines, eol);
    } else {
        const std::string& keyLine = d.lines[static_cast<std::size_t>(e.first)];
        const std::string key = mesSearchKey(n);
        replacement = keyLine.substr(0, keyLine.find(key)) + key + withLineEnds(body, eol) + "}" + withLineEnds(tail, eol);
    }
    // Only the bytes from the start of the first line to the end of the last are replaced. The
    // last line's own line end is in the part kept, so the replacement needs none.
    std::string raw = d.raw.substr(0, firstSpan.begin) + replacement + d.raw.substr(lastSpan.end);
    auto edited = parseMesText(std::move(raw));
    // What was written must read back as one entry in one place, or nothing is changed.
    const MesFile check(path_, edited);
    const MesEntry again = check.entry(n);
    if (!again.writable())
        throw MesEntryLocked(lockedText(n, "the new text would not read back (" + mesEntryStateText(again.state) + ")"));
    // A body "a}b" for entry 5 is written as "{5}{a}b}" and reads back as the body "a" with the
    // tail "b}", so it is refused. A tail with a line break fails too, since a tail is read from
    // one line.
    if (lines.empty() && (again.body != withLineEnds(body, "\r\n") || again.tail != tail))
        throw MesEntryLocked(lockedText(n, "the new text holds a brace and would not read back as it was written"));
    // d refers into the old parse, which this assignment may free, so d must not be used after it.
    if (edited->raw != d.raw) data_ = std::move(edited);  // the same bytes again change nothing
}

void MesFile::checkSave() const
{
    if (!changed()) return;
    const std::filesystem::path target = platform::resolveCase(path_);
    auto onDisk = loadMesFile(target);
    // The bytes are compared, not a file time. A file that can't be found any more counts as
    // changed.
    if (!onDisk || onDisk->raw != read_->raw)
        throw platform::IoError("\"" + fileNameOf(path_) +
                                "\" was changed by another program since it was read; nothing was saved.");
    platform::checkWritable(target);
}

void MesFile::save()
{
    if (!changed()) return;
    checkSave();
    const std::filesystem::path target = platform::resolveCase(path_);
    platform::writeFileAtomic(target, data_->raw);
    forgetMesFile(target);
    // Moved on only after the write succeeded. If the write throws, the edit is still pending, and
    // later checks still compare the disk with what was read.
    read_ = data_;
}

void saveMesFiles(std::initializer_list<MesFile*> files)
{
    // All files are checked before the first is written, so one refused file stops the whole
    // group. A write that fails in the second loop leaves the files before it saved.
    for (const MesFile* f : files) f->checkSave();
    for (MesFile* f : files) f->save();
}

std::string ReadMesEntry(const std::filesystem::path& file, std::int32_t n, bool sequential)
{
    std::shared_ptr<const MesFileData> data;
    try {
        data = loadMesFile(file);
    } catch (const platform::IoError&) {
        return {};
    }
    if (!data) return {};
    std::int32_t start = 0;
    if (sequential) {
        // The search goes on from the line of the last hit, so numbers must be asked for in file
        // order: one that stands only further up is not found.
        start = MesSequentialLine < 0 ? 0 : MesSequentialLine;
        if (static_cast<std::size_t>(start) >= data->lines.size()) return {};
    }
    std::int32_t at = -1;
    std::string text = mesEntryText(*data, n, start, &at);
    // A miss leaves the place where it was, so an absent number doesn't spoil the look-ups after
    // it.
    if (!text.empty() && sequential) MesSequentialLine = at;
    return text;
}

std::string ReadMesEntryMultiline(const std::filesystem::path& file, std::int32_t n, bool cutComment)
{
    // The temporary pointer keeps the data alive until the call is over, which is enough because
    // the result is a string of its own.
    return multilineOf(*requireMesFile(file), n, cutComment);
}

bool ReplaceMesLine(const std::filesystem::path& file, std::int32_t n, const std::string& newLine)
{
    MesFile f(file);
    // Only a missing entry gives false. One that exists but can't be written makes
    // replaceEntryLines throw MesEntryLocked.
    if (f.state(n) == MesEntryState::Missing) return false;
    f.replaceEntryLines(n, newLine);
    f.save();
    return true;
}

bool ReplaceMesEntryMultiline(const std::filesystem::path& file, std::int32_t n, const std::string& newText)
{
    // An entry's lines are replaced from first to last in either case, so a text of several lines
    // needs no other path.
    return ReplaceMesLine(file, n, newText);
}

void LoadEffectList(std::vector<std::string>& list)
{
    showProgress("Loading Effects ...");
    // Cleared before the file is read, so a failed read leaves an empty list and not the old one.
    list.clear();
    MesSequentialLine = 0;
    // One read of the file for the whole pass; each look-up keeps ReadMesEntry's sequential rule.
    std::shared_ptr<const MesFileData> data;
    try {
        data = loadMesFile(projectPath("Conf\\effect.mes"));
    } catch (const platform::IoError&) {
    }
    if (!data) return;
    for (std::int32_t k = 50; k <= EffectCount; ++k) {
        // True only for a file without lines, as every later value is a line where a text was
        // found.
        if (static_cast<std::size_t>(MesSequentialLine) >= data->lines.size()) break;
        std::int32_t at = -1;
        std::string text = mesEntryText(*data, k, MesSequentialLine, &at);
        if (text.empty()) continue;
        MesSequentialLine = at;
        if (text.find("//") == std::string::npos) continue;
        text = removeAll(text, '\t');
        // The cast matters where char is signed: bytes from 0x80 up would be negative and be
        // trimmed as blanks.
        std::size_t b = 0, e = text.size();
        while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
        while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
        char prefix[16];
        // At least four digits, so effect 50 with the text " Fire // big " is listed as "0050:
        // Fire // big". The largest 32-bit number takes 13 bytes with the end mark and fits.
        std::snprintf(prefix, sizeof prefix, "%.4d: ", k);
        list.push_back(prefix + text.substr(b, e - b));
    }
}

} // namespace atelier
