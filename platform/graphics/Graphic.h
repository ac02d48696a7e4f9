#pragma once
// Abstract pictures that a canvas can draw: bitmaps here, image-file formats registered by
// the imaging layer (see Picture.h).

#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"
#include "platform/graphics/Geometry.h"

class TCanvas;
class TStream;

PICTAVO_EXCEPTION(EInvalidGraphic, Exception);
PICTAVO_EXCEPTION(EInvalidGraphicOperation, Exception);
PICTAVO_EXCEPTION(EOutOfResources, Exception);

class TGraphic : public TPersistent {
    PICTAVO_CLASS(TGraphic)
public:
    TGraphic() = default;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int v) = 0;
    virtual void SetHeight(int v) = 0;
    virtual void SetSize(int width, int height);

    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool v);
    bool Modified() const { return modified_; }
    void SetModified(bool v);

    virtual void LoadFromStream(TStream* stream) = 0;
    virtual void SaveToStream(TStream* stream) = 0;
    // Raise EFOpenError / EFCreateError for files that cannot be opened.
    virtual void LoadFromFile(const AnsiString& fileName);
    virtual void SaveToFile(const AnsiString& fileName);

    // Draws the whole picture stretched into rect; canvases call it for Draw and StretchDraw.
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;

    TNotifyEvent OnChange;

protected:
    // Marks the graphic modified and fires OnChange.
    virtual void Changed();

private:
    bool transparent_ = false;
    bool modified_ = false;
};
