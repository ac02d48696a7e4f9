#pragma once
// A text on the parent's surface. With AutoSize the label takes the size of its text (with
// WordWrap only its height follows); "&x" in the caption underlines x, and Alt+x focuses
// FocusControl.

#include "platform/graphics/Canvas.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/GraphicControl.h"

class QShortcut;

class TLabel : public TGraphicControl {
    PICTAVO_CLASS(TLabel)
public:
    explicit TLabel(TComponent* AOwner);
    ~TLabel() override;

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* v);

    // Fits the size to the text now (AutoSize does it after every change).
    void AdjustBounds();

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TTextFormat Format() const;
    void UpdateAccelerator();
    bool autoSize_ = true;
    bool wordWrap_ = false;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
    QShortcut* accelerator_ = nullptr;
};
