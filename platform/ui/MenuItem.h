#pragma once
// One entry of a menu: a command, a check mark or radio item, a separator (Caption "-") or
// a submenu holding further items. "&" in a caption underlines the next letter. A click
// reaches the program after the menu has closed; opening a submenu fires its own OnClick
// first, so handlers can fill it. Items free their children.

#include "platform/core/Component.h"
#include "platform/ui/ShortCuts.h"

#include <memory>
#include <vector>

class QAction;
class QWidget;
class TImageList;
class TMenu;
namespace ui_detail {
struct MenuItemQt;
class MenuDispatch;
}

class TMenuItem : public TComponent {
    PICTAVO_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    // During a menu's dispatch the item leaves its parent and owner at once, takes no more
    // events and is deleted once the dispatch returns.
    void Free() override;
    void BeforeDestruction() override;

    AnsiString Caption() const { return caption_; }
    void SetCaption(const AnsiString& v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    // A click flips Checked before OnClick runs.
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool v);
    // Checking a radio item unchecks the radio items of its parent with the same GroupIndex.
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool v);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // The picture's index in the nearest parent's SubitemImages, else in the menu's Images;
    // -1 none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut v);
    AnsiString Hint() const { return hint_; }
    void SetHint(const AnsiString& v) { hint_ = v; }
    // Shown in bold: the item a double click stands for.
    bool Default() const { return default_; }
    void SetDefault(bool v);

    bool IsLine() const { return caption_ == "-"; }
    TMenuItem* Parent() const { return parent_; }
    // The menu whose tree holds the item; null for a loose item.
    TMenu* GetParentMenu() const;
    int MenuIndex() const;
    void SetMenuIndex(int v);

    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int Index) const;  // raises EMenuError outside the children
    int IndexOf(const TMenuItem* Item) const;
    // The first child whose caption equals ACaption, "&" ignored on both sides and case
    // ignored; null when none.
    TMenuItem* Find(const AnsiString& ACaption) const;
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Frees the child at Index (see Free).
    void Delete(int Index);
    // Takes the child out of the menu without freeing it.
    void Remove(TMenuItem* Item);
    // Frees every child (see Free).
    void Clear();

    // As a choice of the user: flips the mark with AutoCheck, then OnClick.
    virtual void Click();

    TNotifyEvent OnClick;

    // The layer's side of the item.
    ui_detail::MenuItemQt* Qt() const { return qt_.get(); }

protected:
    // action: the item's Qt action, made by the concrete class (a widget action for an item
    // that shows a control); null makes a plain one.
    TMenuItem(TComponent* AOwner, QAction* action);
    // Runs each time the item's submenu opens, before it shows; the class library clicks
    // the item then.
    virtual void SubmenuOpening() { Click(); }
    // The pictures of the items below this one, instead of the menu's; null: the menu's.
    virtual TImageList* SubitemImages() const { return nullptr; }
    // The items below take their pictures again (after SubitemImages changed).
    void RefreshSubitemIcons();

private:
    friend class TMenu;
    friend struct ui_detail::MenuItemQt;
    friend class ui_detail::MenuDispatch;
    // The whole action, or the part a single property feeds.
    void UpdateAction();
    void UpdateText();
    void UpdateCheckable();
    void TurnSiblingsOff();
    void Detach(TMenuItem* item);
    void FreeChildren(bool viaFree);
    void FreeAfterDispatch();
    static void FreeDoomedItems();

    AnsiString caption_;
    bool checked_ = false;
    bool autoCheck_ = false;
    bool radioItem_ = false;
    int groupIndex_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    int imageIndex_ = -1;
    TShortCut shortCut_ = 0;
    AnsiString hint_;
    bool default_ = false;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on the root item of a menu
    bool doomed_ = false;    // freed during a dispatch, deleted after it
    std::vector<TMenuItem*> items_;
    std::unique_ptr<ui_detail::MenuItemQt> qt_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

PICTAVO_EXCEPTION(EMenuError, Exception);

// A caption without its underline markers: "&" goes, "&&" becomes "&".
AnsiString StripHotkey(const AnsiString& Text);
