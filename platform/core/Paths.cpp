#include "platform/core/Paths.h"

#include <algorithm>

bool IsAbsolutePath(const AnsiString& path)
{
    return !path.IsEmpty() && path.str()[0] == '/';
}

bool IsNetworkPath(const AnsiString& path)
{
    return path.str().starts_with("//");
}

AnsiString PathRoot(const AnsiString& path)
{
    if (IsNetworkPath(path)) return "//";
    if (IsAbsolutePath(path)) return "/";
    return AnsiString();
}

AnsiString NormalizeDelimiters(const AnsiString& path)
{
    std::string s = path.str();
    std::replace(s.begin(), s.end(), '\\', '/');
    return AnsiString(std::move(s));
}

AnsiString IncludeTrailingSlash(const AnsiString& path)
{
    const std::string& s = path.str();
    if (s.empty() || IsPathDelimiter(s.back())) return path;
    return AnsiString(s + PathDelim);
}

AnsiString ExcludeTrailingSlash(const AnsiString& path)
{
    const std::string& s = path.str();
    if (s.empty() || !IsPathDelimiter(s.back())) return path;
    // A path made only of separators is a root ("/") or a bare network prefix ("//").
    if (std::all_of(s.begin(), s.end(), IsPathDelimiter)) return path;
    return AnsiString(s.substr(0, s.size() - 1));
}

std::vector<AnsiString> SplitPathElements(const AnsiString& path)
{
    std::vector<AnsiString> elements;
    const std::string& s = path.str();
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsPathDelimiter(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsPathDelimiter(s[i])) ++i;
        if (i > start) elements.emplace_back(s.substr(start, i - start));
    }
    return elements;
}

AnsiString JoinPath(const AnsiString& base, const AnsiString& rel)
{
    if (base.IsEmpty() || IsAbsolutePath(rel)) return rel;
    if (rel.IsEmpty()) return base;
    const std::string& r = rel.str();
    size_t skip = 0;
    while (skip < r.size() && IsPathDelimiter(r[skip])) ++skip;
    return IncludeTrailingSlash(base) + AnsiString(r.substr(skip));
}
