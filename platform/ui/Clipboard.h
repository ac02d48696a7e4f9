#pragma once
// The system clipboard: text, bitmaps, lists of files (text/uri-list plus the file
// managers' x-special/gnome-copied-files and KDE's cut mark, so they paste the files, and
// move them when they were cut) and formats the program
// registers by name (bytes). Setting outside Open/Close replaces what the clipboard holds;
// between Open and the matching Close every setting adds a format to one new content,
// published at the last Close.

#include "platform/core/Persistent.h"
#include "platform/ui/Messages.h"

#include <string>
#include <vector>

class QMimeData;

// The class library's standard formats; RegisterClipboardFormat gives numbers from 0xC000.
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_HDROP = 15;
inline constexpr UINT CF_DIBV5 = 17;

// The number of a format named by the program (the same number for the same name, case
// ignored); a name with a "/" is used as the MIME type, others get one of the program's own.
UINT RegisterClipboardFormat(const AnsiString& Name);
// The MIME type a format is exchanged as; empty for unknown numbers.
AnsiString ClipboardFormatMimeType(UINT Format);

class TClipboard : public TPersistent {
    PICTAVO_CLASS(TClipboard)
public:
    TClipboard();
    ~TClipboard() override;

    void Open();
    void Close();
    bool IsOpen() const { return openCount_ > 0; }
    void Clear();

    bool HasFormat(UINT Format) const;
    AnsiString AsText() const;
    void SetAsText(const AnsiString& Value);
    // The bytes of a format (empty when the clipboard has none).
    std::string GetBuffer(UINT Format) const;
    void SetBuffer(UINT Format, const void* Buffer, int Size);
    // Absolute paths of the files on the clipboard (file URIs only).
    std::vector<AnsiString> Files() const;
    // Cut files are to be moved by whoever pastes them, copied ones copied.
    void SetFiles(const std::vector<AnsiString>& Paths, bool Cut = false);
    // True when the files on the clipboard were cut (GNOME's "cut" line or KDE's mark).
    bool FilesCut() const;

    // A TBitmap or TPicture goes onto the clipboard as an image.
    void Assign(TPersistent* Source) override;

protected:
    // Into a TBitmap or TPicture: the clipboard's image (an empty bitmap when none).
    void AssignTo(TPersistent* Dest) override;

private:
    const QMimeData* Current() const;
    QMimeData* Adding();
    void Publish();
    int openCount_ = 0;
    QMimeData* pending_ = nullptr;
};

// The process's clipboard object.
TClipboard* Clipboard();
