// Secrets in the settings file: sealed for this user, readable after a fresh store's first
// load, a plain value of an older file taken and written back sealed, and a value sealed
// under another key read as empty.
#include "storage/tests/IniCapture.h"

#include "storage/rsIniData.h"
#include "storage/rsSealedText.h"
#include "storage/rsStorage.h"
#include "storage/rsUserEncryptor.h"

#include "platform/system/UserSecret.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kPasswordKey = "\\OptionsForm.rsPropSaver2\\acEditSmtpPassword.Text";

class UserEncryptor : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictavo-secret.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        if (const char* was = std::getenv("XDG_DATA_HOME")) previous_ = was;
        UseDataHome("one");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        if (previous_.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", previous_.c_str(), 1);
    }
    void UseDataHome(const std::string& name) { setenv("XDG_DATA_HOME", (root_ / name / "share").c_str(), 1); }

    // A store as the program makes it: the protected key is listed before the first load.
    struct Store {
        explicit Store(std::string text) : file(nullptr, std::move(text)) {
            crypt.AddEncryptKey(kPasswordKey);
            store.SetStorageData(&file);
            store.SetEncryptor(&crypt);
        }
        CapturingIni file;
        TrsUserEncryptor crypt{nullptr};
        TrsStorage store{nullptr};
    };

    std::filesystem::path root_;
    std::string previous_;
};

TEST_F(UserEncryptor, ThePasswordIsSealedInTheFileAndReadBackByAFreshStore) {
    Store writer("");
    writer.store.WriteString(kPasswordKey, "hunter2");
    writer.store.Save();
    EXPECT_EQ(writer.file.text.find("hunter2"), std::string::npos) << writer.file.text;
    EXPECT_NE(writer.file.text.find("acEditSmtpPassword.Text="), std::string::npos);
    EXPECT_EQ(writer.store.ReadString(kPasswordKey, ""), "hunter2") << "the store keeps the plain value";

    Store reader(writer.file.text);
    reader.store.Load();
    EXPECT_EQ(reader.store.ReadString(kPasswordKey, ""), "hunter2");

    // Each value gets its own nonce: the same password never looks the same twice.
    Store again("");
    again.store.WriteString(kPasswordKey, "hunter2");
    again.store.Save();
    EXPECT_NE(again.file.text, writer.file.text);
}

TEST_F(UserEncryptor, APlainValueOfAnOlderFileIsTakenAndGoesOutSealed) {
    for (const char* plain : {"hunter2", "aGVsbG8="}) {  // the second is valid Base64 as well
        Store old(std::string("[OptionsForm.rsPropSaver2]\r\nacEditSmtpPassword.Text=\"") + plain + "\"\r\n");
        old.store.Load();
        EXPECT_EQ(old.store.ReadString(kPasswordKey, ""), plain);
        old.store.Save();
        EXPECT_EQ(old.file.text.find(plain), std::string::npos) << old.file.text;
        Store next(old.file.text);
        next.store.Load();
        EXPECT_EQ(next.store.ReadString(kPasswordKey, ""), plain);
    }
}

TEST_F(UserEncryptor, AValueSealedForAnotherUserReadsAsEmpty) {
    Store writer("");
    writer.store.WriteString(kPasswordKey, "hunter2");
    writer.store.Save();

    UseDataHome("two");  // another account: another key
    Store reader(writer.file.text);
    reader.store.Load();
    EXPECT_TRUE(reader.store.KeyExist(kPasswordKey));
    EXPECT_EQ(reader.store.ReadString(kPasswordKey, "default"), "");

    UseDataHome("three");  // a lost key is not made anew by reading
    std::string plain;
    std::string sealed = "PVU1" + std::string(60, 'x');
    EXPECT_EQ(usersecret::Unprotect(sealed, plain), usersecret::Result::Failed);
    EXPECT_FALSE(std::filesystem::exists(usersecret::KeyFilePath()));
}

// A copy kept beside the settings file: every clear value of a listed key is sealed, as a
// save would seal it and readable back as the same text, and every other byte stays.
TEST_F(UserEncryptor, ACopyOfTheFileHoldsNoClearValue) {
    constexpr const char* kApiKey = "\\SpliceForm.rsPropSaver\\DefaultApiKey";
    Store sealedBySave("");
    sealedBySave.crypt.AddEncryptKey(kApiKey);
    sealedBySave.store.WriteString(kApiKey, "sealed-key");
    sealedBySave.store.Save();
    const size_t at = sealedBySave.file.text.find("DefaultApiKey=");
    ASSERT_NE(at, std::string::npos);
    const std::string sealedLine = sealedBySave.file.text.substr(at, sealedBySave.file.text.find('\r', at) - at);

    const std::string head = "; kept by hand\r\nDefaultApiKey=\"before any section\"\r\n";
    const std::string text = head +
                             "[OptionsForm.rsPropSaver2]\r\n"
                             "  ACEDITSMTPPASSWORD.TEXT=\"hunter2\"  \r\n"
                             "acEditSmtpUser.Text=\"ann\"\r\n"
                             "\r\n"
                             "[SpliceForm.rsPropSaver]\n" +
                             sealedLine + "\n;DefaultApiKey=\"a comment\"\n[Other]\r\nacEditSmtpPassword.Text=\"not listed here\"";
    Store crypt("");
    crypt.crypt.AddEncryptKey(kApiKey);
    const TrsSealedText copy = rsSealListedValues(text.c_str(), &crypt.crypt);
    EXPECT_EQ(copy.Sealed, 1);
    EXPECT_TRUE(copy.HoldsListed);
    const std::string out = copy.Text.str();
    EXPECT_EQ(out.find("hunter2"), std::string::npos) << out;
    const size_t line = out.find("  ACEDITSMTPPASSWORD.TEXT=\"UFZV");
    ASSERT_NE(line, std::string::npos) << out;
    // Only the clear value changed: what comes before and after it is the same.
    EXPECT_EQ(out.substr(0, line), text.substr(0, text.find("  ACEDIT")));
    const std::string after = text.substr(text.find("acEditSmtpUser"));
    EXPECT_EQ(out.substr(out.size() - after.size()), after);

    Store reader(out);
    reader.crypt.AddEncryptKey(kApiKey);
    reader.store.Load();
    EXPECT_EQ(reader.store.ReadString(kPasswordKey, ""), "hunter2");
    EXPECT_EQ(reader.store.ReadString(kApiKey, ""), "sealed-key");

    // A number and a text with line breaks are sealed as the text they read as.
    const TrsSealedText number = rsSealListedValues(
        "[SpliceForm.rsPropSaver]\r\nDefaultApiKey=12345\r\n[OptionsForm.rsPropSaver2]\r\n"
        "acEditSmtpPassword.Text=text:\"a$0D$0Ab\"\r\n",
        &crypt.crypt);
    EXPECT_EQ(number.Sealed, 2);
    Store numberReader(number.Text.str());
    numberReader.crypt.AddEncryptKey(kApiKey);
    numberReader.store.Load();
    EXPECT_EQ(numberReader.store.ReadString(kApiKey, ""), "12345");
    EXPECT_EQ(numberReader.store.ReadString(kPasswordKey, ""), "a\r\nb");

    // Nothing to seal: the same bytes.
    for (const std::string& same : {sealedBySave.file.text, std::string("[A]\r\nb=1\r\n")}) {
        const TrsSealedText unchanged = rsSealListedValues(same.c_str(), &crypt.crypt);
        EXPECT_EQ(unchanged.Text.str(), same);
        EXPECT_EQ(unchanged.Sealed, 0);
    }
    EXPECT_FALSE(rsSealListedValues("[A]\r\nb=1\r\n", &crypt.crypt).HoldsListed);
}

}  // namespace
