#pragma once
// A picture of any registered graphic class. Bitmaps (".bmp") are built in; the imaging
// layer registers its file formats with RegisterFileFormat.

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/graphics/Graphic.h"

class TBitmap;

// Makes an empty graphic of one class.
using TGraphicFactory = TGraphic* (*)();

class TPicture : public TPersistent {
    PICTAVO_CLASS(TPicture)
public:
    TPicture();
    ~TPicture() override;

    // Copies a picture or a graphic (deep); null empties the picture.
    void Assign(TPersistent* Source) override;

    // The graphic (null when empty); the picture owns it.
    TGraphic* Graphic() const { return graphic_; }
    void SetGraphic(TGraphic* v);  // copies v
    // The graphic as a bitmap; an empty picture or another kind of graphic is replaced by an
    // empty bitmap first.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* v);
    int Width() const;
    int Height() const;

    // By the file's extension (case-insensitive); an unknown one raises EInvalidGraphic
    // "Unknown picture file extension (.xyz)". The picture is unchanged on failure.
    void LoadFromFile(const AnsiString& fileName);
    void SaveToFile(const AnsiString& fileName);

    // Registers a file extension ("png", without the dot) for a graphic class.
    static void RegisterFileFormat(const AnsiString& extension, const AnsiString& description,
                                   TGraphicFactory factory);
    static void UnregisterFileFormat(const AnsiString& extension);

    TNotifyEvent OnChange;

private:
    void Replace(TGraphic* g);
    void GraphicChanged(TObject* Sender);
    TGraphic* graphic_ = nullptr;
};
