#include "platform/ui/BitBtn.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/qt/Glyphs.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TBitBtn, TButton)
    PICTAVO_PROP(Glyph)
    PICTAVO_PROP_DEFAULT(Kind, bkCustom)
    PICTAVO_PROP_DEFAULT(Layout, blGlyphLeft)
    PICTAVO_PROP_DEFAULT(Margin, -1)
    PICTAVO_PROP_DEFAULT(NumGlyphs, 1)
    PICTAVO_PROP_DEFAULT(Spacing, 4)
PICTAVO_END_PROPS

namespace {

struct KindInfo {
    const char* Caption;
    TModalResult Result;
    QStyle::StandardPixmap Picture;
};

const KindInfo kKinds[] = {
    {"", mrNone, QStyle::SP_CustomBase},
    {"OK", mrOk, QStyle::SP_DialogOkButton},
    {"Cancel", mrCancel, QStyle::SP_DialogCancelButton},
    {"&Help", mrNone, QStyle::SP_DialogHelpButton},
    {"&Yes", mrYes, QStyle::SP_DialogYesButton},
    {"&No", mrNo, QStyle::SP_DialogNoButton},
    {"&Close", mrNone, QStyle::SP_DialogCloseButton},
    {"Abort", mrAbort, QStyle::SP_DialogAbortButton},
    {"&Retry", mrRetry, QStyle::SP_DialogRetryButton},
    {"&Ignore", mrIgnore, QStyle::SP_DialogIgnoreButton},
    {"&All", mrAll, QStyle::SP_DialogYesToAllButton},
};

}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
    glyph_ = std::make_unique<TBitmap>();
    glyph_->OnChange = TNotifyEvent(this, &TBitBtn::GlyphChanged);
}

TBitBtn::~TBitBtn() { glyph_->OnChange = nullptr; }

void TBitBtn::SetGlyph(TBitmap* v) {
    if (v) glyph_->Assign(v);
    else glyph_->Assign(nullptr);
}

void TBitBtn::GlyphChanged(TObject*) { UpdateIcon(); }

void TBitBtn::SetNumGlyphs(TNumGlyphs v) {
    numGlyphs_ = std::clamp(v, 1, 4);
    UpdateIcon();
}

void TBitBtn::SetKind(TBitBtnKind v) {
    kind_ = v;
    if (v != bkCustom) {
        const KindInfo& k = kKinds[v];
        SetCaption(k.Caption);
        SetModalResult(k.Result);
        SetDefault(v == bkOK || v == bkYes);
        SetCancel(v == bkCancel || v == bkNo);
    }
    UpdateIcon();
}

void TBitBtn::SetLayout(TButtonLayout v) {
    layout_ = v;
    // A push button shows its picture before the text; the right-hand layout mirrors it.
    Widget()->setLayoutDirection(v == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TBitBtn::UpdateIcon() {
    auto* b = static_cast<QPushButton*>(Widget());
    QIcon icon = GlyphIcon(glyph_.get(), numGlyphs_);
    if (icon.isNull() && kind_ != bkCustom) icon = b->style()->standardIcon(kKinds[kind_].Picture, nullptr, b);
    b->setIcon(icon);
    if (!glyph_->Empty()) b->setIconSize(QSize(glyph_->Width() / numGlyphs_, glyph_->Height()));
    else b->setIconSize(QSize(16, 16));
}

void TBitBtn::Click() {
    if (kind_ == bkClose && CanFire(this)) {
        if (TCustomForm* form = GetParentForm(this)) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}
