#pragma once
// A panel with a caption bar that docks into a TTBXDock of its form or floats as a tool
// window (see TTBCustomDockableWindow); the bar is its drag handle, and the bar's close
// button hides the panel. Controls put on the panel sit in its client area below the bar
// (aligned ones fill it: a page control with alClient). Show and Hide show and hide it
// wherever it is; docked or floating it keeps its size.

#include "platform/ui/TBCustomDockableWindow.h"

namespace ui_detail {
class PanelCaptionBar;
}

class TTBXDockablePanel : public TTBCustomDockableWindow {
    PICTAVO_CLASS(TTBXDockablePanel)
public:
    explicit TTBXDockablePanel(TComponent* AOwner);

    // Height of the caption bar in pixels.
    int CaptionHeight() const;

protected:
    TPoint NaturalSize(bool vertical) const override;
    void AdjustClientRect(TRect& Rect) override;
    void TextChanged() override;
    void FontChanged() override;

private:
    ui_detail::PanelCaptionBar* bar_ = nullptr;
};
