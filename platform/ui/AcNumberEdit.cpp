#include "platform/ui/AcNumberEdit.h"

#include "platform/core/StrUtils.h"

#include <charconv>

PICTAVO_BEGIN_PROPS(TacNumberEdit, TSpinEdit)
    PICTAVO_PROP(Text)
PICTAVO_END_PROPS

TacNumberEdit::TacNumberEdit(TComponent* AOwner) : TSpinEdit(AOwner) {}

void TacNumberEdit::TextChanged() {
    const AnsiString text = Trim(Text());
    int value = 0;
    const char* end = text.c_str() + text.Length();
    const auto [stop, ec] = std::from_chars(text.c_str(), end, value);
    if (!text.IsEmpty() && ec == std::errc() && stop == end) SetValue(value);
    TextFromWidget(AnsiString(Value()));
}
