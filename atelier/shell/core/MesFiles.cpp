// Reading and replacing message-file entries.
#include "atelier/shell/core/MesFiles.h"

#include <cstdio>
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
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '{') return false;
    std::size_t p = i + 1;
    if (p < line.size() && line[p] == '-') ++p;
    std::size_t d = p;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
    return p > d && p + 1 < line.size() && line[p] == '}' && line[p + 1] == '{';
}

std::string joinCrLf(const std::vector<std::string>& lines)
{
    std::string out;
    std::size_t total = 0;
    for (const auto& l : lines) total += l.size() + 2;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// Rewrites the message file with every live line holding the key of n replaced. The new
// content is written whole (temporary file renamed over the original), so a failure leaves
// the file as it was. `multiline` also drops the old entry's continuation lines.
bool replaceEntryLines(const std::filesystem::path& file, std::int32_t n, const std::string& replacement,
                       bool multiline)
{
    auto data = requireMesFile(file);
    // The lines the readers would find the entry on (the index leaves comments out).
    std::vector<std::int32_t> keyLines;
    if (auto it = data->keyLines.find(n); it != data->keyLines.end()) keyLines = it->second;
    const auto& in = data->lines;
    std::vector<std::string> out;
    out.reserve(in.size());
    bool replaced = false;
    std::size_t nextKey = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const std::string& line = in[i];
        while (nextKey < keyLines.size() && static_cast<std::size_t>(keyLines[nextKey]) < i) ++nextKey;
        if (nextKey == keyLines.size() || static_cast<std::size_t>(keyLines[nextKey]) != i) {
            out.push_back(line);
            continue;
        }
        out.push_back(replacement);
        replaced = true;
        if (!multiline) continue;
        // The entry goes on until the line holding its closing brace. An entry that never closes
        // ends before the next entry line (or at the end of the file), so no other entry is lost.
        std::string rest = line;
        std::size_t b = rest.find('}');
        if (b != std::string::npos) rest.erase(b, 1);
        if (rest.find('}') != std::string::npos) continue;
        std::size_t j = i + 1;
        while (j < in.size()) {
            if (startsEntry(in[j])) break;
            bool closes = in[j].find('}') != std::string::npos;
            ++j;
            if (closes) break;
        }
        i = j - 1;
    }
    if (!replaced) return false;
    std::filesystem::path target = platform::resolveCase(file);
    platform::writeFileAtomic(target, (data->byteOrderMark ? "\xEF\xBB\xBF" : "") + joinCrLf(out));
    forgetMesFile(target);
    return true;
}

} // namespace

std::string mesEntryText(const MesFileData& data, std::int32_t n, std::int32_t from, std::int32_t* foundLine,
                         MesRemark remark)
{
    std::int32_t at = data.firstKeyLine(n, from);
    if (at < 0) return {};
    // Take the line apart: every "{" goes, the first "}" separates the number from the text,
    // every other "}" goes.
    std::string s = removeAll(data.lines[static_cast<std::size_t>(at)], '{');
    std::size_t sep = s.find('}');
    std::string number = mesFieldValue(std::string_view(s).substr(0, sep));
    std::string text = mesFieldValue(removeAll(std::string_view(s).substr(sep + 1), '}'));
    std::size_t hash = remark == MesRemark::Cut ? text.find('#') : std::string::npos;
    if (hash != std::string::npos) text.erase(hash);
    if (number.empty() || text.empty() || number != std::to_string(n)) return {};
    if (foundLine) *foundLine = at;
    return text;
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
        start = MesSequentialLine < 0 ? 0 : MesSequentialLine;
        if (static_cast<std::size_t>(start) >= data->lines.size()) return {};
    }
    std::int32_t at = -1;
    std::string text = mesEntryText(*data, n, start, &at);
    if (!text.empty() && sequential) MesSequentialLine = at;
    return text;
}

std::string ReadMesEntryMultiline(const std::filesystem::path& file, std::int32_t n, bool cutComment)
{
    auto data = requireMesFile(file);
    std::int32_t at = data->firstKeyLine(n, 0);
    if (at < 0) return {};
    const auto& lines = data->lines;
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
    std::size_t further = body.find('{');
    if (further != std::string_view::npos) body = body.substr(0, further);
    std::string result = mesFieldValue(body);
    if (cutComment && result.find("//") != std::string::npos) result.erase(result.find('/'));
    return result;
}

bool ReplaceMesLine(const std::filesystem::path& file, std::int32_t n, const std::string& newLine)
{
    return replaceEntryLines(file, n, newLine, false);
}

bool ReplaceMesEntryMultiline(const std::filesystem::path& file, std::int32_t n, const std::string& newText)
{
    return replaceEntryLines(file, n, newText, true);
}

void LoadEffectList(std::vector<std::string>& list)
{
    showProgress("Loading Effects ...");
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
        if (static_cast<std::size_t>(MesSequentialLine) >= data->lines.size()) break;
        std::int32_t at = -1;
        std::string text = mesEntryText(*data, k, MesSequentialLine, &at);
        if (text.empty()) continue;
        MesSequentialLine = at;
        if (text.find("//") == std::string::npos) continue;
        text = removeAll(text, '\t');
        std::size_t b = 0, e = text.size();
        while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
        while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%.4d: ", k);
        list.push_back(prefix + text.substr(b, e - b));
    }
}

} // namespace atelier
