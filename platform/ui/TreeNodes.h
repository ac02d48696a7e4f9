#pragma once
// The nodes of a tree view: adding, inserting, finding and deleting them. Count and Item
// walk the whole tree in tree order.

#include "platform/ui/TreeNode.h"

class TTreeNodes : public TPersistent {
    PICTAVO_CLASS(TTreeNodes)
public:
    explicit TTreeNodes(TTreeView* Owner);
    ~TTreeNodes() override;

    TTreeView* Owner() const { return owner_; }
    int Count() const { return count_; }
    TTreeNode* Item(int Index) const;  // raises EListError outside the tree
    TTreeNode* GetFirstNode() const;

    // A new last sibling of Sibling (a top-level node when Sibling is null).
    TTreeNode* Add(TTreeNode* Sibling, const AnsiString& S);
    TTreeNode* AddObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr);
    // A new first sibling of Sibling.
    TTreeNode* AddFirst(TTreeNode* Sibling, const AnsiString& S);
    // A new last (first) child of Parent (a top-level node when Parent is null).
    TTreeNode* AddChild(TTreeNode* Parent, const AnsiString& S);
    TTreeNode* AddChildObject(TTreeNode* Parent, const AnsiString& S, void* Ptr);
    TTreeNode* AddChildFirst(TTreeNode* Parent, const AnsiString& S);
    // A new node just before Sibling (the last top-level node when Sibling is null).
    TTreeNode* Insert(TTreeNode* Sibling, const AnsiString& S);
    TTreeNode* InsertObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr);

    void Delete(TTreeNode* Node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();

    // The node of a tree item (the view's own code).
    static TTreeNode* NodeOf(const QTreeWidgetItem* item);

private:
    friend class TTreeNode;
    friend class TTreeView;
    // A node at index among parent's children (parent null: top level; -1: at the end).
    TTreeNode* InsertNode(TTreeNode* parent, int index, const AnsiString& text, void* data);
    void FreeNode(TTreeNode* node);
    TTreeView* owner_;
    int count_ = 0;
    int updateCount_ = 0;
};
