#pragma once
// The editor fixture with a screenshot folder of its own, "shots/" in the scratch folder.

#include "editor/tests/EditorFixture.h"

#include <filesystem>
#include <string>

class ShotsFolderTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        shots_ = dir_.Path() + "/shots/";
        std::filesystem::create_directories(shots_);
        MainForm->ScreenshotPath = shots_.c_str();
    }

    std::string shots_;  // with its trailing "/"
};
