#include "app/PrintPreviewText.h"

#include "platform/core/Streams.h"
#include "platform/imaging/IOPrintPreviewParams.h"
#include "util/Hxutils_mini.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {
constexpr std::string_view kPrefix = "PRSETv1:";
}

AnsiString PrintPreviewParamsToText(const TIOPrintPreviewParams& params) {
    TMemoryStream stream;
    params.SaveToStream(&stream);
    const AnsiString bytes(static_cast<const char*>(stream.Memory()), int(stream.Size()));
    return AnsiString(std::string(kPrefix)) + Hxb_StringToHex(bytes);
}

bool PrintPreviewParamsFromText(TIOPrintPreviewParams& params, const AnsiString& text) {
    const std::string_view s(text.data(), size_t(text.Length()));
    if (!s.starts_with(kPrefix)) return false;
    const std::string_view hex = s.substr(kPrefix.size());
    // The hex reader takes bad digits as 0 and drops an odd one: refuse such texts first.
    if (hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uint8_t(c)); }))
        return false;
    const AnsiString bytes = Hxb_HexToString(AnsiString(std::string(hex)));
    TMemoryStream stream;
    if (bytes.Length() > 0) stream.WriteBuffer(bytes.data(), bytes.Length());
    stream.SetPosition(0);
    return params.LoadFromStream(&stream);
}
