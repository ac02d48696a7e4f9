#pragma once
// The program's forms for a benchmark, made and freed as the program's form tests do (fake
// desktop and tray, a scratch HOME); link app/tests/ProgramFormsSupport.cpp.

#include "app/tests/ProgramFormsSupport.h"

namespace bench {

class ProgramForms : public ProgramFormsTest {
public:
    ProgramForms() {
        SetUp();
        CreateForms();
    }
    ~ProgramForms() override { TearDown(); }

private:
    void TestBody() override {}
};

}  // namespace bench
