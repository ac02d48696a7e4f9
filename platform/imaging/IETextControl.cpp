#include "platform/imaging/IETextControl.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/imaging/IECanvas.h"
#include "platform/imaging/IEQtPaint.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextLayout>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <cmath>
#include <string>

PICTAVO_CLASS_INFO(TIETextControl, TWinControl)

namespace {

QTextEdit* Edit(const TIETextControl* c) { return static_cast<QTextEdit*>(c->Widget()); }

Qt::Alignment QtAlign(uint8_t a) {
    switch (a) {
    case iejRight: return Qt::AlignRight;
    case iejCenter: return Qt::AlignHCenter;
    case iejJustify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

TIEAlignment FromQtAlign(Qt::Alignment a) {
    if (a & Qt::AlignRight) return iejRight;
    if (a & Qt::AlignHCenter) return iejCenter;
    if (a & Qt::AlignJustify) return iejJustify;
    return iejLeft;
}

// Bytes of the UTF-8 sequence that starts with lead (1 for stray bytes).
size_t SequenceLength(uint8_t lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xC0 && lead < 0xE0) return 2;
    return 1;
}

// Each character keeps the index of the stored format it came from, so an unchanged look
// maps back to the same entry.
constexpr int kIndexProperty = QTextFormat::UserProperty + 1;
// The face as stored: the font the document uses may be its metric-compatible substitute.
constexpr int kFaceProperty = QTextFormat::UserProperty + 2;

// How the memo looks apart from its characters' own formats.
struct Look {
    TIECharInfo def;  // characters without a format
    int lineSpace = 0;
    double margins[4] = {0, 0, 0, 0};  // left, top, right, bottom at zoom 1
    bool alpha = false;
    TColor alphaText = clBlack, alphaBack = clWhite;
};

Look LookOf(const TIETextControl& c) {
    Look l;
    l.def.SetFontName(c.DefaultFont()->Name());
    l.def.height = std::abs(c.DefaultFont()->Height());
    l.def.SetFontStyles(c.DefaultFont()->Style());
    l.def.color = c.DefaultFont()->Color();
    l.def.brushColor = c.CharsBrushColor;
    l.def.brushStyle = uint8_t(c.CharsBrushStyle);
    l.def.align = uint8_t(c.Alignment);
    l.lineSpace = c.LineSpace;
    // A margin lies inside the box: a negative one from a damaged file would widen the text
    // past the box, and Qt's layout of such a frame can run for minutes.
    const double margins[4] = {c.MarginLeft, c.MarginTop, c.MarginRight, c.MarginBottom};
    for (int i = 0; i < 4; ++i) l.margins[i] = std::max(0.0, margins[i]);
    l.alpha = c.DrawingAlpha;
    l.alphaText = c.DefaultFont()->Color();
    l.alphaBack = c.BackgroundBrush()->Color();
    return l;
}

// Stored heights may be anything; a font stays within what a screen can show.
constexpr int kMaxFontHeight = 5000;

int PixelHeight(const TIECharInfo& f, double zoom) {
    return std::max(1, int(std::lround(std::clamp(std::abs(double(f.height)), 1.0, double(kMaxFontHeight)) * zoom)));
}

// Qt lays text out in 26.6 fixed point: a document taller than 2^25 pixels overflows it and
// its layout then runs for minutes. Drawn and measured text ends where it could reach beyond
// half of that (each character on a line of its own at worst); no view shows that far.
constexpr double kMaxLaidOutHeight = double(1 << 24);

QTextCharFormat CharFormat(const TIECharInfo& f, int index, double zoom, const Look& look) {
    QTextCharFormat cf;
    TFont font;
    font.SetName(f.FontName().Length() ? f.FontName() : AnsiString("Arial"));
    font.SetHeight(-PixelHeight(f, zoom));
    font.SetStyle(f.FontStyles());
    cf.setFont(ToQFont(font));
    cf.setForeground(ToQColor(look.alpha ? look.alphaText : TColor(f.color)));
    if (f.brushStyle == bsSolid) cf.setBackground(ToQColor(look.alpha ? look.alphaBack : TColor(f.brushColor)));
    cf.setProperty(kIndexProperty, index);
    const AnsiString face = font.Name();
    cf.setProperty(kFaceProperty, QString::fromUtf8(face.c_str(), face.Length()));
    return cf;
}

TIECharInfo InfoOf(const QTextCharFormat& cf, Qt::Alignment align, double zoom) {
    TIECharInfo f;
    const QFont font = cf.font();
    QByteArray name = font.family().toUtf8();
    if (cf.hasProperty(kFaceProperty)) {
        const QByteArray stored = cf.property(kFaceProperty).toString().toUtf8();
        const AnsiString storedName(stored.constData(), int(stored.size()));
        if (QString::fromUtf8(FontFamilyFor(storedName).c_str()) == font.family()) name = stored;
    }
    f.SetFontName(AnsiString(name.constData(), int(name.size())));
    f.height = int(std::lround((font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72) / zoom));
    TFontStyles s;
    if (font.bold()) s << fsBold;
    if (font.italic()) s << fsItalic;
    if (font.underline()) s << fsUnderline;
    if (font.strikeOut()) s << fsStrikeOut;
    f.SetFontStyles(s);
    f.color = int32_t(FromQColor(cf.foreground().color()));
    const bool back = cf.background().style() != Qt::NoBrush;
    f.brushColor = back ? int32_t(FromQColor(cf.background().color())) : int32_t(clWhite);
    f.brushStyle = uint8_t(back ? bsSolid : bsClear);
    f.align = uint8_t(FromQtAlign(align));
    return f;
}

void SetMargins(QTextDocument& doc, const Look& look, double zoom) {
    QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    ff.setLeftMargin(look.margins[0] * zoom);
    ff.setTopMargin(look.margins[1] * zoom);
    ff.setRightMargin(look.margins[2] * zoom);
    ff.setBottomMargin(look.margins[3] * zoom);
    doc.rootFrame()->setFrameFormat(ff);
}

// The document of the buffers at zoom; bounded, it holds only what Qt can lay out (see
// kMaxLaidOutHeight), else every character, so that an edit keeps them all.
void Build(QTextDocument& doc, const AnsiString* text, const std::vector<int32_t>* index,
           const std::vector<TIECharInfo>* formats, double zoom, const Look& look, bool bounded) {
    doc.clear();
    doc.setDocumentMargin(0);
    SetMargins(doc, look, zoom);
    QTextCursor cur(&doc);
    auto formatOf = [&](size_t i) -> std::pair<const TIECharInfo*, int> {
        if (index && i < index->size()) {
            const int32_t f = (*index)[i];
            if (formats && f >= 0 && size_t(f) < formats->size()) return {&(*formats)[size_t(f)], f};
        }
        return {&look.def, -1};
    };
    auto blockFormat = [&](const TIECharInfo& f) {
        QTextBlockFormat bf;
        bf.setAlignment(QtAlign(f.align));
        if (look.lineSpace) bf.setLineHeight(look.lineSpace * zoom, QTextBlockFormat::LineDistanceHeight);
        return bf;
    };
    const std::string bytes = text ? std::string(text->c_str(), size_t(text->Length())) : std::string();
    bool blockStarted = false;
    // Characters go in as runs of one format: a format per character costs a font lookup and a
    // document fragment each, and makes a long text with many formats take seconds.
    size_t runStart = 0, runEnd = 0;
    std::pair<const TIECharInfo*, int> runFormat{nullptr, -1};
    auto flush = [&] {
        if (runEnd > runStart)
            cur.insertText(QString::fromUtf8(bytes.data() + runStart, int(runEnd - runStart)),
                           CharFormat(*runFormat.first, runFormat.second, zoom, look));
        runStart = runEnd;
    };
    double reach = (std::abs(look.margins[1]) + std::abs(look.margins[3])) * zoom;
    const double gap = std::abs(look.lineSpace * zoom);
    for (size_t i = 0; i < bytes.size();) {
        const auto [f, fi] = formatOf(i);
        reach += 2.0 * PixelHeight(*f, zoom) + gap;  // a line's height stays under twice its font's
        if (bounded && reach > kMaxLaidOutHeight) break;
        if (!blockStarted) {
            cur.setBlockFormat(blockFormat(*f));
            cur.setBlockCharFormat(CharFormat(*f, fi, zoom, look));
            blockStarted = true;
        }
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            flush();
            i += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
            cur.insertBlock();
            blockStarted = false;
            runStart = runEnd = i;
            continue;
        }
        if (runEnd > runStart && (f != runFormat.first || fi != runFormat.second)) flush();
        if (runEnd == runStart) runFormat = {f, fi};
        i += std::min(SequenceLength(uint8_t(bytes[i])), bytes.size() - i);
        runEnd = i;
    }
    flush();
    if (!blockStarted) {
        cur.setBlockFormat(blockFormat(look.def));
        cur.setBlockCharFormat(CharFormat(look.def, -1, zoom, look));
    }
}

// The laid-out lines, joined by CR LF.
AnsiString LaidOutText(const QTextDocument& doc) {
    QString out;
    bool first = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        const QString t = b.text();
        if (!layout || layout->lineCount() == 0) {
            if (!first) out += "\r\n";
            out += t;
            first = false;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (!first) out += "\r\n";
            out += t.mid(line.textStart(), line.textLength());
            first = false;
        }
    }
    const QByteArray u = out.toUtf8();
    return AnsiString(u.constData(), int(u.size()));
}

}  // namespace

struct TIETextControl::Impl {
    AnsiString lineBreak = "\n";  // what the attached text uses between lines
    bool built = false;
};

TIETextControl::TIETextControl(TComponent* AOwner)
    : TWinControl(AOwner, new QTextEdit), impl_(std::make_unique<Impl>()), font_(std::make_unique<TFont>()),
      backBrush_(std::make_unique<TBrush>()), borderPen_(std::make_unique<TPen>()) {
    font_->SetName("Arial");
    font_->SetHeight(-13);
    font_->SetColor(clBlack);
    QTextEdit* e = Edit(this);
    e->setFrameStyle(0);
    e->setAcceptRichText(false);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(e, &QTextEdit::cursorPositionChanged, e, [this] {
        if (!impl_->built) return;
        ui_detail::CallProgram(this, [this] {
            if (OnCursorMoved) OnCursorMoved(this);
        });
    });
    QObject::connect(e, &QTextEdit::textChanged, e, [this] {
        if (!impl_->built) return;
        ui_detail::CallProgram(this, [this] {
            if (OnChange) OnChange(this);
        });
    });
}

TIETextControl::~TIETextControl() = default;

void TIETextControl::Attach(AnsiString* text, std::vector<int32_t>* charIndex, std::vector<TIECharInfo>* formats) {
    text_ = text;
    index_ = charIndex;
    formats_ = formats;
    impl_->built = false;
    impl_->lineBreak = text && text->Pos("\r\n") > 0 ? "\r\n" : "\n";
}

void TIETextControl::Detach() {
    Commit();
    text_ = nullptr;
    index_ = nullptr;
    formats_ = nullptr;
    impl_->built = false;
}

void TIETextControl::SetZoom(double v) { zoom_ = v > 0 ? v : 1; }

void TIETextControl::Init() {
    impl_->built = false;
    QTextEdit* e = Edit(this);
    QTextDocument* doc = e->document();
    Build(*doc, text_, index_, formats_, zoom_, LookOf(*this), false);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, backBrush_->Style() == bsClear ? QColor(Qt::white) : ToQColor(backBrush_->Color()));
    e->setPalette(pal);
    doc->setModified(false);
    e->moveCursor(QTextCursor::End);
    formatted_ = LaidOutText(*doc);
    impl_->built = true;
}

void TIETextControl::Commit() {
    if (!impl_->built || !text_) return;
    QTextDocument* doc = Edit(this)->document();
    if (!doc->isModified()) return;
    std::vector<TIECharInfo> formats = formats_ ? *formats_ : std::vector<TIECharInfo>();
    std::string bytes;
    std::vector<int32_t> index;
    auto indexFor = [&](const QTextCharFormat& cf, Qt::Alignment align) {
        const TIECharInfo info = InfoOf(cf, align, zoom_);
        const int stored = cf.property(kIndexProperty).isValid() ? cf.property(kIndexProperty).toInt() : -1;
        if (stored >= 0 && size_t(stored) < formats.size() && formats[size_t(stored)].SameFormat(info)) return stored;
        for (size_t i = 0; i < formats.size(); ++i)
            if (formats[i].SameFormat(info)) return int(i);
        formats.push_back(info);
        return int(formats.size()) - 1;
    };
    int last = formats.empty() ? -1 : 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin()) {
            bytes += impl_->lineBreak.c_str();
            index.insert(index.end(), size_t(impl_->lineBreak.Length()), last);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            const int f = indexFor(frag.charFormat(), b.blockFormat().alignment());
            const QByteArray u = frag.text().toUtf8();
            bytes.append(u.constData(), size_t(u.size()));
            index.insert(index.end(), size_t(u.size()), f);
            last = f;
        }
    }
    for (TIECharInfo& f : formats) f.refcount = 0;
    for (int32_t i : index)
        if (i >= 0 && size_t(i) < formats.size()) ++formats[size_t(i)].refcount;
    *text_ = AnsiString(bytes.data(), int(bytes.size()));
    if (index_) *index_ = std::move(index);
    if (formats_) *formats_ = std::move(formats);
    doc->setModified(false);
}

void TIETextControl::RemoveUnreferenced() {
    Commit();
    if (!formats_ || !index_) return;
    std::vector<int> used(formats_->size(), 0);
    for (int32_t i : *index_)
        if (i >= 0 && size_t(i) < used.size()) ++used[size_t(i)];
    std::vector<int32_t> remap(formats_->size(), -1);
    std::vector<TIECharInfo> kept;
    for (size_t i = 0; i < formats_->size(); ++i) {
        if (!used[i]) continue;
        remap[i] = int32_t(kept.size());
        kept.push_back((*formats_)[i]);
        kept.back().refcount = used[i];
    }
    for (int32_t& i : *index_)
        if (i >= 0 && size_t(i) < remap.size()) i = remap[size_t(i)];
    *formats_ = std::move(kept);
    if (impl_->built) Init();
}

// ---- drawing --------------------------------------------------------------------------------

namespace {

void PaintMemo(QPainter& p, const TIETextControl& c, const AnsiString* text, const std::vector<int32_t>* index,
               const std::vector<TIECharInfo>* formats, double zoom, int x, int y, int width, int height,
               AnsiString& formatted) {
    const Look look = LookOf(c);
    QTextDocument doc;
    Build(doc, text, index, formats, zoom, look, true);
    const double w = width * zoom;
    doc.setTextWidth(w);
    double h = height * zoom;
    if (c.FixedHeight > 0) h = c.FixedHeight * zoom;
    else if (c.AutoSize) h = std::max(h, doc.size().height());
    const QRectF box(x, y, w, h);
    if (c.BackgroundBrush()->Style() != bsClear && c.BackgroundBrush()->Color() != clNone)
        p.fillRect(box, ToQColor(c.BackgroundBrush()->Color()));
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.translate(x, y);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, 0, w, h);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
    const TPen* pen = c.BorderPen();
    if (pen->Style() != psClear && pen->Color() != clNone && pen->Width() > 0) {
        QPen qp(ToQColor(pen->Color()), pen->Width());
        qp.setJoinStyle(Qt::MiterJoin);
        p.setPen(qp);
        p.setBrush(Qt::NoBrush);
        const double half = pen->Width() / 2.0;
        p.drawRect(box.adjusted(half, half, -half, -half));
    }
    formatted = LaidOutText(doc);
}

}  // namespace

void TIETextControl::PaintTo(TCanvas* canvas, int x, int y, int width, int height) {
    if (impl_->built) Commit();
    const int reach = int(std::ceil(std::max(width, FixedHeight) * zoom_)) + 4;
    const int tall = int(std::ceil((AutoSize ? std::max(height, ClientHeightOfText()) : height) * zoom_)) + 4;
    IEPaintOnCanvas(canvas, Rect(x - 2, y - 2, x + reach, y + std::max(tall, reach)), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, !DrawingAlpha);
        p.setRenderHint(QPainter::TextAntialiasing, !DrawingAlpha);
        PaintMemo(p, *this, text_, index_, formats_, zoom_, x, y, width, height, formatted_);
    });
}

void TIETextControl::PaintTo(TIECanvas* canvas, int x, int y, int width, int height) {
    if (canvas) PaintTo(canvas->Canvas(), x, y, width, height);
}

int TIETextControl::ClientHeightOfText() const {
    QTextDocument doc;
    if (impl_->built) {
        // Laid out on a copy at the control's width: the editor lays its own document out at
        // its viewport's width only once it was resized on the screen.
        std::unique_ptr<QTextDocument> copy(Edit(this)->document()->clone());
        copy->setTextWidth(std::max(Width(), 1));
        return int(std::ceil(copy->size().height()));
    }
    Build(doc, text_, index_, formats_, zoom_, LookOf(*this), true);
    doc.setTextWidth(std::max(Width(), 1));
    return int(std::ceil(doc.size().height()));
}

// ---- current format -------------------------------------------------------------------------

TIECharInfo TIETextControl::CurrentFormat() const {
    QTextEdit* e = Edit(this);
    return InfoOf(e->currentCharFormat(), e->textCursor().blockFormat().alignment(), zoom_);
}

void TIETextControl::SetXFont(TFont* font) {
    if (!font) return;
    TIECharInfo f = CurrentFormat();
    f.SetFontName(font->Name());
    f.height = std::abs(font->Height());
    f.SetFontStyles(font->Style());
    f.color = font->Color();
    QTextCharFormat cf = CharFormat(f, -1, zoom_, LookOf(*this));
    cf.clearProperty(kIndexProperty);
    Edit(this)->mergeCurrentCharFormat(cf);
    Edit(this)->document()->setModified(true);
}

TIEAlignment TIETextControl::CurrentAlignment() const {
    return FromQtAlign(Edit(this)->textCursor().blockFormat().alignment());
}

void TIETextControl::InsertAlign(TIEAlignment a) {
    Edit(this)->setAlignment(QtAlign(a));
    Edit(this)->document()->setModified(true);
}

// Bytes of the text before a document position.
int TIETextControl::BytesBefore(int position) const {
    const QString plain = Edit(this)->document()->toPlainText().left(position);
    const int breaks = int(plain.count(QChar('\n')));
    return int(plain.toUtf8().size()) + breaks * (impl_->lineBreak.Length() - 1);
}

int TIETextControl::CaretPos() const { return BytesBefore(Edit(this)->textCursor().position()); }

int TIETextControl::SelLength() const {
    const QTextCursor c = Edit(this)->textCursor();
    return BytesBefore(c.selectionEnd()) - BytesBefore(c.selectionStart());
}

void TIETextControl::SetCaretPos(int pos) {
    const QString plain = Edit(this)->document()->toPlainText();
    int bytes = 0, i = 0;
    for (; i < plain.size() && bytes < pos; ++i)
        bytes += plain[i] == QChar('\n') ? impl_->lineBreak.Length() : int(QString(plain[i]).toUtf8().size());
    QTextCursor c = Edit(this)->textCursor();
    c.setPosition(i);
    Edit(this)->setTextCursor(c);
}

void TIETextControl::KeyDown(Word& Key, TShiftState Shift) { TWinControl::KeyDown(Key, Shift); }

// Enter makes a new line; Esc goes to the handlers, not to the form's buttons.
bool TIETextControl::WantsKey(Word Key) const { return Key == desktop::VK_RETURN || Key == desktop::VK_ESCAPE; }
