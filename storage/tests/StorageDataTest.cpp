#include "storage/tests/IniCapture.h"

#include "storage/rsIniData.h"
#include "storage/rsStorage.h"
#include "storage/rsStorageData.h"

#include "platform/core/Paths.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Backend : public ::testing::Test {
protected:
    void SetUp() override {
        FormatSettings = TFormatSettings();
        ini.SetOptions(TrsStreamDataOptions());  // as the program's backends: no automatic name
    }

    ScratchDir dir;
    TrsIniData ini{nullptr};
    TrsStorage store{nullptr};
};

TEST_F(Backend, ResolvesTheFileFromFolderModeAndName) {
    const AnsiString exe = rsApplicationExeName();
    const AnsiString exeDir = ExtractFilePath(exe);
    ASSERT_FALSE(exeDir.IsEmpty());
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(xdg, nullptr);

    struct Case {
        TrsStreamFileDir dir;
        bool autoName;
        const char* name;
        AnsiString expected;
    } cases[] = {
        {fdCustom, false, "/data/Pictavo.ini", "/data/Pictavo.ini"},
        {fdCustom, false, "/data/settings", "/data/settings.ini"},
        {fdCustom, false, "relative/Pictavo.ini", "relative/Pictavo.ini"},
        {fdApplication, false, "/data/Pictavo.ini", exeDir + "Pictavo.ini"},
        {fdApplication, false, "Pictavo.ini", exeDir + "Pictavo.ini"},
        {fdApplication, false, "Sub/Pictavo.ini", exeDir + "Sub/Pictavo.ini"},
        {fdApplication, false, "Sub\\Pictavo.ini", exeDir + "Sub/Pictavo.ini"},
        {fdApplication, false, "settings", exeDir + "settings.ini"},
        {fdApplication, true, "settings", ChangeFileExt(exe, ".ini")},
        {fdApplication, true, "", ChangeFileExt(exe, ".ini")},
        {fdApplication, true, "x.cfg", ChangeFileExt(exe, ".cfg")},
        {fdUserProfile, false, "Pictavo/Pictavo.ini", AnsiString(xdg) + "/Pictavo/Pictavo.ini"},
        {fdWindows, false, "Pictavo.ini", "Pictavo.ini"},
    };
    for (const Case& c : cases) {
        ini.SetFileDir(c.dir);
        ini.SetOptions(c.autoName ? TrsStreamDataOptions{doAutoName} : TrsStreamDataOptions());
        ini.SetFileName(c.name);
        EXPECT_EQ(ini.GetFileName(), c.expected) << c.name << " mode " << int(c.dir);
    }
}

TEST_F(Backend, LoadsAndSavesTheFile) {
    const std::string path = dir.File("Pictavo.ini");
    ini.SetFileDir(fdCustom);
    ini.SetFileName(path.c_str());
    store.SetStorageData(&ini);

    store.Load();  // no file: an empty store, no error
    EXPECT_EQ(store.KeyItemCount(), 0);

    store.WriteString("\\MainForm.rsPropSaver1\\NameEdit.Text", "shot");
    store.SetRootSection("MainForm.rsPropSaver1");
    store.Save();
    EXPECT_EQ(ScratchDir::Read(path), "[MainForm.rsPropSaver1]\r\nNameEdit.Text=\"shot\"\r\n\r\n");
    EXPECT_EQ(store.RootSection(), "MainForm.rsPropSaver1");

    ScratchDir::Write(path, "");  // a file of 0 bytes changes nothing
    store.Merge();
    EXPECT_EQ(store.KeyItemCount(), 1);
    EXPECT_EQ(store.CurrentSectionIndex(), -1);

    ScratchDir::Write(path, "[S]\r\nk=1\r\n");
    store.Load();
    EXPECT_EQ(store.ReadInteger("\\S\\k", 0), 1);
    EXPECT_FALSE(store.LastLoadFailed());
}

TEST_F(Backend, FileErrorsReachTheCallerAfterTheEvents) {
    ScratchDir::Write(dir.File("plain"), "x");
    ini.SetFileDir(fdCustom);
    ini.SetFileName((dir.File("plain") + "/Pictavo.ini").c_str());  // the parent is a file
    store.SetStorageData(&ini);
    int after = 0;
    ini.OnAfterSave = TNotifyEvent::FromFunction([&](TObject*) { ++after; });
    store.WriteInteger("\\S\\k", 1);
    store.SetRootSection("S");
    EXPECT_THROW(store.Save(), EFCreateError);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(store.RootSection(), "S");
    EXPECT_FALSE(store.State().Contains(ssSaving));

    std::filesystem::create_directory(dir.File("folder.ini"));  // exists, cannot be read as a file
    ini.SetFileName(dir.File("folder.ini").c_str());
    EXPECT_THROW(store.Load(), Exception);
    EXPECT_TRUE(store.LastLoadFailed());
}

// A side copy (the safe save's ".new") is made anew with the mode it is given: a link
// planted at its name is replaced itself, and a stale copy is never written into.
TEST_F(Backend, ASideCopyIsMadeAnewWithItsOwnMode) {
    const std::string victim = dir.File("victim"), path = dir.File("Pictavo.ini.new");
    ScratchDir::Write(victim, "someone's file");
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    ini.SetFileDir(fdCustom);
    ini.SetFileName(path.c_str());
    ini.SetWritesSideCopy(true, 0600);
    store.SetStorageData(&ini);
    store.WriteInteger("\\S\\k", 1);
    store.Save();
    EXPECT_EQ(ScratchDir::Read(victim), "someone's file");
    struct stat st{};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ScratchDir::Read(path), "[S]\r\nk=1\r\n\r\n");

    const int stale = open(path.c_str(), O_RDONLY);
    ASSERT_GE(stale, 0);
    store.WriteInteger("\\S\\k", 2);
    store.Save();
    char old[32] = {};
    EXPECT_EQ(read(stale, old, sizeof old), 12);
    EXPECT_EQ(std::string(old), "[S]\r\nk=1\r\n\r\n") << "the old copy was not written into";
    close(stale);
    EXPECT_EQ(ScratchDir::Read(path), "[S]\r\nk=2\r\n\r\n");

    ScratchDir::Write(dir.File("plain"), "x");
    ini.SetFileName((dir.File("plain") + "/Pictavo.ini.new").c_str());  // the parent is a file
    try {
        store.Save();
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message, ("Cannot create file \"" + dir.File("plain") + "/Pictavo.ini.new\". Not a directory").c_str());
    }
}

TEST_F(Backend, CreatesMissingFoldersWhenAsked) {
    const std::string path = dir.File("a/b/c/Pictavo.ini");
    ini.SetFileDir(fdCustom);
    ini.SetOptions(TrsStreamDataOptions{doAutoCreateDir});
    ini.SetFileName(path.c_str());
    store.SetStorageData(&ini);
    store.WriteInteger("\\S\\k", 1);
    store.Save();
    EXPECT_EQ(ScratchDir::Read(path), "[S]\r\nk=1\r\n\r\n");
}

TEST_F(Backend, StreamHandlersReplaceTheFile) {
    ini.SetFileDir(fdCustom);
    ini.SetFileName(dir.File("never.ini").c_str());
    store.SetStorageData(&ini);
    ini.OnLoadFromStream = TrsStreamEvent::FromFunction([](TObject*, TStream* s, bool& standard) {
        const std::string text = "[S]\r\nk=2\r\n";
        s->WriteBuffer(text.data(), int32_t(text.size()));
        standard = false;
    });
    std::string taken;
    ini.OnSaveToStream = TrsStreamEvent::FromFunction([&](TObject*, TStream* s, bool& standard) {
        taken.resize(size_t(s->Size()));
        s->ReadBuffer(taken.data(), int32_t(taken.size()));
        standard = false;
    });
    store.Load();
    EXPECT_EQ(store.ReadInteger("\\S\\k", 0), 2);
    store.Save();
    EXPECT_EQ(taken, "[S]\r\nk=2\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.ini")));
}

TEST_F(Backend, InternalImageIsParsedWhenAskedAndKeptCompressed) {
    const std::string image = "[Builtin]\r\nk=7\r\n";
    ScratchDir::Write(dir.File("image.ini"), image);
    ini.SetInternalFileName(dir.File("image.ini").c_str());
    EXPECT_EQ(ini.InternalFile()->Size(), int64_t(image.size()));
    ini.SetFileDir(fdCustom);
    ini.SetFileName(dir.File("real.ini").c_str());
    store.SetStorageData(&ini);

    ini.SetInternalFileLoad(iflNoRealFile);
    store.Load();
    EXPECT_EQ(store.ReadInteger("\\Builtin\\k", 0), 7);
    ScratchDir::Write(dir.File("real.ini"), "[Real]\r\nk=1\r\n");
    store.Load();
    EXPECT_TRUE(store.KeyExist("\\Real\\k"));
    ini.SetInternalFileLoad(iflAlways);
    store.Load();
    EXPECT_TRUE(store.KeyExist("\\Builtin\\k"));

    TMemoryStream stored;
    ini.WriteInternalFile(&stored);
    const auto* head = static_cast<const unsigned char*>(stored.Memory());
    EXPECT_EQ(head[0], 1);
    EXPECT_EQ(head[1], 1);
    EXPECT_EQ(int64_t(head[2] | head[3] << 8 | head[4] << 16 | head[5] << 24), stored.Size() - 6);
    TrsIniData other(nullptr);
    stored.SetPosition(0);
    other.ReadInternalFile(&stored);
    EXPECT_EQ(std::string(static_cast<const char*>(other.InternalFile()->Memory()), size_t(other.InternalFile()->Size())),
              image);

    ini.SetInternalFileName(dir.File("missing.ini").c_str());
    EXPECT_EQ(ini.InternalFile()->Size(), 0);
    EXPECT_EQ(ini.InternalFileName(), "");
}

// A backend that writes only through the buffer, to see where the bytes go.
class BufferProbe : public TrsStreamData {
public:
    using TrsStreamData::TrsStreamData;
    void SaveToStream(TStream* Stream) override {
        TrsStreamData::SaveToStream(Stream);
        BufferWriteStr("head;");
        BufferWriteFmt(5000, "%s", AnsiString::StringOfChar('x', 4500));
        BufferWriteFmt(20, "%d;%s", 42, "tail");
        BufferWriteEOL();
        for (int i = 0; i < 3000; ++i) BufferWrite("ab", 2);
        BufferFlush();
    }
};

TEST_F(Backend, WriteBufferKeepsTheOrderOfLongTexts) {
    BufferProbe probe(nullptr);
    probe.SetStorage(&store);
    TMemoryStream out;
    probe.SaveToStream(&out);
    std::string expected = "head;" + std::string(4500, 'x') + "42;tail\r\n";
    for (int i = 0; i < 3000; ++i) expected += "ab";
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), size_t(out.Size())), expected);
}

// ---- the store's life with its backend ------------------------------------------------------

TEST_F(Backend, ActiveLoadsAndClosingSaves) {
    CapturingIni file(nullptr, "[S]\r\nk=1\r\n");
    store.SetStorageData(&file);
    store.SetActive(true);
    EXPECT_EQ(store.ReadInteger("\\S\\k", 0), 1);
    store.WriteInteger("\\S\\k", 2);
    store.Close();
    EXPECT_EQ(file.text, "[S]\r\nk=2\r\n\r\n");

    store.SetOptions(TrsStorageOptions());
    store.Open();
    store.WriteInteger("\\S\\k", 3);
    store.Close();
    EXPECT_EQ(file.text, "[S]\r\nk=2\r\n\r\n");
}

TEST_F(Backend, ActiveWhileTheOwnerLoadsWaitsForTheEndOfLoading) {
    CapturingIni file(nullptr, "[S]\r\nk=1\r\n");
    store.SetStorageData(&file);
    store.Loading();
    store.SetActive(true);
    EXPECT_EQ(store.KeyItemCount(), 0);
    store.Loaded();
    EXPECT_EQ(store.ReadInteger("\\S\\k", 0), 1);
}

TEST_F(Backend, AStoreWhoseLoadFailedDoesNotSaveOnClose) {
    const std::string good = dir.File("good.ini");
    ScratchDir::Write(good, "[S]\r\nk=1\r\n");
    ini.SetFileDir(fdCustom);
    ini.SetFileName(good.c_str());
    store.SetStorageData(&ini);
    store.Open();
    std::filesystem::create_directory(dir.File("Pictavo.ini"));
    ini.SetFileName(dir.File("Pictavo.ini").c_str());
    EXPECT_THROW(store.Load(), Exception);
    int saves = 0;
    store.OnBeforeSave = TNotifyEvent::FromFunction([&](TObject*) { ++saves; });
    ini.SetFileName(good.c_str());
    store.Close();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(ScratchDir::Read(good), "[S]\r\nk=1\r\n");
    store.Save();  // asked for explicitly, it still writes
    EXPECT_EQ(saves, 1);
}

TEST_F(Backend, FreeingTheOwnerSavesAnActiveStoreFirst) {
    auto* form = new TComponent(nullptr);
    auto* owned = new TrsStorage(form);
    auto* file = new CapturingIni(form, "[S]\r\nk=1\r\n");  // freed before the store
    owned->SetStorageData(file);
    owned->Open();
    owned->WriteInteger("\\S\\k", 5);
    std::string saved;
    file->OnSaveToStream = TrsStreamEvent::FromFunction([&](TObject*, TStream* s, bool& standard) {
        auto* m = static_cast<TMemoryStream*>(s);
        saved.assign(static_cast<const char*>(m->Memory()), size_t(m->Size()));
        standard = false;
    });
    form->Free();
    EXPECT_EQ(saved, "[S]\r\nk=5\r\n\r\n");
}

TEST_F(Backend, BackendsServeSeveralStoresAndForgetFreedOnes) {
    auto* a = new TrsStorage(nullptr);
    TrsStorage b(nullptr);
    a->SetStorageData(&ini);
    b.SetStorageData(&ini);
    EXPECT_EQ(ini.StorageCount(), 2);
    EXPECT_EQ(ini.GetStorage(), &b);
    a->Free();
    EXPECT_EQ(ini.StorageCount(), 1);
    ini.UnlinkStorage(&b);
    EXPECT_EQ(b.StorageData(), nullptr);
    EXPECT_EQ(ini.StorageCount(), 0);

    auto* backend = new TrsIniData(nullptr);
    b.SetStorageData(backend);
    backend->Free();
    EXPECT_EQ(b.StorageData(), nullptr);
}

}  // namespace
