#pragma once
// One page of a page control. Its parent is the page control, which shows it (and hides
// the others) when it is the active page; with TabVisible off its tab is hidden. OnShow
// fires whenever the page becomes the active one, by the user's tab choice or from code.

#include "platform/ui/WinControl.h"

class TPageControl;

class TTabSheet : public TWinControl {
    PICTAVO_CLASS(TTabSheet)
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    void BeforeDestruction() override;

    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* v);
    // The place among the pages (moving it moves the tab).
    int PageIndex() const;
    void SetPageIndex(int v);
    // The place among the visible tabs; -1 when the tab is hidden.
    int TabIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }

    void SetParent(TWinControl* AParent) override;

    TNotifyEvent OnShow;

protected:
    void TextChanged() override;
    virtual void DoShow();

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    int imageIndex_ = -1;
};
