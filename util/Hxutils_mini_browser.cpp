// Reading the address shown by a web browser.
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

AnsiString Hxb_ParseBrowserInfoReply(const AnsiString& reply)
{
    std::string text = reply.c_str();
    std::string field;
    if (text.empty() || !HX_PopFirstToken(text, field, ',')) return AnsiString();
    if (field.size() > 1 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
    return AnsiString(field.c_str());
}

AnsiString Hxb_GetBrowserUrlByDde(const AnsiString&)
{
    return AnsiString();
}

AnsiString Hxb_GetChromeUrl(uint32_t)
{
    return AnsiString();
}
