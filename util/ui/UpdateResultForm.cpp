#include "util/ui/UpdateResultForm.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "util/Hxutils_shell.h"
#include "util/Hxutils_vtuwebcheck.h"
#include "util/ui/Hxutils_vtucheck.h"

#include <algorithm>
#include <cstring>

PICTAVO_BEGIN_PROPS(TUpdateResultForm, TForm)
PICTAVO_END_PROPS

TUpdateResultForm* TUpdateResultForm::Current = nullptr;

namespace {

// The pages come from downloaded version files: only web addresses are handed on, and only
// ones written in the characters an address is written in, so that the button's hint shows
// the user exactly what opens (no blank, control, non-ASCII or markup character to hide or
// disguise a part of it).
bool OpenablePage(const std::string& page) {
    return HX_IsWebAddress(page) && std::all_of(page.begin(), page.end(), [](unsigned char c) {
               return c > 0x20 && c < 0x7F && !std::strchr("<>\"{}|\\^`", c);
           });
}

void OpenWebPage(const std::string& page) {
    if (OpenablePage(page)) Hxb_OpenUrl(page.c_str());
}

// The address a page button opens, as its hint.
void ShowAddress(TButton* button, const std::string& page) {
    button->SetHint(OpenablePage(page) ? AnsiString(page.c_str()) : AnsiString());
    button->SetShowHint(true);
}

// What's-new texts already in CR LF come out of the CR LF conversion as CR CR LF.
AnsiString MemoText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\r')) out += text[i];
    return AnsiString(std::move(out));
}

}  // namespace

TUpdateResultForm::TUpdateResultForm(TComponent* AOwner) : TForm(AOwner) {
    SetScaled(false);
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{});
    SetPosition(poScreenCenter);
    // Kept above the main window, which the window manager may otherwise leave on top of it;
    // that window stays usable, as the dialog is not modal.
    SetOwnerWindow(owMainForm);
    // The average width of the letters and the height of a line, as dialog units count.
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    cx_ = (c->TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    cy_ = c->TextHeight("W");
    SetClientSize(DialogUnitsX(390), DialogUnitsY(229));

    StatusMemo = CreateComponent<TMemo>(this);
    WhatsNewLabel = CreateComponent<TEdit>(this);
    WhatsNewMemo = CreateComponent<TMemo>(this);
    struct Box {
        TWinControl* control;
        int x, y, w, h;
    };
    for (const Box& b : {Box{StatusMemo, 7, 7, 376, 21}, Box{WhatsNewLabel, 7, 32, 60, 10},
                         Box{WhatsNewMemo, 7, 42, 376, 151}}) {
        b.control->SetParent(this);
        b.control->SetBounds(DialogUnitsX(b.x), DialogUnitsY(b.y), DialogUnitsX(b.w), DialogUnitsY(b.h));
    }
    for (TMemo* m : {StatusMemo, WhatsNewMemo}) {
        m->SetReadOnly(true);
        m->SetWantReturns(false);  // Enter belongs to Done
    }
    WhatsNewMemo->SetScrollBars(ssVertical);
    WhatsNewLabel->SetReadOnly(true);
    WhatsNewLabel->SetText("WHAT'S NEW:");

    ProgramPageButton = CreateComponent<TButton>(this);
    UpdaterPageButton = CreateComponent<TButton>(this);
    DoneButton = CreateComponent<TButton>(this);
    PlaceButton(ProgramPageButton, 7, 198, 155, 24, " Visit program web page to download update. ");
    PlaceButton(UpdaterPageButton, 165, 198, 155, 24, " Visit VtUpdater web page for advanced update checking. ");
    PlaceButton(DoneButton, 333, 198, 50, 24, " Done. ");
    ProgramPageButton->OnClick = TNotifyEvent(this, &TUpdateResultForm::ProgramPageClick);
    UpdaterPageButton->OnClick = TNotifyEvent(this, &TUpdateResultForm::UpdaterPageClick);
    DoneButton->OnClick = TNotifyEvent(this, &TUpdateResultForm::DoneClick);
    DoneButton->SetDefault(true);
    OnCloseQuery = TCloseQueryEvent(this, &TUpdateResultForm::FormCloseQuery);
    OnResize = TNotifyEvent(this, &TUpdateResultForm::FormResize);
}

// The window manager's frame is known only once the window is shown; the client area keeps
// its size in dialog units.
void TUpdateResultForm::FormResize(TObject*) {
    if (sizing_ || (ClientWidth() == DialogUnitsX(390) && ClientHeight() == DialogUnitsY(229))) return;
    sizing_ = true;
    SetClientSize(DialogUnitsX(390), DialogUnitsY(229));
    sizing_ = false;
}

void TUpdateResultForm::PlaceButton(TButton* b, int x, int y, int w, int h, const AnsiString& caption) {
    b->SetParent(this);
    b->SetBounds(DialogUnitsX(x), DialogUnitsY(y), DialogUnitsX(w), DialogUnitsY(h));
    // A caption too long for one line breaks at the blank nearest its middle.
    AnsiString text = caption;
    const std::string s = caption.str();
    if (Canvas()->TextWidth(caption) > b->Width() - 8) {
        size_t best = std::string::npos;
        for (size_t i = 1; i + 1 < s.size(); ++i)
            if (s[i] == ' ' && (best == std::string::npos || std::abs(int(i) - int(s.size() / 2)) <
                                                                 std::abs(int(best) - int(s.size() / 2))))
                best = i;
        if (best != std::string::npos) text = AnsiString((s.substr(0, best) + "\n" + s.substr(best + 1)).c_str());
    }
    b->SetCaption(text);
}

void TUpdateResultForm::Present(const std::string& webPage, const std::string& updaterPage, const std::string& title,
                                const std::string& status, const std::string& whatsNew) {
    webPage_ = webPage;
    updaterPage_ = updaterPage;
    done_ = false;
    SetCaption(title.c_str());
    StatusMemo->SetText(MemoText(status));
    WhatsNewMemo->SetText(MemoText(whatsNew));
    ProgramPageButton->SetVisible(!webPage.empty());
    UpdaterPageButton->SetVisible(!updaterPage.empty());
    ShowAddress(ProgramPageButton, webPage);
    ShowAddress(UpdaterPageButton, updaterPage);
}

void TUpdateResultForm::ProgramPageClick(TObject*) { OpenWebPage(webPage_); }
void TUpdateResultForm::UpdaterPageClick(TObject*) { OpenWebPage(updaterPage_); }

void TUpdateResultForm::DoneClick(TObject*) {
    done_ = true;
    Hide();
}

void TUpdateResultForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = done_; }

void HX_ShowUpdateResultDialog(const std::string& webPage, const std::string& updaterPage, const std::string& title,
                               const std::string& status, const std::string& whatsNew) {
    auto* form = CreateComponent<TUpdateResultForm>(Application);
    form->Present(webPage, updaterPage, title, status, whatsNew);
    TUpdateResultForm* outer = TUpdateResultForm::Current;
    TUpdateResultForm::Current = form;
    form->Show();
    if (form->DoneButton->CanFocus()) form->DoneButton->SetFocus();
    // A window of its own with a local loop, not a modal one: the other windows stay usable.
    while (!form->Done() && !Application->Terminated()) Application->HandleMessage();
    TUpdateResultForm::Current = outer;
    form->Free();
}
