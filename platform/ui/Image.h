#pragma once
// A picture on the parent's surface: at its own size in the top-left corner (or centred),
// stretched over the control, or (Proportional) shrunk to fit with its aspect kept.

#include "platform/ui/GraphicControl.h"

class TPicture;

class TImage : public TGraphicControl {
    PICTAVO_CLASS(TImage)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(TPicture* v);  // copies through Assign
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);
    bool Proportional() const { return proportional_; }
    void SetProportional(bool v);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    // The picture's transparent colour lets the parent show through.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);

    // Where the picture is drawn, in client coordinates.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged(TObject* Sender);
    std::unique_ptr<TPicture> picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool proportional_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
};
