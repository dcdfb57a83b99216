// Message-file reading for the script wording files.
#include "runeslate/core/ScriptMes.h"

#include <system_error>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace fs = std::filesystem;

namespace {

// "{number}{text}" and nothing else on the line: the number and the text, or nothing.
bool splitEntry(const std::string& line, std::string& number, std::string& text)
{
    // The length test also keeps front() and back() off an empty line. It lets a five-character
    // line such as "{5}{}" through, which the check for empty parts below refuses.
    if (line.size() < 5 || line.front() != '{' || line.back() != '}') return false;
    std::size_t close = line.find('}');
    if (close == std::string::npos || close + 1 >= line.size() || line[close + 1] != '{') return false;
    number = line.substr(1, close - 1);
    // For "{5}{Open}" the size is 9 and close is 2, so the text is the 4 characters from index 4.
    // The length cannot wrap below zero, because a '{' follows close and the line ends in '}'.
    text = line.substr(close + 2, line.size() - close - 3);
    if (number.empty() || text.empty()) return false;
    if (number.find('{') != std::string::npos || text.find_first_of("{}") != std::string::npos) return false;
    return true;
}

} // namespace

ScriptMesFile ScriptMesFile::parse(const std::string& text)
{
    ScriptMesFile file;
    for (const std::string& line : platform::splitLines(text)) {
        std::string number, body;
        if (!splitEntry(line, number, body) || !IsNumber(number)) continue;
        std::int32_t n = 0;
        try {
            // Passing IsNumber does not rule out a NumberError here; such a line is skipped before
            // it is counted.
            n = ToNumber(number);
        } catch (const NumberError&) {
            continue;
        }
        // Repeated numbers are counted too, so count() can exceed the number of entries that
        // entry() can find.
        ++file.count_;
        if (file.first_.count(n)) continue;
        file.first_[n] = ReplaceAll("\n", "\r\n", body);
    }
    return file;
}

ScriptMesFile ScriptMesFile::read(const fs::path& path)
{
    return parse(platform::readFileText(path));
}

std::optional<std::string> ScriptMesFile::entry(std::int32_t n) const
{
    auto it = first_.find(n);
    if (it == first_.end()) return std::nullopt;
    return it->second;
}

std::string MissingMesMessage(const fs::path& path)
{
    std::error_code ec;
    // With the error code, a failed lookup gives an empty path instead of throwing, and the
    // message ends after "in".
    fs::path here = fs::current_path(ec);
    return "Couldn't find \"" + path.string() + "\"\n\rI was looking for it in " + here.string();
}

std::size_t CountMesEntries(const fs::path& path, const MessageSink& errorBox)
{
    std::error_code ec;
    // A folder, or a path whose status cannot be read, also counts as missing.
    if (!fs::is_regular_file(platform::resolveCase(path), ec)) {
        if (errorBox) errorBox(MissingMesMessage(path));
        return 0;
    }
    return ScriptMesFile::read(path).count();
}

std::string GetMesEntry(std::int32_t n, const fs::path& path, const MessageSink& errorBox)
{
    std::error_code ec;
    if (!fs::is_regular_file(platform::resolveCase(path), ec) && errorBox) errorBox(MissingMesMessage(path));
    // The whole file is parsed on each call. An empty result can only mean that the number is
    // absent, since parse() takes no entry with empty text.
    return ScriptMesFile::read(path).entry(n).value_or(std::string());
}

} // namespace runeslate
