// The print parameters' stream (what it refuses leaves them as they were) and the page
// layout against rectangles worked out by hand.
#include "platform/core/Streams.h"
#include "platform/imaging/IOPrintPreviewParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

TIOPrintPreviewParams Changed() {
    TIOPrintPreviewParams p;
    p.MarginLeft = 0.25;
    p.MarginTop = 1.5;
    p.MarginRight = 0;
    p.MarginBottom = 2;
    p.Position = 8;
    p.Size = iesSPECIFIEDSIZE;
    p.Width = 7.5;
    p.Height = 3.125;
    p.Gamma = 2.2;
    return p;
}

std::vector<uint8_t> Bytes(const TIOPrintPreviewParams& p) {
    TMemoryStream s;
    p.SaveToStream(&s);
    const auto* b = static_cast<const uint8_t*>(s.Memory());
    return std::vector<uint8_t>(b, b + s.Size());
}

bool Load(TIOPrintPreviewParams& p, const std::vector<uint8_t>& bytes) {
    TMemoryStream s;
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    s.SetPosition(0);
    return p.LoadFromStream(&s);
}

void PutDouble(std::vector<uint8_t>& b, size_t at, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(PrintPreviewParams, DefaultsAndStreamRoundTrip) {
    const TIOPrintPreviewParams defaults;
    EXPECT_EQ(defaults.MarginLeft, 0.5);
    EXPECT_EQ(defaults.MarginBottom, 0.5);
    EXPECT_EQ(defaults.VerticalPos(), ievpCENTER);
    EXPECT_EQ(defaults.HorizontalPos(), iehpCENTER);
    EXPECT_EQ(defaults.Size, iesFITTOPAGE);
    EXPECT_EQ(defaults.Gamma, 1.0);

    const std::vector<uint8_t> bytes = Bytes(Changed());
    ASSERT_EQ(bytes.size(), size_t(TIOPrintPreviewParams::StreamSize));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[33], 8) << "the cell, little-endian";
    EXPECT_EQ(bytes[37], 3) << "the size mode";
    TIOPrintPreviewParams read;
    ASSERT_TRUE(Load(read, bytes));
    EXPECT_EQ(read, Changed());
    EXPECT_EQ(read.VerticalPos(), ievpBOTTOM);
    EXPECT_EQ(read.HorizontalPos(), iehpRIGHT);
}

TEST(PrintPreviewParams, RefusedStreamsChangeNothing) {
    const std::vector<uint8_t> good = Bytes(Changed());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"another version", [](auto& b) { b[0] = 2; }},
        {"short", [](auto& b) { b.pop_back(); }},
        {"long", [](auto& b) { b.push_back(0); }},
        {"negative margin", [](auto& b) { PutDouble(b, 17, -0.1); }},
        {"infinite margin", [](auto& b) { PutDouble(b, 1, std::numeric_limits<double>::infinity()); }},
        {"cell 9", [](auto& b) { b[33] = 9; }},
        {"negative cell", [](auto& b) { b[33] = b[34] = b[35] = b[36] = 0xFF; }},
        {"size mode 4", [](auto& b) { b[37] = 4; }},
        {"negative width", [](auto& b) { PutDouble(b, 41, -1); }},
        {"NaN height", [nan](auto& b) { PutDouble(b, 49, nan); }},
        {"gamma 0", [](auto& b) { PutDouble(b, 57, 0); }},
        {"NaN gamma", [nan](auto& b) { PutDouble(b, 57, nan); }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        TIOPrintPreviewParams p;
        EXPECT_FALSE(Load(p, bytes)) << c.what;
        EXPECT_EQ(p, TIOPrintPreviewParams()) << c.what;
    }
}

// A 1000 x 800 page at 100 dpi; an image of 300 x 200 pixels at 150 dpi (2 x 1.33 inches).
TEST(PrintLayout, CellsMarginsAndSizeModes) {
    const struct {
        const char* what;
        double left, top, right, bottom;
        int cell;
        TIESize size;
        double width, height;
        TRect expected;
    } cases[] = {
        {"normal, top left, no margins", 0, 0, 0, 0, 0, iesNORMAL, 0, 0, {0, 0, 200, 133}},
        {"normal, centre", 0, 0, 0, 0, 4, iesNORMAL, 0, 0, {400, 333, 600, 466}},
        {"normal, bottom right, margins", 1, 0.5, 2, 1.5, 8, iesNORMAL, 0, 0, {600, 517, 800, 650}},
        {"normal, top right", 1, 0.5, 2, 1.5, 2, iesNORMAL, 0, 0, {600, 50, 800, 183}},
        {"normal, bottom left", 1, 0.5, 2, 1.5, 6, iesNORMAL, 0, 0, {100, 517, 300, 650}},
        // The area is 700 x 600: the width limits (x 7/3 -> 700 x 467).
        {"fit, centre", 1, 0.5, 2, 1.5, 4, iesFITTOPAGE, 0, 0, {100, 117, 800, 584}},
        {"fit, top", 1, 0.5, 2, 1.5, 1, iesFITTOPAGE, 0, 0, {100, 50, 800, 517}},
        {"stretch", 1, 0.5, 2, 1.5, 0, iesFITTOPAGESTRETCH, 0, 0, {100, 50, 800, 650}},
        {"specified, centre", 0.5, 0.5, 0.5, 0.5, 4, iesSPECIFIEDSIZE, 3, 2, {350, 300, 650, 500}},
        {"specified, bottom right", 0.5, 0.5, 0.5, 0.5, 8, iesSPECIFIEDSIZE, 3, 2, {650, 550, 950, 750}},
    };
    for (const auto& c : cases) {
        const TRect r = IEPrintLayout(1000, 800, 100, 100, c.left, c.top, c.right, c.bottom,
                                      TIEVerticalPos(c.cell / 3), TIEHorizontalPos(c.cell % 3), c.size, c.width,
                                      c.height, 300, 200, 150, 150);
        EXPECT_EQ(r, c.expected) << c.what << ": " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

TEST(PrintLayout, AnImageWithoutResolutionCountsAs96Dpi) {
    const TRect r = IEPrintLayout(1000, 1000, 192, 192, 0, 0, 0, 0, ievpTOP, iehpLEFT, iesNORMAL, 0, 0, 96, 48, 0, -5);
    EXPECT_EQ(r, TRect(0, 0, 192, 96));
}

}  // namespace
