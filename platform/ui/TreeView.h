#pragma once
// A tree of text nodes. A selection change fires OnChanging (which may refuse it) and
// OnChange; from the program too (setting Selected), as in the class library.

#include "platform/ui/TreeNodes.h"
#include "platform/ui/WinControl.h"

#include <memory>

class TImageList;

using TTVChangedEvent = TClosure<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = TClosure<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandedEvent = TClosure<void(TObject* Sender, TTreeNode* Node)>;

class TTreeView : public TWinControl {
    PICTAVO_CLASS(TTreeView)
public:
    explicit TTreeView(TComponent* AOwner);
    ~TTreeView() override;

    TTreeNodes* Items() const { return items_.get(); }
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* v);
    TTreeNode* TopItem() const;
    TTreeNode* GetNodeAt(int X, int Y) const;

    bool AutoExpand() const { return autoExpand_; }
    void SetAutoExpand(bool v);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v) { hideSelection_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool v) { rowSelect_ = v; }
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool v);
    bool ShowLines() const { return showLines_; }
    void SetShowLines(bool v) { showLines_ = v; }
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool v);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* v);

    void FullExpand();
    void FullCollapse();

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandedEvent OnExpanded;
    TTVExpandedEvent OnCollapsed;
    TTVExpandedEvent OnDeletion;

protected:
    virtual bool CanChange(TTreeNode* Node);
    virtual void Change(TTreeNode* Node);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TTreeNodes;
    friend class TTreeNode;
    void CurrentChanged(TTreeNode* node, TTreeNode* previous);
    void UpdateIcon(TTreeNode* node);
    void ApplyDecoration();
    std::unique_ptr<TTreeNodes> items_;
    TImageList* images_ = nullptr;
    bool autoExpand_ = false;
    bool hideSelection_ = true;
    bool readOnly_ = false;
    bool rowSelect_ = false;
    bool showButtons_ = true;
    bool showLines_ = true;
    bool showRoot_ = true;
    int syncing_ = 0;
    TTreeNode* lastSelected_ = nullptr;
};
