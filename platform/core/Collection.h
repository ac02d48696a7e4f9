#pragma once
// Collections: ordered lists of items of one class, published as class properties. Items
// publish their own properties through the same reflection.
//
//   class TColumn : public TCollectionItem {
//       PICTAVO_CLASS(TColumn)
//   public:
//       explicit TColumn(TCollection* c) : TCollectionItem(c) {}
//       ...
//   };
//   TCollection columns(TColumn::StaticClassInfo());   // Add() makes TColumn items

#include "platform/core/Persistent.h"

#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
    PICTAVO_CLASS(TCollectionItem)
public:
    // Joins the collection at its end, silently: Add() and Insert() announce the item once
    // it is fully built.
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;  // leaves the collection, which updates

    TCollection* Collection() const { return collection_; }
    void SetCollection(TCollection* Value);
    int Index() const;
    virtual void SetIndex(int Value);  // raises EListError outside the collection
    int ID() const { return id_; }
    virtual AnsiString DisplayName() const { return ClassName(); }
    virtual void SetDisplayName(const AnsiString& Value);

protected:
    // Tells the collection (outside BeginUpdate/EndUpdate): Update(this), or Update(nullptr)
    // when the change concerns all items.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

class TCollection : public TPersistent {
    PICTAVO_CLASS(TCollection)
public:
    // Items are made through itemClass.Create (a class with a TCollection* constructor).
    explicit TCollection(const TClassInfo& ItemClass);
    ~TCollection() override;

    const TClassInfo& ItemClass() const { return *itemClass_; }
    int Count() const { return int(items_.size()); }
    TCollectionItem* Items(int Index) const;  // raises EListError outside the list
    void SetItems(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }
    template <class T>
    T* Item(int Index) const { return static_cast<T*>(Items(Index)); }

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    TCollectionItem* FindItemID(int ID) const;

    // Update(...) calls wait until the outermost EndUpdate, which sends one Update(nullptr).
    virtual void BeginUpdate() { ++updateCount_; }
    virtual void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Copies the items of another collection through their Assign.
    void Assign(TPersistent* Source) override;
    // The object that publishes the collection; null for a plain collection.
    virtual TPersistent* Owner() const { return nullptr; }

protected:
    // The collection changed: Item changed, or (null) items came, went or moved.
    virtual void Update(TCollectionItem* Item) { (void)Item; }
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);

    const TClassInfo* itemClass_;
    std::vector<TCollectionItem*> items_;
    int nextId_ = 0;
    int updateCount_ = 0;
};

// A collection that knows the object publishing it.
class TOwnedCollection : public TCollection {
    PICTAVO_CLASS(TOwnedCollection)
public:
    TOwnedCollection(TPersistent* AOwner, const TClassInfo& ItemClass)
        : TCollection(ItemClass), owner_(AOwner) {}
    TPersistent* Owner() const override { return owner_; }

private:
    TPersistent* owner_;
};
