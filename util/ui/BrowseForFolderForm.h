#pragma once
// The folder picker's dialog: instruction, status line, folder tree, name box, OK/Cancel.

#include "platform/ui/Form.h"

#include <string>
#include <vector>

class TButton;
class TEdit;
class TLabel;
class TMyBrowseForFolder;
class TTreeNode;
class TTreeView;

class TBrowseForFolderForm : public TForm {
    PICTAVO_CLASS(TBrowseForFolderForm)
public:
    TBrowseForFolderForm(TComponent* AOwner, TMyBrowseForFolder* picker);

    // Expands the tree down to folder and selects it; false when it is not in the tree.
    bool SelectFolder(const std::string& folder);
    // The folder of a node ("/" for the root).
    std::string FolderOf(const TTreeNode* node) const;
    // The chosen folder once OK was pressed.
    std::string Chosen() const { return chosen_; }

    TLabel* TitleLabel = nullptr;
    TLabel* StatusLabel = nullptr;
    TTreeView* Tree = nullptr;
    TEdit* NameEdit = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

private:
    void FormShow(TObject* Sender);
    void TreeChange(TObject* Sender, TTreeNode* Node);
    void TreeExpanded(TObject* Sender, TTreeNode* Node);
    void OkClick(TObject* Sender);
    TTreeNode* AddFolderNode(TTreeNode* parent, const std::string& caption, const std::string& folder);
    void FillChildren(TTreeNode* node);

    TMyBrowseForFolder* picker_;
    std::vector<std::string> folders_;  // node Data indexes this (plus one)
    std::vector<bool> filled_;
    std::string chosen_;
};
