// VorlaneAtelier's forms created as at start-up, with the program folder in a temporary
// folder holding "Atelier\Conf\LanguageUS.lang"; dialogs answered from a script.
#pragma once

#include <gtest/gtest.h>

#include "atelier/shell/core/Config.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/GeneralSettingsForm.h"
#include "atelier/shell/forms/ProgressForm.h"
#include "atelier/shell/forms/MainWindow.h"
#include "platform/Files.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/StubRunner.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace shelltest {

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setProgramFolder(tmp.path());
        project = tmp / "Atelier";
        testsupport::writeFile(project / "Conf" / "LanguageUS.lang", std::string("entry 0\r\nentry 1\r\nhint 2\r\n"));
        atelier::GameExePath.clear();
        atelier::WorldEditorPath.clear();
        createForms();
    }
    void TearDown() override
    {
        destroyForms();
        platform::setProgramFolder({});
        atelier::AtelierFolder.clear();
        atelier::GameExePath.clear();
        atelier::WorldEditorPath.clear();
    }
    // A game folder (its name holds a blank) and a configuration naming it.
    testsupport::GameFolder configureGame(const testsupport::GameFolderOptions& o = {})
    {
        auto g = testsupport::makeGameFolder(tmp / "My Game", o);
        testsupport::writeFile(project / "Conf" / "Config.conf", g.exe.string() + "\r\n" + g.worldEditor.string() + "\r\n");
        return g;
    }
    std::string read(const std::filesystem::path& p) const { return platform::readFileText(p); }

    testsupport::TempDir tmp;
    std::filesystem::path project;
};

} // namespace shelltest
