// Desktop entries come from the user's SendTo folder: finding the Exec line and reading its
// value never fails hard, a value that parses names a program, the file is never read as
// syntax (another file changes no argument count), and every argument list quoted back by
// the writing side reads back the same.
#include "platform/system/DesktopExec.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A file name that would be syntax if it were ever read again.
    const std::string file = "/f \"%f\" $x;`y`\\ '%%'";
    for (const std::string& value : {text, std::string()}) {
        std::string exec = value;
        if (value.empty() && !desktopexec::FindExecValue(text, exec)) continue;
        desktopexec::TExecCommand command;
        if (!desktopexec::ParseExec(exec, file, command)) {
            if (!command.Args.empty()) __builtin_trap();
            continue;
        }
        if (command.Args.empty() || command.Args.front().IsEmpty()) __builtin_trap();
        // Another file changes no argument count, and nothing at all without a file code.
        desktopexec::TExecCommand other;
        if (!desktopexec::ParseExec(exec, "x", other) || other.Args.size() != command.Args.size() ||
            other.FileCode != command.FileCode || (!command.FileCode && other.Args != command.Args))
            __builtin_trap();
        std::string quoted;
        for (const AnsiString& a : command.Args) quoted += (quoted.empty() ? "" : " ") + desktopexec::QuoteArgument(a.str());
        desktopexec::TExecCommand again;
        if (!desktopexec::ParseExec(quoted, file, again) || again.Args != command.Args || again.FileCode) __builtin_trap();
    }
    std::vector<AnsiString> args;
    if (desktopexec::CommandForFile(text, file, args) && (args.size() < 2 || args.front().IsEmpty())) __builtin_trap();
    return 0;
}
