// Texts users type into settings: command lines, sizes, placeholders, masks and folder
// paths. Nothing may crash, and the path rules hold for any input.
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size > 1024 ? 1024 : size);
    const size_t cut = text.find('\n');
    const std::string first = text.substr(0, cut);
    const std::string second = cut == std::string::npos ? std::string() : text.substr(cut + 1);

    AnsiString folder, name, extension, arguments;
    HxExtractFilenamePiecesEx(true, text, folder, name, extension, arguments, true);
    HxExtractFilenamePieces(true, text, folder, name, extension, arguments);
    int w = 0, h = 0;
    Hxb_ParseSizeText(text, w, h, 1920, 1080);

    std::string specials = text;
    HX_LaunchFileReplace_Specials(specials);
    std::string tokens = text, token;
    while (HX_PopFirstToken(tokens, token, '|')) {
    }

    if (first.size() <= 256 && second.size() <= 256) {
        const bool matched = HX_MatchesMask(second, first);
        if (!second.empty() && !HX_MatchesMask(second, "*")) __builtin_trap();
        if (first == second && first.find_first_of("*?.") == std::string::npos && !first.empty() && !matched)
            __builtin_trap();
    }

    // A path below an absolute base never turns relative.
    const std::string joined = HX_JoinRelativePath(first, "/base/" + second);
    if (!HX_IsRelativePath(("/base/" + second).c_str()) && HX_IsRelativePath(joined.c_str()) && !joined.empty() &&
        HX_IsRelativePath(first.c_str()))
        __builtin_trap();
    std::string parent = HX_ExtractParentPath(first);
    if (!first.empty() && first[0] == '/' && (parent.empty() || parent[0] != '/')) __builtin_trap();
    HX_PathToLabel(first, second, int(size % 3));
    HX_TrimSlashes(first);
    std::string f, n, e;
    HX_SplitPath(first, f, n, e);
    return 0;
}
