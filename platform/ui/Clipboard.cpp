#include "platform/ui/Clipboard.h"

#include "platform/core/StrUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

using namespace ui_detail;

PICTAVO_CLASS_INFO(TClipboard, TPersistent)

namespace {

constexpr UINT kFirstRegistered = 0xC000;
const char* const kUriList = "text/uri-list";
const char* const kGnomeFiles = "x-special/gnome-copied-files";
const char* const kKdeCut = "application/x-kde-cutselection";

std::vector<AnsiString>& RegisteredNames() {
    static std::vector<AnsiString> names;
    return names;
}

QClipboard* System() {
    RequireApplication();
    return QGuiApplication::clipboard();
}

}  // namespace

UINT RegisterClipboardFormat(const AnsiString& Name) {
    if (Name.IsEmpty()) return 0;
    std::vector<AnsiString>& names = RegisteredNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (AnsiSameText(names[i], Name)) return kFirstRegistered + UINT(i);
    names.push_back(Name);
    return kFirstRegistered + UINT(names.size() - 1);
}

AnsiString ClipboardFormatMimeType(UINT Format) {
    switch (Format) {
        case CF_TEXT:
        case CF_UNICODETEXT: return "text/plain";
        case CF_BITMAP:
        case CF_DIB:
        case CF_DIBV5: return "image/png";
        case CF_HDROP: return kUriList;
        default: break;
    }
    const std::vector<AnsiString>& names = RegisteredNames();
    if (Format < kFirstRegistered || Format - kFirstRegistered >= names.size()) return AnsiString();
    const AnsiString& name = names[Format - kFirstRegistered];
    if (name.Pos("/")) return name;
    return "application/x-pictavo-" + Ansi(QString::fromLatin1(QUrl::toPercentEncoding(QStr(name))));
}

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() { delete pending_; }

void TClipboard::Open() { ++openCount_; }

void TClipboard::Close() {
    if (openCount_ == 0) return;
    if (--openCount_ == 0) Publish();
}

void TClipboard::Publish() {
    if (!pending_) return;
    QMimeData* data = pending_;
    pending_ = nullptr;
    System()->setMimeData(data);
}

// The first format set inside Open starts a new content; outside Open each setting is a
// content of its own.
QMimeData* TClipboard::Adding() {
    if (!pending_) pending_ = new QMimeData;
    return pending_;
}

const QMimeData* TClipboard::Current() const { return pending_ ? pending_ : System()->mimeData(); }

void TClipboard::Clear() {
    if (openCount_ > 0) {
        delete pending_;
        pending_ = new QMimeData;
        return;
    }
    System()->clear();
}

bool TClipboard::HasFormat(UINT Format) const {
    const QMimeData* d = Current();
    if (!d) return false;
    switch (Format) {
        case CF_TEXT:
        case CF_UNICODETEXT: return d->hasText();
        case CF_BITMAP:
        case CF_DIB:
        case CF_DIBV5: return d->hasImage();
        case CF_HDROP: return !Files().empty();
        default: {
            const AnsiString mime = ClipboardFormatMimeType(Format);
            return !mime.IsEmpty() && d->hasFormat(QStr(mime));
        }
    }
}

AnsiString TClipboard::AsText() const {
    const QMimeData* d = Current();
    return d && d->hasText() ? Ansi(d->text()) : AnsiString();
}

void TClipboard::SetAsText(const AnsiString& Value) {
    Open();
    Adding()->setText(QStr(Value));
    Close();
}

std::string TClipboard::GetBuffer(UINT Format) const {
    const QMimeData* d = Current();
    const AnsiString mime = ClipboardFormatMimeType(Format);
    if (!d || mime.IsEmpty()) return std::string();
    const QByteArray bytes = d->data(QStr(mime));
    return std::string(bytes.constData(), size_t(bytes.size()));
}

void TClipboard::SetBuffer(UINT Format, const void* Buffer, int Size) {
    const AnsiString mime = ClipboardFormatMimeType(Format);
    if (mime.IsEmpty()) throw EConvertError("Unknown clipboard format " + AnsiString(int(Format)));
    Open();
    Adding()->setData(QStr(mime), QByteArray(static_cast<const char*>(Buffer), std::max(Size, 0)));
    Close();
}

std::vector<AnsiString> TClipboard::Files() const {
    std::vector<AnsiString> out;
    const QMimeData* d = Current();
    if (!d) return out;
    QList<QUrl> urls = d->urls();
    if (urls.isEmpty() && d->hasFormat(kGnomeFiles)) {
        // "copy" or "cut", then one URI per line.
        const QList<QByteArray> lines = d->data(kGnomeFiles).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines[i].trimmed().isEmpty()) urls << QUrl::fromEncoded(lines[i].trimmed());
    }
    for (const QUrl& u : urls)
        if (u.isLocalFile()) out.push_back(Ansi(u.toLocalFile()));
    return out;
}

bool TClipboard::FilesCut() const {
    const QMimeData* d = Current();
    if (!d) return false;
    if (d->hasFormat(kGnomeFiles)) {
        const QByteArray data = d->data(kGnomeFiles);
        return data.left(data.indexOf('\n')).trimmed() == "cut";
    }
    return d->data(kKdeCut).trimmed() == "1";
}

void TClipboard::SetFiles(const std::vector<AnsiString>& Paths, bool Cut) {
    QList<QUrl> urls;
    QByteArray gnome = Cut ? "cut" : "copy";
    for (const AnsiString& p : Paths) {
        const QUrl u = QUrl::fromLocalFile(QStr(p));
        urls << u;
        gnome += '\n' + u.toEncoded();
    }
    Open();
    QMimeData* d = Adding();
    d->setUrls(urls);
    d->setData(kGnomeFiles, gnome);
    if (Cut) d->setData(kKdeCut, "1");
    Close();
}

void TClipboard::Assign(TPersistent* Source) {
    TBitmap* bitmap = dynamic_cast<TBitmap*>(Source);
    TBitmap drawn;
    if (auto* picture = dynamic_cast<TPicture*>(Source); picture && picture->Graphic()) {
        bitmap = dynamic_cast<TBitmap*>(picture->Graphic());
        if (!bitmap) {
            // Pictures of other kinds go as what they show.
            drawn.SetSize(picture->Width(), picture->Height());
            drawn.Canvas()->Draw(0, 0, picture->Graphic());
            bitmap = &drawn;
        }
    }
    if (!bitmap) {
        TPersistent::Assign(Source);
        return;
    }
    // Made before the clipboard opens: a picture whose memory cannot be had leaves it as it was.
    const QImage image = BitmapToQImage(*bitmap);
    Open();
    Adding()->setImageData(image);
    Close();
}

void TClipboard::AssignTo(TPersistent* Dest) {
    TBitmap* bitmap = dynamic_cast<TBitmap*>(Dest);
    if (auto* picture = dynamic_cast<TPicture*>(Dest)) bitmap = picture->Bitmap();
    if (!bitmap) {
        TPersistent::AssignTo(Dest);
        return;
    }
    const QMimeData* d = Current();
    const QImage image = d && d->hasImage() ? qvariant_cast<QImage>(d->imageData()) : QImage();
    if (image.isNull()) {
        bitmap->Assign(nullptr);
        return;
    }
    QImageToBitmap(CheckedPictureImage(image.convertToFormat(QImage::Format_RGB32), image.width(), image.height()), bitmap,
                   pf32bit);
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
