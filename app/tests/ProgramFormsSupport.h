#pragma once
// Tests on the program's forms as start-up builds them, in the test's own HOME and XDG
// folders (scripts/test-env) and with a fake desktop: the pending journal starts empty,
// and every form the test made is freed again.

#include "platform/desktop/fake/FakeDesktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ProgramFormsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The eighteen forms, as the entry sequence creates them.
    void CreateForms();
    // Writes text as the settings file of the main form's configuration folder.
    void WriteSettings(const std::string& text);
    // The members the pending journal recorded since the last call, in order.
    std::vector<std::string> TakeJournal();

    desktop::FakeDesktop* fake_ = nullptr;

private:
    std::unique_ptr<desktop::IDesktop> previous_;
};

// Frees the program's forms that exist, the main form last-but-not-saving as the entry does.
void FreeProgramForms();
// The whole content of a file; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
