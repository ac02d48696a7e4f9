#include "storage/rsStorage.h"
#include "storage/rsUtils.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Store : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings = TFormatSettings(); }
    void TearDown() override { FormatSettings = TFormatSettings(); }

    std::vector<std::string> Keys() {
        TStringList list;
        store.KeyList(&list);
        std::vector<std::string> names;
        for (int i = 0; i < list.Count(); ++i) names.push_back(list[i].str());
        return names;
    }
    std::vector<std::string> Sections() {
        TStringList list;
        store.SectionList(&list);
        std::vector<std::string> names;
        for (int i = 0; i < list.Count(); ++i) names.push_back(list[i].str());
        return names;
    }

    TrsStorage store{nullptr};
};

TEST_F(Store, KeysComeBackInCaseInsensitiveOrder) {
    store.SetRootSection("Sec");
    store.WriteString("b", "1");
    store.WriteString("A", "2");
    store.WriteString("a2", "3");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"A", "a2", "b"}));
    // The same name in another case is the same key.
    store.WriteString("B", "4");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"A", "a2", "b"}));
    EXPECT_EQ(store.ReadString("b", ""), "4");
}

TEST_F(Store, PathsAreRelativeToTheRootSectionUnlessAbsolute) {
    store.SetRootSection("Top");
    store.WriteInteger("Sub/Key", 5);
    EXPECT_TRUE(store.SectionExist("\\Top\\Sub"));
    EXPECT_EQ(store.ReadInteger("\\Top\\Sub\\Key", 0), 5);
    EXPECT_EQ(store.ReadInteger("Sub\\Key", 0), 5);
    store.SetRootSection("");
    EXPECT_EQ(store.ReadInteger("Top\\Sub\\Key", 0), 5);
    EXPECT_EQ(store.ReadInteger("Top/Sub/Key", 0), 5);
    EXPECT_EQ(store.ReadInteger("Top\\Sub\\", 7), 7);  // the key with the empty name is missing

    // "\Key" names a key at the top level, whatever section is current.
    store.SetRootSection("Top");
    store.WriteInteger("\\Key", 1);
    store.SetRootSection("");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Key"}));
}

TEST_F(Store, RelativePathsFollowTheCurrentSection) {
    store.SetRootSection("A");
    store.WriteInteger("Sub\\K", 1);
    store.SetRootSection("B");
    store.WriteInteger("Sub\\K", 2);
    EXPECT_EQ(store.ReadInteger("\\A\\Sub\\K", 0), 1);
    EXPECT_EQ(store.ReadInteger("\\B\\Sub\\K", 0), 2);
}

TEST_F(Store, InvalidPathsWriteNothing) {
    store.WriteInteger("A\\\\B", 1);
    store.WriteInteger("A\\\\", 1);
    store.SetRootSection("X\\\\Y");
    EXPECT_EQ(store.SectionItemCount(), 0);
    EXPECT_EQ(store.KeyItemCount(), 0);
    EXPECT_EQ(store.CurrentSectionIndex(), -1);
    EXPECT_FALSE(store.KeyExist("A\\\\B"));
    // A single trailing separator is fine.
    EXPECT_TRUE(store.SectionAdd("A\\"));
    EXPECT_TRUE(store.SectionExist("A"));
}

TEST_F(Store, SectionsWalkInParentThenNameOrder) {
    store.SectionAdd("Z");
    store.SectionAdd("A\\B");
    store.SectionAdd("a\\c");  // the same "A"
    std::vector<std::string> walked;
    for (int i = store.SectionFirst(); i >= 0; i = store.SectionNext())
        walked.push_back(store.SectionFullName(i).str() + ":" + std::to_string(store.SectionLevel(i)));
    EXPECT_EQ(walked, (std::vector<std::string>{"A:1", "Z:1", "A\\B:2", "A\\c:2"}));
    EXPECT_EQ(store.SectionNext(), -1);
    EXPECT_EQ(store.SectionNext(), -1);
    EXPECT_EQ(store.SectionLast(), 3);
    EXPECT_EQ(store.SectionPrior(), 2);
    EXPECT_EQ(store.CurrentSectionView()->GetFullName(), "A\\B");
    EXPECT_EQ(store.SectionLevel(99), 0);
    EXPECT_EQ(store.GetSectionItem(99), nullptr);
    EXPECT_EQ(Sections(), (std::vector<std::string>{"A", "Z"}));
}

TEST_F(Store, ChangingDownAndUp) {
    store.SectionAdd("A\\B\\C");
    EXPECT_FALSE(store.ChangeDownRootSection("Missing"));
    EXPECT_TRUE(store.ChangeDownRootSection("A"));
    EXPECT_TRUE(store.ChangeDownRootSection("B"));
    EXPECT_EQ(store.RootSection(), "A\\B");
    EXPECT_EQ(store.SectionName(), "B");
    EXPECT_EQ(Sections(), std::vector<std::string>{"C"});
    EXPECT_TRUE(store.ChangeUpRootSection());
    EXPECT_EQ(store.RootSection(), "A");
    EXPECT_TRUE(store.ChangeUpRootSection());
    EXPECT_EQ(store.RootSection(), "");
    EXPECT_FALSE(store.ChangeUpRootSection());
}

TEST_F(Store, KeysWalkTheirSectionOrEverything) {
    store.WriteInteger("\\S\\b", 1);
    store.WriteInteger("\\S\\a", 2);
    store.WriteInteger("\\T\\c", 3);
    store.SetRootSection("Empty");
    EXPECT_EQ(store.KeyFirst(), -1);
    store.SetRootSection("S");
    std::vector<std::string> names;
    for (int i = store.KeyFirst(); i >= 0; i = store.KeyNext()) names.push_back(store.CurrentKey()->GetName().str());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(store.KeyNext(), -1);
    EXPECT_EQ(store.KeyNext(), -1);
    EXPECT_EQ(store.KeyLast(), 1);
    EXPECT_EQ(store.KeyPrior(), 0);
    EXPECT_EQ(store.KeyPrior(), -1);

    store.SetRootSection("");
    names.clear();
    for (int i = store.KeyFirst(); i >= 0; i = store.KeyNext()) names.push_back(store.CurrentKey()->GetFullName().str());
    EXPECT_EQ(names, (std::vector<std::string>{"\\S\\a", "\\S\\b", "\\T\\c"}));
}

TEST_F(Store, ClearEmptiesTheCurrentSectionOnly) {
    store.WriteInteger("\\Top", 1);
    store.WriteInteger("\\A\\k", 1);
    store.WriteInteger("\\A\\B\\k", 1);
    store.WriteInteger("\\C\\k", 1);
    store.SetRootSection("A");
    store.Clear();
    EXPECT_TRUE(store.SectionExist("\\A"));
    EXPECT_FALSE(store.SectionExist("\\A\\B"));
    EXPECT_FALSE(store.KeyExist("\\A\\k"));
    EXPECT_EQ(store.ReadInteger("\\C\\k", 0), 1);
    EXPECT_EQ(store.RootSection(), "A");

    store.SetRootSection("");
    store.Clear();
    EXPECT_EQ(store.KeyItemCount(), 0);
    EXPECT_EQ(store.SectionItemCount(), 0);
    // Ids start again from 1 once nothing is left.
    store.SectionAdd("New");
    EXPECT_EQ(store.GetSectionItem(0)->Id, 1);
}

TEST_F(Store, SectionClearKeepsTheCurrentSection) {
    store.WriteInteger("\\A\\k", 1);
    store.WriteInteger("\\B\\k", 1);
    store.SetRootSection("B");
    EXPECT_TRUE(store.SectionClear("\\A"));
    EXPECT_EQ(store.SectionName(), "B");
    EXPECT_FALSE(store.KeyExist("\\A\\k"));
    EXPECT_TRUE(store.SectionClear("\\Fresh"));  // created when missing
    EXPECT_TRUE(store.SectionExist("\\Fresh"));
}

TEST_F(Store, DeletingTheCurrentSectionGoesToTheTopLevel) {
    store.WriteInteger("\\A\\B\\k", 1);
    store.WriteInteger("\\Other\\k", 2);
    store.SetRootSection("A\\B");
    EXPECT_TRUE(store.SectionDelete("\\A"));
    EXPECT_EQ(store.CurrentSectionIndex(), -1);
    EXPECT_EQ(store.RootSection(), "");
    EXPECT_EQ(store.SectionItemCount(), 1);
    EXPECT_EQ(store.KeyItemCount(), 1);
    EXPECT_FALSE(store.SectionDelete("\\A"));
    EXPECT_FALSE(store.KeyDelete("\\A\\B\\k"));

    store.SetRootSection("Other");
    store.SectionAdd("\\Z");
    EXPECT_TRUE(store.SectionDelete("\\Z"));
    EXPECT_EQ(store.SectionName(), "Other");  // kept though indexes moved
}

TEST_F(Store, KeyRename) {
    store.WriteInteger("\\S\\old", 5);
    store.WriteString("\\S\\taken", "x");
    EXPECT_TRUE(store.KeyRename("\\S\\old", "\\T\\new"));
    EXPECT_FALSE(store.KeyExist("\\S\\old"));
    EXPECT_EQ(store.GetKeyType("\\T\\new"), rsktInteger);
    EXPECT_TRUE(store.KeyRename("\\T\\new", "\\S\\taken"));
    EXPECT_EQ(store.ReadInteger("\\S\\taken", 0), 5);
    EXPECT_TRUE(store.KeyRename("\\S\\taken", "\\S\\TAKEN"));  // its own name
    EXPECT_EQ(store.ReadInteger("\\S\\taken", 0), 5);
    EXPECT_FALSE(store.KeyRename("\\S\\missing", "\\S\\x"));
    EXPECT_FALSE(store.KeyExist("\\S\\x"));
}

TEST_F(Store, TypeAndOptionsOfKeys) {
    store.WriteString("k", "v");
    EXPECT_EQ(store.GetKeyType("k"), rsktString);
    EXPECT_EQ(store.GetKeyType("missing"), -1);
    store.SetKeyOptions("k", 0x1234);
    EXPECT_EQ(store.GetKeyOptions("k"), 0x1234);
    EXPECT_EQ(store.GetKeyOptions("missing"), 0);
    store.SetKeyType("missing", rsktInteger);
    EXPECT_FALSE(store.KeyExist("missing"));
    EXPECT_EQ(store.GetVersion(), "3.70");
}

// ---- conversions ----------------------------------------------------------------------------

TEST_F(Store, ReadsConvertTheStoredType) {
    const TDateTime noon = EncodeDate(2024, 3, 5) + 0.5;
    store.WriteString("str5", "5");
    store.WriteString("strTrue", "TRUE");
    store.WriteString("strYes", "yes");
    store.WriteString("strFloat", "2,5");
    store.WriteInteger("int", 7);
    store.WriteFloat("float", 2.5);
    store.WriteFloat("float35", 3.5);
    store.WriteCurrency("curr", Currency(2.5));
    store.WriteDateTime("date", noon);
    store.WriteBoolean("bool", true);
    store.WritePoint("point", TrsPoint{3, -4});
    store.WriteInt64("big", 10000000000LL);
    store.WriteBuffer("bin4", "\x01\x00\x00\x00", 4);
    store.SetValue("none", Variant());

    EXPECT_EQ(store.ReadInteger("str5", 0), 5);
    EXPECT_TRUE(store.ReadBoolean("strTrue", false));
    EXPECT_DOUBLE_EQ(store.ReadFloat("strFloat", 0), 2.5);
    EXPECT_EQ(store.ReadInt64("int", 0), 7);
    EXPECT_EQ(store.ReadInteger("float", 0), 2);    // ties to even
    EXPECT_EQ(store.ReadInteger("float35", 0), 4);
    EXPECT_EQ(store.ReadCurrency("float", Currency()), Currency(2.5));
    EXPECT_EQ(store.ReadInteger("curr", 0), 2);
    EXPECT_EQ(store.ReadInteger("date", 0), 45356);  // noon rounds to even days
    EXPECT_DOUBLE_EQ(store.ReadDateTime("float", 0), 2.5);
    EXPECT_EQ(store.ReadInteger("bool", 0), 1);
    EXPECT_EQ(store.ReadInteger("big", 0), int32_t(10000000000LL & 0xFFFFFFFF));
    EXPECT_DOUBLE_EQ(store.ReadFloat("big", 0), 1e10);
    EXPECT_EQ(store.ReadInteger("bin4", 0), 1);
    EXPECT_EQ(store.ReadString("bin4", ""), "01,00,00,00");
    EXPECT_EQ(store.ReadString("point", ""), "(3,-4)");
    EXPECT_EQ(store.ReadString("bool", ""), "True");
    EXPECT_EQ(store.ReadString("date", ""), "3/5/2024 12:00:00 PM");
    EXPECT_EQ(store.ReadString("curr", ""), "2.5");
    EXPECT_EQ(store.ReadPoint("point"), (TrsPoint{3, -4}));
    EXPECT_EQ(store.ReadPoint("missing"), TrsPoint());
    EXPECT_EQ(store.ReadInteger("none", 9), 0);
    EXPECT_EQ(store.ReadString("none", "x"), "");
    EXPECT_EQ(store.ReadPoint("none"), TrsPoint());

    EXPECT_EQ(VarType(store.GetValue("point")), varEmpty);
    EXPECT_EQ(VarType(store.GetValue("missing")), varEmpty);
    EXPECT_EQ(VarType(store.GetValue("date")), varDate);
    EXPECT_EQ(VarType(store.GetValue("big")), varInt64);
    EXPECT_EQ(VarType(store.GetValue("bool")), varBoolean);

    // Text that does not parse raises the conversion error unchanged.
    EXPECT_THROW(store.ReadInteger("strYes", 0), EConvertError);
}

TEST_F(Store, ReadsTheTableRefusesRaiseTheReadError) {
    store.WriteDateTime("\\Options\\Delay", 1.5);
    store.WriteBoolean("\\Options\\Flag", true);
    store.WritePoint("\\Options\\Pt", TrsPoint{1, 2});
    store.WriteString("\\Options\\Yes", "yes");
    store.WriteBuffer("\\Options\\Bin3", "abc", 3);
    store.WriteInteger("\\Top", 1);
    store.WriteFloat("\\Huge", 1e300);

    struct Case {
        const char* path;
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {"date as float", [&] { store.ReadFloat("\\Options\\Delay", 0); },
         "TrsStorage get key value error: Can't read value of key \"\\Options\\Delay\" as float type."},
        {"date as Int64", [&] { store.ReadInt64("\\Options\\Delay", 0); },
         "TrsStorage get key value error: Can't read value of key \"\\Options\\Delay\" as Int64 type."},
        {"boolean as currency", [&] { store.ReadCurrency("\\Options\\Flag", Currency()); },
         "TrsStorage get key value error: Can't read value of key \"\\Options\\Flag\" as currency type."},
        {"point as integer", [&] { store.ReadInteger("\\Options\\Pt", 0); },
         "TrsStorage get key value error: Can't read value of key \"\\Options\\Pt\" as integer type."},
        {"yes as boolean", [&] { store.ReadBoolean("\\Options\\Yes", false); },
         "TrsStorage get key value error: Can't read value of key \"\\Options\\Yes\" as boolean type."},
        {"3 bytes as integer", [&] { store.ReadInteger("\\Options\\Bin3", 0); },
         "TrsStorage get key value error: Can't read value of key \"\\Options\\Bin3\" as integer type."},
        {"integer as point", [&] { store.ReadPoint("\\Top"); },
         "TrsStorage get key value error: Can't read value of key \"\\\\Top\" as point type."},
        {"boolean as pointer", [&] { store.ReadPointer("\\Options\\Flag", nullptr); },
         "TrsStorage get key value error: Can't read value of key \"\\Options\\Flag\" as pointer type."},
        {"huge float as integer", [&] { store.ReadInteger("\\Huge", 0); },
         "TrsStorage get key value error: Can't read value of key \"\\\\Huge\" as integer type."},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.path;
        } catch (const TrsException& e) {
            EXPECT_EQ(e.Message, c.message) << c.path;
        }
    }
    EXPECT_DOUBLE_EQ(store.ReadDateTime("\\Options\\Delay", 0), 1.5);  // the store is unchanged
}

TEST_F(Store, VariantsAreStoredByTheirType) {
    struct Case {
        Variant value;
        TrsKeyType type;
    } cases[] = {
        {Variant(), rsktNone},          {Variant::Null(), rsktNone},
        {Variant(int16_t(3)), rsktInteger}, {Variant(uint8_t(3)), rsktInteger},
        {Variant(3), rsktInteger},      {Variant(3u), rsktInteger},
        {Variant(4000000000u), rsktInt64}, {Variant(1.5f), rsktFloat},
        {Variant(1.5), rsktFloat},      {Variant(Currency(1)), rsktCurrency},
        {Variant::FromDate(2.0), rsktDateTime}, {Variant("s"), rsktString},
        {Variant::FromOleStr("s"), rsktString}, {Variant(true), rsktBoolean},
        {Variant(5LL), rsktInt64},      {VarArrayOf({Variant(1)}), rsktBinary},
    };
    for (const Case& c : cases) {
        store.SetValue("k", c.value);
        EXPECT_EQ(store.GetKeyType("k"), c.type) << VarTypeAsText(c.value.VType()).str();
    }
    store.SetValue("k", Variant(4000000000u));
    EXPECT_EQ(store.ReadInt64("k", 0), 4000000000LL);
}

TEST_F(Store, ValuesCompareAsTheStoreDefinesEquality) {
    TrsKeyItem a, b;
    TrsKeyWrapper va(&store), vb(&store);
    va.SetItem(&a);
    vb.SetItem(&b);
    va.SetAsDateTime(1.0);
    vb.SetAsDateTime(1.0 + 0.5 / MSecsPerDay);
    EXPECT_TRUE(va.EqualValue(b.Value));
    vb.SetAsDateTime(1.0 + 2.0 / MSecsPerDay);
    EXPECT_FALSE(va.EqualValue(b.Value));
    va.SetAsBoolean(true);
    vb.SetAsInteger(-1);
    EXPECT_FALSE(va.EqualValue(b.Value));  // another type
    b.Value.Type = rsktBoolean;
    b.Value.Data = 5;
    EXPECT_TRUE(va.EqualValue(b.Value));   // both true
    va.SetAsString("abc");
    vb.SetAsString("ABC");
    EXPECT_FALSE(va.EqualValue(b.Value));
}

// ---- events ---------------------------------------------------------------------------------

class RecordingClient : public TrsStorageClient {
public:
    explicit RecordingClient(TComponent* owner) : TrsStorageClient(owner) {
        notifications_ << scnKeyAdd << scnKeyDelete << scnClear << scnSectionDelete << scnSectionClear;
    }
    void rsNotification(TrsClientNotification kind, const AnsiString& name, int) override {
        log.push_back(GetEnumName(TypeInfoOf<TrsClientNotification>(), kind).str() + ":" + name.str());
    }
    std::vector<std::string> log;
};

TEST_F(Store, EventsAndNotifications) {
    std::vector<std::string> events;
    store.OnKeyAdd = TrsStorageKeyEvent::FromFunction([&](TObject*, const AnsiString& n) { events.push_back("+" + n.str()); });
    store.OnKeyDeletion =
        TrsStorageKeyEvent::FromFunction([&](TObject*, const AnsiString& n) { events.push_back("-" + n.str()); });
    RecordingClient client(nullptr);
    client.SetStorage(&store);

    store.WriteInteger("\\S\\a", 1);
    store.WriteInteger("\\S\\a", 2);  // no second add
    store.WriteInteger("\\S\\T\\b", 1);
    store.KeyDelete("\\S\\a");
    store.SectionDelete("\\S");
    store.WriteInteger("c", 1);
    store.ClearAll();
    EXPECT_EQ(events, (std::vector<std::string>{"+a", "+b", "-a", "-b", "+c", "-c"}));
    // Clearing sends one notification of its own, not one per key.
    EXPECT_EQ(client.log, (std::vector<std::string>{"scnKeyAdd:a", "scnKeyAdd:b", "scnKeyDelete:a", "scnKeyDelete:b",
                                                     "scnSectionDelete:S", "scnKeyAdd:c", "scnClear:"}));

    client.SetActive(false);
    store.WriteInteger("d", 1);
    EXPECT_EQ(client.log.size(), 7u);
    client.SetStorage(nullptr);
    EXPECT_EQ(store.Clients().Count(), 0);
}

TEST_F(Store, ClientsLeaveWhenFreed) {
    auto* client = new RecordingClient(nullptr);
    client->SetStorage(&store);
    EXPECT_EQ(store.Clients().Count(), 1);
    client->Free();
    EXPECT_EQ(store.Clients().Count(), 0);
    store.WriteInteger("k", 1);  // nobody to call

    auto* owned = new TrsStorage(nullptr);
    RecordingClient survivor(nullptr);
    survivor.SetStorage(owned);
    owned->Free();
    EXPECT_EQ(survivor.Storage(), nullptr);
}

}  // namespace
