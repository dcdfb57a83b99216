// The start of the tests that drive Parleyer's main window: the shipped language files beside
// a program folder of its own, a game folder, scripted dialogs, and the window shown.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "parleyer/forms/MainWindow.h"
#include "platform/Files.h"
#include "tests/parleyer/shipped_data.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

namespace parleyer_test {

struct MainWindowFixture : ::testing::Test {
    testsupport::TempDir programDir;
    testsupport::TempDir gameDir;
    std::filesystem::path previousProgramFolder = platform::programFolder();
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<parleyer::TMainForm> form;

    // Copies the language files into the program folder and shows the window (FormShow).
    void showWindow(std::initializer_list<const char*> languages)
    {
        for (const char* name : languages) platform::copyFile(shippedData() / name, programDir / name);
        platform::setProgramFolder(programDir.path());
        form = std::make_unique<parleyer::TMainForm>();
        form->FormShow();
    }
    void TearDown() override
    {
        form.reset();
        platform::setProgramFolder(previousProgramFolder);
    }

    std::string cell(int row, parleyer::Column c) { return form->grid().row(row).cell(c); }
};

} // namespace parleyer_test
