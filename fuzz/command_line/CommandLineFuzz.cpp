// Parameter strings come from tool files and settings: splitting never fails, never
// invents characters, and an argument list written back with the same quoting rules splits
// into the same arguments.
#include "platform/system/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Quotes one argument so that the splitter gives it back unchanged.
std::string Quote(const std::string& arg)
{
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<AnsiString> args = SplitCommandLineArgs(text);
    std::string joined;
    size_t total = 0;
    for (const AnsiString& a : args) {
        total += a.str().size();
        joined += Quote(a.str()) + " ";
    }
    if (total > size) __builtin_trap();
    const std::vector<AnsiString> again = SplitCommandLineArgs(joined);
    if (again != args) __builtin_trap();
    return 0;
}
