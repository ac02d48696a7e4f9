#pragma once
// TVtOptionsTree_Connector: a tree view that works as the index of a page control. A node
// shows the page whose caption (or component name) is the node's text; showing a page
// selects its node. The page control's tabs are hidden, the tree fully expanded.

#include "platform/core/Component.h"
#include "platform/ui/TreeView.h"

class TPageControl;
class TTabSheet;

enum TEnumVtTreeNodeMissingMode { tnmNothing, tnmBlank, tnmMissingNodeTabsheet, tnmChildShow, tnmChildSwitch, tnmError };
PICTAVO_ENUM_INFO(TEnumVtTreeNodeMissingMode, "tnmNothing", "tnmBlank", "tnmMissingNodeTabsheet", "tnmChildShow",
                  "tnmChildSwitch", "tnmError")

class TVtOptionsTree_Connector : public TComponent {
    PICTAVO_CLASS(TVtOptionsTree_Connector)
public:
    explicit TVtOptionsTree_Connector(TComponent* AOwner);

    TTreeView* ExtTreeView() const { return tree_; }
    void SetExtTreeView(TTreeView* v) { Set_ExtTreeView(v); }
    TPageControl* ExtPageControl() const { return pages_; }
    void SetExtPageControl(TPageControl* v) { Set_ExtPageControl(v); }
    TEnumVtTreeNodeMissingMode NodeMissingMode() const { return missingMode_; }
    void SetNodeMissingMode(TEnumVtTreeNodeMissingMode v) { missingMode_ = v; }
    bool AutoTweakApperance() const { return autoTweak_; }
    void SetAutoTweakApperance(bool v) { autoTweak_ = v; }
    TTabSheet* MissingNodeTabSheet() const { return missingSheet_; }
    void SetMissingNodeTabSheet(TTabSheet* v) { Set_SpecialMissingNodeTabSheet(v); }
    AnsiString ComponentVersion() const { return "v1.05.01 - November 5, 2010"; }
    // Called after every node change the connector handles.
    TTVChangedEvent OnChange;

    void Set_ExtTreeView(TTreeView* tree);
    void Set_ExtPageControl(TPageControl* pages);
    void Set_SpecialMissingNodeTabSheet(TTabSheet* sheet);
    void Set_OnChangeEvent(const TTVChangedEvent& event) { OnChange = event; }

    void OptionTree_TreeViewChange(TObject* Sender, TTreeNode* Node);
    void OptionTree_PageControlChange(TObject* Sender);
    // Shows sheet and selects its node (the selection stays when no node names it).
    void OptionTree_PageControlChangeForce(TTabSheet* sheet);
    void UpdateTreeToMatchActivePage() { OptionTree_PageControlChange(nullptr); }
    void SetCaptionVisibilities(bool visible);
    // A top-level node for every sheet no node names, but the missing-node sheet and
    // sheets whose names contain "internal" or "hidden".
    void CreateMissingTreeNodesFromPageControl();
    void ReCreateAllTreeNodesFromPageControl();
    void RemoveTabAndNodeByTabSheet(TTabSheet* sheet);
    void TweakPageControlPages(TPageControl* pages);
    void TweakTreeControlNodes(TTreeView* tree);

    static TTabSheet* FindNamedTabSheet(const AnsiString& text, TPageControl* pages);
    // Preorder search of node's subtree for a node naming a sheet; node becomes that node
    // (null when none).
    static TTabSheet* FindChildNodeNamingPage(TTreeNode*& node, TPageControl* pages);
    static TTreeNode* FindNodeMatchingTabSheet(TTreeNode* start, TTabSheet* sheet);
    TTreeNode* FindTreeNodeForTabSheet(TPageControl* pages, TTabSheet* sheet) const;
    void DoOnTreeNodeChange(TTreeNode* node, TTreeView* tree, TPageControl* pages);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool Blocked() const;

    TTreeView* tree_ = nullptr;
    TPageControl* pages_ = nullptr;
    TTabSheet* missingSheet_ = nullptr;
    TEnumVtTreeNodeMissingMode missingMode_ = tnmError;
    bool autoTweak_ = true;
    bool busy_ = false;
};
