#include "app/SplitCommandLine.h"

#include "util/Hxutils.h"

#include <filesystem>
#include <system_error>

namespace {

bool namesExistingFile(const AnsiString& path)
{
    if (path.IsEmpty()) return false;
    std::error_code ignored;
    const auto status = std::filesystem::status(path.str(), ignored);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void SplitExecutablePath(const AnsiString& path, AnsiString& folder, AnsiString& name,
                         AnsiString& extension)
{
    std::string f, n, e;
    HX_SplitPath(path.str(), f, n, e);
    folder = f;
    name = AnsiString(n).Trim();
    extension = AnsiString(e).Trim();
}

void SplitCommandLineExecutable(const AnsiString& text, AnsiString& folder, AnsiString& name,
                                AnsiString& extension, AnsiString& arguments)
{
    const std::string whole = text.Trim().str();
    std::string candidate = whole;
    arguments = AnsiString();
    while (!candidate.empty() && !namesExistingFile(candidate)) {
        size_t cut = candidate.size();
        while (cut > 0 && !isBlank(candidate[cut - 1])) --cut;
        while (cut > 0 && isBlank(candidate[cut - 1])) --cut;
        candidate.resize(cut);
    }
    if (candidate.empty())
        candidate = whole;
    else if (candidate.size() < whole.size())
        arguments = AnsiString(whole.substr(candidate.size() + 1)).Trim();
    SplitExecutablePath(candidate, folder, name, extension);
}
