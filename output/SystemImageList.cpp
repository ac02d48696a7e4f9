#include "output/SystemImageList.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/FileIcons.h"

PICTAVO_BEGIN_PROPS(TSystemImageList, TImageList)
    PICTAVO_PROP_DEFAULT(IconType, itSmallIcon)
PICTAVO_END_PROPS

TSystemImageList::TSystemImageList(TComponent* AOwner) : TImageList(AOwner) { Rebind(); }

void TSystemImageList::SetIconType(TSystemIconType v) {
    if (v == iconType_) return;
    iconType_ = v;
    Rebind();
}

void TSystemImageList::Rebind() {
    const int side = iconType_ == itLargeIcon ? 32 : 16;
    SetSize(side, side);
    indexes_.clear();
    TBitmap generic;
    if (!LoadThemePicture({"text-x-generic", "unknown", spFile}, side, &generic)) {
        generic.SetPixelFormat(pf32bit);
        generic.SetSize(side, side);  // fully transparent: an empty place
    }
    AddAlpha(&generic);
}

int TSystemImageList::GetImageIndex(const AnsiString& file) {
    TFileIconKind kind;
    if (!FileIconKindOf(file, kind)) return 0;
    const TFileIconName name = FileIconName(file, kind);
    const auto known = indexes_.find(name.Name);
    if (known != indexes_.end()) return known->second;
    TBitmap icon;
    int index = 0;
    if (LoadThemePicture({name.Name.c_str(), name.Fallback.empty() ? nullptr : name.Fallback.c_str(), name.Standard},
                         Width(), &icon))
        index = AddAlpha(&icon);
    if (index < 0) index = 0;
    indexes_[name.Name] = index;
    return index;
}

bool TSystemImageList::GetFileIcon(const AnsiString& file, bool, TBitmap* icon) {
    return LoadFileIcon(file, Width(), icon);
}
