// Values sealed for the user: the key file is the user's alone, in the data folder, made
// once and used again; a changed byte or a plain text never opens.
#include "platform/system/UserSecret.h"

#include "platform/core/Threads.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

class UserSecret : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictavo-secret.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        if (const char* was = std::getenv("XDG_DATA_HOME")) previous_ = was;
        setenv("XDG_DATA_HOME", (root_ / "one" / "share").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        if (previous_.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", previous_.c_str(), 1);
    }
    std::filesystem::path root_;
    std::string previous_;
};

TEST_F(UserSecret, TheKeyFileIsTheUsersAloneInTheDataFolder) {
    std::string sealed;
    ASSERT_TRUE(usersecret::Protect("x", sealed));
    const std::string key = usersecret::KeyFilePath();
    EXPECT_EQ(key, (root_ / "one" / "share" / "Pictavo" / "user-secret.key").string());
    struct stat st{};
    ASSERT_EQ(stat(key.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(stat((root_ / "one" / "share" / "Pictavo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // The key stays the same from one use to the next.
    std::string plain;
    ASSERT_TRUE(usersecret::Protect("again", sealed));
    EXPECT_EQ(usersecret::Unprotect(sealed, plain), usersecret::Result::Ok);
    EXPECT_EQ(plain, "again");
    sealed[sealed.size() - 1] ^= 1;
    EXPECT_EQ(usersecret::Unprotect(sealed, plain), usersecret::Result::Failed) << "a changed byte does not open";
    EXPECT_EQ(usersecret::Unprotect("plain text", plain), usersecret::Result::NotProtected);
}

bool SodiumMapped() {
    void* handle = ::dlopen("libsodium.so.23", RTLD_LAZY | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

// A batch of values shares one load of the library, which goes when the main thread next drains
// its queue; values sealed under one load open under another.
TEST_F(UserSecret, CryptoLibraryIsMappedOnlyForABatchOfValues) {
    CheckSynchronize();
    ASSERT_FALSE(SodiumMapped());
    std::string first, second, plain;
    ASSERT_TRUE(usersecret::Protect("first", first));
    EXPECT_EQ(usersecret::Unprotect(first, plain), usersecret::Result::Ok);
    EXPECT_TRUE(SodiumMapped());
    CheckSynchronize();
    EXPECT_FALSE(SodiumMapped());

    ASSERT_TRUE(usersecret::Protect("second", second));
    // The 24-byte nonce after the marker: a library started again must not start its random
    // stream again.
    EXPECT_NE(first.substr(4, 24), second.substr(4, 24));
    CheckSynchronize();
    EXPECT_EQ(usersecret::Unprotect(first, plain), usersecret::Result::Ok);
    EXPECT_EQ(plain, "first");
    EXPECT_EQ(usersecret::Unprotect(second, plain), usersecret::Result::Ok);
    EXPECT_EQ(plain, "second");
    CheckSynchronize();
    EXPECT_FALSE(SodiumMapped());
}

}  // namespace
