// The comment an image file carries: built from the memo and the active region, written into
// every format's comment field and read back, parsed into memo and region; the compression
// slider's table; which file types keep transparency.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/TrackBar.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FileComment : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
    }
    void SetRegion(int x1, int y1, int x2, int y2) {
        MainForm->ActiveRegion[0] = x1;
        MainForm->ActiveRegion[1] = y1;
        MainForm->ActiveRegion[2] = x2;
        MainForm->ActiveRegion[3] = y2;
    }
    std::vector<int> Region() const {
        return {MainForm->ActiveRegion[0], MainForm->ActiveRegion[1], MainForm->ActiveRegion[2],
                MainForm->ActiveRegion[3]};
    }
    ScratchDir dir;
};

TEST_F(FileComment, KeyLinesGoToTheRegionAndTheRestToTheMemo) {
    struct Case {
        const char* comment;
        std::vector<int> region;
        const char* memo;
    } cases[] = {
        {"note one\r\n[PVM]actwin,1,2,3,4;", {1, 2, 3, 4}, "note one"},
        {"[PVM]actwin,5,6,7,8;rest", {5, 6, 7, 8}, "rest"},
        {"[PVM]actwin,9,-3", {9, -3, 0, 0}, ""},          // missing fields read 0
        {"[PVM]actwin,1,2,3,4", {1, 2, 3, 4}, ""},        // no terminator
        {"[PVM]actwin,12x,+4,7;;", {12, 4, 7, 0}, ";"},   // leading digits only
        {"[PVM]other,1,2;keep\n  me  ", {0, 0, 0, 0}, "keep\nme"},  // other keys are ignored
        {"line\n[PVM]actwin,10,20,30,40;\nmore", {10, 20, 30, 40}, "line\nmore"},
    };
    for (const Case& c : cases) {
        SetRegion(0, 0, 0, 0);
        MainForm->FileComment = c.comment;
        EXPECT_TRUE(MainForm->ParseFileComment());
        EXPECT_EQ(Region(), c.region) << c.comment;
        EXPECT_EQ(MainForm->FileComment.str(), c.memo) << c.comment;
    }
}

TEST_F(FileComment, BuiltFromTheMemoAndTheStoredRegion) {
    MainForm->SetFileMemoText("first\nsecond");
    MainForm->ImageEnWin->IEBitmap()->Allocate(1024, 768);
    SetRegion(12, 40, 811, 603);
    MainForm->BuildFileComment(true, true);
    EXPECT_EQ(MainForm->FileComment.str(), "first\r\nsecond\r\n[PVM]actwin,12,40,811,603;");
    MainForm->BuildFileComment(false, true);
    EXPECT_EQ(MainForm->FileComment.str(), "first\r\nsecond");
    MainForm->BuildFileComment(true, false);
    EXPECT_EQ(MainForm->FileComment.str(), "[PVM]actwin,12,40,811,603;");
    SetRegion(0, 0, 0, 0);
    MainForm->SetFileMemoText("");
    MainForm->BuildFileComment(true, true);
    EXPECT_EQ(MainForm->FileComment.str(), "");
}

// Every format that carries a comment gives back what was written, region included.
TEST_F(FileComment, RoundTripsThroughEveryCommentFormat) {
    TImageEnView* view = MainForm->ImageEnWin;
    view->IEBitmap()->Allocate(16, 8);
    view->IEBitmap()->Fill(0x336699);
    const std::string comment = "note one\r\n[PVM]actwin,1,2,3,4;";
    for (const char* ext : {"jpg", "png", "gif", "tif", "ppm"}) {
        const std::string path = dir.File(std::string("shot.") + ext);
        view->IO()->Params.SetDefaultParams();
        MainForm->SetCommentFields(view, comment.c_str());
        view->IO()->SaveToFile(path.c_str());
        ASSERT_FALSE(view->IO()->Aborting()) << ext;
        view->IO()->Params.SetDefaultParams();
        ASSERT_TRUE(view->IO()->LoadFromFile(path.c_str())) << ext;
        SetRegion(0, 0, 0, 0);
        MainForm->ReadFileComment(view);
        EXPECT_EQ(MainForm->FileComment.str(), "note one") << ext;
        EXPECT_EQ(Region(), (std::vector<int>{1, 2, 3, 4})) << ext;
    }
    const std::string pdf = dir.File("shot.pdf");
    view->IO()->Params.SetDefaultParams();
    MainForm->SetCommentFields(view, "pdf note");
    view->IO()->SaveToFile(pdf.c_str());
    EXPECT_NE(ScratchDir::Read(pdf).find("pdf note"), std::string::npos) << "the PDF subject";
}

TEST_F(FileComment, OneSliderSetsEveryFormatsCompression) {
    struct Case {
        int position, jpeg, png, tiffJpeg;
        TIOPSCompression ps;
        bool tga;
        double rate;
    } cases[] = {
        {1, 100, 1, 100, ioPS_RLE, false, 1.0},
        {5, 84, 4, 60, ioPS_JPEG, false, 0.6},
        {10, 64, 9, 10, ioPS_JPEG, true, 0.1},
    };
    TImageEnView* view = MainForm->ImageEnWin;
    for (const Case& c : cases) {
        view->IO()->Params.SetDefaultParams();
        OptionsForm->CompressionTrackBar->SetPosition(c.position);
        MainForm->ApplyCompressionSettings(view, -1);
        const TIOParams& p = view->IO()->Params;
        EXPECT_EQ(p.JPEG_Quality, c.jpeg) << c.position;
        EXPECT_EQ(p.PNG_Compression, c.png) << c.position;
        EXPECT_EQ(p.TIFF_JPEGQuality, c.tiffJpeg) << c.position;
        EXPECT_EQ(p.TIFF_Compression, ioTIFF_LZW);
        EXPECT_EQ(p.PDF_Compression, ioPDF_JPEG);
        EXPECT_EQ(p.PS_Compression, c.ps) << c.position;
        EXPECT_EQ(p.TGA_Compressed, c.tga) << c.position;
        EXPECT_NEAR(p.J2000_Rate, c.rate, 1e-9) << c.position;
    }
    // A weaker setting leaves TGA compression as it was.
    view->IO()->Params.TGA_Compressed = true;
    MainForm->ApplyCompressionSettings(view, 3);
    EXPECT_TRUE(view->IO()->Params.TGA_Compressed);
    EXPECT_EQ(view->IO()->Params.JPEG_Quality, 92);
}

// Every format whose files cannot hold transparency, by the name's extension in any case.
TEST_F(FileComment, FormatsWithoutTransparencyAreKnownByTheirNames) {
    for (const char* name : {"a.jpg", "a.JPEG", "b/c.BMP", "x.bmp", "a.pcx", "a.DCX", "a.ppm", "a.pgm", "a.pbm",
                             "a.pxm", "a.wbmp", "a.pdf"})
        EXPECT_FALSE(MainForm->FileTypeKeepsAlpha(name)) << name;
    for (const char* name : {"a.png", "a.tif", "a.TIFF", "a.gif", "a.tga", "a.jp2", "a.j2k", "jpg", "a.jpg.png", "a.xyz", ""})
        EXPECT_TRUE(MainForm->FileTypeKeepsAlpha(name)) << name;
}

}  // namespace
