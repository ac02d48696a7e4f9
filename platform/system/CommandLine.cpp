#include "platform/system/CommandLine.h"

std::vector<AnsiString> SplitCommandLineArgs(const AnsiString& parameters)
{
    const std::string& s = parameters.str();
    const size_t n = s.size();
    std::vector<AnsiString> args;
    size_t i = 0;
    for (;;) {
        while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= n) break;
        std::string arg;
        bool quoted = false;
        while (i < n) {
            const char c = s[i];
            if ((c == ' ' || c == '\t') && !quoted) break;
            if (c == '\\') {
                size_t j = i;
                while (j < n && s[j] == '\\') ++j;
                const size_t count = j - i;
                if (j < n && s[j] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2) {
                        arg += '"';
                        i = j + 1;
                    } else {
                        i = j;  // the quote toggles below
                    }
                } else {
                    arg.append(count, '\\');
                    i = j;
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < n && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            arg += c;
            ++i;
        }
        args.emplace_back(std::move(arg));
    }
    return args;
}

AnsiString QuoteCommandLineArg(const AnsiString& arg)
{
    const std::string& s = arg.str();
    if (!s.empty() && s.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : s) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote itself gets one more.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Before the closing quote they are doubled too.
    out.append(2 * backslashes, '\\');
    out += '"';
    return AnsiString(std::move(out));
}

AnsiString JoinCommandLineArgs(const std::vector<AnsiString>& args)
{
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ' ';
        out += QuoteCommandLineArg(args[i]).str();
    }
    return AnsiString(std::move(out));
}
