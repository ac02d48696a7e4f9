#include "platform/ui/ShortCuts.h"

#include "platform/core/StrUtils.h"
#include "platform/desktop/VirtualKeys.h"

using namespace desktop;

namespace {

const char* const kNamedKeys[] = {
    "BkSp", "Tab",                                                  // 0x08, 0x09
    "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down",  // 0x20 .. 0x28
    "Ins", "Del",                                                   // 0x2D, 0x2E
};

// Keys named by the keyboard's key-name table (through their set-1 scan code).
struct SpecialKey {
    uint8_t Vk;
    uint16_t Scan;
};
const SpecialKey kSpecialKeys[] = {
    {VK_SNAPSHOT, 0x137}, {VK_PAUSE, 0x045},  {VK_MULTIPLY, 0x037}, {VK_ADD, 0x04E},      {VK_SUBTRACT, 0x04A},
    {VK_DECIMAL, 0x053},  {VK_DIVIDE, 0x135}, {VK_NUMLOCK, 0x145},  {VK_SCROLL, 0x046},   {VK_CAPITAL, 0x03A},
    {VK_APPS, 0x15D},     {VK_LWIN, 0x15B},   {VK_RWIN, 0x15C},     {VK_OEM_1, 0x027},    {VK_OEM_PLUS, 0x00D},
    {VK_OEM_COMMA, 0x033}, {VK_OEM_MINUS, 0x00C}, {VK_OEM_PERIOD, 0x034}, {VK_OEM_2, 0x035}, {VK_OEM_3, 0x029},
    {VK_OEM_4, 0x01A},    {VK_OEM_5, 0x02B},  {VK_OEM_6, 0x01B},    {VK_OEM_7, 0x028},    {VK_OEM_102, 0x056},
};

AnsiString KeyName(uint8_t vk) {
    if (vk == 0x08 || vk == 0x09) return kNamedKeys[vk - 0x08];
    if (vk == 0x0D) return "Enter";
    if (vk == 0x1B) return "Esc";
    if (vk >= 0x20 && vk <= 0x28) return kNamedKeys[2 + vk - 0x20];
    if (vk >= 0x2D && vk <= 0x2E) return kNamedKeys[11 + vk - 0x2D];
    if (vk >= 0x30 && vk <= 0x39) return AnsiString(char('0' + vk - 0x30));
    if (vk >= 0x41 && vk <= 0x5A) return AnsiString(char('A' + vk - 0x41));
    if (vk >= 0x60 && vk <= 0x69) return AnsiString(char('0' + vk - 0x60));
    if (vk >= 0x70 && vk <= 0x87) return "F" + AnsiString(int(vk) - 0x6F);
    for (const SpecialKey& k : kSpecialKeys)
        if (k.Vk == vk) {
            uint32_t flags = uint32_t(k.Scan & 0xFF) << 16;
            if (k.Scan & kScanExtended) flags |= 1u << 24;
            return KeyNameFromKeystrokeFlags(flags);
        }
    return AnsiString();
}

}  // namespace

TShortCut ShortCut(Word Key, TShiftState Shift) {
    if (Key & 0xFF00) return 0;
    TShortCut r = TShortCut(Key);
    if (Shift.Contains(ssShift)) r |= scShift;
    if (Shift.Contains(ssCtrl)) r |= scCtrl;
    if (Shift.Contains(ssAlt)) r |= scAlt;
    return r;
}

void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift) {
    Key = Word(ShortCut & ~(scShift | scCtrl | scAlt));
    Shift = TShiftState();
    if (ShortCut & scShift) Shift << ssShift;
    if (ShortCut & scCtrl) Shift << ssCtrl;
    if (ShortCut & scAlt) Shift << ssAlt;
}

AnsiString ShortCutToText(TShortCut ShortCut) {
    const AnsiString name = KeyName(uint8_t(ShortCut & 0xFF));
    if (name.IsEmpty()) return AnsiString();
    AnsiString r;
    if (ShortCut & scShift) r += "Shift+";
    if (ShortCut & scCtrl) r += "Ctrl+";
    if (ShortCut & scAlt) r += "Alt+";
    return r + name;
}

TShortCut TextToShortCut(const AnsiString& Text) {
    AnsiString text = Text;
    TShortCut shift = 0;
    auto front = [&](const char* prefix) {
        const AnsiString p(prefix);
        if (text.Length() < p.Length() || !SameText(text.SubString(1, p.Length()), p)) return false;
        text.Delete(1, p.Length());
        return true;
    };
    for (;;) {
        if (front("Shift+")) shift |= scShift;
        else if (front("^") || front("Ctrl+")) shift |= scCtrl;
        else if (front("Alt+")) shift |= scAlt;
        else break;
    }
    if (text.IsEmpty()) return 0;
    for (int key = 0x08; key <= 0xFF; ++key)
        if (SameText(text, ShortCutToText(TShortCut(key)))) return TShortCut(key) | shift;
    return 0;
}
