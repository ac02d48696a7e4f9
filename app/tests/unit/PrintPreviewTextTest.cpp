// The print parameters as a settings text, and the texts that must change nothing.
#include "app/PrintPreviewText.h"
#include "platform/imaging/IOPrintPreviewParams.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TIOPrintPreviewParams Changed() {
    TIOPrintPreviewParams p;
    p.MarginLeft = 1.25;
    p.MarginBottom = 0;
    p.Position = 0;
    p.Size = iesNORMAL;
    p.Gamma = 1.8;
    return p;
}

TEST(PrintPreviewText, RoundTrip) {
    const AnsiString text = PrintPreviewParamsToText(Changed());
    ASSERT_EQ(text.SubString(1, 8), "PRSETv1:");
    EXPECT_EQ(text.Length(), 8 + 2 * TIOPrintPreviewParams::StreamSize);
    EXPECT_EQ(text.SubString(9, 2), "01") << "the version byte first";
    for (char c : std::string(text.c_str() + 8))
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << "upper-case digits: " << c;
    TIOPrintPreviewParams read;
    ASSERT_TRUE(PrintPreviewParamsFromText(read, text));
    EXPECT_EQ(read, Changed());
    EXPECT_EQ(PrintPreviewParamsToText(read), text);
}

TEST(PrintPreviewText, RefusedTextsChangeNothing) {
    const std::string good = PrintPreviewParamsToText(Changed()).c_str();
    const std::string hex = good.substr(8);
    std::string negativeMargin = hex;
    negativeMargin.replace(2 + 14, 2, "BF");  // the sign byte of the left margin
    const std::string otherVersion = "02" + hex.substr(2);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no prefix", hex},
        {"other prefix", "PRSETv2:" + hex},
        {"odd length", good.substr(0, good.size() - 1)},
        {"not hexadecimal", good.substr(0, good.size() - 2) + "G0"},
        {"lower-case prefix", "prsetv1:" + hex},
        {"another version", "PRSETv1:" + otherVersion},
        {"short stream", good.substr(0, good.size() - 2)},
        {"negative margin", "PRSETv1:" + negativeMargin},
        {"nothing after the prefix", "PRSETv1:"},
    };
    for (const auto& c : cases) {
        TIOPrintPreviewParams p = Changed();
        EXPECT_FALSE(PrintPreviewParamsFromText(p, AnsiString(c.text))) << c.what;
        EXPECT_EQ(p, Changed()) << c.what;
    }
}

}  // namespace
