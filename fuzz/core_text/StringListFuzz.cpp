// Text and delimited text read from files: splitting never fails and what a list writes
// reads back as the same items.
#include "platform/core/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    TStringList list;
    list.SetText(AnsiString(text));
    TStringList again;
    again.SetText(list.Text());
    if (again.Text() != list.Text()) __builtin_trap();

    // Blank delimiters are excluded: without StrictDelimiter blanks separate items anyway.
    static const char delimiters[] = {',', ';', '|', '='};
    list.SetDelimiter(delimiters[mode & 3]);
    list.SetQuoteChar((mode & 4) ? '\'' : '"');
    list.SetStrictDelimiter((mode & 8) != 0);
    list.SetDelimitedText(AnsiString(text));
    AnsiString written = list.DelimitedText();
    again.Assign(&list);
    again.SetDelimitedText(written);
    if (again.Count() != list.Count()) __builtin_trap();
    for (int i = 0; i < list.Count(); ++i)
        if (again.Strings(i) != list.Strings(i)) __builtin_trap();

    list.SetCommaText(AnsiString(text));
    again.SetCommaText(list.CommaText());
    if (again.CommaText() != list.CommaText()) __builtin_trap();
    return 0;
}
