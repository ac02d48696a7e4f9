#include "util/Hxutils_win.h"

bool HX_OSIsVistaOrLater()
{
    return true;
}

bool HX_OSIsWin10OrLater()
{
    return true;
}

bool HX_InitCommonControls()
{
    return true;
}

void HX_SetDpiAwareness(int)
{
}

std::string HX_RegReadStringHKLM(const std::string&, const std::string&)
{
    return std::string();
}
