#pragma once
// The driver moves the pointer onto the target for every wheel notch and key and parks it
// off the desktop after: an automatic run or the window test puts it back where it was when
// it began, however it ends.

#include "platform/desktop/Desktop.h"

class TPointerBack {
public:
    TPointerBack() : known_(desktop::Desktop::Current().GetCursorPos(where_)) {}
    ~TPointerBack() {
        if (known_) desktop::Desktop::Current().SetCursorPos(where_);
    }
    TPointerBack(const TPointerBack&) = delete;
    TPointerBack& operator=(const TPointerBack&) = delete;

private:
    TPoint where_;
    bool known_;
};
