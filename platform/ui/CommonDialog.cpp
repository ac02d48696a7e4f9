#include "platform/ui/CommonDialog.h"

#include "platform/ui/qt/UiState.h"

PICTAVO_BEGIN_PROPS(TCommonDialog, TComponent)
    PICTAVO_EVENT(OnClose)
    PICTAVO_EVENT(OnShow)
PICTAVO_END_PROPS

namespace {
TCommonDialogHandler& Handler() {
    static TCommonDialogHandler handler;
    return handler;
}
}  // namespace

struct CommonDialogAccess {
    static void Accepted(TCommonDialog* d) { d->Accepted(); }
};

TCommonDialogHandler SetCommonDialogHandler(TCommonDialogHandler handler) {
    TCommonDialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TCommonDialog::Execute() {
    FireEvent(this, OnShow, this);
    const auto handler = Handler();  // a copy: the handler may install another one
    const bool ok = handler ? handler(this) : RunStandardDialog(this);
    if (ok) CommonDialogAccess::Accepted(this);
    FireEvent(this, OnClose, this);
    return ok;
}
