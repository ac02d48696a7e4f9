#include "platform/system/FileUri.h"
#include "platform/system/Sound.h"
#include "platform/system/WavPlayer.h"

#include "platform/core/tests/ScratchDir.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <glob.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

TEST(FileUri, DecodesLocalFileUrisOnly)
{
    const struct {
        const char* uri;
        const char* path;
    } cases[] = {
        {"file:///tmp/a%20b/%C3%A4.png", "/tmp/a b/\xC3\xA4.png"},
        {"file://localhost/tmp/x", "/tmp/x"},
        {"FILE:///tmp/x", "/tmp/x"},
        {"file:/tmp/x", "/tmp/x"},
        {"file:///tmp/100%25", "/tmp/100%"},
        {"file://otherhost/tmp/x", ""},  // another machine's file is not ours
        {"https://example.org/x.png", ""},
        {"file:///tmp/bad%2", ""},
        {"file:///tmp/bad%zz", ""},
        {"file:///tmp/nul%00x", ""},
        {"file://", ""},
        {"relative/x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PathFromFileUri(c.uri), c.path) << c.uri;
    EXPECT_EQ(PathFromFileUri(FileUriFromPath("/tmp/odd #?%name")), "/tmp/odd #?%name");
}

// A short silent mono 8 kHz 16-bit WAV.
void WriteWav(const std::string& path, int samples)
{
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    u32(f, 36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);
    u16(f, 1);
    u32(f, 8000);
    u32(f, 16000);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, samples * 2);
    for (int i = 0; i < samples; ++i) u16(f, 0);
}

TEST(Sound, PlaysWavFilesToTheEndAndRefusesMissingOnes)
{
    ScratchDir dir;
    const std::string wav = dir.File("beep.wav");
    WriteWav(wav, 400);
    ASSERT_TRUE(PlaySoundWithGStreamer(wav.c_str(), "fakesink"));
    ASSERT_TRUE(PlaySoundWithGStreamer(wav.c_str(), "fakesink"));
    EXPECT_EQ(WaitForSounds(), 2);

    std::ofstream(dir.File("not.wav")) << "plain text";
    EXPECT_TRUE(PlaySoundWithGStreamer((dir.File("not.wav")).c_str(), "fakesink"));
    EXPECT_EQ(WaitForSounds(), 0);  // fails while playing: ignored

    EXPECT_FALSE(PlaySoundWithGStreamer((dir.File("missing.wav")).c_str(), "fakesink"));
    EXPECT_FALSE(PlaySoundWithGStreamer(dir.File("").c_str(), "fakesink"));  // a folder
}

// GStreamer stays out of the process until a sound needs it.
TEST(SoundLoading, GStreamerLoadsWithTheFirstSoundItPlays)
{
    const auto loaded = [] {
        void* handle = ::dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (handle) ::dlclose(handle);
        return handle != nullptr;
    };
    ScratchDir dir;
    EXPECT_FALSE(PlaySoundWithGStreamer(dir.File("missing.wav").c_str(), "fakesink"));
    EXPECT_FALSE(loaded()) << "a missing file needs no GStreamer";
    const std::string wav = dir.File("beep.wav");
    WriteWav(wav, 400);
    ASSERT_TRUE(PlaySoundWithGStreamer(wav.c_str(), "fakesink"));
    EXPECT_EQ(WaitForSounds(), 1);
    EXPECT_TRUE(loaded());
}

// Without a sound server a WAV falls back to a sound card; with none it stays silent.
TEST(Sound, WavsEndSilentlyAtOnceWhenNoSoundServerAnswers)
{
    glob_t cards{};
    const bool card = ::glob("/dev/snd/pcmC*D*p", 0, nullptr, &cards) == 0;
    ::globfree(&cards);
    if (card) GTEST_SKIP() << "a sound card would play the sound";
    ScratchDir dir;
    const char* oldServer = std::getenv("PULSE_SERVER");
    const std::string keep = oldServer ? oldServer : "";
    ::setenv("PULSE_SERVER", ("unix:" + dir.File("no-server")).c_str(), 1);

    const std::string wav = dir.File("long.wav");
    WriteWav(wav, 8000 * 30);  // thirty seconds: a wait for its end would show
    std::ifstream in(wav, std::ios::binary);
    auto bytes = std::make_shared<const TSoundData>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::ofstream(dir.File("adpcm.wav"), std::ios::binary)
        .write("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x02\0\x01\0\x40\x1f\0\0\0\x10\0\0\0\x01\x04\0data\0\0\0\0", 44);

    EXPECT_TRUE(PlaySoundAsync(wav.c_str()));
    EXPECT_TRUE(PlaySoundDataAsync(bytes));
    EXPECT_TRUE(PlaySoundAsync(dir.File("adpcm.wav").c_str())) << "started; plays nothing, like any undecodable file";
    EXPECT_FALSE(PlaySoundAsync(dir.File("missing.wav").c_str()));
    EXPECT_EQ(WaitForSounds(), 0);

    if (oldServer)
        ::setenv("PULSE_SERVER", keep.c_str(), 1);
    else
        ::unsetenv("PULSE_SERVER");
}

TEST(Sound, AnInstalledPlayerTakesTheFiles)
{
    std::vector<AnsiString> played;
    TSoundPlayer previous = SetSoundPlayer([&](const AnsiString& f) {
        played.push_back(f);
        return true;
    });
    EXPECT_TRUE(PlaySoundAsync("/x.wav"));
    SetSoundPlayer(previous);
    EXPECT_EQ(played, std::vector<AnsiString>{"/x.wav"});
}

}  // namespace

namespace {

TEST(WavPlayer, PlaysItsDataFromMemoryAndKeepsItWhenALoadFails)
{
    ScratchDir dir;
    const std::string wav = dir.File("beep.wav");
    WriteWav(wav, 400);
    TacWavPlayer player(nullptr);
    EXPECT_FALSE(player.Play()) << "no data yet";
    ASSERT_TRUE(player.LoadFromFile(wav.c_str()));
    const TSoundData loaded = player.Data();
    EXPECT_EQ(loaded.size(), 44u + 800u);

    EXPECT_FALSE(player.LoadFromFile(dir.File("missing.wav").c_str()));
    EXPECT_FALSE(player.LastError().IsEmpty());
    EXPECT_EQ(player.Data(), loaded) << "the previous sound stays";

    // The bytes go to GStreamer from memory: the file may go meanwhile.
    std::remove(wav.c_str());
    auto data = std::make_shared<const TSoundData>(loaded);
    ASSERT_TRUE(PlaySoundDataWithGStreamer(data, "fakesink"));
    ASSERT_TRUE(PlaySoundDataWithGStreamer(data, "fakesink"));
    EXPECT_EQ(WaitForSounds(), 2);
    EXPECT_FALSE(PlaySoundDataWithGStreamer(std::make_shared<const TSoundData>(), "fakesink"));
}

TEST(WavPlayer, AnInstalledPlayerTakesTheData)
{
    std::vector<TSoundData> played;
    TSoundDataPlayer previous = SetSoundDataPlayer([&](const TSoundData& d) {
        played.push_back(d);
        return true;
    });
    TacWavPlayer player(nullptr);
    player.SetData({1, 2, 3});
    EXPECT_TRUE(player.Play());
    player.SetData({4});
    EXPECT_TRUE(player.Play());
    SetSoundDataPlayer(previous);
    EXPECT_EQ(played, (std::vector<TSoundData>{{1, 2, 3}, {4}}));
}

}  // namespace
