#include "platform/graphics/Picture.h"

#include "platform/graphics/Bitmap.h"

#include <map>

PICTAVO_CLASS_INFO(TPicture, TPersistent)

namespace {

struct FileFormat {
    AnsiString description;
    TGraphicFactory factory;
};

std::map<AnsiString, FileFormat>& Formats() {
    static std::map<AnsiString, FileFormat> formats{
        {"bmp", {"Bitmaps", [] { return static_cast<TGraphic*>(new TBitmap()); }}}};
    return formats;
}

AnsiString ExtensionOf(const AnsiString& fileName) {
    const int dot = fileName.LastDelimiter("./");
    if (dot == 0 || fileName[dot] != '.') return "";
    return fileName.SubString(dot + 1, fileName.Length() - dot).LowerCase();
}

}  // namespace

TPicture::TPicture() = default;

TPicture::~TPicture() { delete graphic_; }

void TPicture::Replace(TGraphic* g) {
    delete graphic_;
    graphic_ = g;
    if (graphic_) graphic_->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    OnChange(this);
}

void TPicture::GraphicChanged(TObject*) { OnChange(this); }

void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        Replace(nullptr);
    } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
        if (p != this) SetGraphic(p->graphic_);
    } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(g);
    } else {
        TPersistent::Assign(Source);
    }
}

void TPicture::SetGraphic(TGraphic* v) {
    if (!v) {
        Replace(nullptr);
        return;
    }
    if (v == graphic_) return;
    const TClassInfo* cls = v->ClassInfo();
    TObject* made = cls && cls->Create ? cls->Create(nullptr) : nullptr;
    auto* copy = dynamic_cast<TGraphic*>(made);
    if (!copy) {
        delete made;
        throw EInvalidGraphic("Cannot copy a " + v->ClassName());
    }
    try {
        copy->Assign(v);
    } catch (...) {
        delete copy;
        throw;
    }
    Replace(copy);
}

TBitmap* TPicture::Bitmap() {
    if (auto* b = dynamic_cast<TBitmap*>(graphic_)) return b;
    auto* b = new TBitmap();
    Replace(b);
    return b;
}

void TPicture::SetBitmap(TBitmap* v) { SetGraphic(v); }

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::LoadFromFile(const AnsiString& fileName) {
    const AnsiString ext = ExtensionOf(fileName);
    auto it = Formats().find(ext);
    if (it == Formats().end()) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    TGraphic* g = it->second.factory();
    try {
        g->LoadFromFile(fileName);
    } catch (...) {
        delete g;
        throw;
    }
    Replace(g);
}

void TPicture::SaveToFile(const AnsiString& fileName) {
    if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::RegisterFileFormat(const AnsiString& extension, const AnsiString& description,
                                  TGraphicFactory factory) {
    Formats()[extension.LowerCase()] = FileFormat{description, factory};
}

void TPicture::UnregisterFileFormat(const AnsiString& extension) { Formats().erase(extension.LowerCase()); }
