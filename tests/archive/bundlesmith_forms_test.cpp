// Bundlesmith's windows driven through their handlers, with dialogs answered from a script.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <zlib.h>

#include "archive/core/DatLib.h"
#include "archive/core/DatPack.h"
#include "archive/core/DatSources.h"
#include "archive/forms/AddByWildcards.h"
#include "archive/forms/MainWindow.h"
#include "archive/forms/ExtractFile.h"
#include "archive/forms/FolderLists.h"
#include "archive/forms/PathRemap.h"
#include "platform/Files.h"
#include "tests/archive/dat_fixtures.h"
#include "tests/support/DatReader.h"
#include "tests/support/Environment.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using platform::MsgResult;
using testsupport::ScriptedDialogs;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// A finished archive holding the given members (name -> text), made by the library.
void makeArchive(const fs::path& archive, const std::vector<std::pair<std::string, std::string>>& members)
{
    fs::path src = archive.parent_path() / (archive.filename().string() + ".src");
    std::vector<vordat::DatAddItem> items;
    for (const auto& [name, text] : members) {
        testsupport::writeFile(platform::join(src, name), text);
        items.push_back(vordat::DatAddItemFor(name, src));
    }
    vordat::datfileheader dat;
    vordat::NewDatFile(dat, archive.string());
    vordat::AddDatFiles(dat, items);
    vordat::WriteDatDirectory(dat);
    fs::remove_all(src);
}

std::vector<std::string> entryNames(const fs::path& archive)
{
    vordat::datfileheader dat;
    vordat::OpenDatDirectory(dat, archive.string());
    return dattest::entryNames(dat);
}

QTreeWidgetItem* rowNamed(QTreeWidget* list, const QString& name, int column = 0)
{
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        if (list->topLevelItem(r)->text(column) == name) return list->topLevelItem(r);
    return nullptr;
}

std::string text(const fs::path& p)
{
    return platform::readFileText(p);
}

// Makes a new archive through the New dialog.
void newArchive(ScriptedDialogs& dlg, TForm1& form, const fs::path& archive)
{
    dlg.answerFile(q(archive));
    form.ToolButton5Click();
}

// Opens the archive through the Open dialog.
void openArchive(ScriptedDialogs& dlg, TForm1& form, const fs::path& archive)
{
    dlg.answerFile(q(archive));
    form.ToolButton4Click();
}

// Adds the files through Add > Normal, choosing them in its file dialog.
void addFiles(ScriptedDialogs& dlg, TForm1& form, std::initializer_list<fs::path> files)
{
    QStringList chosen;
    for (const fs::path& f : files) chosen << q(f);
    dlg.answerFiles(chosen);
    form.Normal1Click();
}

// Write DirTree, answering Yes to its question: finalizes the archive, or rebuilds it once a
// directory has been written in this run.
void writeDirTree(ScriptedDialogs& dlg, TForm1& form)
{
    dlg.answer(MsgResult::Yes);
    form.ToolButton3Click();
}

// The last message's text, to show beside a failed check.
std::string lastText(const ScriptedDialogs& dlg)
{
    return dlg.last() ? dlg.last()->text.toStdString() : std::string();
}

// Opens the archive through the Open dialog and finalizes it: its directory is written once
// more, so the window's next write rebuilds the archive.
void openAndFinalize(ScriptedDialogs& dlg, TForm1& form, const fs::path& archive)
{
    openArchive(dlg, form, archive);
    writeDirTree(dlg, form);
    ASSERT_TRUE(form.DirTreeWritten);
}

// The files in a folder, without the folders.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& d : fs::directory_iterator(folder))
        if (d.is_regular_file()) names.push_back(d.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The user's home folder for one test: it plays the drive root when files are added.
struct HomeFolder : testsupport::ScopedEnv {
    explicit HomeFolder(const fs::path& home) : ScopedEnv("HOME", home.string()) {}
};

} // namespace

TEST(Bundlesmith, CaptionShowsAnArchiveInAFolderWithLettersOutsideAscii)
{
    for (const char* folder : {"gamé", "игра"}) {
        TempDir tmp;
        fs::create_directories(tmp / folder);
        const fs::path archive = tmp / folder / "new.dat";
        HomeFolder home(tmp.path());
        ScriptedDialogs dlg;
        TForm1 form;
        newArchive(dlg, form, archive);
        EXPECT_EQ(form.windowTitle(), "Bundlesmith 1.0 - [" + q(archive) + "]") << folder;
    }
}

TEST(Bundlesmith, NewAddNormalAndFinalize)
{
    TempDir tmp;
    for (const char* n : {"a.mes", "b.mes", "c.mes"}) testsupport::writeFile(tmp / "mod/data" / n, std::string(n));
    fs::path archive = tmp / "new.dat";
    HomeFolder home(tmp.path());
    ScriptedDialogs dlg;
    TForm1 form;
    EXPECT_EQ(form.windowTitle(), "Bundlesmith 1.0");
    EXPECT_FALSE(form.ToolButton1->isEnabled());

    newArchive(dlg, form, archive);
    EXPECT_EQ(form.windowTitle(), "Bundlesmith 1.0 - [" + q(archive) + "]");
    EXPECT_TRUE(form.ToolButton1->isEnabled() && form.ToolButton3->isEnabled() && form.ToolButton7->isEnabled());

    addFiles(dlg, form, {tmp / "mod/data/a.mes", tmp / "mod/data/b.mes", tmp / "mod/data/c.mes"});
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 4);
    EXPECT_EQ(form.statusText(), "4 file(s) total. (display finished)");
    EXPECT_TRUE(form.UnfinishedWarningDue());

    writeDirTree(dlg, form);
    EXPECT_TRUE(dlg.saw("Dat Header written.\r\nTotal size: "));
    EXPECT_TRUE(form.DirFinalized && form.DirTreeWritten);
    EXPECT_FALSE(form.UnfinishedWarningDue());
    EXPECT_EQ(entryNames(archive),
              (std::vector<std::string>{"data", "data\\a.mes", "data\\b.mes", "data\\c.mes"}));

    QTreeWidgetItem* row = rowNamed(form.ListView1, "b.mes");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(1), "data\\");
    EXPECT_EQ(row->text(3), "5");
}

// The game reads member names in its code page (Windows-1252): a file name it can hold is stored
// in it and listed as it is; one it cannot hold is refused with a message naming it, and the
// archive is left as it was.
TEST(Bundlesmith, AddedNamesAreStoredInTheGamesCodePageOrRefused)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "mod/data/gam\u00e9.mes", std::string("e"));
    testsupport::writeFile(tmp / "mod/data/\u0438\u0433\u0440\u0430.mes", std::string("i"));
    const fs::path archive = tmp / "new.dat";
    HomeFolder home(tmp.path());
    ScriptedDialogs dlg;
    TForm1 form;
    newArchive(dlg, form, archive);

    addFiles(dlg, form, {tmp / "mod/data/gam\u00e9.mes"});
    for (const auto& asked : dlg.asked()) EXPECT_NE(asked.icon, platform::MsgIcon::Error) << asked.text.toStdString();
    EXPECT_TRUE(rowNamed(form.ListView1, QString::fromUtf8("gam\u00e9.mes")));

    const platform::Bytes before = platform::readFile(archive);
    addFiles(dlg, form, {tmp / "mod/data/\u0438\u0433\u0440\u0430.mes"});
    ASSERT_NE(dlg.last(), nullptr);
    EXPECT_EQ(dlg.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dlg.last()->text.contains(QString::fromUtf8("\u0438\u0433\u0440\u0430.mes"))) << dlg.last()->text.toStdString();
    EXPECT_EQ(platform::readFile(archive), before);
    EXPECT_FALSE(rowNamed(form.ListView1, QString::fromUtf8("\u0438\u0433\u0440\u0430.mes")));

    writeDirTree(dlg, form);
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"data", "data\\gam\xE9.mes"}));
}

TEST(Bundlesmith, CancelledNewChangesNothing)
{
    TempDir tmp;
    fs::path other = tmp / "other.dat";
    testsupport::writeFile(tmp / "src/x.mes", std::string("x"));
    ScriptedDialogs dlg;
    TForm1 form;
    newArchive(dlg, form, other);
    // The unfinished new archive is asked about first; Cancel keeps it and ends the command.
    dlg.answer(MsgResult::Cancel);
    form.ToolButton5Click();
    EXPECT_EQ(form.CurrentDat.archivePath, other.string());
    // Exit then answers No: only the file this run made is deleted.
    dlg.answer(MsgResult::No);
    form.Exit1Click();
    EXPECT_FALSE(fs::exists(other));
    EXPECT_TRUE(fs::exists(tmp / "src/x.mes"));
}

TEST(Bundlesmith, OpenWarnsAboutAppendsToAnOpenedArchiveAndNoDiscardsThem)
{
    TempDir tmp;
    fs::path archive = tmp / "game.dat";
    makeArchive(archive, {{"scr\\a.scr", "aaa"}});
    platform::Bytes original = platform::readFile(archive);
    testsupport::writeFile(tmp / "add/x.mes", std::string("x"));
    ScriptedDialogs dlg;
    TForm1 form;
    openArchive(dlg, form, archive);
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 2);
    EXPECT_TRUE(form.ToolButton1->isEnabled());
    EXPECT_FALSE(form.UnfinishedWarningDue());

    form.AddItems({vordat::DatAddItemFor("x.mes", tmp / "add")});
    EXPECT_TRUE(form.UnfinishedWarningDue());
    dlg.answer(MsgResult::No);
    dlg.answerFile(std::nullopt);
    form.ToolButton4Click();
    EXPECT_TRUE(dlg.saw("NO to discard the added files"));
    EXPECT_EQ(platform::readFile(archive), original);  // the opened archive is never deleted
}

TEST(Bundlesmith, SecondWriteRebuildsWithoutDeletedEntries)
{
    TempDir tmp;
    fs::path archive = tmp / "rb.dat";
    makeArchive(archive, {{"a\\one.mes", "1"}, {"a\\two.mes", "22"}, {"b\\three.mes", "333"}, {"root.mes", "r"}});
    ScriptedDialogs dlg;
    TForm1 form;
    ASSERT_NO_FATAL_FAILURE(openAndFinalize(dlg, form, archive));

    // Delete two rows that are not neighbours.
    QTreeWidgetItem* one = rowNamed(form.ListView1, "one.mes");
    QTreeWidgetItem* three = rowNamed(form.ListView1, "three.mes");
    ASSERT_TRUE(one && three);
    one->setSelected(true);
    three->setSelected(true);
    form.ToolButton2Click();
    EXPECT_TRUE(dlg.saw("List of files to be deleted: \r\n\r\na\\one.mes\r\nb\\three.mes\r\n"));
    EXPECT_FALSE(rowNamed(form.ListView1, "one.mes"));
    EXPECT_FALSE(rowNamed(form.ListView1, "three.mes"));
    EXPECT_TRUE(rowNamed(form.ListView1, "two.mes"));

    QTreeWidgetItem* root = rowNamed(form.ListView1, "root.mes");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(1), "\\");

    writeDirTree(dlg, form);  // rebuild
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"a", "a\\two.mes", "root.mes"}));
    EXPECT_EQ(form.statusText(), "3 file(s) total. (display finished)");
    EXPECT_EQ(form.CurrentDat.count(), 3);
    vordat::datfileheader back;
    vordat::OpenDatDirectory(back, archive.string());
    EXPECT_EQ(back.entries[1].offset, 0u);
    EXPECT_EQ(vordat::ExtractDatMember(back, 1), platform::Bytes({'2', '2'}));
}

// An entry of unknown kind is listed with its flags so it can be deleted; a damaged member is
// reported and left out; the rebuild completes.
TEST(Bundlesmith, RebuildGoesOnPastUnreadableMembers)
{
    TempDir tmp;
    platform::Bytes good = vordat::DeflateBytes(reinterpret_cast<const std::uint8_t*>("good"), 4);
    const auto g = static_cast<std::uint32_t>(good.size());
    fs::path archive = tmp / "odd.dat";
    testsupport::writeFile(archive, dattest::archiveImage(good, {{"good.mes", 2, 4, g, 0},
                                                                 {"odd.mes", 7, 4, g, 0},
                                                                 {"bad.mes", 2, 4, 999999, 0}}));
    ScriptedDialogs dlg;
    TForm1 form;
    ASSERT_NO_FATAL_FAILURE(openAndFinalize(dlg, form, archive));

    QTreeWidgetItem* odd = rowNamed(form.ListView1, "odd.mes");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->text(4), "flags 7");
    odd->setSelected(true);
    form.ToolButton2Click();
    EXPECT_FALSE(rowNamed(form.ListView1, "odd.mes"));

    dlg.answer(MsgResult::Yes);
    dlg.clear();
    form.ToolButton3Click();
    EXPECT_TRUE(dlg.saw("\"bad.mes\" could not be read"));
    EXPECT_FALSE(dlg.saw("odd.mes"));
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"good.mes"}));
    EXPECT_EQ(form.statusText(), "1 file(s) total. (display finished)");
}

// Answering No to the unfinished-archive warning deletes the new archive; whatever follows,
// the window then shows no archive.
TEST(Bundlesmith, DeletedArchiveLeavesTheWindowEmpty)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "mod/data/a.mes", std::string("a"));
    fs::path archive = tmp / "new.dat";
    for (bool viaNew : {true, false}) {
        SCOPED_TRACE(viaNew ? "New" : "Open");
        ScriptedDialogs dlg;
        TForm1 form;
        newArchive(dlg, form, archive);
        addFiles(dlg, form, {tmp / "mod/data/a.mes"});
        ASSERT_GT(form.ListView1->topLevelItemCount(), 0);

        dlg.answer(MsgResult::No);
        dlg.answerFile(std::nullopt);
        viaNew ? form.ToolButton5Click() : form.ToolButton4Click();
        EXPECT_FALSE(fs::exists(archive));
        EXPECT_EQ(form.ListView1->topLevelItemCount(), 0);
        EXPECT_EQ(form.CurrentDat.count(), 0);
        EXPECT_TRUE(form.CurrentDat.archivePath.empty());
        EXPECT_EQ(form.windowTitle(), "Bundlesmith 1.0");
        EXPECT_FALSE(form.ToolButton1->isEnabled() || form.ToolButton3->isEnabled() || form.ToolButton7->isEnabled());

        // Open asks no second question about the deleted file.
        dlg.clear();
        dlg.answerFile(std::nullopt);
        form.ToolButton4Click();
        EXPECT_EQ(dlg.asked().size(), 1u);
    }
}

TEST(Bundlesmith, ClickingTheAddButtonOpensItsMenu)
{
    TempDir tmp;
    ScriptedDialogs dlg;
    TForm1 form;
    form.show();
    newArchive(dlg, form, tmp / "a.dat");
    ASSERT_TRUE(form.ToolButton1->isEnabled());
    bool shown = false;
    QTimer::singleShot(0, &form, [&] {
        shown = form.PopupMenu1->isVisible();
        form.PopupMenu1->close();
    });
    // A click in the middle of the button, away from its arrow.
    const QPoint at(form.ToolButton1->width() / 3, form.ToolButton1->height() / 2);
    const QPoint global = form.ToolButton1->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.ToolButton1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.ToolButton1, &release);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
}

// Selected rows stand out from the others in a light and in a dark look.
TEST(Bundlesmith, SelectedRowsAreVisible)
{
    TempDir tmp;
    fs::path archive = tmp / "sel.dat";
    makeArchive(archive, {{"one.mes", "1"}, {"two.mes", "2"}});
    struct Look { const char* name; QColor base, text, highlight, highlightedText; } looks[] = {
        {"light", Qt::white, Qt::black, QColor(48, 140, 198), Qt::white},
        {"dark", QColor(30, 30, 30), QColor(230, 230, 230), QColor(42, 130, 218), Qt::black},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        ScriptedDialogs dlg;
        TForm1 form;
        QPalette palette = form.ListView1->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Base, look.base);
            palette.setColor(group, QPalette::Text, look.text);
            palette.setColor(group, QPalette::Highlight, look.highlight);
            palette.setColor(group, QPalette::HighlightedText, look.highlightedText);
        }
        form.ListView1->setPalette(palette);
        openArchive(dlg, form, archive);
        form.show();
        QTreeWidgetItem* one = rowNamed(form.ListView1, "one.mes");
        QTreeWidgetItem* two = rowNamed(form.ListView1, "two.mes");
        ASSERT_TRUE(one && two);
        one->setSelected(true);
        const QImage image = form.ListView1->viewport()->grab().toImage();
        // A point right of the short name, inside the first column.
        auto colourOf = [&](QTreeWidgetItem* row) {
            const QRect r = form.ListView1->visualItemRect(row);
            return image.pixelColor(r.left() + 180, r.center().y());
        };
        EXPECT_NE(colourOf(one), colourOf(two));
        EXPECT_EQ(colourOf(two), look.base);
    }
}

// The rebuild says which member it extracts and then adds, in order.
TEST(Bundlesmith, RebuildShowsEachMemberExtractedAndAdded)
{
    TempDir tmp;
    fs::path archive = tmp / "st.dat";
    makeArchive(archive, {{"a\\one.mes", "1"}, {"two.mes", "22"}});
    ScriptedDialogs dlg;
    TForm1 form;
    ASSERT_NO_FATAL_FAILURE(openAndFinalize(dlg, form, archive));
    QStringList seen;
    QObject::connect(&form, &TForm1::statusChanged, [&](const QString& t) {
        if (t.startsWith("Rebuilding DAT")) seen << t;
    });
    writeDirTree(dlg, form);
    EXPECT_EQ(seen, (QStringList{"Rebuilding DAT", "Rebuilding DAT ... Extracting a\\one.mes",
                                 "Rebuilding DAT ... Adding a\\one.mes", "Rebuilding DAT ... Extracting two.mes",
                                 "Rebuilding DAT ... Adding two.mes"}));
}

// Listing shows its progress at the first row and whenever a tenth of a second has passed.
TEST(Bundlesmith, ListingProgressEveryTenthOfASecond)
{
    TempDir tmp;
    fs::path archive = tmp / "many.dat";
    makeArchive(archive, {{"a.mes", "1"}, {"b.mes", "2"}, {"c.mes", "3"}, {"d.mes", "4"}});
    ScriptedDialogs dlg;
    TForm1 form;
    // A clock that moves 50 ms per reading: progress at every second row.
    std::int64_t ms = 0;
    form.progressClock = [&] { return ms += 50; };
    QStringList seen;
    QObject::connect(&form, &TForm1::statusChanged, [&](const QString& t) {
        if (t.startsWith("Displaying DAT file entries.. ")) seen << t;
    });
    openArchive(dlg, form, archive);
    EXPECT_EQ(seen, (QStringList{"Displaying DAT file entries.. 0 added, 3 remaining.",
                                 "Displaying DAT file entries.. 2 added, 1 remaining."}));
}

namespace {

// Writes the archive's ".inf" cache beside it: the count and entries of its directory.
void writeCacheBeside(const fs::path& archive)
{
    fs::path cache = archive;
    cache.replace_extension(".inf");
    testsupport::writeFile(cache, dattest::cacheOf(archive));
}

} // namespace

TEST(Bundlesmith, CacheFileListsWithoutChangingCaptionOrButtons)
{
    TempDir tmp;
    fs::path archive = tmp / "Cached.dat";
    makeArchive(archive, {{"scr\\c.scr", "cached"}});
    writeCacheBeside(archive);

    ScriptedDialogs dlg;
    TForm1 form;
    dlg.answerFile(q(tmp / "Cached.inf"), "VorDATLib Cache files (*.inf)");
    form.ToolButton4Click();
    EXPECT_EQ(form.windowTitle(), "Bundlesmith 1.0");
    EXPECT_FALSE(form.ToolButton1->isEnabled());
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 2);

    // Extraction reads the archive of the same name beside the cache.
    form.Form2->Edit1->setText(q(tmp / "out"));
    form.Form2->Button1Click();
    EXPECT_EQ(text(tmp / "out/scr/c.scr"), "cached");
}

TEST(Bundlesmith, TheChosenFilterNotTheExtensionDecidesArchiveOrCache)
{
    TempDir tmp;
    fs::path archive = tmp / "Cached.dat";
    makeArchive(archive, {{"scr\\c.scr", "cached"}});
    // The archive itself chosen with the cache filter lists through the cache beside it.
    writeCacheBeside(archive);
    {
        ScriptedDialogs dlg;
        TForm1 form;
        dlg.answerFile(q(archive), "VorDATLib Cache files (*.inf)");
        form.ToolButton4Click();
        EXPECT_EQ(form.windowTitle(), "Bundlesmith 1.0");
        EXPECT_FALSE(form.ToolButton1->isEnabled());
        EXPECT_EQ(form.ListView1->topLevelItemCount(), 2);
    }
    // An archive chosen with an archive filter opens as an archive whatever its extension.
    fs::copy_file(archive, tmp / "Copy.inf");
    for (QString filter : {"Vorlane DAT Files (*.dat)", "Both DAT and PATCH files (*.patch? *.dat)"}) {
        SCOPED_TRACE(filter.toStdString());
        ScriptedDialogs dlg;
        TForm1 form;
        dlg.answerFile(q(tmp / "Copy.inf"), filter);
        form.ToolButton4Click();
        EXPECT_EQ(form.windowTitle(), "Bundlesmith 1.0 - [" + q(tmp / "Copy.inf") + "]");
        EXPECT_TRUE(form.ToolButton1->isEnabled());
        EXPECT_EQ(form.ListView1->topLevelItemCount(), 2);
    }
}

TEST(Bundlesmith, ExtractSelectedAllAndWithoutPaths)
{
    TempDir tmp;
    fs::path archive = tmp / "x.dat";
    makeArchive(archive, {{"a\\one.mes", "1"}, {"a\\two.mes", "2"}, {"b\\two.mes", "B2"}});
    ScriptedDialogs dlg;
    TForm1 form;
    openArchive(dlg, form, archive);

    // A folder row and two member rows: the two members, once each.
    rowNamed(form.ListView1, "a")->setSelected(true);
    rowNamed(form.ListView1, "one.mes")->setSelected(true);
    rowNamed(form.ListView1, "two.mes")->setSelected(true);
    form.ToolButton6Click();
    ASSERT_TRUE(form.Form2->RadioButton1->isEnabled());
    form.Form2->RadioButton1->setChecked(true);
    form.Form2->Edit1->setText(q(tmp / "sel"));
    form.Form2->Button1Click();
    EXPECT_FALSE(form.Form2->isVisible());
    EXPECT_EQ(text(tmp / "sel/a/one.mes"), "1");
    EXPECT_EQ(text(tmp / "sel/a/two.mes"), "2");
    EXPECT_FALSE(fs::exists(tmp / "sel/b"));
    EXPECT_EQ(form.statusText(), "5 file(s) total.");

    // All files without pathnames: bare names in one folder, the later "two.mes" wins.
    form.ListView1->clearSelection();
    form.ToolButton6Click();
    EXPECT_FALSE(form.Form2->RadioButton1->isEnabled());
    EXPECT_TRUE(form.Form2->RadioButton2->isChecked());
    form.Form2->extractpathnames->setChecked(false);
    form.Form2->Edit1->setText(q(tmp / "flat"));
    form.Form2->Button1Click();
    EXPECT_EQ(text(tmp / "flat/one.mes"), "1");
    EXPECT_EQ(text(tmp / "flat/two.mes"), "B2");
    EXPECT_FALSE(fs::exists(tmp / "flat/a"));
}

// Members whose names the archive holds in the game's code page (Windows-1252) are extracted
// under their names in the file-name encoding: "gam\xE9.mes" becomes the file "gamé.mes", with
// and without pathnames, and a name added from "gamé.mes" comes back as "gamé.mes".
TEST(Bundlesmith, ExtractWritesMemberNamesAsTheirFileNames)
{
    TempDir tmp;
    const fs::path archive = tmp / "names.dat";
    makeArchive(archive, {{"gam\u00e9.mes", "e"}, {"data\\\u00fcber\\m\u00fcll.mes", "u"}});
    EXPECT_EQ(dattest::readArchive(archive).names(),
              (std::vector<std::string>{"gam\xE9.mes", "data\\\xFC" "ber", "data\\\xFC" "ber\\m\xFC" "ll.mes"}));
    ScriptedDialogs dlg;
    TForm1 form;
    openArchive(dlg, form, archive);

    struct Case {
        const char* folder;
        bool withPaths;
        std::vector<std::string> files;   // below the folder, with their text
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"paths", true, {"data/\u00fcber/m\u00fcll.mes", "gam\u00e9.mes"}, {"u", "e"}},
        {"flat", false, {"gam\u00e9.mes", "m\u00fcll.mes"}, {"e", "u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        form.ListView1->clearSelection();
        form.ToolButton6Click();
        form.Form2->extractpathnames->setChecked(c.withPaths);
        form.Form2->Edit1->setText(q(tmp / c.folder));
        form.Form2->Button1->click();
        for (const auto& asked : dlg.asked()) EXPECT_NE(asked.icon, platform::MsgIcon::Error) << asked.text.toStdString();
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(tmp / c.folder))
            if (e.is_regular_file()) found.push_back(fs::relative(e.path(), tmp / c.folder).generic_string());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.files);
        for (std::size_t i = 0; i < c.files.size() && i < c.texts.size(); ++i)
            EXPECT_EQ(text(tmp / c.folder / c.files[i]), c.texts[i]) << c.files[i];
    }

    // Added from "gamé.mes", written, and extracted as the selected row: "gamé.mes" again.
    testsupport::writeFile(tmp / "mod/data/gam\u00e9.mes", std::string("caf\xE9 bytes"));
    const fs::path added = tmp / "added.dat";
    HomeFolder home(tmp.path());
    newArchive(dlg, form, added);
    addFiles(dlg, form, {tmp / "mod/data/gam\u00e9.mes"});
    writeDirTree(dlg, form);
    QTreeWidgetItem* row = rowNamed(form.ListView1, QString::fromUtf8("gam\u00e9.mes"));
    ASSERT_TRUE(row);
    form.ListView1->clearSelection();
    row->setSelected(true);
    form.ToolButton6Click();
    form.Form2->RadioButton1->setChecked(true);
    form.Form2->extractpathnames->setChecked(false);
    form.Form2->Edit1->setText(q(tmp / "back"));
    form.Form2->Button1->click();
    EXPECT_EQ(filesIn(tmp / "back"), (std::vector<std::string>{"gam\u00e9.mes"}));
    EXPECT_EQ(text(tmp / "back/gam\u00e9.mes"), "caf\xE9 bytes");
}

// Extracting with pathnames goes on past every member it cannot write (names leaving the folder,
// damaged data, a read-only file already in the target folder) and lists them all in one box.
TEST(Bundlesmith, ExtractListsEveryFailedMemberInOneBox)
{
    TempDir tmp;
    platform::Bytes good = vordat::DeflateBytes(reinterpret_cast<const std::uint8_t*>("fine"), 4);
    const auto g = static_cast<std::uint32_t>(good.size());
    const fs::path archive = tmp / "evil.dat";
    testsupport::writeFile(archive, dattest::archiveImage(good, {{"ok.mes", 2, 4, g, 0},
                                                                 {"..\\..\\escaped.mes", 2, 4, g, 0},
                                                                 {"a\\..\\..\\up.mes", 2, 4, g, 0},
                                                                 {"\\rooted.mes", 2, 4, g, 0},
                                                                 {"data\\damaged.mes", 2, 4, 999999, 0},
                                                                 {"data\\x.mes", 2, 4, g, 0},
                                                                 {"data\\y.mes", 2, 4, g, 0}}));
    const fs::path out = tmp / "deep/out";
    testsupport::writeFile(out / "data/x.mes", std::string("the user's own"));
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(out / "data/x.mes", readOnly);

    ScriptedDialogs dlg;
    TForm1 form;
    openArchive(dlg, form, archive);
    dlg.clear();
    form.ToolButton6Click();
    form.Form2->Edit1->setText(q(out));
    form.Form2->Button1->click();

    ASSERT_EQ(dlg.asked().size(), 1u) << lastText(dlg);
    const QString box = dlg.asked().front().text;
    EXPECT_EQ(dlg.asked().front().icon, platform::MsgIcon::Error);
    EXPECT_TRUE(box.startsWith("DATLib Exception:\r\n")) << box.toStdString();
    EXPECT_TRUE(box.endsWith("While trying to extract 5 files with full path.")) << box.toStdString();
    for (const char* name : {"escaped.mes", "up.mes", "rooted.mes", "damaged.mes", "x.mes"})
        EXPECT_TRUE(box.contains(name)) << name;
    EXPECT_TRUE(box.contains("read-only")) << box.toStdString();
    // What could be written is; nothing left the folder; the read-only file is as it was.
    EXPECT_EQ(text(out / "ok.mes"), "fine");
    EXPECT_EQ(text(out / "data/y.mes"), "fine");
    EXPECT_FALSE(fs::exists(tmp / "escaped.mes") || fs::exists(tmp / "deep/escaped.mes"));
    EXPECT_EQ(text(out / "data/x.mes"), "the user's own");
    EXPECT_EQ(fs::status(out / "data/x.mes").permissions(), readOnly);
    EXPECT_EQ(filesIn(out / "data"), (std::vector<std::string>{"x.mes", "y.mes"}));
    EXPECT_TRUE(form.Form2->isHidden());

    // One failure alone keeps the message's own words.
    dlg.clear();
    rowNamed(form.ListView1, "x.mes")->setSelected(true);
    form.ToolButton6Click();
    form.Form2->RadioButton1->setChecked(true);
    form.Form2->Edit1->setText(q(out));
    form.Form2->Button1->click();
    ASSERT_EQ(dlg.asked().size(), 1u);
    EXPECT_TRUE(dlg.asked().front().text.endsWith("\r\nWhile trying to extract a file with full path."));
    EXPECT_EQ(text(out / "data/x.mes"), "the user's own");
}

TEST(Bundlesmith, RemapPathsRenamesByRowAndRefusesStaleRows)
{
    TempDir tmp;
    fs::path archive = tmp / "r.dat";
    makeArchive(archive, {{"art\\a.art", "A"}, {"art\\b.art", "B"}, {"top.mes", "T"}, {"keep\\k.mes", "K"}});
    ScriptedDialogs dlg;
    TForm1 form;
    openArchive(dlg, form, archive);
    form.ToolButton7Click();
    TfrmPathRemap* remap = form.frmPathRemap;
    ASSERT_EQ(remap->ListView1->topLevelItemCount(), 4);
    EXPECT_EQ(remap->ListView1->topLevelItem(2)->text(1), "");  // a member at the root

    rowNamed(remap->ListView1, "a.art")->setSelected(true);
    rowNamed(remap->ListView1, "b.art")->setSelected(true);
    remap->Edit1->setText("data\\art");
    remap->Button3Click();
    rowNamed(remap->ListView1, "k.mes")->setText(2, "");  // to the archive root
    remap->Button1Click();
    EXPECT_EQ(dattest::entryNames(form.CurrentDat),
              (std::vector<std::string>{"art", "data\\art\\a.art", "data\\art\\b.art", "top.mes", "keep", "k.mes"}));
    EXPECT_EQ(vordat::FindDatEntry(form.CurrentDat, "data\\art\\b.art"), 2);

    // A path leaving the archive is refused and changes nothing.
    form.ToolButton7Click();
    remap->Edit1->setText("..\\up");
    remap->Button4Click();
    remap->Button1Click();
    EXPECT_TRUE(dlg.saw("cannot be used"));
    EXPECT_EQ(form.CurrentDat.entries[1].name, "data\\art\\a.art");

    // Rows filled for another archive are not applied to the one now open.
    fs::path other = tmp / "other.dat";
    makeArchive(other, {{"x\\y.mes", "Y"}});
    form.ToolButton7Click();
    openArchive(dlg, form, other);
    remap->Edit1->setText("z");
    remap->Button4Click();
    remap->Button1Click();
    EXPECT_TRUE(dlg.saw("has changed since this list was filled"));
    EXPECT_EQ(form.CurrentDat.entries[1].name, "x\\y.mes");
}

TEST(Bundlesmith, WildcardRowsNameFilesRelativeToTheirPath)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "mod/x.mes", std::string("x"));
    testsupport::writeFile(tmp / "mod/sub/y.mes", std::string("y"));
    testsupport::writeFile(tmp / "mod/sub/z.art", std::string("z"));
    ScriptedDialogs dlg;
    TForm1 form;
    newArchive(dlg, form, tmp / "w.dat");
    Twildcardadd* w = form.wildcardadd;
    w->Edit1->setText(q(tmp / "mod"));
    w->Edit2->setText("*.mes");
    w->Button1Click();
    w->Button4Click();
    EXPECT_EQ(dattest::entryNames(form.CurrentDat), (std::vector<std::string>{"sub", "sub\\y.mes", "x.mes"}));

    // Not recursive: the row's own folder only. A missing folder ends the OK with a message.
    w->CheckBox1->setChecked(false);
    w->Button4Click();
    EXPECT_EQ(form.CurrentDat.count(), 4);
    w->Edit1->setText(q(tmp / "missing"));
    w->Button1Click();
    w->Button4Click();
    EXPECT_TRUE(dlg.saw("does not exist"));
    EXPECT_EQ(form.CurrentDat.count(), 5);  // the first row was added again before the failure
}

TEST(Bundlesmith, WildcardRemoveTakesOnlyTheSelectedRow)
{
    ScriptedDialogs dlg;
    TForm1 form;
    Twildcardadd* w = form.wildcardadd;
    for (const char* mask : {"*.mes", "*.art"}) {
        w->Edit2->setText(mask);
        w->Button1Click();
    }
    // A current row that is not selected stays.
    w->ListView1->setCurrentItem(w->ListView1->topLevelItem(1));
    w->ListView1->clearSelection();
    w->Button2Click();
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 2);
    w->ListView1->topLevelItem(0)->setSelected(true);
    w->Button2Click();
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(1), "*.art");
}

// A folder made while a dialog was hidden is listed when it is shown again, and when its folder
// list gets the focus; the path box keeps what it holds.
TEST(Bundlesmith, FolderListsShowNewFolders)
{
    TempDir tmp;
    fs::create_directories(tmp / "base/old");
    ScriptedDialogs dlg;
    TForm1 form;
    struct Dialog { QWidget* window; DirectoryListBox* list; QLineEdit* path; } dialogs[] = {
        {form.wildcardadd, form.wildcardadd->DirectoryListBox1, form.wildcardadd->Edit1},
        {form.Form2, form.Form2->DirectoryListBox1, form.Form2->Edit1},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.window->windowTitle().toStdString());
        auto listed = [&](const QString& name) { return !d.list->findItems(name, Qt::MatchExactly).isEmpty(); };
        d.list->setDirectory(q(tmp / "base"));
        d.window->show();
        d.window->hide();
        fs::create_directories(tmp / "base" / "new1");
        d.path->setText("typed");
        d.window->show();
        EXPECT_TRUE(listed("new1"));
        fs::create_directories(tmp / "base" / "new2");
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(d.list, &focus);
        EXPECT_TRUE(listed("new2"));
        EXPECT_TRUE(listed("old"));
        EXPECT_EQ(d.path->text(), "typed");
        d.window->hide();
    }
}

TEST(Bundlesmith, ListFileAddsEveryMatchBelowEachLine)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "mod/art/a.art", std::string("a"));
    testsupport::writeFile(tmp / "mod/art/deep/b.ART", std::string("b"));
    testsupport::writeFile(tmp / "mod/art/c.txt", std::string("c"));
    testsupport::writeFile(tmp / "mods.lst", (tmp / "mod/art/*.art").string() + "\r\n../*.mes\r\n");
    ScriptedDialogs dlg;
    TForm1 form;
    newArchive(dlg, form, tmp / "l.dat");
    dlg.answerFiles(QStringList{q(tmp / "mods.lst")});
    form.Fromlistfile1Click();
    EXPECT_TRUE(dlg.saw("leaves the archive's root"));
    std::string base = vordat::DatStoredName((tmp / "mod/art").string());
    EXPECT_EQ(dattest::entryNames(form.CurrentDat),
              (std::vector<std::string>{base, base + "\\a.art", base + "\\deep", base + "\\deep\\b.ART"}));
}

TEST(Bundlesmith, CommandLineOpensARelativePath)
{
    TempDir tmp;
    makeArchive(tmp / "cmd.dat", {{"m\\one.mes", "1"}});
    fs::path old = fs::current_path();
    fs::current_path(tmp.path());
    ScriptedDialogs dlg;
    TForm1 form;
    form.OpenFromCommandLine("cmd.dat");
    fs::current_path(old);
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 2);
    // The path is kept as it was given: the caption shows it, and the path checksum covers it.
    EXPECT_EQ(form.windowTitle(), "Bundlesmith 1.0 - [cmd.dat]");
    EXPECT_EQ(form.CurrentDat.archivePath, "cmd.dat");
    EXPECT_FALSE(form.ToolButton1->isEnabled());
    EXPECT_FALSE(form.ToolButton3->isEnabled());

    // A file that is not an archive is refused with a message and nothing changes.
    testsupport::writeFile(tmp / "junk.dat", std::string("no archive here"));
    form.OpenFromCommandLine((tmp / "junk.dat").string());
    EXPECT_TRUE(dlg.saw("too short"));
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 2);
}

TEST(Bundlesmith, ExitWithUnwrittenNewArchiveAndNoDeletesIt)
{
    TempDir tmp;
    ScriptedDialogs dlg;
    TForm1 form;
    newArchive(dlg, form, tmp / "gone.dat");
    ASSERT_TRUE(fs::exists(tmp / "gone.dat"));
    dlg.answer(MsgResult::Cancel);
    form.Exit1Click();  // Cancel stays
    EXPECT_TRUE(fs::exists(tmp / "gone.dat"));
    dlg.answer(MsgResult::No);
    form.Exit1Click();
    EXPECT_FALSE(fs::exists(tmp / "gone.dat"));
}

// A directory holds at most 80001 entries, folder entries included. Adding to a full archive
// makes no entry at all (no folder entry either), so the next write stays readable.
TEST(Bundlesmith, AddingToAFullArchiveMakesNoEntryAndTheNextWriteStaysWithinTheLimit)
{
    TempDir tmp;
    HomeFolder home(tmp.path());
    testsupport::writeFile(tmp / "mod/d/caf\u00e9.mes", std::string("new"));
    const fs::path archive = tmp / "full.dat";
    dattest::writeManyMemberArchive(archive, 80001, "");
    ScriptedDialogs dlg;
    TForm1 form;
    openArchive(dlg, form, archive);
    addFiles(dlg, form, {tmp / "mod/d/caf\u00e9.mes"});
    EXPECT_TRUE(dlg.saw("holds at most 80001"));
    EXPECT_TRUE(dlg.saw(QString::fromUtf8("\"d\\caf\u00e9.mes\" cannot be added"))) << lastText(dlg);
    EXPECT_EQ(form.CurrentDat.count(), 80001);

    writeDirTree(dlg, form);  // finalize: appends the directory
    const dattest::ReadArchive back = dattest::readArchive(archive);
    EXPECT_EQ(back.entries.size(), 80001u);
    EXPECT_EQ(back.entries.back().name, "m80000.mes");
}

// A rebuild makes a folder entry for every folder that holds a member: when those would pass
// the limit the rebuild is refused before anything is read or written.
TEST(Bundlesmith, RebuildThatWouldPassTheEntryLimitIsRefusedAndChangesNothing)
{
    TempDir tmp;
    const fs::path archive = tmp / "many.dat";
    dattest::writeManyMemberArchive(archive, 80001, "a\\");  // no folder entry for a
    ScriptedDialogs dlg;
    TForm1 form;
    ASSERT_NO_FATAL_FAILURE(openAndFinalize(dlg, form, archive));
    const platform::Bytes before = platform::readFile(archive);

    dlg.clear();
    writeDirTree(dlg, form);
    EXPECT_TRUE(dlg.saw("cannot be rebuilt"));
    EXPECT_TRUE(dlg.saw("would hold 80002 entries"));
    EXPECT_EQ(platform::readFile(archive), before);
    EXPECT_EQ(filesIn(tmp.path()), std::vector<std::string>{"many.dat"});
    EXPECT_EQ(dattest::readArchive(archive).entries.size(), 80001u);
    EXPECT_EQ(form.CurrentDat.count(), 80001);
}

// A rebuild streams: a compressed member's zlib stream is copied as it lies (here one packed at
// another level than the program's), a stored member is compressed, a large one in pieces.
TEST(Bundlesmith, RebuildCopiesCompressedMembersUnchangedAndCompressesStoredOnes)
{
    TempDir tmp;
    const platform::Bytes text = dattest::patternBytes(300000, 3);
    platform::Bytes fast(compressBound(static_cast<uLong>(text.size())));
    uLongf fastLen = static_cast<uLongf>(fast.size());
    ASSERT_EQ(compress2(fast.data(), &fastLen, text.data(), static_cast<uLong>(text.size()), 1), Z_OK);
    fast.resize(fastLen);
    const platform::Bytes small = {'s', 't', 'o', 'r', 'e', 'd'};
    const platform::Bytes big = dattest::patternBytes((1u << 20) + 12345, 4);  // past the in-memory size

    platform::Bytes data = fast;
    const auto at = [&](const platform::Bytes& b) {
        auto offset = static_cast<std::uint32_t>(data.size());
        data.insert(data.end(), b.begin(), b.end());
        return offset;
    };
    const std::uint32_t smallAt = at(small), bigAt = at(big);
    const auto u32 = [](std::size_t n) { return static_cast<std::uint32_t>(n); };
    const fs::path archive = tmp / "mixed.dat";
    testsupport::writeFile(archive, dattest::archiveImage(
                                        data, {{"a\\low.mes", 2, u32(text.size()), u32(fast.size()), 0},
                                               {"gone.mes", 1, u32(small.size()), 0, smallAt},
                                               {"a\\stored.mes", 1, u32(small.size()), 0, smallAt},
                                               {"a\\big.bin", 1, u32(big.size()), 0, bigAt}}));
    ScriptedDialogs dlg;
    TForm1 form;
    ASSERT_NO_FATAL_FAILURE(openAndFinalize(dlg, form, archive));
    rowNamed(form.ListView1, "gone.mes")->setSelected(true);
    form.ToolButton2Click();
    writeDirTree(dlg, form);

    const dattest::ReadArchive back = dattest::readArchive(archive);
    ASSERT_EQ(back.names(), (std::vector<std::string>{"a", "a\\low.mes", "a\\stored.mes", "a\\big.bin"}));
    EXPECT_EQ(back.entries[1].offset, 0u);
    EXPECT_EQ(back.blob(back.entries[1]), std::vector<std::uint8_t>(fast.begin(), fast.end()));
    EXPECT_EQ(back.entries[1].unpacked, text.size());
    for (std::size_t i : {2u, 3u}) EXPECT_EQ(back.entries[i].flags, 2u) << back.entries[i].name;
    EXPECT_EQ(back.member("a\\stored.mes"), std::string(small.begin(), small.end()));
    EXPECT_EQ(back.member("a\\big.bin"), std::string(big.begin(), big.end()));
    EXPECT_EQ(back.entries[2].offset, fast.size());
    EXPECT_EQ(back.entries[3].offset, back.entries[2].offset + back.entries[2].packed);
}

// A rebuild writes the file a link names, not the link, and the file keeps its permissions.
TEST(Bundlesmith, RebuildWritesTheRealFileOfALinkAndKeepsItsPermissions)
{
    TempDir tmp;
    const fs::path real = tmp / "real.dat";
    const fs::path link = tmp / "link.dat";
    makeArchive(real, {{"a\\one.mes", "1"}, {"a\\two.mes", "22"}});
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink("real.dat", link);
    ScriptedDialogs dlg;
    TForm1 form;
    ASSERT_NO_FATAL_FAILURE(openAndFinalize(dlg, form, link));
    rowNamed(form.ListView1, "one.mes")->setSelected(true);
    form.ToolButton2Click();
    writeDirTree(dlg, form);  // rebuild

    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("real.dat"));
    const dattest::ReadArchive back = dattest::readArchive(real);
    EXPECT_EQ(back.names(), (std::vector<std::string>{"a", "a\\two.mes"}));
    EXPECT_EQ(back.member("a\\two.mes"), "22");
    EXPECT_EQ(back.entries[1].offset, 0u);
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(filesIn(tmp.path()), (std::vector<std::string>{"link.dat", "real.dat"}));
}

// A read-only archive is not rebuilt: the refusal comes before any member is read, and the file
// keeps its bytes and its permissions.
TEST(Bundlesmith, RebuildOfAReadOnlyArchiveIsRefusedBeforeAnyWork)
{
    TempDir tmp;
    makeArchive(tmp / "first.dat", {{"x.mes", "x"}});
    const fs::path archive = tmp / "ro.dat";
    makeArchive(archive, {{"a\\one.mes", "1"}, {"a\\two.mes", "22"}});
    fs::permissions(archive, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const platform::Bytes before = platform::readFile(archive);
    ScriptedDialogs dlg;
    TForm1 form;
    // Once a directory has been written in this run, Write DirTree rebuilds any archive.
    ASSERT_NO_FATAL_FAILURE(openAndFinalize(dlg, form, tmp / "first.dat"));
    openArchive(dlg, form, archive);
    rowNamed(form.ListView1, "one.mes")->setSelected(true);
    form.ToolButton2Click();
    QStringList statuses;
    QObject::connect(&form, &TForm1::statusChanged, [&](const QString& t) { statuses << t; });
    dlg.clear();
    writeDirTree(dlg, form);

    EXPECT_TRUE(dlg.saw("read-only"));
    EXPECT_TRUE(statuses.filter("Extracting").isEmpty());
    EXPECT_EQ(platform::readFile(archive), before);
    EXPECT_EQ(fs::status(archive).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(filesIn(tmp.path()), (std::vector<std::string>{"first.dat", "ro.dat"}));
}

// Once a new archive has been finalized it is a finished archive: "No" in the warning about
// files added since drops only those files, and the box offers that, not deleting the archive.
TEST(Bundlesmith, NoAfterFinalizingANewArchiveKeepsItAndDropsLaterAdds)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "mod/art/sword.art", std::string("sword blade"));
    testsupport::writeFile(tmp / "mod/art/axe.art", std::string("axe head"));
    fs::path archive = tmp / "new5.dat";
    HomeFolder home(tmp.path());
    for (bool viaExit : {true, false}) {
        SCOPED_TRACE(viaExit ? "Exit" : "closing the window");
        ScriptedDialogs dlg;
        TForm1 form;
        form.show();
        newArchive(dlg, form, archive);
        addFiles(dlg, form, {tmp / "mod/art/sword.art"});
        writeDirTree(dlg, form);
        const platform::Bytes finalized = platform::readFile(archive);
        addFiles(dlg, form, {tmp / "mod/art/axe.art"});
        ASSERT_GT(platform::readFile(archive).size(), finalized.size());

        dlg.clear();
        dlg.answer(MsgResult::No);
        viaExit ? form.Exit1Click() : (void)form.close();
        EXPECT_TRUE(dlg.saw("NO to discard the added files"));
        // The box says what is the case: the archive was finalized, only the added files are
        // not in its directory yet.
        EXPECT_TRUE(dlg.saw("since its directory tree was last written")) << lastText(dlg);
        EXPECT_FALSE(dlg.saw("has not been finalized")) << lastText(dlg);
        EXPECT_FALSE(dlg.saw("won't be able to open the file later")) << lastText(dlg);
        EXPECT_FALSE(dlg.saw("NO to delete the DAT"));
        EXPECT_FALSE(dlg.saw("Wiping"));
        ASSERT_TRUE(fs::exists(archive));
        EXPECT_EQ(platform::readFile(archive), finalized);
        const dattest::ReadArchive back = dattest::readArchive(archive);
        EXPECT_EQ(back.names(), (std::vector<std::string>{"art", "art\\sword.art"}));
        EXPECT_EQ(back.member("art\\sword.art"), "sword blade");
        fs::remove(archive);
    }
}

TEST(Bundlesmith, ClosingWithUnwrittenNewArchiveYesWritesIt)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "d/x.mes", std::string("x"));
    ScriptedDialogs dlg;
    TForm1 form;
    form.show();
    newArchive(dlg, form, tmp / "kept.dat");
    form.AddItems({vordat::DatAddItemFor("x.mes", tmp / "d")});
    dlg.answer(MsgResult::Yes);
    form.close();
    EXPECT_EQ(entryNames(tmp / "kept.dat"), std::vector<std::string>{"x.mes"});
}

TEST(Bundlesmith, CommandsAreRefusedWhileBusy)
{
    ScriptedDialogs dlg;
    TForm1 form;
    form.beginBusy();
    EXPECT_FALSE(form.ToolBar1->isEnabled());
    form.ToolButton4Click();  // would ask for a file: the script has none, so a question fails
    form.ToolButton5Click();
    form.endBusy();
    EXPECT_TRUE(form.ToolBar1->isEnabled());
}

TEST(Bundlesmith, DeleteKeyInTheListMarksTheSelectedEntry)
{
    TempDir tmp;
    makeArchive(tmp / "k.dat", {{"a.mes", "a"}, {"b.mes", "b"}});
    ScriptedDialogs dlg;
    TForm1 form;
    form.OpenFromCommandLine((tmp / "k.dat").string());
    rowNamed(form.ListView1, "b.mes")->setSelected(true);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(form.ListView1, &press);
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(form.CurrentDat.entries[1].deleted, 1);
    EXPECT_EQ(form.CurrentDat.entries[0].deleted, 0);
    EXPECT_TRUE(dlg.asked().empty());  // one row: no message
}

// Deleting many rows takes them out of the list in one pass (one removal for the whole list, not
// one per row, which froze the window for minutes on tens of thousands of rows).
TEST(Bundlesmith, DeletingManyRowsRemovesThemInOnePass)
{
    TempDir tmp;
    makeArchive(tmp / "six.dat", {{"a.mes", "a"}, {"b.mes", "b"}, {"c.mes", "c"}, {"d.mes", "d"}, {"e.mes", "e"}, {"f.mes", "f"}});
    ScriptedDialogs dlg;
    TForm1 form;
    form.OpenFromCommandLine((tmp / "six.dat").string());
    for (const char* n : {"b.mes", "d.mes", "e.mes"}) rowNamed(form.ListView1, n)->setSelected(true);
    int removals = 0;
    QObject::connect(form.ListView1->model(), &QAbstractItemModel::rowsRemoved, [&] { ++removals; });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(form.ListView1, &press);
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(dlg.saw("List of files to be deleted: \r\n\r\nb.mes\r\nd.mes\r\ne.mes\r\n"));
    ASSERT_EQ(form.ListView1->topLevelItemCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QTreeWidgetItem* row = form.ListView1->topLevelItem(r);
        EXPECT_EQ(row->text(0), QString::fromStdString(form.CurrentDat.entries[TForm1::RowEntry(row)].name));
        EXPECT_EQ(form.CurrentDat.entries[TForm1::RowEntry(row)].deleted, 0);
    }
    EXPECT_EQ(form.ListView1->topLevelItem(2)->text(0), "f.mes");
}

// Members that cannot be read during a rebuild are listed together in one box.
TEST(Bundlesmith, RebuildListsEveryUnreadableMemberInOneBox)
{
    TempDir tmp;
    platform::Bytes good = vordat::DeflateBytes(reinterpret_cast<const std::uint8_t*>("good"), 4);
    const auto g = static_cast<std::uint32_t>(good.size());
    const fs::path archive = tmp / "bad.dat";
    testsupport::writeFile(archive, dattest::archiveImage(good, {{"bad1.mes", 2, 4, 999999, 0},
                                                                 {"good.mes", 2, 4, g, 0},
                                                                 {"bad2.mes", 2, 4, 999999, 0},
                                                                 {"bad3.mes", 2, 4, 999999, 0}}));
    ScriptedDialogs dlg;
    TForm1 form;
    ASSERT_NO_FATAL_FAILURE(openAndFinalize(dlg, form, archive));
    dlg.clear();
    writeDirTree(dlg, form);
    std::vector<QString> boxes;
    for (const auto& a : dlg.asked())
        if (a.text.contains("could not be read")) boxes.push_back(a.text);
    ASSERT_EQ(boxes.size(), 1u);
    for (const char* n : {"\"bad1.mes\"", "\"bad2.mes\"", "\"bad3.mes\""}) EXPECT_TRUE(boxes[0].contains(n)) << n;
    EXPECT_EQ(dattest::readArchive(archive).names(), std::vector<std::string>{"good.mes"});
}

// Every message names members and files as they are on disk: a member stored in the game's code
// page by the file name it has when extracted (whether its data lies past the end of the archive
// or its stream is cut short), a file by its own name.
TEST(Bundlesmith, MessagesNameMembersAndFilesAsTheyAreOnDisk)
{
    TempDir tmp;
    platform::Bytes good = vordat::DeflateBytes(reinterpret_cast<const std::uint8_t*>("good"), 4);
    const auto g = static_cast<std::uint32_t>(good.size());
    const fs::path archive = tmp / "odd.dat";
    testsupport::writeFile(archive, dattest::archiveImage(good, {{"good.mes", 2, 4, g, 0},
                                                                 {"b\xE4" "d.mes", 2, 4, 999999, 0},
                                                                 {"d\xFC" "rr.mes", 2, 4, 2, 0}}));
    const QString damaged = QString::fromUtf8("\"b\u00e4d.mes\"");
    const QString cutShort = QString::fromUtf8("the member \"d\u00fcrr.mes\" is damaged");
    ScriptedDialogs dlg;
    TForm1 form;
    ASSERT_NO_FATAL_FAILURE(openAndFinalize(dlg, form, archive));

    // Extracting the damaged member with its path.
    dlg.clear();
    form.ToolButton6Click();
    form.Form2->Edit1->setText(q(tmp / "out"));
    form.Form2->Button1Click();
    EXPECT_TRUE(dlg.saw(damaged)) << lastText(dlg);
    EXPECT_TRUE(dlg.saw(cutShort)) << lastText(dlg);

    // Adding a file that cannot be read.
    dlg.clear();
    const fs::path unreadable = tmp / "m\u00fcll" / "gone.mes";
    addFiles(dlg, form, {unreadable});
    EXPECT_TRUE(dlg.saw(QString::fromUtf8("m\u00fcll"))) << lastText(dlg);

    // Rebuilding past the damaged member.
    dlg.clear();
    writeDirTree(dlg, form);
    EXPECT_TRUE(dlg.saw(damaged + " could not be read")) << lastText(dlg);
    EXPECT_TRUE(dlg.saw(cutShort)) << lastText(dlg);
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"good.mes"}));
}

// Remapping checks only the rows the user changed: a name the archive already holds that would
// be refused as a new path does not block the others, and keeps its name.
TEST(Bundlesmith, RemapChecksOnlyTheRowsTheUserChanged)
{
    TempDir tmp;
    platform::Bytes x = vordat::DeflateBytes(reinterpret_cast<const std::uint8_t*>("x"), 1);
    const auto n = static_cast<std::uint32_t>(x.size());
    const fs::path archive = tmp / "odd.dat";
    testsupport::writeFile(archive, dattest::archiveImage(x, {{"..\\..\\odd.mes", 2, 1, n, 0}, {"a\\x.mes", 2, 1, n, 0}}));
    ScriptedDialogs dlg;
    TForm1 form;
    openArchive(dlg, form, archive);
    dlg.clear();
    form.ToolButton7Click();
    TfrmPathRemap* remap = form.frmPathRemap;
    QTreeWidgetItem* row = rowNamed(remap->ListView1, "x.mes");
    ASSERT_TRUE(row);
    row->setSelected(true);
    remap->Edit1->setText("b");
    remap->Button3->click();
    remap->Button1->click();
    EXPECT_TRUE(dlg.asked().empty());
    writeDirTree(dlg, form);  // finalize: the new names are written
    const dattest::ReadArchive back = dattest::readArchive(archive);
    EXPECT_EQ(back.names(), (std::vector<std::string>{"..\\..\\odd.mes", "b\\x.mes"}));
    EXPECT_EQ(back.member("b\\x.mes"), "x");
}

// After New the status bar no longer shows the count of the archive open before.
TEST(Bundlesmith, NewClearsThePreviousArchivesCount)
{
    TempDir tmp;
    makeArchive(tmp / "old.dat", {{"a.mes", "a"}, {"b.mes", "b"}});
    ScriptedDialogs dlg;
    TForm1 form;
    form.OpenFromCommandLine((tmp / "old.dat").string());
    ASSERT_EQ(form.statusText(), "2 file(s) total. (display finished)");
    newArchive(dlg, form, tmp / "new.dat");
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(form.statusText().contains("file(s) total"));
}

// The wildcard dialog opens wide enough to show both of its list's columns whole.
TEST(Bundlesmith, WildcardDialogShowsItsListColumnsWhole)
{
    ScriptedDialogs dlg;
    TForm1 form;
    form.Bywildcards1Click();
    QApplication::processEvents();
    QTreeWidget* list = form.wildcardadd->ListView1;
    EXPECT_GE(list->viewport()->width(), list->columnWidth(0) + list->columnWidth(1));
    form.wildcardadd->hide();
}

// Cancel in the unfinished-archive box cancels whichever way the user was leaving (closing the
// window by its title bar, Open DAT, New DAT): the window stays, the archive stays open with what
// was added, and it is written whole later. Read back by the tests' own reader.
TEST(Bundlesmith, CancelInTheUnfinishedBoxKeepsTheWindowAndTheArchive)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "mod/art/axe.art", std::string("axe head"));
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 11; ++i) members.push_back({"scr\\s" + std::to_string(i) + ".scr", std::string(50 + i, 'a' + i)});
    makeArchive(tmp / "valid.dat", members);  // 11 members and their folder entry: 12 entries
    HomeFolder home(tmp.path());
    enum class Way { Close, Open, New };
    for (Way way : {Way::Close, Way::Open, Way::New}) {
        SCOPED_TRACE(way == Way::Close ? "closing the window" : way == Way::Open ? "Open DAT" : "New DAT");
        const fs::path archive = tmp / "opened.dat";
        fs::copy_file(tmp / "valid.dat", archive, fs::copy_options::overwrite_existing);
        ScriptedDialogs dlg;
        TForm1 form;
        form.show();
        openArchive(dlg, form, archive);
        addFiles(dlg, form, {tmp / "mod/art/axe.art"});
        ASSERT_EQ(form.CurrentDat.count(), 14);

        dlg.clear();
        dlg.answer(MsgResult::Cancel);  // and no file dialog follows: none is answered
        if (way == Way::Close) form.close();
        if (way == Way::Open) form.ToolButton4Click();
        if (way == Way::New) form.ToolButton5Click();
        ASSERT_EQ(dlg.asked().size(), 1u) << lastText(dlg);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.windowTitle(), "Bundlesmith 1.0 - [" + q(archive) + "]");
        EXPECT_EQ(form.CurrentDat.count(), 14);
        EXPECT_EQ(form.ListView1->topLevelItemCount(), 14);
        EXPECT_TRUE(form.UnfinishedWarningDue());
        EXPECT_TRUE(form.ToolButton1->isEnabled() && form.ToolButton3->isEnabled());

        // Leaving again, with Yes this time, writes the directory: the 11 members and the axe.
        dlg.answer(MsgResult::Yes);
        form.close();
        EXPECT_FALSE(form.isVisible());
        const dattest::ReadArchive back = dattest::readArchive(archive);
        dattest::expectWellFormed(back);
        ASSERT_EQ(back.entries.size(), 14u);
        for (const auto& [name, data] : members) EXPECT_EQ(back.member(name), data) << name;
        EXPECT_EQ(back.member("art\\axe.art"), "axe head");
    }
}

// A new archive with files added: Cancel on New or Open keeps it, and it is not deleted.
TEST(Bundlesmith, CancelKeepsANewUnfinishedArchive)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "mod/art/sword.art", std::string("sword"));
    HomeFolder home(tmp.path());
    ScriptedDialogs dlg;
    TForm1 form;
    form.show();
    const fs::path archive = tmp / "new.dat";
    newArchive(dlg, form, archive);
    addFiles(dlg, form, {tmp / "mod/art/sword.art"});
    for (int round = 0; round < 2; ++round) {
        dlg.answer(MsgResult::Cancel);
        round == 0 ? form.ToolButton5Click() : form.ToolButton4Click();
        EXPECT_TRUE(fs::exists(archive));
        EXPECT_EQ(form.CurrentDat.archivePath, archive.string());
        EXPECT_EQ(form.CurrentDat.count(), 2);
    }
    dlg.answer(MsgResult::Cancel);
    form.close();
    EXPECT_TRUE(form.isVisible());
    dlg.answer(MsgResult::Yes);
    form.Exit1Click();
    EXPECT_EQ(dattest::readArchive(archive).names(), (std::vector<std::string>{"art", "art\\sword.art"}));
}

// An entry deleted and then written by a finalizing Write DirTree is gone from the archive (as
// the Delete button's hint says, the archive is rebuilt), also when the directory is written by
// Yes in the box shown on leaving.
TEST(Bundlesmith, DeletedEntriesDoNotComeBackAfterAFinalizingWrite)
{
    TempDir tmp;
    const std::vector<std::pair<std::string, std::string>> members{
        {"scr\\00101Ferry Gate.scr", "gate"}, {"scr\\00102Mill.scr", "mill"}, {"mes\\town.mes", "{1}{Town}\r\n"}};
    testsupport::writeFile(tmp / "mod/art/axe.art", std::string("axe"));
    HomeFolder home(tmp.path());
    for (bool onLeaving : {false, true}) {
        SCOPED_TRACE(onLeaving ? "Yes on leaving" : "Write DirTree");
        const fs::path archive = tmp / "vorlane2.dat";
        makeArchive(archive, members);
        ScriptedDialogs dlg;
        TForm1 form;
        form.show();
        openArchive(dlg, form, archive);
        if (onLeaving) addFiles(dlg, form, {tmp / "mod/art/axe.art"});  // makes the box due
        QTreeWidgetItem* row = rowNamed(form.ListView1, "00101Ferry Gate.scr");
        ASSERT_TRUE(row);
        row->setSelected(true);
        form.ToolButton2Click();
        if (onLeaving) {
            dlg.answer(MsgResult::Yes);
            form.close();
        } else {
            writeDirTree(dlg, form);
            EXPECT_TRUE(form.DirFinalized && form.DirTreeWritten);
            EXPECT_FALSE(form.UnfinishedWarningDue());
            EXPECT_FALSE(rowNamed(form.ListView1, "00101Ferry Gate.scr"));
        }
        const dattest::ReadArchive back = dattest::readArchive(archive);
        dattest::expectWellFormed(back);
        std::vector<std::string> want{"scr", "scr\\00102Mill.scr", "mes", "mes\\town.mes"};
        if (onLeaving) want.insert(want.end(), {"art", "art\\axe.art"});
        EXPECT_EQ(back.names(), want);
        EXPECT_EQ(back.member("scr\\00102Mill.scr"), "mill");
        if (onLeaving) {
            EXPECT_EQ(back.member("art\\axe.art"), "axe");
        }
        // Opened again, the entry stays away.
        openArchive(dlg, form, archive);
        EXPECT_FALSE(rowNamed(form.ListView1, "00101Ferry Gate.scr"));
        fs::remove(archive);
    }
}

// The Path Remapping dialog has a fixed border: its least and largest sizes are the same, so the
// window manager offers no resizing.
TEST(Bundlesmith, PathRemappingCannotBeResized)
{
    TempDir tmp;
    makeArchive(tmp / "r.dat", {{"art\\a.art", "A"}});
    ScriptedDialogs dlg;
    TForm1 form;
    openArchive(dlg, form, tmp / "r.dat");
    form.ToolButton7Click();
    QApplication::processEvents();
    TfrmPathRemap* remap = form.frmPathRemap;
    EXPECT_EQ(remap->minimumSize(), remap->maximumSize());
    const QSize before = remap->size();
    remap->resize(before + QSize(200, 150));
    EXPECT_EQ(remap->size(), before);
    remap->hide();
}
