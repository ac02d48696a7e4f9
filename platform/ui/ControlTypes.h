#pragma once
// Small types that several controls share: text alignment, borders and bevels, scroll bars
// and the state and events of owner-drawn items.

#include "platform/core/Sets.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Form.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
PICTAVO_ENUM_INFO(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

enum TLeftRight { lrLeftJustify, lrRightJustify };

enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
PICTAVO_ENUM_INFO(TVerticalAlignment, "taAlignTop", "taAlignBottom", "taVerticalCenter")

enum TTextLayout { tlTop, tlCenter, tlBottom };
PICTAVO_ENUM_INFO(TTextLayout, "tlTop", "tlCenter", "tlBottom")

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
PICTAVO_ENUM_INFO(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
PICTAVO_ENUM_INFO(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace")

// The class library's border of controls is the form's with only bsNone and bsSingle used.
using TBorderStyle = TFormBorderStyle;

enum TOrientation { otHorizontal, otVertical };

enum TOwnerDrawStateItem {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
    odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
PICTAVO_ENUM_INFO(TOwnerDrawStateItem, "odSelected", "odGrayed", "odDisabled", "odChecked", "odFocused", "odDefault",
                  "odHotLight", "odInactive", "odNoAccel", "odNoFocusRect", "odReserved1", "odReserved2",
                  "odComboBoxEdit")
using TOwnerDrawState = Set<TOwnerDrawStateItem, odSelected, odComboBoxEdit>;
PICTAVO_SET_INFO(TOwnerDrawState)

// Owner-drawn list and combo items: the handler paints item Index into Rect on the
// control's Canvas, which is prepared with the item's colours (highlight when selected).
using TDrawItemEvent = TClosure<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
// Variable-height items: the handler may change Height (pixels) of item Index.
using TMeasureItemEvent = TClosure<void(TWinControl* Control, int Index, int& Height)>;
