#pragma once
// TSystemImageList: the desktop's file icons as an image list, small (16 x 16) or large
// (32 x 32). Each icon is drawn once, when a file first asks for it, and then found by its
// index. Image 0 is the generic file icon, the answer for whatever has no icon of its own.

#include "platform/graphics/ImageList.h"

#include <map>
#include <string>

enum TSystemIconType { itSmallIcon, itLargeIcon };
PICTAVO_ENUM_INFO(TSystemIconType, "itSmallIcon", "itLargeIcon")

class TSystemImageList : public TImageList {
    PICTAVO_CLASS(TSystemImageList)
public:
    explicit TSystemImageList(TComponent* AOwner);

    TSystemIconType IconType() const { return iconType_; }
    // Rebinds the list: its icons are drawn again at the new size.
    void SetIconType(TSystemIconType v);

    // The index of the icon of the existing file or folder; 0 when none is known (a web
    // address, a missing file).
    int GetImageIndex(const AnsiString& file);
    // The file's icon in icon (a pf32bit bitmap with alpha); false when none is known. A
    // link overlay has no counterpart here: linkOverlay is ignored.
    bool GetFileIcon(const AnsiString& file, bool linkOverlay, TBitmap* icon);

private:
    void Rebind();
    TSystemIconType iconType_ = itSmallIcon;
    std::map<std::string, int> indexes_;  // by theme icon name
};
