// The main window's Exit with the message-file editor open on unsaved text: the program ends only
// when the editor agreed (its text saved, or the user said No).
#include "forms_fixture.h"
#include "meseditor_keys.h"
#include "atelier/shell/forms/MesEditorForm.h"

using namespace atelier;

namespace {

class MesEditorExitTest : public shelltest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        configureGame();
        Form16->show();
        Form16->FormActivate();
        testsupport::writeFile(project / "Conf" / "description.mes", original);
        Form16->SpeedButton7->click();  // "Descriptions"
        SearchReplaceDemoForm->AtelierVersion1Click();
        SearchReplaceDemoForm->SynEditor->moveCursor(QTextCursor::End);
        meseditortest::typeKeys(SearchReplaceDemoForm->SynEditor, "x");
    }
    void TearDown() override
    {
        std::error_code ec;  // the file may be gone
        std::filesystem::permissions(project / "Conf" / "description.mes", std::filesystem::perms::owner_all, ec);
        FormsTest::TearDown();
    }
    const std::string original = "{100}{Sword}\r\n";
};

// The file dialog that comes next answered with Cancel.
void cancelFileDialog(testsupport::ScriptedDialogs& dialogs)
{
    const std::optional<QString> none;
    dialogs.answerFile(none);
}

TEST_F(MesEditorExitTest, ExitWaitsForTheEditorsFailedSaveAndEndsOnceTheEditorAgreed)
{
    std::filesystem::permissions(project / "Conf" / "description.mes",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answer(platform::MsgResult::Yes);
        Form16->SpeedButton1->click();  // "Exit"
        ASSERT_EQ(dialogs.asked().size(), 2u);
        EXPECT_EQ(dialogs.asked()[0].caption, "File Not Saved");
        EXPECT_TRUE(dialogs.asked()[1].text.contains("read-only")) << dialogs.asked()[1].text.toStdString();
        // The save failed: both windows stay, the text with its mark.
        EXPECT_TRUE(Form16->isVisible());
        EXPECT_TRUE(SearchReplaceDemoForm->isVisible());
        EXPECT_TRUE(SearchReplaceDemoForm->isModified());
        EXPECT_EQ(read(project / "Conf" / "description.mes"), original);
    }
    {
        // "Quit" of the File menu asks the same; No lets the program end.
        testsupport::ScriptedDialogs dialogs;
        dialogs.answer(platform::MsgResult::No);
        Form16->Quit1->trigger();
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_FALSE(SearchReplaceDemoForm->isVisible());
        EXPECT_FALSE(Form16->isVisible());
    }
}

TEST_F(MesEditorExitTest, ExitWithTheEditorsSaveAsCancelledKeepsTheProgramRunning)
{
    std::filesystem::remove(project / "Conf" / "description.mes");
    testsupport::ScriptedDialogs dialogs;
    dialogs.answer(platform::MsgResult::Yes);
    cancelFileDialog(dialogs);  // Save As
    Form16->close();
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[1].text, "Save Mes File");
    EXPECT_TRUE(Form16->isVisible());
    EXPECT_TRUE(SearchReplaceDemoForm->isVisible());
    EXPECT_EQ(SearchReplaceDemoForm->editorText(), "{100}{Sword}x");
}

} // namespace
