#pragma once
// One node of a tree view. Nodes are made and freed by the tree's TTreeNodes; a node holds
// its text, a pointer of the program's (Data) and its picture's index in the tree's image
// list.

#include "platform/core/Persistent.h"

class QTreeWidgetItem;
class TTreeNodes;
class TTreeView;

class TTreeNode : public TPersistent {
    PICTAVO_CLASS(TTreeNode)
public:
    TTreeNodes* Owner() const { return owner_; }
    TTreeView* TreeView() const;

    AnsiString Text() const;
    void SetText(const AnsiString& v);
    void* Data() const { return data_; }
    void SetData(void* v) { data_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int v) { selectedIndex_ = v; }

    TTreeNode* Parent() const;
    // 0 for a top-level node.
    int Level() const;
    // The place among its siblings.
    int Index() const;
    // The place in the whole tree, counted in tree order.
    int AbsoluteIndex() const;
    int Count() const;
    TTreeNode* Item(int index) const;  // raises EListError outside the children
    bool HasChildren() const { return Count() > 0; }
    TTreeNode* getFirstChild() const;
    TTreeNode* GetLastChild() const;
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    // The next node in tree order: first child, else next sibling, else a parent's next
    // sibling; null after the last node.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    bool IsFirstNode() const { return !Parent() && Index() == 0; }

    bool Expanded() const;
    void SetExpanded(bool v);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    bool Selected() const;
    void SetSelected(bool v);
    bool Focused() const { return Selected(); }
    void MakeVisible();

    // Frees the node, its children first.
    void Delete();
    void DeleteChildren();

private:
    friend class TTreeNodes;
    friend class TTreeView;
    explicit TTreeNode(TTreeNodes* owner);
    TTreeNodes* owner_;
    QTreeWidgetItem* item_ = nullptr;
    void* data_ = nullptr;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
};
