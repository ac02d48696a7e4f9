// TImageEnVect: editing the text of a text or memo object in place, with an editor laid
// exactly over the object.
#include "vector/IEVFont.h"
#include "vector/ievect.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEEdit.h"
#include "platform/imaging/IETextControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TIEMemoEditCharInfo::TIEMemoEditCharInfo() : font_(std::make_unique<TFont>()) {}
TIEMemoEditCharInfo::~TIEMemoEditCharInfo() = default;

TIEEdit* TImageEnVect::TextEditor() {
    if (!textEdit_) {
        textEdit_ = new TIEEdit(nullptr);
        textEdit_->SetVisible(false);
        textEdit_->SetParent(this);
    }
    return textEdit_;
}

TIETextControl* TImageEnVect::MemoEditor() {
    if (!memoEdit_) {
        memoEdit_ = new TIETextControl(nullptr);
        memoEdit_->SetVisible(false);
        memoEdit_->SetParent(this);
    }
    return memoEdit_;
}

void TImageEnVect::BeforeDestruction() {
    destroying_ = true;
    RemoveTextEdit();
    TImageEnView::BeforeDestruction();
    textEdit_ = nullptr;
    memoEdit_ = nullptr;
}

TNotifyEvent TImageEnVect::GetOnTextEditCursorMoved() { return MemoEditor()->OnCursorMoved; }

void TImageEnVect::SetOnTextEditCursorMoved(TNotifyEvent v) { MemoEditor()->OnCursorMoved = v; }

void TImageEnVect::SetObjTextEditMode(int hobj) {
    if (hobj == textEditing_ || !GetObj(hobj) || hobj < 0) return;
    CancelInteracts();
    selected_.clear();
    AddSelObjectEx(hobj);
    // Like a gesture, the edit is one undo step when it changes the text.
    changed_ = false;
    gestureUndo_ = UndoSnapshot();
    textEditing_ = hobj;
    ActivateTextEdit();
    Update();
}

void TImageEnVect::ActivateTextEdit() {
    TIEVObject* o = GetObj(textEditing_);
    if (!o || !o->TextEditable || (o->Kind != iekTEXT && o->Kind != iekMEMO)) {
        textEditing_ = -1;
        return;
    }
    const int hobj = textEditing_;
    editTextBefore_ = o->Text ? *o->Text : AnsiString();
    if (o->Kind == iekTEXT) {
        TIEEdit* edit = TextEditor();
        edit->SetBorder(false);
        UpdateTextEdit();
        edit->OnKeyDown = TKeyEvent(this, &TImageEnVect::TextEditKeyDown);
        edit->OnChange = TNotifyEvent(this, &TImageEnVect::TextEditOnChange);
        // Esc goes back to the text the program set last; an equal text would not count.
        edit->SetText(AnsiString());
        edit->SetText(editTextBefore_);
        edit->Show();
        if (edit->CanFocus()) edit->SetFocus();
        if (OnActivateTextEdit) OnActivateTextEdit(this);
        if (OnTextEdit) OnTextEdit(this, hobj, edit);
        return;
    }
    TIETextControl* memo = MemoEditor();
    if (!o->Text) o->Text.emplace();
    // The editor works on a copy of the character index: a memo that has none (every
    // character in the memo's font) gets one only when its text is edited, so that editing
    // that changes nothing leaves the object as it was, byte for byte.
    memoIndex_ = o->MemoCharIndex ? *o->MemoCharIndex : std::vector<int32_t>();
    UpdateTextEdit();
    memo->OnKeyDown = TKeyEvent(this, &TImageEnVect::MemoEditKeyDown);
    memo->OnChange = TNotifyEvent(this, &TImageEnVect::MemoEditOnChange);
    memo->Attach(&*o->Text, &memoIndex_, &o->MemoFormats);
    memo->Init();
    memo->Show();
    if (memo->CanFocus()) memo->SetFocus();
    if (OnActivateTextEdit) OnActivateTextEdit(this);
    if (OnTextEdit) OnTextEdit(this, hobj, memo);
}

void TImageEnVect::UpdateTextEdit() {
    TIEVObject* o = GetObj(textEditing_);
    if (!o) return;
    const int l = o->Layer;
    const int x1 = VXBmp2Scr(o->x1, l), y1 = VYBmp2Scr(o->y1, l), x2 = VXBmp2Scr(o->x2, l), y2 = VYBmp2Scr(o->y2, l);
    if (o->Kind == iekTEXT && textEdit_) {
        TIEEdit* edit = textEdit_;
        edit->SetBounds(x1, y1, x2 - x1, y2 - y1);
        edit->SetColor(o->BrushStyle != bsSolid ? Background() : o->BrushColor);
        const LOGFONTA lf = o->Font ? *o->Font : LOGFONTA();
        const int height = lf.lfHeight != 0 ? int(lf.lfHeight * ZoomY() / 100.0) : y2 - y1;
        FontFromLogFont(lf, height, *edit->Font());
        edit->SetFontColor(o->PenColor);
    } else if (o->Kind == iekMEMO && memoEdit_) {
        SetupMemo(*memoEdit_, *o, ZoomY() / 100.0, o->PenWidth);
        memoEdit_->SetBounds(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    }
}

void TImageEnVect::TextEditOnChange(TObject*) {
    TIEVObject* o = GetObj(textEditing_);
    if (!o || !o->TextAutoSize || !textEdit_) return;
    Canvas()->Font()->Assign(textEdit_->Font());
    const int w = Canvas()->TextWidth(textEdit_->Text());
    textEdit_->SetWidth(w);
    o->x2 = o->x1 + int((w + Canvas()->TextWidth("M")) / (ZoomX() / 100.0));
    Update();
}

namespace {

// y2 for a memo whose text is textHeight pixels high at zoom 1, and the shift that keeps it
// on an image of imageHeight rows when it grew past the bottom.
void FitMemoHeight(TIEVObject& o, int textHeight, int imageHeight, bool followText) {
    const int64_t wanted = int64_t(o.y1) + textHeight;
    if (!followText && wanted <= o.y2) return;
    const bool wasOnImage = o.y2 < imageHeight;
    o.y2 = int(std::clamp<int64_t>(wanted, INT32_MIN / 2, INT32_MAX / 2));
    if (!wasOnImage || o.y2 < imageHeight) return;
    const int up = std::min(o.y2 - (imageHeight - 1), std::max(o.y1, 0));
    o.y1 -= up;
    o.y2 -= up;
}

}  // namespace

void TImageEnVect::MemoEditOnChange(TObject*) {
    TIEVObject* o = GetObj(textEditing_);
    if (!o || o->Kind != iekMEMO || !memoEdit_ || o->MemoFixedHeight > 0) return;
    const int y1 = o->y1, y2 = o->y2;
    FitMemoHeight(*o, int(std::ceil(memoEdit_->ClientHeightOfText() / (ZoomY() / 100.0))), ImageHeight(), false);
    if (o->y1 == y1 && o->y2 == y2) return;
    UpdateTextEdit();
    Update();
}

void TImageEnVect::TextEditKeyDown(TObject* sender, Word& Key, TShiftState Shift) {
    if (OnTextKeyDown) OnTextKeyDown(sender, Key, Shift);
    if (Key == desktop::VK_RETURN) {
        Key = 0;
        CancelInteracts();
        DoVectorialChanged();
    } else if (Key == desktop::VK_ESCAPE) {
        Key = 0;
        TextEditor()->Undo();
        CancelInteracts();
    }
}

void TImageEnVect::MemoEditKeyDown(TObject* sender, Word& Key, TShiftState Shift) {
    if (OnTextKeyDown) OnTextKeyDown(sender, Key, Shift);
    if (Key == desktop::VK_ESCAPE) {
        Key = 0;
        CancelInteracts();
    }
}

void TImageEnVect::RemoveTextEdit() {
    TIEVObject* o = GetObj(textEditing_);
    if (!o) return;
    textEditing_ = -1;
    if (o->Kind == iekTEXT && textEdit_) {
        TIEEdit* edit = textEdit_;
        edit->OnChange = TNotifyEvent();
        o->Text = edit->Text();
        if (!destroying_ && o->TextAutoSize) {
            Canvas()->Font()->Assign(edit->Font());
            o->x2 = o->x1 + int(Canvas()->TextWidth(edit->Text()) / (ZoomX() / 100.0));
        }
        edit->Hide();
    } else if (o->Kind == iekMEMO && memoEdit_) {
        TIETextControl* memo = memoEdit_;
        memo->RemoveUnreferenced();
        // An auto-sized memo takes its text's height; any other keeps at least the room its
        // text takes, as while typing.
        if (!destroying_ && (o->TextAutoSize || o->MemoFixedHeight <= 0))
            FitMemoHeight(*o, int(memo->ClientHeightOfText() / (ZoomY() / 100.0)), ImageHeight(), o->TextAutoSize);
        memo->OnChange = TNotifyEvent();
        memo->Detach();
        if (o->MemoCharIndex || !memoIndex_.empty()) o->MemoCharIndex = std::move(memoIndex_);
        memoIndex_.clear();
        memo->Hide();
    } else {
        return;
    }
    if (destroying_) return;
    if (OnDeactivateTextEdit) OnDeactivateTextEdit(this);
    if (CanFocus()) SetFocus();
    DoVectorialChanged();
    // The edit's undo step: the objects before it, kept only when the text changed.
    std::unique_ptr<TMemoryStream> before = std::move(gestureUndo_);
    if ((o->Text ? *o->Text : AnsiString()) != editTextBefore_) CommitUndo(std::move(before));
}

void TImageEnVect::DoEnter() {
    TImageEnView::DoEnter();
    TIEVObject* o = GetObj(textEditing_);
    if (o && o->Kind == iekTEXT && textEdit_ && textEdit_->Visible() && textEdit_->CanFocus()) textEdit_->SetFocus();
    if (o && o->Kind == iekMEMO && memoEdit_ && memoEdit_->Visible() && memoEdit_->CanFocus()) memoEdit_->SetFocus();
    Invalidate();
}

void TImageEnVect::DoExit() {
    TImageEnView::DoExit();
    Invalidate();
}

void TImageEnVect::StretchTextRect(int hobj) {
    if (TIEVObject* o = GetObj(hobj)) StretchTextRectEx(Canvas(), *o);
}

void TImageEnVect::StretchTextRectEx(TCanvas* canvas, TIEVObject& obj) {
    if (!canvas || obj.Kind != iekTEXT || !obj.Curve.empty()) return;
    LOGFONTA lf = obj.Font ? *obj.Font : LOGFONTA();
    lf.lfQuality = LogFontQuality(obj.FontQuality);
    TFont before;
    before.Assign(canvas->Font());
    FontFromLogFont(lf, lf.lfHeight, *canvas->Font());
    const AnsiString text = obj.Text ? *obj.Text : AnsiString();
    obj.x2 = obj.x1 + canvas->TextWidth(text);
    obj.y2 = obj.y1 + canvas->TextHeight(text);
    canvas->Font()->Assign(&before);
    Update();
}

TIEMemoEditCharInfo* TImageEnVect::MemoEditingGetCharInfo() {
    auto* info = new TIEMemoEditCharInfo;
    const TIEVObject* o = GetObj(textEditing_);
    if (!o || o->Kind != iekMEMO || !memoEdit_) return info;
    const TIECharInfo f = memoEdit_->CurrentFormat();
    info->Font()->SetName(f.FontName());
    info->Font()->SetHeight(f.height);
    info->Font()->SetStyle(f.FontStyles());
    info->Font()->SetColor(TColor(f.color));
    info->Align = memoEdit_->CurrentAlignment();
    return info;
}

void TImageEnVect::MemoEditingSetCharInfo(TIEMemoEditCharInfo* info) {
    const TIEVObject* o = GetObj(textEditing_);
    if (!info || !o || o->Kind != iekMEMO || !memoEdit_) return;
    memoEdit_->SetXFont(info->Font());
    if (info->Align != memoEdit_->CurrentAlignment()) memoEdit_->InsertAlign(info->Align);
    memoEdit_->Invalidate();
    if (memoEdit_->CanFocus()) memoEdit_->SetFocus();
}
