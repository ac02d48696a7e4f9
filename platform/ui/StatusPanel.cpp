#include "platform/ui/StatusPanel.h"

PICTAVO_BEGIN_PROPS(TStatusPanel, TCollectionItem)
    PICTAVO_PROP_DEFAULT(Alignment, taLeftJustify)
    PICTAVO_PROP_DEFAULT(Bevel, pbLowered)
    PICTAVO_PROP_DEFAULT(Style, psText)
    PICTAVO_PROP(Text)
    PICTAVO_PROP_DEFAULT(Width, 50)
PICTAVO_END_PROPS

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}

void TStatusPanel::Assign(TPersistent* Source) {
    auto* p = dynamic_cast<TStatusPanel*>(Source);
    if (!p) {
        TCollectionItem::Assign(Source);
        return;
    }
    text_ = p->text_;
    width_ = p->width_;
    style_ = p->style_;
    alignment_ = p->alignment_;
    bevel_ = p->bevel_;
    Changed(false);
}

void TStatusPanel::SetText(const AnsiString& v) {
    if (v == text_) return;
    text_ = v;
    Changed(false);
}

void TStatusPanel::SetWidth(int v) {
    width_ = v;
    Changed(true);
}

void TStatusPanel::SetStyle(TStatusPanelStyle v) {
    style_ = v;
    Changed(false);
}

void TStatusPanel::SetAlignment(TAlignment v) {
    alignment_ = v;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel v) {
    bevel_ = v;
    Changed(false);
}
