#pragma once
// The update check's result dialog: status, what's new, and buttons to the program's web
// page, the updater's web page and Done. It has no close box; only Done (or Enter) ends it.

#include "platform/ui/Form.h"

#include <string>

class TButton;
class TEdit;
class TMemo;

class TUpdateResultForm : public TForm {
    PICTAVO_CLASS(TUpdateResultForm)
public:
    explicit TUpdateResultForm(TComponent* AOwner);

    // Fills the dialog; a button is shown only for a page that is not empty.
    void Present(const std::string& webPage, const std::string& updaterPage, const std::string& title,
                 const std::string& status, const std::string& whatsNew);
    bool Done() const { return done_; }

    // Dialog units of the dialog's font in pixels.
    int DialogUnitsX(int x) const { return x * cx_ / 4; }
    int DialogUnitsY(int y) const { return y * cy_ / 8; }

    TMemo* StatusMemo = nullptr;
    TEdit* WhatsNewLabel = nullptr;
    TMemo* WhatsNewMemo = nullptr;
    TButton* ProgramPageButton = nullptr;
    TButton* UpdaterPageButton = nullptr;
    TButton* DoneButton = nullptr;

    // The form while HX_ShowUpdateResultDialog shows it; null otherwise.
    static TUpdateResultForm* Current;

private:
    void ProgramPageClick(TObject* Sender);
    void UpdaterPageClick(TObject* Sender);
    void DoneClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormResize(TObject* Sender);
    void PlaceButton(TButton* b, int x, int y, int w, int h, const AnsiString& caption);

    std::string webPage_, updaterPage_;
    int cx_ = 6, cy_ = 13;
    bool done_ = false;
    bool sizing_ = false;
};
