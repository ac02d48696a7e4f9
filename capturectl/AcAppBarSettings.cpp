#include "capturectl/AcAppBarSettings.h"

#include "capturectl/AcAppBar.h"

#include <algorithm>

void TacAppBarDocking::SetHeight(uint16_t v) {
    height_ = v;
    if (bar_->placement_ == bpTop || bar_->placement_ == bpBottom) {
        if (TCustomForm* form = bar_->OwnerForm()) form->SetHeight(v);
        bar_->UpdateBar();
    }
}

void TacAppBarDocking::SetWidth(uint16_t v) {
    width_ = v;
    if (bar_->placement_ == bpLeft || bar_->placement_ == bpRight) {
        if (TCustomForm* form = bar_->OwnerForm()) form->SetWidth(v);
        bar_->UpdateBar();
    }
}

void TacAppBarDocking::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TacAppBarDocking*>(Source);
    if (!other) return TPersistent::Assign(Source);
    maxWidth_ = other->maxWidth_;
    maxHeight_ = other->maxHeight_;
    width_ = other->width_;
    height_ = other->height_;
}

void TacAppBarFloatRestrictions::SetEnabled(bool v) {
    enabled_ = v;
    UpdateFloatRestrictions();
}

void TacAppBarFloatRestrictions::SetMaxWidth(int v) {
    maxWidth_ = int16_t(v);
    UpdateFloatRestrictions();
}

void TacAppBarFloatRestrictions::SetMaxHeight(int v) {
    maxHeight_ = int16_t(v);
    UpdateFloatRestrictions();
}

void TacAppBarFloatRestrictions::SetMinWidth(int v) {
    minWidth_ = int16_t(v);
    UpdateFloatRestrictions();
}

void TacAppBarFloatRestrictions::SetMinHeight(int v) {
    minHeight_ = int16_t(v);
    UpdateFloatRestrictions();
}

void TacAppBarFloatRestrictions::UpdateFloatRestrictions() {
    TCustomForm* form = bar_->OwnerForm();
    if (!enabled_ || !form || bar_->placement_ != bpFloat || bar_->Designing() || bar_->IsDestroying() ||
        form->IsDestroying())
        return;
    auto limit = [](int v, int least, int most) {
        if (most > 0) v = std::min(v, most);
        if (least > 0) v = std::max(v, least);
        return v;
    };
    form->SetBounds(form->Left(), form->Top(), limit(form->Width(), minWidth_, maxWidth_),
                    limit(form->Height(), minHeight_, maxHeight_));
}
