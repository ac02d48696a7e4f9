// The nice name and version fields of a captured program from its version texts.
#include "files/WindowDetails.h"

#include <gtest/gtest.h>

using namespace filenames;

namespace {

TEST(WindowDetails, NiceNameComposition) {
    struct Case {
        const char* what;
        const char* filename;
        bool present;
        const char* description;
        const char* product;
        const char* nice;
        const char* descriptionAfter;
    } cases[] = {
        {"full texts", "gimp-2", true, "Image editor", "GIMP", "GIMP (Image editor) [gimp-2]", "Image editor"},
        {"product is the base name", "gimp", true, "Image editor", "gimp", "gimp (Image editor)", "Image editor"},
        {"description as the product", "tool", true, "Tool", "Tool", "Tool [tool]", "Tool"},
        {"empty description", "tool", true, "", "Tool", "Tool [tool]", "tool"},
        {"empty product", "tool", true, "Does things", "", "(Does things) [tool]", "Does things"},
        {"no version block", "bash", false, "ignored", "ignored", "bash", "bash"},
        {"desktop", "Desktop", true, "ignored", "ignored", "Desktop", "Desktop"},
    };
    for (const Case& c : cases) {
        TWindowDetails d;
        d.Filename = c.filename;
        d.ExeName = AnsiString(c.filename) + ".bin";
        TVersionTexts v;
        v.Present = c.present;
        v.Description = c.description;
        v.ProductName = c.product;
        v.Company = "Maker";
        ComposeWindowDetails(d, v);
        EXPECT_EQ(d.NiceName.str(), c.nice) << c.what;
        EXPECT_EQ(d.Description.str(), c.descriptionAfter) << c.what;
        EXPECT_EQ(d.InternalName.str(), c.filename) << c.what;
        EXPECT_EQ(d.Company.str(), c.present && std::string(c.filename) != "Desktop" ? "Maker" : "") << c.what;
    }
}

}  // namespace
