#include "util/UiServices.h"

namespace {
IUiServices* installed = nullptr;
}

IUiServices* GetUiServices()
{
    return installed;
}

IUiServices* SetUiServices(IUiServices* services)
{
    IUiServices* previous = installed;
    installed = services;
    return previous;
}

int HxShowMessage(const AnsiString& text, const AnsiString& caption, unsigned flags)
{
    return installed ? installed->MessageBox(text, caption, flags) : IDCANCEL;
}
