// Names that other programs hand over: the URIs of a file drop and a browser's window-info
// reply. A decoded path is absolute, holds no NUL and encodes back to a URI that decodes
// to itself.
#include "platform/system/FileUri.h"
#include "util/Hxutils_mini.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size > 4096 ? 4096 : size);
    const AnsiString path = PathFromFileUri(AnsiString(text));
    if (!path.IsEmpty()) {
        if (path.str()[0] != '/' || path.str().find('\0') != std::string::npos) __builtin_trap();
        if (PathFromFileUri(FileUriFromPath(path)) != path) __builtin_trap();
    }
    if (Hxb_ParseBrowserInfoReply(AnsiString(text)).Length() > int(text.size())) __builtin_trap();
    return 0;
}
