// The object file beside a screenshot, byte for byte: the trailer of a file without paint, a
// paint layer's round trip (pixels, alpha, blend mode, any paint flag of 0 or more), paint
// in pure black kept and an erased layer dropped, files of earlier and damaged trailers, the
// age rule between image and object file, a failing write that keeps the old file, and a
// damaged base image that keeps the image file's pixels. With PICTAVO_FUZZ_SEED_DIR set the
// files written here seed the object-file fuzzer.
#include "editor/ObjectFile.h"
#include "editor/tests/EditorFixture.h"
#include "files/tests/FullDisk.h"

#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/system/FileTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Bytes(TMemoryStream& s) { return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size())); }

std::string Int32(int32_t v) {
    const uint32_t u = uint32_t(v);
    return std::string{char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}

std::string Tag(int32_t version) { return std::string("PvObj", 6) + Int32(version); }

std::string PngOf(TIEBitmap& bitmap) {
    TImageEnIO io(&bitmap);
    io.Params.PNG_Compression = 1;
    TMemoryStream s;
    io.SaveToStreamPNG(&s);
    return Bytes(s);
}

void CopySeed(const std::string& path) {
    const char* seeds = std::getenv("PICTAVO_FUZZ_SEED_DIR");
    if (!seeds || !*seeds) return;
    const std::filesystem::path out = std::filesystem::path(seeds) / "fuzz_object_file";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, out / std::filesystem::path(path).filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

class ObjectFile : public EditorTest {
protected:
    std::string Path(const std::string& name) { return dir_.File(name); }

    bool Save(const std::string& path) {
        const bool ok = MainForm->SaveObjectFile(path.c_str());
        if (ok) CopySeed(path);
        return ok;
    }
    // Reads the file onto a fresh editor showing a grey image, without the age rule.
    bool Load(const std::string& path) {
        ShowImage(20, 10, 0x808080);
        return MainForm->LoadObjectFile("", path.c_str(), false);
    }
    // The base image and the objects of a file, as the writer puts them first.
    std::string PngAndObjects() {
        ShowImage(20, 10, 0x0000FF);
        AddBox(2, 2, 8, 6, clBlue);
        TMemoryStream s;
        Editor()->IO()->Params.PNG_Compression = 1;
        Editor()->IO()->SaveToStreamPNG(&s);
        Editor()->SaveToStreamIEV(&s, IEV_ALL);
        return Bytes(s);
    }
    // A paint section: the paint layer's PNG (a red dot, alpha 200) and a blend mode.
    std::string PaintPng() {
        TIEBitmap paint(20, 10);
        paint.Fill(0);
        paint.AlphaChannel()->Fill(0);
        paint.SetPixels(3, 4, TRGB{0, 0, 255});
        paint.SetAlpha(3, 4, 200);
        return PngOf(paint);
    }
};

TEST_F(ObjectFile, ObjectsWithoutPaintEndWithTheTrailerAndReadBack) {
    ShowImage(20, 10, 0x00FF00);
    AddBox(1, 1, 5, 5, clRed);
    Editor()->SetObjName(AddBox(6, 2, 12, 8, clBlue), "_background");
    MainForm->BackgroundObjectIndex = -1;
    const std::string path = Path("shot.png.objects");
    ASSERT_TRUE(Save(path));
    const std::string bytes = ScratchDir::Read(path);
    ASSERT_GT(bytes.size(), 14u);
    EXPECT_EQ(bytes.substr(bytes.size() - 14), Tag(3) + Int32(-1));
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Editor()->ObjectsCount(), 2);
    EXPECT_EQ(MainForm->PaintLayerIndex, -1);
    EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{0, 255, 0})) << "the stored base image is shown";
    EXPECT_EQ(Editor()->LayersCount(), 1);
    ASSERT_GE(MainForm->BackgroundObjectIndex, 0) << "the frame is found among the objects read";
    EXPECT_EQ(Editor()->GetObjName(MainForm->BackgroundObjectIndex), "_background");
    EXPECT_FALSE(MainForm->Modified);
}

// The layer comes back with its pixels, its alpha and its blend mode; a paint flag of 5
// reads like any other of 0 or more: the layer is appended.
TEST_F(ObjectFile, PaintLayerRoundTripsWhateverIndexTheFlagNames) {
    ShowImage(20, 10, 0xFFFFFF);
    AddBox(1, 1, 5, 5, clRed);
    TIELayer* paint = AddPaintLayer();
    paint->Bitmap()->FillRect(2, 2, 9, 5, 0x00FF00);
    paint->Bitmap()->AlphaChannel()->FillRect(2, 2, 9, 5, 128);
    paint->Bitmap()->AlphaChannel()->FillRect(4, 3, 5, 4, 255);
    paint->Operation = ielMul;
    TIEBitmap written;
    written.Assign(paint->Bitmap());
    const std::string path = Path("paint.png.objects");
    ASSERT_TRUE(Save(path));

    std::string bytes = ScratchDir::Read(path);
    const size_t tag = bytes.rfind(std::string("PvObj", 6));
    ASSERT_NE(tag, std::string::npos);
    EXPECT_EQ(bytes.substr(tag + 6, 8), Int32(3) + Int32(1));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), Int32(4));
    const std::string flag5 = Path("flag5.png.objects");
    ScratchDir::Write(flag5, bytes.replace(tag + 10, 4, Int32(5)));
    CopySeed(flag5);

    for (const std::string& file : {path, flag5}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(Load(file));
        ASSERT_EQ(MainForm->PaintLayerIndex, 1);
        ASSERT_EQ(Editor()->LayersCount(), 2);
        TIELayer* read = Editor()->Layers(1);
        EXPECT_TRUE(BitmapCompareXEx(read->Bitmap(), &written, true));
        EXPECT_EQ(read->Operation, ielMul);
        EXPECT_EQ(Editor()->LayersCurrent(), 0);
        EXPECT_EQ(Editor()->ObjectsCount(), 1);
    }
}

// Paint in pure black has alpha above zero and is kept; an erased layer (alpha 0
// everywhere, whatever its colours) is saved as absent.
TEST_F(ObjectFile, BlackPaintIsKeptAndAnErasedLayerIsDropped) {
    ShowImage(20, 10, 0xFFFFFF);
    TIELayer* paint = AddPaintLayer();
    paint->Bitmap()->AlphaChannel()->FillRect(1, 1, 6, 3, 255);  // black strokes
    const std::string black = Path("black.png.objects");
    ASSERT_TRUE(Save(black));
    ASSERT_TRUE(Load(black));
    ASSERT_EQ(MainForm->PaintLayerIndex, 1);
    EXPECT_EQ(Editor()->Layers(1)->Bitmap()->GetAlpha(2, 2), 255);
    EXPECT_EQ(Editor()->Layers(1)->Bitmap()->GetPixels(2, 2), (TRGB{0, 0, 0}));
    EXPECT_EQ(Editor()->Layers(1)->Bitmap()->GetAlpha(10, 8), 0);

    ShowImage(20, 10, 0xFFFFFF);
    paint = AddPaintLayer();
    paint->Bitmap()->Fill(0x123456);  // colours left, every alpha erased
    const std::string erased = Path("erased.png.objects");
    ASSERT_TRUE(Save(erased));
    const std::string bytes = ScratchDir::Read(erased);
    EXPECT_EQ(bytes.substr(bytes.size() - 14), Tag(3) + Int32(-1));
    ASSERT_TRUE(Load(erased));
    EXPECT_EQ(MainForm->PaintLayerIndex, -1);
    EXPECT_EQ(Editor()->LayersCount(), 1);
}

// Files of earlier versions and damaged trailers: what each reads, and that none fails.
TEST_F(ObjectFile, EarlierAndDamagedTrailersRead) {
    const std::string head = PngAndObjects();
    const std::string paint = PaintPng();
    struct Case {
        const char* name;
        std::string trailer;
        int paintLayer;
        TIERenderOperation operation;
    };
    const Case cases[] = {
        {"version0", "", -1, ielNormal},
        {"version1", Tag(1) + Int32(0) + paint + Int32(4), -1, ielNormal},
        {"cut_after_tag", std::string("PvObj", 6), -1, ielNormal},
        {"cut_version", std::string("PvObj", 6) + "\x03\x00", -1, ielNormal},
        {"no_tag", "PvObjX" + Int32(3) + Int32(0), -1, ielNormal},
        {"cut_flag", Tag(2) + "\x00", -1, ielNormal},
        {"version2_no_paint", Tag(2) + Int32(-1), -1, ielNormal},
        {"cut_blend", Tag(3) + Int32(0) + paint, 1, ielNormal},
        {"cut_blend_half", Tag(3) + Int32(0) + paint + "\x04\x00", 1, ielNormal},
        {"blend99", Tag(3) + Int32(0) + paint + Int32(99), 1, ielNormal},
        {"blend_negative", Tag(3) + Int32(0) + paint + Int32(-2), 1, ielNormal},
        {"blend37", Tag(7) + Int32(2) + paint + Int32(37), 1, ielLuminosity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".png.objects");
        ScratchDir::Write(path, head + c.trailer);
        CopySeed(path);
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(Editor()->ObjectsCount(), 1);
        EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{0, 0, 255}));
        EXPECT_EQ(MainForm->PaintLayerIndex, c.paintLayer);
        EXPECT_EQ(Editor()->LayersCount(), c.paintLayer < 0 ? 1 : 2);
        if (c.paintLayer > 0) {
            EXPECT_EQ(Editor()->Layers(1)->Operation, c.operation);
            EXPECT_EQ(Editor()->Layers(1)->Bitmap()->GetAlpha(3, 4), 200);
            EXPECT_EQ(Editor()->Layers(1)->Bitmap()->GetAlpha(4, 4), 0);
        }
    }
}

TEST_F(ObjectFile, TheTagReaderComparesSixBytesAndRestoresThePosition) {
    struct Case {
        std::string bytes;
        int version;
        int64_t position;
    };
    const Case cases[] = {
        {Tag(3), 3, 10},
        {Tag(-7), -7, 10},
        {std::string("PvObj", 6) + "\x01", -1, 7},
        {"PvObjX" + Int32(3), 0, 0},
        {std::string("PvObj\0\0", 7), -1, 7},
        {std::string("PvOb\0\0", 6) + Int32(3), 0, 0},
        {"PvOb", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        TMemoryStream s;
        s.WriteBuffer("ab", 2);
        if (!c.bytes.empty()) s.WriteBuffer(c.bytes.data(), int32_t(c.bytes.size()));
        s.SetPosition(2);
        EXPECT_EQ(MainForm->ReadObjectTrailerTag(s), c.version) << c.bytes;
        EXPECT_EQ(s.Position(), 2 + c.position) << c.bytes;
    }
    TMemoryStream out;
    MainForm->WriteObjectTrailerTag(out);
    EXPECT_EQ(Bytes(out), Tag(3));
}

// An image file written after its object file keeps its pixels, gets the objects on top and
// counts as modified; written in the same two-second slot, the stored base image is used.
TEST_F(ObjectFile, TheAgeRuleComparesTwoSecondSlots) {
    ShowImage(20, 10, 0x0000FF);  // red: the stored base image
    AddBox(2, 2, 8, 6, clBlue);
    const std::string image = Path("age.png"), objects = Path("age.png.objects");
    ASSERT_TRUE(Save(objects));
    TIEBitmap green(20, 10);
    green.Fill(0x00FF00);
    ScratchDir::Write(image, PngOf(green));

    // An even second, so that the next one shares its slot.
    const int64_t t = 1700000000;
    struct Case {
        int64_t imageSeconds;
        bool storedUsed;
    };
    for (const Case c : {Case{t + 4, false}, Case{t + 1, true}, Case{t, true}, Case{t - 4, true}}) {
        SCOPED_TRACE(c.imageSeconds - t);
        ASSERT_TRUE(WriteFileTimes(objects.c_str(), FILETIME(), UnixTimeToFileTime(t, 0)));
        ASSERT_TRUE(WriteFileTimes(image.c_str(), FILETIME(), UnixTimeToFileTime(c.imageSeconds, 0)));
        ShowImage(20, 10, 0x00FF00);  // the image file as the load road shows it
        MainForm->SetDirty(false);
        ASSERT_TRUE(MainForm->LoadObjectFile(image.c_str(), objects.c_str(), true));
        EXPECT_EQ(Image()->GetPixels(5, 8), c.storedUsed ? (TRGB{0, 0, 255}) : (TRGB{0, 255, 0}));
        EXPECT_EQ(Editor()->ObjectsCount(), 1);
        EXPECT_EQ(MainForm->Modified, !c.storedUsed) << "a newer image file counts as a change";
    }
    // Without the rule, or without the image file, the stored image is used.
    ShowImage(20, 10, 0x00FF00);
    ASSERT_TRUE(WriteFileTimes(image.c_str(), FILETIME(), UnixTimeToFileTime(t + 100, 0)));
    ASSERT_TRUE(MainForm->LoadObjectFile(image.c_str(), objects.c_str(), false));
    EXPECT_EQ(Image()->GetPixels(5, 8), (TRGB{0, 0, 255}));
    ShowImage(20, 10, 0x00FF00);
    ASSERT_TRUE(MainForm->LoadObjectFile(Path("gone.png").c_str(), objects.c_str(), true));
    EXPECT_EQ(Image()->GetPixels(5, 8), (TRGB{0, 0, 255}));

    // A missing object file changes nothing.
    ShowImage(20, 10, 0x00FF00);
    EXPECT_FALSE(MainForm->LoadObjectFile(image.c_str(), Path("none.objects").c_str(), true));
    EXPECT_EQ(Editor()->ObjectsCount(), 0);
    EXPECT_EQ(Image()->GetPixels(5, 8), (TRGB{0, 255, 0}));
}

// A write that fails (the disk is full) leaves the previous object file byte for byte, and no
// temporary file behind.
TEST_F(ObjectFile, AFailingWriteKeepsTheOldFile) {
    ShowImage(20, 10, 0x0000FF);
    AddBox(2, 2, 8, 6, clBlue);
    const std::string path = Path("keep.png.objects");
    ASSERT_TRUE(Save(path));
    const std::string before = ScratchDir::Read(path);

    AddBox(10, 2, 18, 6, clRed);
    AddPaintLayer()->Bitmap()->AlphaChannel()->FillRect(0, 0, 3, 3, 255);
    {
        FullDisk full;
        EXPECT_FALSE(MainForm->SaveObjectFile(path.c_str()));
    }
    EXPECT_EQ(ScratchDir::Read(path), before);
    EXPECT_EQ(Editor()->LayersCurrent(), 0);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

// The object file's name is the program's: a link planted at it (in a screenshot folder others
// may write) gives way to the file, and the file it names is not written.
TEST_F(ObjectFile, ALinkAtItsNameIsReplacedNeverWrittenThrough) {
    ShowImage(20, 10, 0x0000FF);
    AddBox(2, 2, 8, 6, clBlue);
    const std::string victim = Path("victim"), path = Path("shot.png.objects");
    ScratchDir::Write(victim, "someone's");
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    ASSERT_TRUE(Save(path));
    EXPECT_EQ(ScratchDir::Read(victim), "someone's");
    struct stat st{};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
}

// A damaged base image leaves the image file's pixels in the editor and reads nothing else.
TEST_F(ObjectFile, ADamagedBaseImageKeepsTheImageFilesPixels) {
    std::string bytes = PngAndObjects() + Tag(3) + Int32(-1);
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    bytes.resize(idat + 30);  // cut inside the pixel data
    const std::string path = Path("damaged.png.objects");
    ScratchDir::Write(path, bytes);
    CopySeed(path);
    EXPECT_FALSE(Load(path));
    EXPECT_EQ(Image()->Width(), 20);
    EXPECT_EQ(Image()->GetPixels(5, 5), (TRGB{128, 128, 128}));
    EXPECT_EQ(Editor()->ObjectsCount(), 0);

    // A cut object stream fails too, after the base image.
    const std::string head = PngAndObjects();
    const size_t objects = head.find("IEND") + 8;
    ScratchDir::Write(path, head.substr(0, objects + (head.size() - objects) / 2));
    EXPECT_FALSE(Load(path));
    EXPECT_EQ(Editor()->LayersCurrent(), 0);
}

}  // namespace
