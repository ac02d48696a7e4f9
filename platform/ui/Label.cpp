#include "platform/ui/Label.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QWidget>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TLabel, TGraphicControl)
    PICTAVO_PROP_DEFAULT(Alignment, taLeftJustify)
    PICTAVO_PROP_DEFAULT(AutoSize, true)
    PICTAVO_PROP(FocusControl)
    PICTAVO_PROP_DEFAULT(Layout, tlTop)
    PICTAVO_PROP_DEFAULT(ShowAccelChar, true)
    PICTAVO_PROP_DEFAULT(Transparent, false)
    PICTAVO_PROP_DEFAULT(WordWrap, false)
PICTAVO_END_PROPS

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

TLabel::~TLabel() { delete accelerator_; }

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TLabel::SetFocusControl(TWinControl* v) {
    if (v == focusControl_) return;
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = v;
    if (v) v->FreeNotification(this);
    UpdateAccelerator();
}

TTextFormat TLabel::Format() const {
    TTextFormat f{tfExpandTabs};
    if (wordWrap_) f << tfWordBreak;
    if (!showAccelChar_) f << tfNoPrefix;
    if (alignment_ == taCenter) f << tfCenter;
    else if (alignment_ == taRightJustify) f << tfRight;
    return f;
}

void TLabel::Paint() {
    TCanvas* c = Canvas();
    const TRect client = ClientRect();
    if (!transparent_) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(client);
    }
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    TRect r = client;
    const AnsiString text = Caption();
    if (layout_ != tlTop) {
        TRect measured = r;
        c->TextRect(measured, text, Format() + TTextFormat{tfCalcRect});
        const int room = client.Height() - measured.Height();
        r.Top += layout_ == tlBottom ? room : room / 2;
    }
    c->TextRect(r, text, Format());
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    TRect r = wordWrap_ ? Rect(0, 0, Width(), 0) : Rect(0, 0, 0, 0);
    // An empty caption measures as one blank, so the label keeps the height of a line.
    const AnsiString text = Caption().IsEmpty() ? AnsiString(" ") : Caption();
    c->TextRect(r, text, Format() + TTextFormat{tfCalcRect});
    const int w = wordWrap_ ? Width() : r.Width();
    int left = Left();
    if (!wordWrap_ && alignment_ == taRightJustify) left += Width() - w;
    else if (!wordWrap_ && alignment_ == taCenter) left += (Width() - w) / 2;
    SetBounds(left, Top(), w, r.Height());
}

void TLabel::SetAutoSize(bool v) {
    autoSize_ = v;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool v) {
    wordWrap_ = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment v) {
    alignment_ = v;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout v) {
    layout_ = v;
    Invalidate();
}

void TLabel::SetTransparent(bool v) {
    transparent_ = v;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool v) {
    showAccelChar_ = v;
    UpdateAccelerator();
    AdjustBounds();
    Invalidate();
}

void TLabel::TextChanged() {
    UpdateAccelerator();
    AdjustBounds();
    Invalidate();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
    Invalidate();
}

// Alt and the underlined letter focus FocusControl, as long as the label's window is active.
void TLabel::UpdateAccelerator() {
    delete accelerator_;
    accelerator_ = nullptr;
    if (!focusControl_ || !showAccelChar_) return;
    const QString text = QStr(Caption());
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        accelerator_ = new QShortcut(QKeySequence(Qt::ALT | QKeySequence(QString(text[i + 1].toUpper()))[0].key()), Widget());
        accelerator_->setContext(Qt::WindowShortcut);
        QObject::connect(accelerator_, &QShortcut::activated, accelerator_, [this] {
            if (focusControl_ && focusControl_->CanFocus()) CallProgram(this, [this] { focusControl_->SetFocus(); });
        });
        return;
    }
}
