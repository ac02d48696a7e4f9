#pragma once
// The sub-objects of the docking application bar (capturectl/AcAppBar.h): its docked sizes,
// floating size limits, resize steps and sliding. Each keeps a reference to its bar.

#include "platform/core/Persistent.h"

#include <cstdint>

class TacAppBar;

class TacAppBarPersistent : public TPersistent {
public:
    explicit TacAppBarPersistent(TacAppBar* bar) : bar_(bar) {}
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }

protected:
    TacAppBar* bar_;
    bool enabled_ = true;
};

// Sizes of a docked bar: Height for a top or bottom bar, Width for a left or right one, and
// their limits; the Nonfull values remember a bar that is not stretched along its edge
// (-1: not remembered).
class TacAppBarDocking : public TacAppBarPersistent {
public:
    using TacAppBarPersistent::TacAppBarPersistent;
    uint16_t Height() const { return height_; }
    // Docked at the top or bottom: the form takes the height and the bar is placed again.
    void SetHeight(uint16_t v);
    uint16_t Width() const { return width_; }
    void SetWidth(uint16_t v);
    int MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(int v) { maxHeight_ = int16_t(v); }
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int v) { maxWidth_ = int16_t(v); }
    int MinHeight() const { return minHeight_; }
    void SetMinHeight(int v) { minHeight_ = int16_t(v); }
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int v) { minWidth_ = int16_t(v); }
    int NonfullVertTop = -1, NonfullVertHeight = -1, NonfullHorzLeft = -1, NonfullHorzWidth = -1;
    // Copies MaxWidth, MaxHeight, Width and Height only.
    void Assign(TPersistent* Source) override;

private:
    uint16_t height_ = 32, width_ = 32;
    int16_t maxHeight_ = 300, maxWidth_ = 400, minHeight_ = 0, minWidth_ = 0;
};

// Size limits of a floating bar; 0 is no limit.
class TacAppBarFloatRestrictions : public TPersistent {
public:
    explicit TacAppBarFloatRestrictions(TacAppBar* bar) : bar_(bar) {}
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int v);
    int MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(int v);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int v);
    int MinHeight() const { return minHeight_; }
    void SetMinHeight(int v);
    // Enabled and floating (and not being destroyed): the form's width and height within
    // the non-zero limits.
    void UpdateFloatRestrictions();

private:
    TacAppBar* bar_;
    bool enabled_ = false;
    int16_t maxWidth_ = 0, maxHeight_ = 0, minWidth_ = 0, minHeight_ = 0;
};

// Resize steps; 0 forbids resizing in that direction.
class TacAppBarSizing : public TacAppBarPersistent {
public:
    using TacAppBarPersistent::TacAppBarPersistent;
    int HorizontalIncrement = 1;
    int VerticalIncrement = 1;
};

class TacAppBarSliding : public TacAppBarPersistent {
public:
    explicit TacAppBarSliding(TacAppBar* bar) : TacAppBarPersistent(bar) { enabled_ = false; }
    int SlideTime = 200;  // ms
};
