#pragma once
// The editor's view and the webcam window's: an annotation view that also shows live video,
// through the video-capture object every image view has (IO()->DShowParams(), raising
// OnDShowNewFrame); it needs no video code of its own.

#include "vector/ievect.h"

class TImageEnVideoView : public TImageEnVect {
    PICTAVO_CLASS(TImageEnVideoView)
public:
    explicit TImageEnVideoView(TComponent* AOwner);
    ~TImageEnVideoView() override;
};
