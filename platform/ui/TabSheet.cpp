#include "platform/ui/TabSheet.h"

#include "platform/ui/PageControl.h"

PICTAVO_BEGIN_PROPS(TTabSheet, TWinControl)
    PICTAVO_PROP_DEFAULT(ImageIndex, -1)
    PICTAVO_PROP(PageIndex)
    PICTAVO_PROP_DEFAULT(TabVisible, true)
    PICTAVO_EVENT(OnShow)
PICTAVO_END_PROPS

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetParentColor(true);
    SetVisible(false);
    SetAlign(alClient);
}

TTabSheet::~TTabSheet() {
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::BeforeDestruction() {
    if (pageControl_) pageControl_->RemovePage(this);
    TWinControl::BeforeDestruction();
}

void TTabSheet::SetParent(TWinControl* AParent) {
    TPageControl* old = pageControl_;
    auto* pc = dynamic_cast<TPageControl*>(AParent);
    if (AParent && !pc) throw EInvalidOperation("A tab sheet belongs on a page control");
    if (old && old != pc) old->RemovePage(this);
    TWinControl::SetParent(AParent);
    if (pc && old != pc) pc->InsertPage(this);
}

void TTabSheet::SetPageControl(TPageControl* v) { SetParent(v); }

void TTabSheet::DoShow() { FireEvent(this, OnShow, this); }

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int v) {
    if (pageControl_) pageControl_->MovePage(this, v);
}

int TTabSheet::TabIndex() const {
    if (!pageControl_ || !tabVisible_) return -1;
    int index = 0;
    for (TTabSheet* p : pageControl_->pages_) {
        if (p == this) return index;
        if (p->tabVisible_) ++index;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool v) {
    if (v == tabVisible_) return;
    tabVisible_ = v;
    if (pageControl_) pageControl_->UpdateTabs();
}

void TTabSheet::TextChanged() {
    if (pageControl_) pageControl_->UpdateTabs();
}
