// The auto-scroll rules and the region overlay's preset sizes, both typed by users into the
// settings: any bytes parse or raise the conversion error, and a found rule is the line
// whose class was asked for.
#include "capture/AutoScrollSearch.h"
#include "capture/CaptureTheRect.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The class asked for is the text up to the first ';' of the first line.
    const std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
    const AnsiString className(firstLine.substr(0, firstLine.find(';')));
    autoscroll::Rule rule;
    rule.Method = -7;
    try {
        const int index = autoscroll::FindRule(className, text, 14, 15, rule);
        TStringList lines;
        lines.SetText(text);
        if (index >= lines.Count()) __builtin_trap();
        if (index < 0 && rule.Method != -7) __builtin_trap();
        if (index >= 0 && lines[index].Pos(className + ";") != 1) __builtin_trap();
    } catch (const EConvertError&) {
    }

    TStringList items;
    autoscroll::ParseDelimited(&items, text, ';');
    int delimiters = 0;
    for (char c : text) delimiters += c == ';';
    if (!text.empty() && items.Count() != delimiters + 1) __builtin_trap();

    int w = 64, h = 64;
    TCaptureRectForm::ParseRegionSize(AnsiString(text), w, h);
    return 0;
}
