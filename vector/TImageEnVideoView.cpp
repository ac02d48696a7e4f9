#include "vector/TImageEnVideoView.h"

PICTAVO_CLASS_INFO(TImageEnVideoView, TImageEnVect)

TImageEnVideoView::TImageEnVideoView(TComponent* AOwner) : TImageEnVect(AOwner) {}

TImageEnVideoView::~TImageEnVideoView() = default;
