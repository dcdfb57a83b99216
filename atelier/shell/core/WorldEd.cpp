// The world-editor helpers.
#include "atelier/shell/core/WorldEd.h"

#include <algorithm>
#include <iterator>
#include <ctime>
#include <iomanip>
#include <sstream>

#include <QDateTime>
#include <QLocale>

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/Packer.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"

namespace atelier {

namespace fs = std::filesystem;

namespace {

// The path of a file below a module folder, relative to it; empty when it lies elsewhere.
fs::path relativeBelow(const fs::path& file, const fs::path& folder)
{
    fs::path rel = file.lexically_normal().lexically_relative(folder.lexically_normal());
    if (rel.empty() || *rel.begin() == "..") return {};
    return rel;
}

bool copyInto(const fs::path& file, const fs::path& destination)
{
    platform::ensureFolder(destination.parent_path());
    return platform::copyFile(file, destination, true);
}

} // namespace

void PrepareCampaignExtraction(const fs::path& atelierFolder, const fs::path& game)
{
    // The ".sh" twins stand in for the batch files where there is no cmd.exe.
    for (const char* name : {"VorlaneCampaignEditor.bat", "VorlaneCampaignEditor.txt", "RefreshMaps.bat",
                             "VorlaneCampaignEditor.sh", "RefreshMaps.sh"}) {
        fs::path from = platform::join(atelierFolder, std::string("Conf\\") + name);
        std::error_code ec;
        if (fs::exists(from, ec)) platform::copyFile(from, platform::join(game, name), true);
    }
    for (const char* name : {"Kegmaker.exe", "Mss32.dll", "binkw32.dll"})
        platform::copyFile(platform::join(atelierFolder, std::string("Pack\\Current\\") + name),
                           platform::join(game, name), false);
    // The Atelier's own packer extracts where the user has no "Kegmaker.exe"; the batch picks.
    platform::copyFile(platform::join(atelierFolder, std::string("Conf\\") + kOwnPackerProgram),
                       platform::join(game, kOwnPackerProgram), true);
    std::error_code ec;
    fs::remove(platform::join(game, kReferenceTimeFile), ec);
}

void DeleteWorkingModule(const fs::path& game)
{
    fs::path module = platform::join(game, kWorkingModule);
    std::error_code ec;
    if (fs::exists(module, ec)) platform::deleteTree(module);
    fs::remove(platform::join(game, kReferenceTimeFile), ec);
}

std::string FormatReferenceTime(std::chrono::system_clock::time_point t)
{
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &tt);
#else
    localtime_r(&tt, &local);
#endif
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

namespace {

// A moment in seconds since the epoch as a clock time, or nothing when the clock cannot hold it
// (its finer ticks reach only some centuries either side of the epoch; converting a moment beyond
// would wrap around to an unrelated one).
std::optional<std::chrono::system_clock::time_point> clockTime(long long seconds)
{
    using namespace std::chrono;
    const long long limit = duration_cast<std::chrono::seconds>(system_clock::duration::max()).count() - 1;
    if (seconds > limit || seconds < -limit) return std::nullopt;
    return system_clock::time_point(duration_cast<system_clock::duration>(std::chrono::seconds(seconds)));
}

std::optional<std::chrono::system_clock::time_point> parseOurForm(const std::string& text)
{
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    if (!in.eof()) return std::nullopt;
    const std::tm asWritten = local;
    local.tm_isdst = -1;
    std::time_t tt = std::mktime(&local);
    if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
    // The conversion carries a day beyond its month into the next ("02-30" to 2 March): a date
    // that does not exist comes back as another day and is no date at all.
    if (local.tm_year != asWritten.tm_year || local.tm_mon != asWritten.tm_mon || local.tm_mday != asWritten.tm_mday)
        return std::nullopt;
    return clockTime(static_cast<long long>(tt));
}

// The system's date-and-time forms (its short and long date with its short and long time, as a
// reference file written by the system's own date-and-time text holds them), then a few common
// numeric forms.
std::optional<std::chrono::system_clock::time_point> parseSystemForm(const std::string& text)
{
    const QString t = QString::fromStdString(text).trimmed();
    const QLocale system = QLocale::system();
    QStringList formats;
    for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) formats << system.dateTimeFormat(f);
    for (QLocale::FormatType d : {QLocale::ShortFormat, QLocale::LongFormat})
        for (QLocale::FormatType h : {QLocale::LongFormat, QLocale::ShortFormat})
            formats << system.dateFormat(d) + " " + system.timeFormat(h);
    for (const QString& f : formats) {
        QDateTime dt = system.toDateTime(t, f);
        if (dt.isValid() && !f.contains("yyyy") && dt.date().year() < 1970)
            dt = dt.addYears(100);  // a two-digit year is of this century
        if (!dt.isValid()) {
            // The same form with the year written in full.
            QString four = f;
            four.replace("yyyy", "yy").replace("yy", "yyyy");
            dt = system.toDateTime(t, four);
        }
        if (dt.isValid()) return clockTime(dt.toSecsSinceEpoch());
    }
    for (const char* f : {"dd.MM.yyyy HH:mm:ss", "dd/MM/yyyy HH:mm:ss", "M/d/yyyy h:mm:ss AP", "yyyy-MM-ddTHH:mm:ss",
                          "yyyy/MM/dd HH:mm:ss"}) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return clockTime(dt.toSecsSinceEpoch());
    }
    return std::nullopt;
}

} // namespace

std::optional<std::chrono::system_clock::time_point> ParseReferenceTime(const std::string& text)
{
    if (auto ours = parseOurForm(text)) return ours;
    return parseSystemForm(text);
}

std::vector<fs::path> ListFilesFoldersLast(const fs::path& folder, const std::string& mask)
{
    std::vector<fs::path> out;
    auto byName = [](const fs::path& a, const fs::path& b) {
        QString x = QString::fromStdString(a.filename().string()), y = QString::fromStdString(b.filename().string());
        int c = x.compare(y, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : x < y;
    };
    // Depth first without recursion: a folder's files, then each subfolder in name order.
    std::vector<fs::path> pending{platform::resolveCase(folder)};
    while (!pending.empty()) {
        fs::path dir = pending.back();
        pending.pop_back();
        std::vector<fs::path> files, folders;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code tc;
            if (it->is_symlink(tc) && it->is_directory(tc)) continue;  // no loops through links
            if (it->is_directory(tc))
                folders.push_back(it->path());
            else if (platform::wildcardMatch(mask, it->path().filename().string()))
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end(), byName);
        std::sort(folders.begin(), folders.end(), byName);
        out.insert(out.end(), files.begin(), files.end());
        pending.insert(pending.end(), folders.rbegin(), folders.rend());
    }
    return out;
}

SavedFilesResult SaveModifiedFiles(const fs::path& game, std::chrono::system_clock::time_point now)
{
    SavedFilesResult result;
    fs::path reference = platform::join(game, kReferenceTimeFile);
    std::error_code ec;
    if (!fs::exists(reference, ec)) {
        platform::writeLines(reference, {FormatReferenceTime(now)});
        result.firstTime = true;
        return result;
    }
    auto lines = platform::readLines(reference);
    std::string text = lines.empty() ? std::string() : lines.front();
    // The next run compares against this moment, whatever happens below.
    platform::writeLines(reference, {FormatReferenceTime(now)});
    auto since = ParseReferenceTime(text);
    if (!since) throw platform::FormatError("'" + platform::gameTextInMessage(text) + "' is not a valid date and time");

    fs::path working = platform::resolveCase(platform::join(game, kWorkingModule));
    fs::path clean = platform::join(game, kCleanModule);
    for (const fs::path& sector : platform::listRecursive(working, "*.sec")) {
        if (FileModifiedTime(sector) <= *since) continue;
        copyInto(sector, clean / relativeBelow(sector, working));
        ++result.count;
    }
    for (const fs::path& file : platform::listRecursive(working, "*")) {
        if (FileCreatedTime(file) <= *since) continue;
        copyInto(file, clean / relativeBelow(file, working));
        ++result.count;
    }
    return result;
}

int UpdateSavedFiles(const fs::path& game)
{
    fs::path working = platform::join(game, kWorkingModule);
    fs::path clean = platform::resolveCase(platform::join(game, kCleanModule));
    int count = 0;
    for (const fs::path& saved : platform::listRecursive(clean, "*")) {
        fs::path rel = relativeBelow(saved, clean);
        if (rel.empty()) continue;
        fs::path source = platform::join(working, rel.generic_string());
        std::error_code ec;
        if (!fs::is_regular_file(source, ec)) continue;
        if (FileModifiedTime(source) <= FileModifiedTime(saved)) continue;
        platform::copyFile(source, saved, true);
        ++count;
    }
    return count;
}

int ClearMapsCache(const fs::path& game)
{
    return DeleteFilesByMask(platform::join(game, "modules\\Vorlane\\maps") / "*.*");
}

bool MobCapture::accept(const std::string& text)
{
    if (text.empty() || text == last_) return false;
    if (text.size() < 2 || (text[0] != 'G' && text[0] != 'g') || text[1] != '_') return false;
    last_ = text;
    return true;
}

MobCapture::Found MobCapture::find(const std::string& text, const fs::path& game)
{
    Found found;
    auto search = [&] {
        for (const fs::path& mob : mobFiles_)
            if (mob.filename().string().find(text) != std::string::npos) found.file = mob;
    };
    // Every mob file below the game folder, but those of the stripped-down copy itself: they are
    // the copies the capture makes, and the last match would otherwise be the copy of a file
    // rather than the world editor's newer version of it.
    auto list = [&] {
        const fs::path copy = platform::resolveCase(platform::join(game, kCleanModule));
        mobFiles_.clear();
        for (fs::path& mob : ListFilesFoldersLast(game, "*.mob"))
            if (relativeBelow(mob, copy).empty()) mobFiles_.push_back(std::move(mob));
        listedGame_ = game;
        listed_ = true;
        ++listings_;
    };
    const bool fresh = !listed_ || listedGame_ != game;
    if (fresh) list();
    search();
    if (found.file.empty() && !fresh) {
        list();
        search();
    }
    found.kind = found.file.empty() ? Kind::Missing : Kind::Offer;
    return found;
}

MobCapture::Found MobCapture::poll(const std::string& text, const fs::path& game)
{
    if (!accept(text)) return {};
    return find(text, game);
}

fs::path MobCapture::placeInCopy(const fs::path& mobFile, const fs::path& game)
{
    const fs::path root = platform::resolveCase(game);
    const fs::path copy = platform::resolveCase(platform::join(game, kCleanModule));
    if (!relativeBelow(mobFile, copy).empty()) return {};  // a copy already
    // A module's file keeps its path below its module folder, the working module's as the
    // others'; any other file of the game its path below the game folder.
    fs::path rel = relativeBelow(mobFile, platform::resolveCase(platform::join(game, "modules")));
    if (std::distance(rel.begin(), rel.end()) >= 2) {
        fs::path inModule;
        for (auto it = std::next(rel.begin()); it != rel.end(); ++it) inModule /= *it;
        return platform::join(game, kCleanModule) / inModule;
    }
    rel = relativeBelow(mobFile, root);
    if (rel.empty()) return {};
    return platform::join(game, kCleanModule) / rel;
}

bool MobCapture::save(const fs::path& mobFile, const fs::path& game)
{
    const fs::path place = placeInCopy(mobFile, game);
    if (place.empty()) return false;
    return copyInto(mobFile, place);
}

} // namespace atelier
