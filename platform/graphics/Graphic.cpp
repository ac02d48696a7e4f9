#include "platform/graphics/Graphic.h"

#include "platform/core/Streams.h"

PICTAVO_CLASS_INFO(TGraphic, TPersistent)

void TGraphic::SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}

void TGraphic::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    Changed();
}

void TGraphic::SetModified(bool v) {
    if (v) Changed();
    else modified_ = false;
}

void TGraphic::Changed() {
    modified_ = true;
    OnChange(this);
}

void TGraphic::LoadFromFile(const AnsiString& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

// Encodes first, so a picture that cannot be written leaves an existing file as it was.
void TGraphic::SaveToFile(const AnsiString& fileName) {
    TMemoryStream data;
    SaveToStream(&data);
    TFileStream stream(fileName, fmCreate);
    data.SaveToStream(&stream);
}
