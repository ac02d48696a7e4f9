#pragma once
// A push button that can carry a drop-down menu. Without a menu a click runs OnClick. With
// one, the plain style (DropDownCombo off) opens the menu under the button on a click and
// runs no OnClick; OnDropDown runs first and may refuse, and then the click runs OnClick
// instead. The split style (DropDownCombo on) has an arrow part beside the button part: the
// button part runs OnClick, the arrow part asks OnDropDown and opens the menu. The caption
// may carry an "&" letter (Alt with it clicks); the picture is ImageIndex of Images.

#include "platform/ui/WinControl.h"

class TImageList;
class TPopupMenu;
namespace ui_detail {
class DropButton;
}

using TTBXButtonDropDownEvent = TClosure<void(TObject* Sender, bool& Allow)>;

class TTBXButton : public TWinControl {
    PICTAVO_CLASS(TTBXButton)
public:
    explicit TTBXButton(TComponent* AOwner);
    ~TTBXButton() override;

    TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(TPopupMenu* v);
    bool DropDownCombo() const { return dropDownCombo_; }
    void SetDropDownCombo(bool v);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* v);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);

    // As a click of the button (part): OnClick.
    void Click() override;
    // As a click on the drop-down: asks OnDropDown, then opens the menu; false when there
    // is no menu or the drop-down was refused.
    bool DropDown();

    TTBXButtonDropDownEvent OnDropDown;

protected:
    void TextChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The user clicked the button (the whole of it in the plain style).
    void Pressed();
    void UpdateLook();
    friend class ui_detail::DropButton;

    TPopupMenu* dropDownMenu_ = nullptr;
    bool dropDownCombo_ = false;
    TImageList* images_ = nullptr;
    int imageIndex_ = -1;
};
