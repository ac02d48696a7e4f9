#include "platform/core/Collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TTestEntry : public TCollectionItem {
    PICTAVO_CLASS(TTestEntry)
public:
    explicit TTestEntry(TCollection* c) : TCollectionItem(c) {}
    AnsiString Text() const { return text_; }
    void SetText(const AnsiString& v) {
        text_ = v;
        Changed(false);
    }
    void Assign(TPersistent* Source) override {
        if (auto* e = dynamic_cast<TTestEntry*>(Source)) {
            text_ = e->text_;
            return;
        }
        TCollectionItem::Assign(Source);
    }

private:
    AnsiString text_;
};

PICTAVO_BEGIN_PROPS(TTestEntry, TCollectionItem)
    PICTAVO_PROP(Text)
PICTAVO_END_PROPS

// Records its Update calls: "*" for all items, else the item's text.
class TRecordingCollection : public TCollection {
public:
    TRecordingCollection() : TCollection(TTestEntry::StaticClassInfo()) {}
    std::vector<std::string> updates;

protected:
    void Update(TCollectionItem* item) override {
        updates.push_back(item ? static_cast<TTestEntry*>(item)->Text().str() : "*");
    }
};

TTestEntry* AddText(TCollection& c, const char* text) {
    auto* e = static_cast<TTestEntry*>(c.Add());
    e->SetText(text);
    return e;
}

std::string Texts(const TCollection& c) {
    std::string out;
    for (int i = 0; i < c.Count(); ++i) out += c.Item<TTestEntry>(i)->Text().str();
    return out;
}

TEST(Collection, AddInsertDeleteAndMoveKeepIndexesAndIds) {
    TRecordingCollection c;
    TTestEntry* a = AddText(c, "a");
    TTestEntry* b = AddText(c, "b");
    AddText(c, "c");
    EXPECT_EQ(Texts(c), "abc");
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(b->ID(), 1);

    static_cast<TTestEntry*>(c.Insert(1))->SetText("x");
    EXPECT_EQ(Texts(c), "axbc");
    EXPECT_EQ(c.FindItemID(3), c.Items(1));

    a->SetIndex(3);
    EXPECT_EQ(Texts(c), "xbca");
    EXPECT_EQ(a->Index(), 3);
    EXPECT_THROW(a->SetIndex(4), EListError);
    EXPECT_THROW(c.Insert(5), EListError);
    EXPECT_EQ(c.Count(), 4);

    c.Delete(1);
    EXPECT_EQ(Texts(c), "xca");
    EXPECT_EQ(c.FindItemID(1), nullptr);
    AddText(c, "d");
    EXPECT_EQ(c.Items(3)->ID(), 4);  // ids are never reused
    delete c.Items(0);               // an item freed directly leaves its collection
    EXPECT_EQ(Texts(c), "cad");
    EXPECT_THROW(c.Items(3), EListError);

    TRecordingCollection other;
    a->SetCollection(&other);
    EXPECT_EQ(Texts(c), "cd");
    EXPECT_EQ(Texts(other), "a");
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, UpdatesWaitForTheOutermostEndUpdate) {
    TRecordingCollection c;
    TTestEntry* a = AddText(c, "a");
    EXPECT_EQ(c.updates, std::vector<std::string>({"*", "a"}));  // added, then its own change

    c.updates.clear();
    c.BeginUpdate();
    c.BeginUpdate();
    a->SetText("A");
    AddText(c, "b");
    c.Delete(0);
    c.EndUpdate();
    EXPECT_TRUE(c.updates.empty());
    c.EndUpdate();
    EXPECT_EQ(c.updates, std::vector<std::string>({"*"}));
    c.EndUpdate();  // unbalanced: ignored
    EXPECT_EQ(c.UpdateCount(), 0);

    c.updates.clear();
    AddText(c, "c");
    c.Clear();
    EXPECT_EQ(c.updates, std::vector<std::string>({"*", "c", "*"}));
}

TEST(Collection, AssignCopiesItemsThroughTheirAssign) {
    TRecordingCollection source, target;
    AddText(source, "p");
    AddText(source, "q");
    AddText(target, "old");
    target.updates.clear();

    target.Assign(&source);
    EXPECT_EQ(Texts(target), "pq");
    EXPECT_NE(target.Items(0), source.Items(0));
    EXPECT_EQ(target.updates, std::vector<std::string>({"*"}));  // one batch

    target.Assign(&target);  // assigning to itself keeps the items
    EXPECT_EQ(Texts(target), "pq");

    TCollection foreign(TCollectionItem::StaticClassInfo());
    foreign.Add();
    EXPECT_THROW(target.Assign(&foreign), EConvertError);  // a TCollectionItem cannot become a TTestEntry
    EXPECT_EQ(target.UpdateCount(), 0);
}

TEST(Collection, OwnedCollectionKnowsItsOwner) {
    TTestEntry publisher(nullptr);
    TOwnedCollection c(&publisher, TTestEntry::StaticClassInfo());
    EXPECT_EQ(c.Owner(), &publisher);
    EXPECT_EQ(c.Add()->Collection(), &c);
    EXPECT_EQ(TCollection(TTestEntry::StaticClassInfo()).Owner(), nullptr);
}

}  // namespace
