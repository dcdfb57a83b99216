// Generated dialog files (built from the axes of odd inputs) through the window's own load and
// save, and through the steps the window adds between reader and writer: the line wizard taking
// a row and giving it back, a field typed into the grid, rows cut to a buffer and pasted back.
#include <gtest/gtest.h>

#include <random>

#include "parleyer/forms/DialogTableModel.h"
#include "parleyer/forms/MainWindow.h"
#include "parleyer/forms/WizardForm.h"
#include "platform/Files.h"
#include "tests/parleyer/main_window_fixture.h"
#include "tests/parleyer/odd_dialogs.h"
#include "tests/support/builders/GameBuilder.h"

using namespace parleyer;

namespace {

struct GeneratedDialogsTest : parleyer_test::MainWindowFixture {
    void SetUp() override { showWindow({"english.lng"}); }

    // Every row as the grid holds it, with whether it is a row that holds only a comment.
    std::vector<std::pair<std::array<std::string, ColumnCount>, bool>> rows()
    {
        std::vector<std::pair<std::array<std::string, ColumnCount>, bool>> out;
        for (const DialogRow& row : form->grid().rows())
            out.emplace_back(row.cells, row.isCommentRow() && !row.cell(ColComment).empty());
        return out;
    }

    // The rows that show something, read back from the file on disk, against the grid's.
    void expectFileShowsTheGrid(const std::filesystem::path& path)
    {
        DialogGrid back;
        LoadDlgFile(back, path);
        auto shown = [](const DialogGrid& grid) {
            std::vector<std::array<std::string, ColumnCount>> out;
            for (const DialogRow& row : grid.rows())
                if (!row.allEmpty()) out.push_back(row.cells);
            return out;
        };
        EXPECT_TRUE(shown(back) == shown(form->grid()));
    }
};

} // namespace

TEST_F(GeneratedDialogsTest, GeneratedFilesGoThroughTheWindowsLoadAndSave)
{
    std::mt19937 rng(35);
    for (int i = 0; i < 60; ++i) {
        const std::string file = parleyer_test::oddDialogFile(rng);
        const std::string unchanged = parleyer_test::withCrLf(file);
        const auto path = gameDir / "dlg" / ("00" + std::to_string(100 + i) + "odd.dlg");
        testsupport::writeFile(path, file);
        SCOPED_TRACE(testing::Message() << "file " << i << ":\n" << file);
        dialogs.clear();

        // Opened and saved: the file's own bytes.
        ASSERT_TRUE(form->LoadDlg(path));
        ASSERT_TRUE(form->N4Click());
        ASSERT_EQ(dialogs.last(), nullptr);
        ASSERT_TRUE(platform::readFileText(path) == unchanged);

        // The wizard takes rows and gives them back with OK: nothing changes.
        const int count = form->grid().rowCount() - 1;
        for (int k = 0; k < 3; ++k) {
            const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(count));
            if (form->grid().row(r).isCommentRow()) continue;
            form->setCurrentRow(r);
            form->WizardForm->loadFromMain();
            form->WizardForm->FormActivate();
            form->WizardForm->SpeedButton5Click();
            ASSERT_EQ(dialogs.last(), nullptr) << "row " << r;
        }
        ASSERT_TRUE(form->N4Click());
        ASSERT_TRUE(platform::readFileText(path) == unchanged);

        // A text typed into the Text of one line: only that line of the file changes.
        const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(count));
        if (!form->grid().row(r).cell(ColN).empty() && form->model()->setCell(r, ColText, QStringLiteral("Typed"))) {
            ASSERT_TRUE(form->N4Click());
            const auto before = platform::splitLines(unchanged);
            const auto after = platform::splitLines(platform::readFileText(path));
            ASSERT_EQ(after.size(), before.size());
            std::size_t changed = 0;
            for (std::size_t k = 0; k < before.size(); ++k) changed += before[k] != after[k];
            EXPECT_LE(changed, 1u);
            expectFileShowsTheGrid(path);
        }
        dialogs.clear();

        // Every row but the last cut to the buffer and pasted back in place: the same rows, and the
        // file written as it was. A cut of rows that keep lines the buffer cannot carry is refused
        // with a box and changes nothing.
        if (count < 2) continue;
        const auto held = rows();
        const std::string saved = platform::readFileText(path);
        form->selectRange(1, count - 1);
        form->CutToBufferItemClick();
        if (dialogs.last() != nullptr) {
            ASSERT_TRUE(dialogs.saw("Nothing was cut"));
            ASSERT_TRUE(rows() == held);
            continue;
        }
        form->setCurrentRow(1);
        form->PasteFromBufferItemClick();
        ASSERT_TRUE(rows() == held);
        ASSERT_TRUE(form->N4Click());
        ASSERT_EQ(dialogs.last(), nullptr);
        ASSERT_TRUE(platform::readFileText(path) == saved);
        expectFileShowsTheGrid(path);
    }
}
