#pragma once
// A status line at the bottom of a form: panels of given widths (the last one takes the
// rest), or with SimplePanel one text across the bar. Owner-drawn panels are painted by
// OnDrawPanel on Canvas inside the panel's bevel.

#include "platform/ui/CustomControl.h"
#include "platform/ui/StatusPanels.h"

#include <memory>

class TStatusBar;
using TDrawPanelEvent = TClosure<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TCustomControl {
    PICTAVO_CLASS(TStatusBar)
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TStatusPanels* Panels() const { return panels_.get(); }
    void SetPanels(TStatusPanels* v);  // copies through Assign
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool v);
    AnsiString SimpleText() const { return simpleText_; }
    void SetSimpleText(const AnsiString& v);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool v);

    // The rectangle panel Index takes (its bevel included).
    TRect PanelRect(int Index) const;

    TDrawPanelEvent OnDrawPanel;

protected:
    void Paint() override;
    virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);

private:
    void PaintPanel(TRect r, TStatusPanelBevel bevel, TStatusPanel* panel, const AnsiString& text, TAlignment align);
    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    AnsiString simpleText_;
    bool sizeGrip_ = true;
};
