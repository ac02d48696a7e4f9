#include "storage/tests/IniCapture.h"

#include "storage/rsEncryptor.h"
#include "storage/rsIniData.h"
#include "storage/rsStorage.h"
#include "storage/rsUtils.h"

#include "platform/core/Streams.h"
#include "platform/core/Strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Extensions : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings = TFormatSettings(); }
    TrsStorage store{nullptr};
};

TEST_F(Extensions, StringListsAsNumberedKeys) {
    TStringList three;
    three.SetText("one\r\ntwo\r\nthree\r\n");
    store.WriteString("\\Lists\\Recent", "stale");
    store.WriteStrings("Lists\\Recent", &three);
    EXPECT_FALSE(store.KeyExist("\\Lists\\Recent"));
    EXPECT_EQ(store.ReadString("\\Lists\\Recent.Item2", ""), "three");

    TStringList two;
    two.SetText("a\r\nb\r\n");
    store.WriteString("\\Lists\\Recent.ItemX", "not a number: stays");
    store.WriteStrings("Lists\\Recent", &two);
    EXPECT_FALSE(store.KeyExist("\\Lists\\Recent.Item2"));
    EXPECT_TRUE(store.KeyExist("\\Lists\\Recent.ItemX"));

    TStringList back;
    EXPECT_TRUE(store.ReadStrings("\\Lists\\Recent", &back));
    EXPECT_EQ(back.Text(), "a\r\nb\r\n");
    EXPECT_FALSE(store.ReadStrings("\\Nowhere\\Recent", &back));
    EXPECT_EQ(back.Count(), 0);
}

TEST_F(Extensions, BuffersAndStreams) {
    store.WriteBuffer("b", "\x00\x01\x02", 3);
    char buf[8] = {};
    EXPECT_EQ(store.ReadBuffer("b", nullptr, 0), 3);
    EXPECT_EQ(store.ReadBuffer("b", buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), std::string("\x00\x01", 2));
    EXPECT_EQ(store.ReadBuffer("missing", buf, 8), 0);
    store.WriteInteger("i", 5);
    EXPECT_EQ(store.ReadBuffer("i", buf, 8), 0);

    TStringStream in{AnsiString("stream bytes")};
    in.SetPosition(5);  // written from its start
    store.WriteStream("s", &in);
    TStringStream out{AnsiString(">")};
    out.SetPosition(1);
    EXPECT_EQ(store.ReadStream("s", &out), 12);
    EXPECT_EQ(out.DataString(), ">stream bytes");
    EXPECT_EQ(store.GetKeyType("s"), rsktBinary);
}

TEST_F(Extensions, VariantArraysRoundTrip) {
    Variant a = VarArrayCreate(0, 8, varVariant);
    a.PutElement(0, Variant(int16_t(-2)));
    a.PutElement(1, Variant(70000));
    a.PutElement(2, Variant(1.5f));
    a.PutElement(3, Variant(2.25));
    a.PutElement(4, Variant(Currency(3.5)));
    a.PutElement(5, Variant::FromDate(4.75));
    a.PutElement(6, Variant("text"));
    a.PutElement(7, Variant(true));
    a.PutElement(8, Variant(uint8_t(200)));
    store.WriteArray("arr", a);

    Variant back;
    ASSERT_EQ(store.ReadArray("arr", back), 9);
    for (int i = 0; i <= 8; ++i) EXPECT_TRUE(back.GetElement(i) == a.GetElement(i)) << i;
    EXPECT_EQ(back.GetElement(1).VType(), varInteger);
    EXPECT_EQ(back.GetElement(6).VType(), varString);
    EXPECT_EQ(store.ReadArray("missing", back), 0);

    // A value that claims more elements than it could hold reads as nothing.
    store.WriteBuffer("broken", "\xFF\xFF\xFF\x7F", 4);
    EXPECT_EQ(store.ReadArray("broken", back), 0);
}

TEST_F(Extensions, ArraysOfOtherElementTypesAreRefusedAndChangeNothing) {
    store.WriteInteger("old", 7);
    const Variant bad = VarArrayOf({Variant(1), Variant(5LL)});
    try {
        store.WriteArray("old", bad);
        FAIL();
    } catch (const TrsException& e) {
        EXPECT_EQ(e.Message, "TrsStorage set key value error: Can't write value of key \"\\\\old\" as array type.");
    }
    EXPECT_EQ(store.ReadInteger("old", 0), 7);
    EXPECT_THROW(store.WriteArray("new", bad), TrsException);
    EXPECT_FALSE(store.KeyExist("new"));
}

void FillAllTypes(TrsStorage& s, const AnsiString& section) {
    s.WriteString(section + "\\str", "text");
    s.WriteBuffer(section + "\\bin", "\x01\x02", 2);
    s.WriteInteger(section + "\\int", -3);
    s.WriteFloat(section + "\\float", 2.5);
    s.WriteCurrency(section + "\\curr", Currency(1.25));
    s.WriteDateTime(section + "\\date", 45000.25);
    s.WriteBoolean(section + "\\bool", true);
    s.WritePoint(section + "\\point", TrsPoint{-1, 2});
    s.WriteInt64(section + "\\big", -10000000000LL);
    s.WritePointer(section + "\\ptr", reinterpret_cast<void*>(0x123456789ALL));
    s.SetValue(section + "\\none", Variant());
    s.WriteInteger(section + "\\Sub\\Deep\\k", 9);
}

TEST_F(Extensions, SectionStreamCopiesKeysTypesAndValues) {
    FillAllTypes(store, "\\Src");
    store.SetKeyOptions("\\Src\\str", 0x55);
    TMemoryStream stream;
    store.SectionSaveToStream("\\Src", &stream);
    store.WriteInteger("\\Dst\\gone", 1);
    stream.SetPosition(0);
    store.SectionLoadFromStream("\\Dst", &stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_FALSE(store.KeyExist("\\Dst\\gone"));

    int first = 0, end = 0;
    store.SetRootSection("Src");
    ASSERT_TRUE(store.GetKeyRange(first, end));
    for (int i = first; i < end; ++i) {
        const TrsKeyItem& src = *store.GetKeyItem(i);
        const AnsiString path = "\\Dst\\" + src.Name;
        ASSERT_TRUE(store.KeyExist(path)) << src.Name;
        EXPECT_TRUE(store.CurrentKey()->EqualValue(src.Value)) << src.Name;
        EXPECT_EQ(store.GetKeyOptions(path), 0) << src.Name;  // options stay behind
    }
    EXPECT_EQ(store.ReadInteger("\\Dst\\Sub\\Deep\\k", 0), 9);
    EXPECT_EQ(store.ReadPointer("\\Dst\\ptr", nullptr), reinterpret_cast<void*>(0x123456789ALL));
    EXPECT_EQ(store.RootSection(), "Src");
}

TEST_F(Extensions, ShortSectionStreamRaisesAndKeepsWhatWasRead) {
    store.WriteInteger("\\Src\\a", 1);
    store.WriteInteger("\\Src\\b", 2);
    TStringStream full;
    store.SectionSaveToStream("\\Src", &full);
    const std::string bytes = full.DataString().str();
    TStringStream cut{AnsiString(bytes.substr(0, bytes.size() - 2))};
    try {
        store.SectionLoadFromStream("\\Dst", &cut);
        FAIL();
    } catch (const TrsException& e) {
        EXPECT_EQ(e.Message, "Storage library error: Can't load section \"\\Dst\" from stream.");
    }
    EXPECT_EQ(store.ReadInteger("\\Dst\\a", 0), 1);
    EXPECT_FALSE(store.KeyExist("\\Dst\\b"));
}

TEST_F(Extensions, SectionRename) {
    FillAllTypes(store, "\\Old");
    store.WriteInteger("\\New\\replaced", 1);
    store.SetRootSection("Old\\Sub");
    EXPECT_TRUE(store.SectionRename("\\Old", "\\New"));
    EXPECT_FALSE(store.SectionExist("\\Old"));
    EXPECT_FALSE(store.KeyExist("\\New\\replaced"));
    EXPECT_EQ(store.ReadString("\\New\\str", ""), "text");
    EXPECT_EQ(store.ReadInteger("\\New\\Sub\\Deep\\k", 0), 9);
    EXPECT_EQ(store.CurrentSectionIndex(), -1);  // the current section went with the old one

    EXPECT_TRUE(store.SectionRename("\\New", "\\new"));  // onto itself
    EXPECT_TRUE(store.SectionExist("\\New\\Sub"));
    EXPECT_FALSE(store.SectionRename("\\New", "\\New\\Sub\\Inner"));  // into its own sub-tree
    EXPECT_FALSE(store.SectionRename("\\New", "\\New\\Fresh"));
    EXPECT_FALSE(store.SectionExist("\\New\\Fresh"));
    EXPECT_FALSE(store.SectionRename("\\Missing", "\\X"));
    EXPECT_FALSE(store.SectionExist("\\X"));
}

// ---- saving changes -----------------------------------------------------------------------------

TEST_F(Extensions, SaveChangesWritesOnlyNewAndChangedKeys) {
    CapturingIni reference(nullptr, "[S]\r\na=5\r\nb=\"same\"\r\ngone=1\r\nd=date:1/2/2024 3:04:05 AM\r\n");
    CapturingIni target(nullptr);
    store.SetStorageData(&target);
    store.WriteInteger("\\S\\a", 6);
    store.WriteString("\\S\\b", "same");
    store.WriteInteger("\\T\\new", 1);
    TrsStorage probe(nullptr);
    probe.SetStorageData(&reference);
    probe.Load();
    // Half a millisecond apart counts as the same date-time.
    store.WriteDateTime("\\S\\d", probe.ReadDateTime("\\S\\d", 0) + 0.5 / 86400000.0);
    store.SaveChanges(&reference);
    EXPECT_EQ(target.text, "[S]\r\na=6\r\n\r\n[T]\r\nnew=1\r\n\r\n");


    // Against a reference that equals the store, no key is written.
    TrsStorage same(nullptr);
    same.SetStorageData(&reference);
    same.Load();
    CapturingIni out(nullptr, "untouched");
    same.SetStorageData(&out);
    same.SaveChanges(&reference);
    EXPECT_EQ(out.text, "");
}

// ---- encryption hook ----------------------------------------------------------------------------

// A toy cipher: the length in front, the bytes XORed with a running value.
class XorEncryptor : public TrsEncryptor {
public:
    using TrsEncryptor::TrsEncryptor;
    int CalcEncryptBufferSize(int size) override { return size + 4; }
    int CalcDecryptBufferSize(int size) override { return size; }
    int EncryptBuffer(void* buffer, int size) override {
        auto* p = static_cast<unsigned char*>(buffer);
        const int plain = size - 4;
        for (int i = size - 1; i >= 4; --i) p[i] = p[i - 4];  // length in front
        p[0] = uint8_t(plain), p[1] = uint8_t(plain >> 8), p[2] = 0, p[3] = 0;
        for (int i = 4; i < size; ++i) p[i] ^= uint8_t(0x5A + i);
        return size;
    }
    int DecryptBuffer(void* buffer, int size) override {
        auto* p = static_cast<unsigned char*>(buffer);
        if (size < 4) return -1;
        const int plain = p[0] | p[1] << 8;
        for (int i = 4; i < size; ++i) p[i] ^= uint8_t(0x5A + i);
        for (int i = 0; i < size - 4; ++i) p[i] = p[i + 4];
        return plain;
    }
};

TEST_F(Extensions, EncryptorProtectsListedKeysOnlyInTheFile) {
    CapturingIni file(nullptr);
    XorEncryptor crypt(nullptr);
    store.SetStorageData(&file);
    store.SetEncryptor(&crypt);
    EXPECT_EQ(crypt.Storage(), &store);
    crypt.AddEncryptKey("\\Mail\\Password");
    crypt.AddEncryptKey("Mail\\Password");  // listed already
    crypt.AddEncryptKey("\\Secret");
    EXPECT_EQ(crypt.EncryptKeys()->Count(), 2);

    store.WriteString("\\Mail\\Password", "hunter2");
    store.WriteString("\\Mail\\Host", "mail.example");
    store.WriteInteger("\\Secret\\pin", 1234);
    store.SetRootSection("Mail");
    store.Save();
    EXPECT_EQ(file.text.find("hunter2"), std::string::npos);
    EXPECT_EQ(file.text.find("pin"), std::string::npos);
    EXPECT_NE(file.text.find("Host=\"mail.example\""), std::string::npos);
    // The store itself keeps the plain values, and its root section.
    EXPECT_EQ(store.ReadString("\\Mail\\Password", ""), "hunter2");
    EXPECT_EQ(store.ReadInteger("\\Secret\\pin", 0), 1234);
    EXPECT_EQ(store.RootSection(), "Mail");

    AnsiString encrypted;
    ASSERT_TRUE(crypt.GetEncryptedValue("hunter2", encrypted));
    store.WriteString("\\Check", encrypted);
    EXPECT_TRUE(crypt.IsSameEncryptedKey("\\Check", "hunter2"));
    EXPECT_FALSE(crypt.IsSameEncryptedKey("\\Check", "hunter3"));
    EXPECT_FALSE(crypt.IsSameEncryptedKey("\\Mail\\Password", "hunter2"));  // holds the plain text

    TrsStorage reader(nullptr);
    reader.SetStorageData(&file);
    reader.SetEncryptor(&crypt);
    reader.Load();
    EXPECT_EQ(reader.ReadString("\\Mail\\Password", ""), "hunter2");
    EXPECT_EQ(reader.GetKeyType("\\Secret\\pin"), rsktInteger);
    EXPECT_EQ(reader.ReadInteger("\\Secret\\pin", 0), 1234);
    EXPECT_EQ(store.Encryptor(), nullptr);  // the encryptor serves one store
}

TEST_F(Extensions, EncryptAllAndTheCipherlessBase) {
    CapturingIni file(nullptr);
    XorEncryptor crypt(nullptr);
    crypt.SetEncryptAll(true);
    store.SetStorageData(&file);
    store.SetEncryptor(&crypt);
    FillAllTypes(store, "\\All");
    store.Save();
    EXPECT_EQ(file.text.rfind("[]\r\n=hex:", 0), 0u) << file.text;
    TrsStorage reader(nullptr);
    reader.SetStorageData(&file);
    reader.SetEncryptor(&crypt);
    reader.Load();
    EXPECT_EQ(reader.ReadInt64("\\All\\big", 0), -10000000000LL);
    EXPECT_EQ(reader.ReadInteger("\\All\\Sub\\Deep\\k", 0), 9);

    // Without a cipher nothing is hidden, and nothing is lost.
    TrsEncryptor plain(nullptr);
    plain.AddEncryptKey("\\All\\str");
    reader.SetEncryptor(&plain);
    reader.Save();
    EXPECT_NE(file.text.find("str=\"text\""), std::string::npos);
}

}  // namespace
