#include "platform/imaging/ImageEnIO.h"

#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/SafeFile.h"
#include "platform/imaging/codecs/Codec.h"

#include <cstring>
#include <new>

namespace {

// Turns a bitmap (and its alpha) upright from an EXIF orientation 2 to 8: each pixel of the
// upright image comes from the stored one as the tag's transform says.
void TurnUpright(TIEBitmap& image, int orientation)
{
    const int w = image.Width(), h = image.Height();
    const bool swapped = orientation >= 5;
    const int nw = swapped ? h : w, nh = swapped ? w : h;
    auto source = [&](int x, int y, int& sx, int& sy) {
        switch (orientation) {
            case 2: sx = w - 1 - x, sy = y; break;
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;
            case 4: sx = x, sy = h - 1 - y; break;
            case 5: sx = y, sy = x; break;
            case 6: sx = y, sy = h - 1 - x; break;
            case 7: sx = w - 1 - y, sy = h - 1 - x; break;
            default: sx = w - 1 - y, sy = x; break;  // 8
        }
    };
    auto turn = [&](const TIEBitmap& from, TIEBitmap& to, int bpp) {
        for (int y = 0; y < nh; ++y) {
            uint8_t* d = to.Scanline(y);
            for (int x = 0; x < nw; ++x) {
                int sx = 0, sy = 0;
                source(x, y, sx, sy);
                std::memcpy(d + x * bpp, from.Scanline(sy) + sx * bpp, size_t(bpp));
            }
        }
    };
    TIEBitmap out;
    if (!out.Allocate(nw, nh, image.PixelFormat())) throw EPictureTooLarge(nw, nh, IEMaxImagePixels());
    turn(image, out, image.PixelFormat() == ie8g ? 1 : 3);
    if (const TIEBitmap* alpha = image.AlphaChannelOrNull()) {
        turn(*alpha, *out.AlphaChannel(), 1);
        out.AlphaChannel()->SyncFull();
    }
    image.TakeOver(out);
}

}  // namespace

struct TImageEnIO::PdfDocument {
    AnsiString fileName;
    IEPdfPages pages;
};

struct TImageEnIO::GifAnimation {
    AnsiString fileName;
    IEGifFrames frames;
};

TImageEnIO::TImageEnIO() : TImageEnIO(nullptr) {}

TImageEnIO::TImageEnIO(TIEBitmap* attached) { AttachIEBitmap(attached); }

TImageEnIO::~TImageEnIO() = default;

void TImageEnIO::AttachIEBitmap(TIEBitmap* bitmap)
{
    if (bitmap) {
        bitmap_ = bitmap;
        own_.reset();
    } else {
        own_ = std::make_unique<TIEBitmap>();
        bitmap_ = own_.get();
    }
}

bool TImageEnIO::Load(TStream* stream, TIOFileType type, const AnsiString& fileName)
{
    aborting_ = false;
    lastError_ = "";
    lastFailure_ = ielfNone;
    int64_t start = 0;
    TIEBitmap image;
    try {
        if (!stream) throw EIEException("no stream");
        start = stream->Position();
        const IECodec* codec = nullptr;
        if (type == ioUnknown) {
            uint8_t head[ieDetectBytes];
            int64_t pos = stream->Position();
            int32_t n = stream->Read(head, sizeof head);
            stream->SetPosition(pos);
            codec = n > 0 ? IEDetectCodec(head, size_t(n)) : nullptr;
            if (!codec) throw EIEException("unknown file format");
        } else {
            codec = IEFindCodec(type);
        }
        if (!codec || !codec->read) throw EIEException("this format cannot be read");
        TIOParams params;
        params.Assign(Params);
        params.ResetInfo();
        params.ImageIndex = Params.ImageIndex;
        codec->read(*stream, image, params);
        if (image.IsEmpty()) throw EIEException("no image in the file");
        if (params.EnableAdjustOrientation && params.EXIF_Orientation > 1) TurnUpright(image, params.EXIF_Orientation);
        params.FileType = codec->type;
        params.FileName = fileName;
        params.Width = image.Width();
        params.Height = image.Height();
        // Moved, not copied: a picture near the memory's limit fits once, not twice.
        bitmap_->TakeOver(image);
        Params.Assign(params);
        return true;
    } catch (const EPictureTooLarge& e) {
        lastError_ = e.Message;
        lastFailure_ = ielfTooLarge;
    } catch (const EPictureMemory& e) {
        lastError_ = e.Message;
        lastFailure_ = ielfMemory;
    } catch (const std::bad_alloc&) {
        // A codec's own rows: the picture's size is known once its pixels were had.
        lastError_ = image.IsEmpty() ? AnsiString("Not enough memory to read the picture.")
                                     : EPictureMemory(image.Width(), image.Height()).Message;
        lastFailure_ = ielfMemory;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        lastFailure_ = ielfData;
    }
    image.FreeImage();
    // A failed load leaves the stream where it was.
    try {
        if (stream) stream->SetPosition(start);
    } catch (const std::exception&) {
    }
    aborting_ = true;
    return false;
}

bool TImageEnIO::LoadFile(const AnsiString& fileName, TIOFileType type, bool detect)
{
    aborting_ = false;
    if (!detect && type == ioUnknown) {
        aborting_ = true;
        lastError_ = "unknown file extension";
        lastFailure_ = ielfData;
        return false;
    }
    std::unique_ptr<TFileStream> fs;
    try {
        fs = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    } catch (const std::exception& e) {
        aborting_ = true;
        lastError_ = e.what();
        lastFailure_ = ielfData;
        return false;
    }
    return Load(fs.get(), detect ? ioUnknown : type, fileName);
}

bool TImageEnIO::LoadFromFile(const AnsiString& fileName) { return LoadFile(fileName, IEFileTypeOfName(fileName), false); }
bool TImageEnIO::LoadFromFileAuto(const AnsiString& fileName) { return LoadFile(fileName, ioUnknown, true); }
bool TImageEnIO::LoadFromFileFormat(const AnsiString& fileName, TIOFileType type) { return LoadFile(fileName, type, type == ioUnknown); }
bool TImageEnIO::LoadFromStream(TStream* stream) { return Load(stream, ioUnknown, ""); }
bool TImageEnIO::LoadFromStreamFormat(TStream* stream, TIOFileType type) { return Load(stream, type, ""); }

TIOFileType TImageEnIO::FindStreamFormat(TStream* stream)
{
    try {
        uint8_t head[ieDetectBytes];
        int64_t pos = stream->Position();
        int32_t n = stream->Read(head, sizeof head);
        stream->SetPosition(pos);
        const IECodec* c = n > 0 ? IEDetectCodec(head, size_t(n)) : nullptr;
        return c ? c->type : ioUnknown;
    } catch (const std::exception&) {
        return ioUnknown;
    }
}

TIOFileType TImageEnIO::FindFileFormat(const AnsiString& fileName)
{
    try {
        TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
        return FindStreamFormat(&fs);
    } catch (const std::exception&) {
        return ioUnknown;
    }
}

namespace {
const IECodec* WriterOf(TIOFileType type)
{
    const IECodec* codec = IEFindCodec(type);
    if (!codec || !codec->write) throw EIEException("This file format cannot be written");
    return codec;
}

void CheckImage(const TIEBitmap* bitmap)
{
    if (!bitmap || bitmap->IsEmpty()) throw EIEException("There is no image to save");
}
}  // namespace

void TImageEnIO::SaveToStream(TStream* stream, TIOFileType type)
{
    CheckImage(bitmap_);
    const IECodec* codec = WriterOf(type);
    WithPictureMemory(bitmap_->Width(), bitmap_->Height(), [&] { codec->write(*stream, *bitmap_, Params); });
    Params.FileType = type;
    Params.Width = bitmap_->Width();
    Params.Height = bitmap_->Height();
}

bool IEPortableDepthOfName(const AnsiString& fileName, const TIOParams& params, int& samplesPerPixel,
                           int& bitsPerSample)
{
    const AnsiString lower = fileName.LowerCase();
    const std::string& n = lower.str();
    auto ends = [&](const char* e) { return n.size() >= 4 && n.compare(n.size() - 4, 4, e) == 0; };
    if (!(ends(".pbm") || ends(".pgm") || (ends(".ppm") && params.SamplesPerPixel == 1))) return false;
    samplesPerPixel = ends(".ppm") ? 3 : 1;
    bitsPerSample = ends(".pbm") ? 1 : 8;
    return true;
}

void TImageEnIO::SaveToFileFormat(const AnsiString& fileName, TIOFileType type, const ReplaceRules& rules)
{
    CheckImage(bitmap_);
    TIEBitmapRows rows(*bitmap_);
    Write(fileName, type, rows, bitmap_, rules);
}

void TImageEnIO::SaveRowsToFile(const AnsiString& fileName, TIOFileType type, TIERowSource& rows,
                                const ReplaceRules& rules)
{
    if (rows.Width() <= 0 || rows.Height() <= 0) throw EIEException("There is no image to save");
    Write(fileName, type, rows, nullptr, rules);
}

void TImageEnIO::SaveRowsToStream(TStream* stream, TIOFileType type, TIERowSource& source)
{
    if (source.Width() <= 0 || source.Height() <= 0) throw EIEException("There is no image to save");
    const IECodec* codec = WriterOf(type);
    TIEStoppableRows rows(source, StopWriting);
    WithPictureMemory(source.Width(), source.Height(), [&] {
        if (codec->writeRows) {
            codec->writeRows(*stream, rows, Params);
            return;
        }
        TIEBitmap made;
        IERowsToBitmap(rows, made);
        codec->write(*stream, made, Params);
    });
    Params.FileType = type;
    Params.Width = source.Width();
    Params.Height = source.Height();
}

bool TImageEnIO::WritesRows(TIOFileType type)
{
    const IECodec* codec = IEFindCodec(type);
    return codec && codec->writeRows;
}

void TImageEnIO::Write(const AnsiString& fileName, TIOFileType type, TIERowSource& source, const TIEBitmap* whole,
                       const ReplaceRules& rules)
{
    const IECodec* codec = WriterOf(type);
    TIOParams* params = &Params;
    TIOParams byName;
    int samples = 0, bits = 0;
    if (type == ioPXM && IEPortableDepthOfName(fileName, Params, samples, bits)) {
        byName.Assign(Params);
        byName.SamplesPerPixel = samples;
        byName.BitsPerSample = bits;
        params = &byName;
    }
    TIEStoppableRows rows(source, StopWriting);
    const int w = source.Width(), h = source.Height();
    WithPictureMemory(w, h, [&] {
        if (codec->writeRows) {
            IESafeWriteFile(fileName, [&](TStream& out) { codec->writeRows(out, rows, *params); }, rules);
            return;
        }
        TIEBitmap made;
        if (!whole) {
            IERowsToBitmap(rows, made);
            whole = &made;
        } else if (StopWriting && StopWriting()) {
            throw EIEWriteStopped("The program is ending: the file was not written");
        }
        IESafeWriteFile(fileName, [&](TStream& out) { codec->write(out, *whole, *params); }, rules);
    });
    Params.FileName = fileName;
    Params.FileType = type;
    Params.Width = w;
    Params.Height = h;
}

void TImageEnIO::SaveToFile(const AnsiString& fileName, const ReplaceRules& rules)
{
    TIOFileType type = IEFileTypeOfName(fileName);
    if (type == ioUnknown) throw EIEException("Unknown file extension: \"" + fileName + "\"");
    SaveToFileFormat(fileName, type, rules);
}

void TImageEnIO::Insert(const AnsiString& fileName, TIOFileType type)
{
    CheckImage(bitmap_);
    const IECodec* codec = IEFindCodec(type);
    std::vector<uint8_t> existing;
    try {
        TFileStream in(fileName, fmOpenRead | fmShareDenyWrite);
        existing = IEReadRest(in);
    } catch (const EFOpenError&) {
        // A missing file is created with this one image.
    }
    WithPictureMemory(bitmap_->Width(), bitmap_->Height(), [&] {
        IESafeWriteFile(fileName, [&](TStream& out) { codec->insert(existing, out, *bitmap_, Params); });
    });
    Params.FileName = fileName;
    Params.FileType = type;
}

void TImageEnIO::InsertToFileGIF(const AnsiString& fileName) { Insert(fileName, ioGIF); }
void TImageEnIO::InsertToFileTIFF(const AnsiString& fileName) { Insert(fileName, ioTIFF); }
void TImageEnIO::InsertToFileDCX(const AnsiString& fileName) { Insert(fileName, ioDCX); }

void TImageEnIO::CreatePDFFile(const AnsiString& fileName)
{
    pdf_ = std::make_unique<PdfDocument>();
    pdf_->fileName = fileName;
}

void TImageEnIO::SaveToPDF()
{
    if (!pdf_) throw EIEException("No PDF document is open");
    CheckImage(bitmap_);
    WithPictureMemory(bitmap_->Width(), bitmap_->Height(), [&] { IEPdfAddPage(pdf_->pages, *bitmap_, Params); });
}

void TImageEnIO::ClosePDFFile()
{
    if (!pdf_) return;
    std::unique_ptr<PdfDocument> doc = std::move(pdf_);
    if (doc->pages.pages.empty()) throw EIEException("The PDF document has no page");
    IESafeWriteFile(doc->fileName, [&](TStream& out) { IEPdfWrite(out, doc->pages, Params); });
}

void TImageEnIO::CreateGIFFile(const AnsiString& fileName)
{
    gif_ = std::make_unique<GifAnimation>();
    gif_->fileName = fileName;
}

void TImageEnIO::SaveToGIF()
{
    if (!gif_) throw EIEException("No GIF animation is open");
    CheckImage(bitmap_);
    gif_->frames.Add(*bitmap_, Params);
}

void TImageEnIO::CloseGIFFile()
{
    if (!gif_) return;
    std::unique_ptr<GifAnimation> animation = std::move(gif_);
    if (animation->frames.Count() == 0) throw EIEException("The GIF animation has no frame");
    IESafeWriteFile(animation->fileName, [&](TStream& out) { animation->frames.Write(out); });
}
