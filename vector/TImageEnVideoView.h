#pragma once
// The editor's view: an annotation view that can also show live video (added with the
// capture sources); until then it is the annotation view itself.

#include "vector/ievect.h"

class TImageEnVideoView : public TImageEnVect {
    PICTAVO_CLASS(TImageEnVideoView)
public:
    explicit TImageEnVideoView(TComponent* AOwner);
    ~TImageEnVideoView() override;
};
