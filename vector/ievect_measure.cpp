// TImageEnVect: measuring the polygon selection and mouse drags in real-world units, and the
// hint box that shows the measure beside the cursor.
#include "vector/ievect.h"

#include "platform/imaging/IEHint.h"

#include <cmath>

// ---- units and scale -------------------------------------------------------------------------

void TImageEnVect::SetMUnit(TIEUnits v) {
    mUnit_ = v;
    template_.RulerUnit = v;
    UpdateHint(IEV_UNSET, IEV_UNSET);
}

void TImageEnVect::SetFloatDigits(int v) {
    floatDigits_ = v;
    UpdateHint(IEV_UNSET, IEV_UNSET);
}

void TImageEnVect::SetFloatPrecision(int v) {
    floatPrecision_ = v;
    UpdateHint(IEV_UNSET, IEV_UNSET);
}

void TImageEnVect::SetDPIX(int v) {
    TImageEnView::SetDPIX(v);
    UpdateHint(IEV_UNSET, IEV_UNSET);
    Update();
}

void TImageEnVect::SetDPIY(int v) {
    TImageEnView::SetDPIY(v);
    UpdateHint(IEV_UNSET, IEV_UNSET);
    Update();
}

void TImageEnVect::SetScale(double v) {
    scale_ = v;
    UpdateHint(IEV_UNSET, IEV_UNSET);
    Update();
}

// A length of no pixels, or a unit without a size, gives no scale: the current one stays.
void TImageEnVect::SetScaleFromPixels(int pixels, double value) {
    double cx, cy;
    CalcCoef(cx, cy, mUnit_);
    if (pixels <= 0 || cx == 0 || scale_ == 0 || !std::isfinite(value)) return;
    SetScale(value / pixels / (cx / scale_));
}

void TImageEnVect::SetScaleFromSelectionLen(double value) {
    const TIEUnits unit = mUnit_;
    const double scale = scale_;
    mUnit_ = ieuPIXELS;
    scale_ = 1;
    const double len = GetSelectionLen();
    mUnit_ = unit;
    scale_ = scale;
    SetScaleFromPixels(IEVRoundCoord(len), value);
}

double TImageEnVect::GetSelectionLen() {
    const std::vector<TPoint>& p = PolySel();
    const int n = int(p.size());
    if (n < 2) return 0;
    double cx, cy;
    CalcCoef(cx, cy, mUnit_);
    auto seg = [&](const TPoint& a, const TPoint& b) { return std::hypot(cx * (b.x - a.x), cy * (b.y - a.y)); };
    double len = 0;
    int first = 0;  // first point of the polygon being walked
    for (int i = 0; i + 1 < n; ++i) {
        if (p[size_t(i)].x == IESELBREAK) {
            first = i + 1;
            continue;
        }
        if (p[size_t(i) + 1].x == IESELBREAK) {
            len += seg(p[size_t(i)], p[size_t(first)]);
            continue;
        }
        len += seg(p[size_t(i)], p[size_t(i) + 1]);
    }
    if (!Selecting() && n > 2 && p.back().x != IESELBREAK) len += seg(p[size_t(first)], p.back());
    if (Selecting() && MeasureLiveSegment && p.back().x != IESELBREAK)
        len += seg(p.back(), TPoint(XScr2Bmp(lastMouse_.x), YScr2Bmp(lastMouse_.y)));
    return len;
}

// ---- the hint ------------------------------------------------------------------------------------

void TImageEnVect::UpdateHint(int x, int y) {
    HintRestore();
    HintShow(x, y);
}

void TImageEnVect::HintRestore() {
    if (!hintVisible_ || !hintBackup_ || hintBackup_->Width() < 2) return;
    Canvas()->Draw(hintBox_.x, hintBox_.y, hintBackup_.get());
    hintBackup_->SetWidth(1);
}

void TImageEnVect::HintShow(int x, int y) {
    if (!hintVisible_) return;
    if (x == IEV_UNSET || y == IEV_UNSET) x = hintPos_.x, y = hintPos_.y;
    x = std::max(x, 0), y = std::max(y, 0);
    double cx, cy;
    CalcCoef(cx, cy, mUnit_);
    const TIEMouseInteractVt& m = mouseInteractVt_;
    double v;
    TIEVValType type = ievtLENGTH;
    if (m.Contains(miArea)) {
        v = GetSelectionArea();
        type = ievtAREA;
    } else if (m.Contains(miLineLen)) {
        v = GetSelectionLen();
    } else if (m.Contains(miDragLen)) {
        const double dx = (x - anchor_.x + 1) * cx * (100.0 / ZoomX());
        const double dy = (y - anchor_.y + 1) * cy * (100.0 / ZoomY());
        v = std::sqrt(dx * dx + dy * dy);
    } else {
        return;
    }
    if (v == 0) v = lastMeasure_;
    lastMeasure_ = v;
    AnsiString text = FormatMeasure(v) + " " + ieMeasureUnits[mUnit_ < 11 ? mUnit_ : 0];
    if (type == ievtAREA) text += "\xC2\xB2";  // the superscript two
    if (OnMeasureHint) OnMeasureHint(this, text, v);
    if (OnPresentMeasure) OnPresentMeasure(this, text, v, type);
    hintText_ = text;
    if (!hintBackup_) hintBackup_ = std::make_unique<TBitmap>();
    TFont font;
    font.SetColor(clBlack);
    font.SetStyle(TFontStyles{fsBold});
    TBrush brush;
    brush.SetColor(TColor(0x60FFFF));
    brush.SetStyle(bsSolid);
    int bx = x, by = y;
    IEDrawHint(Canvas(), bx, by, text, &font, &brush, hintBackup_.get(), ClientWidth(), ClientHeight(),
               TColor(0x808080), TColor(0xFFFFFF));
    hintBox_ = TPoint(bx, by);
    hintPos_ = TPoint(x, y);
}
