#pragma once
// Processing of a view's image (or of a bitmap of its own) with an undo list and a redo list.
//
// Undo entries are snapshots taken before a change, newest at index 0, each with a caption
// and a source: ieuImage the current layer's bitmap, ieuLayer and ieuFullLayer all layers,
// ieuSelection the selection, ieuObject the view's objects (written and read by the view's
// SaveObjectsUndo / LoadObjectsUndo, so object entries share the list and its limit),
// ieuObjectsAndLayers both. Undo restores entry 0 and keeps it; ClearUndo drops it.

#include "platform/core/AnsiString.h"
#include "platform/core/Component.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"

#include <memory>
#include <vector>

enum TIERotateQuality { ierFast, ierBilinear, ierBicubic };

class TImageEnProc : public TComponent {
    PICTAVO_CLASS(TImageEnProc)
public:
    explicit TImageEnProc(TComponent* AOwner);
    ~TImageEnProc() override;

    // The view whose current layer is processed (its image and objects are what undo saves).
    TImageEnView* AttachedImageEnView() const { return view_; }
    void SetAttachedImageEnView(TImageEnView* v);
    // A bitmap to work on without a view (not owned); null: the view's, else an own one.
    void SetAttachedIEBitmap(TIEBitmap* bitmap) { bitmap_ = bitmap; }
    TIEBitmap* IEBitmap();

    // ---- undo and redo ---------------------------------------------------------------------
    int UndoLimit() const { return undoLimit_; }
    void SetUndoLimit(int v);  // below 1 means 1; drops the oldest entries above it
    // Processing operations save an undo entry first.
    bool AutoUndo = true;
    void SaveUndo(TIEUndoSource source = ieuImage) { SaveUndoCaptioned("", source); }
    void SaveUndoCaptioned(const AnsiString& caption, TIEUndoSource source = ieuImage);
    void SaveRedo(TIEUndoSource source = ieuImage) { SaveRedoCaptioned("", source); }
    void SaveRedoCaptioned(const AnsiString& caption, TIEUndoSource source = ieuImage);
    // Restores entry 0 (it stays in the list); answers its caption, empty without one.
    AnsiString Undo();
    AnsiString Redo();
    // Restores entry index (0 = newest) without removing it.
    void UndoAt(int index);
    void ClearUndo();  // drops the newest entry
    void ClearRedo();
    void ClearAllUndo();
    void ClearAllRedo();
    void ClearUndoAt(int index);
    int UndoCount() const { return int(undo_.size()); }
    int RedoCount() const { return int(redo_.size()); }
    AnsiString UndoCaptions(int index) const;  // empty outside the list
    AnsiString RedoCaptions(int index) const;
    TIEUndoSource UndoPeekAt(int index) const;  // ieuUnknown outside the list
    TIEUndoSource RedoPeekAt(int index) const;
    // Index of the newest entry of source, -1 when none.
    int FindUndoSource(TIEUndoSource source) const;

    // ---- processing ------------------------------------------------------------------------
    // Rotates counter-clockwise by angle degrees around the centre; the image grows to hold
    // the turned picture. background -1 makes the new corners transparent (creating the
    // alpha channel), otherwise they get that colour. Right angles move pixels exactly.
    void Rotate(double angle, bool antialias = true, TIERotateQuality quality = ierFast, int32_t background = -1);
    void Flip(bool horizontal);

    // ---- clipboard -------------------------------------------------------------------------
    // The image (with its alpha when withAlpha) onto the clipboard; SelCopyToClip the
    // selected part. False when the clipboard refused it.
    bool CopyToClipboard(bool withAlpha = true);
    bool SelCopyToClip(bool withAlpha = true);
    // Replaces the image by the clipboard's; false (and nothing changed) without one.
    bool PasteFromClipboard();
    static bool IsClipboardAvailable();

private:
    struct Entry;
    std::unique_ptr<Entry> Snapshot(const AnsiString& caption, TIEUndoSource source);
    void Restore(Entry& e);
    void Push(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> e);

    TImageEnView* view_ = nullptr;
    TIEBitmap* bitmap_ = nullptr;
    std::unique_ptr<TIEBitmap> own_;
    int undoLimit_ = 1;
    std::vector<std::unique_ptr<Entry>> undo_, redo_;  // newest first
};

// The clipboard's image as a bitmap with alpha; false when it holds none.
bool IEGetClipboardImage(TIEBitmap* dest);
bool IESetClipboardImage(const TIEBitmap* source, bool withAlpha);
