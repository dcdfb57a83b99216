// A project folder in a temporary folder, with the process-wide state pointed at it, for the
// shell's tests. Restores the state it changed when the test ends.
#pragma once

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace shelltest {

class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        atelier::AtelierFolder = tmp / "Atelier";
        std::filesystem::create_directories(atelier::AtelierFolder / "Conf");
        atelier::GameExePath = "NONE";
        atelier::WorldEditorPath = "NONE";
        atelier::ProtoRanges = atelier::ProtoRangeTable{};
        atelier::EffectCount = 2000;
        atelier::MesSequentialLine = 0;
    }
    void TearDown() override
    {
        atelier::AtelierFolder.clear();
        atelier::GameExePath.clear();
        atelier::WorldEditorPath.clear();
    }
    std::filesystem::path conf(const std::string& name) const { return atelier::AtelierFolder / "Conf" / name; }
    static std::string read(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    testsupport::TempDir tmp;
};

} // namespace shelltest
