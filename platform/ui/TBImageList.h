#pragma once
// The toolbar pack's image list is the class library's.

#include "platform/graphics/ImageList.h"

using TTBImageList = TImageList;
