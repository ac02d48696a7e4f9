#pragma once
// File input and output of TIEBitmap by format, with per-image parameters.
//
// Loads never raise: a failure sets Aborting (reset at the start of every load) and leaves
// the bitmap and the parameters as they were; LastFailure tells a picture refused for its
// size or for memory from damaged data. Saves raise an Exception whose Message tells why (a
// picture whose memory cannot be had: EPictureMemory, PictureMemory.h); a file is written
// through a temporary and renamed, so a failed save keeps the old one.
//
// Acquisition from scanners and cameras (SANE) fills the bitmap from the selected source
// (ImageEnIOAcquire.cpp, parameters in IEAcquire.h). Live video comes through DShowParams
// (platform/imaging/IEDirectShow.h).

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/Sets.h"
#include "platform/core/Streams.h"
#include "platform/core/TObject.h"
#include "platform/imaging/IEAcquire.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IERowSource.h"
#include "platform/imaging/IOParams.h"
#include "platform/imaging/IOPrintPreviewParams.h"

#include <functional>
#include <memory>

enum TIOPreviewsParam { ioppDefaultLockPreview };
// Why a load failed: its data (damaged, cut short, an unknown format, a missing file), the
// picture's size above the pixel limit, or memory that could not be had for it.
enum TIELoadFailure { ielfNone, ielfData, ielfTooLarge, ielfMemory };
using TIOPreviewsParams = Set<TIOPreviewsParam, ioppDefaultLockPreview, ioppDefaultLockPreview>;
class TCanvas;
class TIEDirectShow;
class TImageEnView;
class TStrings;
namespace media {
class TSaneDevice;
}

class TImageEnIO : public TObject {
public:
    TImageEnIO();
    // Works on a bitmap it does not own (a view's image); null gives it an own bitmap.
    explicit TImageEnIO(TIEBitmap* attached);
    ~TImageEnIO() override;

    TIEBitmap* IEBitmap() { return bitmap_; }
    void AttachIEBitmap(TIEBitmap* bitmap);
    // The view whose image this object reads and writes (null for a bare bitmap): an
    // acquisition gives it the scan's resolution.
    TImageEnView* AttachedImageEnView() const { return view_; }
    void SetAttachedImageEnView(TImageEnView* view) { view_ = view; }
    TIOParams Params;

    bool Aborting() const { return aborting_; }
    void SetAborting(bool value) { aborting_ = value; }
    // Why the last load or acquisition failed (empty after a success). For ielfTooLarge and
    // ielfMemory a sentence for the user that names the picture's size.
    const AnsiString& LastError() const { return lastError_; }
    TIELoadFailure LastFailure() const { return lastFailure_; }

    // By the extension's format; an unknown extension fails.
    bool LoadFromFile(const AnsiString& fileName);
    // By the format the content shows, whatever the extension.
    bool LoadFromFileAuto(const AnsiString& fileName);
    bool LoadFromFileFormat(const AnsiString& fileName, TIOFileType type);
    // From the stream's position: detected, or of the given format. The position ends right
    // behind the image where the format allows (PNG behind IEND's CRC; BMP at the start plus
    // the file header's size field).
    bool LoadFromStream(TStream* stream);
    bool LoadFromStreamFormat(TStream* stream, TIOFileType type);
    bool LoadFromStreamPNG(TStream* stream) { return LoadFromStreamFormat(stream, ioPNG); }
    bool LoadFromStreamBMP(TStream* stream) { return LoadFromStreamFormat(stream, ioBMP); }
    // The format the file's content shows; ioUnknown when none (or unreadable).
    static TIOFileType FindFileFormat(const AnsiString& fileName);
    static TIOFileType FindStreamFormat(TStream* stream);

    // By the extension's format. rules: what the replacement of the file keeps (a file of the
    // user's own follows its link; a copy of the program's own is written owner-only).
    void SaveToFile(const AnsiString& fileName, const ReplaceRules& rules = ReplaceRules{.FollowLinks = true});
    void SaveToFileFormat(const AnsiString& fileName, TIOFileType type,
                          const ReplaceRules& rules = ReplaceRules{.FollowLinks = true});
    // The rows of a picture made a band at a time (IERowSource.h), written as SaveToFileFormat
    // writes the bitmap; Params tell how, and the attached bitmap is not used. A format whose
    // writer takes rows (WritesRows) needs a band of the picture at a time, the others get the
    // rows made into one bitmap first.
    void SaveRowsToFile(const AnsiString& fileName, TIOFileType type, TIERowSource& rows,
                        const ReplaceRules& rules = ReplaceRules{.FollowLinks = true});
    // The same into a stream, from its position.
    void SaveRowsToStream(TStream* stream, TIOFileType type, TIERowSource& rows);
    static bool WritesRows(TIOFileType type);
    // Asked before every band a file write takes: true gives the write up, raising
    // EIEWriteStopped with the old file kept (a save that an end of the program must not wait
    // for). Empty: never.
    std::function<bool()> StopWriting;
    void SaveToStream(TStream* stream, TIOFileType type);
    void SaveToStreamPNG(TStream* stream) { SaveToStream(stream, ioPNG); }

    // Multi-image files: inserts the bitmap as image Params.ImageIndex (clamped to the end)
    // into an existing file, which is created when missing. The other images are kept as
    // they are stored (GIF frames and DCX pages byte for byte; TIFF pages by appending
    // when the index is at the end).
    void InsertToFileGIF(const AnsiString& fileName);
    void InsertToFileTIFF(const AnsiString& fileName);
    void InsertToFileDCX(const AnsiString& fileName);

    // A PDF document built page by page: every SaveToPDF adds the bitmap as a page with the
    // current parameters; ClosePDFFile writes the file.
    void CreatePDFFile(const AnsiString& fileName);
    void SaveToPDF();
    void ClosePDFFile();

    // An animated GIF built frame by frame in one pass: every SaveToGIF quantizes the bitmap
    // and adds it as the next frame with the current parameters (its delay; the comments of
    // the first); CloseGIFFile writes the file, as large as the largest frame. The frames
    // written are never read back, so each costs the same however many came before.
    void CreateGIFFile(const AnsiString& fileName);
    void SaveToGIF();
    void CloseGIFFile();

    // The parameter page of type for Params, with a preview of the bitmap as it would be
    // written (platform/imaging/IOParamsForm.h); true when the user confirmed, Params then
    // holds the settings. SimplifiedParamsDialogs shows each format's main settings only;
    // ioppDefaultLockPreview makes the preview follow every change from the start.
    bool DoPreviews(TIOFileType type);
    bool SimplifiedParamsDialogs = true;
    TIOPreviewsParams PreviewsParams;
    // ---- Printing (ImageEnIOPrint.cpp, IEPrintPreviewDialog.cpp) ---------------------------
    TIOPrintPreviewParams PrintPreviewParams;
    // The unit of the preview dialog's lengths, and whether the user may change it there.
    TIEUnits PrintPreviewUnits = ieuINCHES;
    bool PrintPreviewUnitsSelectable = true;
    // The bitmap laid out on canvas (a printer's or a bitmap's; lengths in inches, see
    // IEPrintLayout), scaled smoothly, gamma applied to a copy.
    void PrintImage(TCanvas* canvas, double marginLeft, double marginTop, double marginRight, double marginBottom,
                    TIEVerticalPos vertical, TIEHorizontalPos horizontal, TIESize size, double width, double height,
                    double gamma);
    // With PrintPreviewParams.
    void PrintImage(TCanvas* canvas);
    // The preview of the page on Printer() with the parameters as controls, which it edits
    // in place; its "Print" prints with them. True when the dialog was shown.
    bool DoPrintPreviewDialog(const AnsiString& title);

    // ---- Acquisition (ImageEnIOAcquire.cpp) -------------------------------------------------
    // The source texts of every device found, one a line (SANE finds network devices too,
    // which can take seconds). Touches nothing but the list: any thread may call it. False,
    // with the list empty, when the devices could not be listed.
    static bool FillListWithSources(TStrings* list, bool strictTwain = false);
    // Whether text has the form of a source text (not whether its device exists).
    static bool IsAcquireSourceStr(const AnsiString& text);
    // Opens the source's device for the next acquisitions; false (LastError says why) when it
    // is no device of this system or cannot be opened. The source selected before is closed.
    bool SetSourceByStr(const AnsiString& text);
    TIEAcquireParams AcquireParams;
    // Scans from the selected source into the bitmap, with AcquireParams; with
    // AcquireParams.VisibleDialog (unless hideDialog) the device's options are offered first.
    // The read runs on a worker thread while this (GUI) thread goes on handling events; Params
    // and the attached view take the resolution the device used. True when an image was
    // read; false (LastError says why) on a device error, a cancelled dialog, or when the
    // application ends meanwhile. Raises nothing.
    bool Acquire(bool hideDialog = false);

    // The video-capture object, made on first use; its frames go to the attached view.
    TIEDirectShow* DShowParams();

private:
    bool Load(TStream* stream, TIOFileType type, const AnsiString& fileName);
    bool LoadFile(const AnsiString& fileName, TIOFileType type, bool detect);
    void Insert(const AnsiString& fileName, TIOFileType type);
    // whole: the picture the rows come from, when there is one (a writer that needs a whole
    // bitmap takes it as it is).
    void Write(const AnsiString& fileName, TIOFileType type, TIERowSource& rows, const TIEBitmap* whole,
               const ReplaceRules& rules);
    TIEBitmap* bitmap_ = nullptr;
    std::unique_ptr<TIEBitmap> own_;
    bool aborting_ = false;
    AnsiString lastError_;
    TIELoadFailure lastFailure_ = ielfNone;
    struct PdfDocument;
    std::unique_ptr<PdfDocument> pdf_;
    struct GifAnimation;
    std::unique_ptr<GifAnimation> gif_;
    TImageEnView* view_ = nullptr;
    // Shared with a scan still reading when another source is selected meanwhile.
    std::shared_ptr<media::TSaneDevice> device_;
    std::unique_ptr<TIEDirectShow> dshow_;
};

// The portable formats share one type: a name ending in ".pbm" or ".pgm" (or ".ppm" with grey
// parameters) is written with the depth it names. False for every other name.
bool IEPortableDepthOfName(const AnsiString& fileName, const TIOParams& params, int& samplesPerPixel,
                           int& bitsPerSample);

// Lossless JPEG transforms (TurboJPEG): the coded blocks are moved, not re-encoded; edge
// blocks that cannot move are trimmed. Markers (EXIF, IPTC) are kept.
enum TIEJpegTransform : uint8_t {
    jtNone, jtHorizFlip, jtVertFlip, jtTranspose, jtTransverse, jtRotate90, jtRotate180, jtRotate270
};
// Raises an Exception with the reason when the source is no JPEG or cannot be written.
void JpegLosslessTransform(const AnsiString& sourceFile, const AnsiString& destFile, TIEJpegTransform transform);
