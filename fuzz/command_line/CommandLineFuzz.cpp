// Parameter strings come from tool files and settings: splitting never fails, never
// invents characters, and an argument list joined with the inverse quoting splits into the
// same arguments.
#include "platform/system/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<AnsiString> args = SplitCommandLineArgs(text);
    size_t total = 0;
    for (const AnsiString& a : args) total += a.str().size();
    if (total > size) __builtin_trap();
    if (SplitCommandLineArgs(JoinCommandLineArgs(args)) != args) __builtin_trap();
    for (const AnsiString& a : args)
        if (SplitCommandLineArgs(QuoteCommandLineArg(a)) != std::vector<AnsiString>{a}) __builtin_trap();
    return 0;
}
