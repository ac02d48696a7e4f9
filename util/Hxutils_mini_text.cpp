// Tokens, file-name pieces, replacing, numbers and sizes on AnsiString.
#include "util/Hxutils_mini.h"

#include "platform/core/Paths.h"
#include "platform/core/StrUtils.h"
#include "platform/system/Environment.h"
#include "util/Hxutils.h"

#include <algorithm>
#include <cmath>

namespace {

// 1-based position of the last "/" or "\" (0 when none).
int lastPathDelimiter(const AnsiString& s)
{
    return s.LastDelimiter("/\\");
}

// Step 6 of taking a file name apart: name and extension at the last "."; a name that
// begins with "." is all extension.
void splitNameExt(AnsiString& name, AnsiString& extension)
{
    extension = AnsiString();
    if (!name.IsEmpty() && name[1] == '.') {
        extension = name.SubString(2, name.Length());
        name = AnsiString();
        return;
    }
    Hxb_PopLastToken(name, extension, ".", false);
    if (name.IsEmpty()) {
        name = extension;
        extension = AnsiString();
    }
}

// Step 5 and 6 of taking a file name apart: folder and name at the last separator, then
// name and extension at the last ".".
void splitFolderNameExt(const AnsiString& work, AnsiString& folder, AnsiString& name, AnsiString& extension)
{
    const int p = lastPathDelimiter(work);
    if (p == 0) {
        folder = AnsiString();
        name = work;
    } else {
        folder = work.SubString(1, p - 1);
        // The root stays a folder: "/tool" lies in "/".
        const AnsiString root = PathRoot(work);
        if (folder.Length() < root.Length()) folder = root;
        name = work.SubString(p + 1, work.Length());
    }
    splitNameExt(name, extension);
}

// Steps 1 to 3: peel arguments off the end until an existing file remains.
AnsiString findExistingFile(bool pathOnly, const AnsiString& text, AnsiString& arguments)
{
    arguments = AnsiString();
    AnsiString work = text;
    if (!pathOnly) {
        for (;;) {
            work = Hxb_TrimAndUnquote(work);
            if (work.Pos("\"") == 0 && HX_FileExists(work)) break;
            AnsiString word;
            Hxb_PopLastTokenOutsideQuotes(work, word, " ", true);
            if (work.IsEmpty()) break;
            arguments = arguments.IsEmpty() ? word : word + " " + arguments;
        }
    }
    return Hxb_TrimAndUnquote(work);
}

// The outputs of a token split; true, as every split of a non-empty text.
bool setParts(AnsiString& text, AnsiString& token, AnsiString newToken, AnsiString newText, bool trim)
{
    token = trim ? newToken.Trim() : newToken;
    text = trim ? newText.Trim() : newText;
    return true;
}

}  // namespace

bool Hxb_PopFirstToken(AnsiString& text, AnsiString& token, const AnsiString& separator, bool trim)
{
    token = AnsiString();
    if (text.IsEmpty()) return false;
    const int p = separator.IsEmpty() ? 0 : text.Pos(separator);
    if (p == 0) return setParts(text, token, text, AnsiString(), trim);
    return setParts(text, token, text.SubString(1, p - 1), text.SubString(p + separator.Length(), text.Length()), trim);
}

bool Hxb_PopLastToken(AnsiString& text, AnsiString& token, const AnsiString& separators, bool trim)
{
    token = AnsiString();
    if (text.IsEmpty()) return false;
    const int p = separators.IsEmpty() ? 0 : text.LastDelimiter(separators);
    if (p == 0) return setParts(text, token, text, AnsiString(), trim);
    return setParts(text, token, text.SubString(p + separators.Length(), text.Length()), text.SubString(1, p - 1), trim);
}

bool Hxb_PopLastTokenOutsideQuotes(AnsiString& text, AnsiString& token, const AnsiString& separator, bool trim)
{
    token = AnsiString();
    if (text.IsEmpty()) return false;
    const char sep = separator.IsEmpty() ? '\0' : separator[1];
    bool quoted = false;
    for (int p = text.Length(); p >= 1; --p) {
        const char c = text[p];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == sep && !quoted && !separator.IsEmpty()) {
            token = text.SubString(p + 1, text.Length()).Trim();
            text = p < 2 ? AnsiString() : text.SubString(1, p).Trim();
            return true;
        }
    }
    token = trim ? text.Trim() : text;
    text = AnsiString();
    return true;
}

AnsiString Hxb_TrimAndUnquote(const AnsiString& text)
{
    const AnsiString t = text.Trim();
    const int n = t.Length();
    if (n > 2 && t[1] == '"' && t[n] == '"') {
        const AnsiString inner = t.SubString(2, n - 2);
        if (inner.Pos("\"") == 0) return inner;
    }
    return t;
}

void HxExtractFilenamePieces(bool pathOnly, const AnsiString& text, AnsiString& folder, AnsiString& name,
                             AnsiString& extension, AnsiString& arguments)
{
    AnsiString work = findExistingFile(pathOnly, text, arguments);
    if (work.IsEmpty()) {
        arguments = AnsiString();
        work = text;
    }
    splitFolderNameExt(work, folder, name, extension);
}

void HxExtractFilenamePieces(bool, const AnsiString& text, AnsiString& folder, AnsiString& name,
                             AnsiString& extension)
{
    splitFolderNameExt(Hxb_TrimAndUnquote(text), folder, name, extension);
}

void HxExtractFilenamePiecesEx(bool pathOnly, const AnsiString& text, AnsiString& folder, AnsiString& name,
                               AnsiString& extension, AnsiString& arguments, bool guess)
{
    AnsiString work = findExistingFile(pathOnly, text, arguments);
    if (!work.IsEmpty() || !guess) {
        if (work.IsEmpty()) {
            arguments = AnsiString();
            work = text;
        }
        splitFolderNameExt(work, folder, name, extension);
        return;
    }
    arguments = AnsiString();
    folder = AnsiString();
    name = text;
    const int dot = text.Pos(".");
    if (dot > 0) {
        const int space = PosEx(" ", text, dot + 1);
        if (space > 0) {
            name = text.SubString(1, space - 1);
            arguments = text.SubString(space + 1, text.Length());
        }
    }
    splitNameExt(name, extension);
}

AnsiString HxExtractFileExt(const AnsiString& text)
{
    AnsiString folder, name, extension, arguments;
    HxExtractFilenamePieces(false, text, folder, name, extension, arguments);
    return extension;
}

AnsiString HxExtractFileExtLower(const AnsiString& text)
{
    return AnsiLowerCase(HxExtractFileExt(text));
}

AnsiString HxExtractFileNameAndExt(const AnsiString& text)
{
    AnsiString folder, name, extension, arguments;
    HxExtractFilenamePieces(false, text, folder, name, extension, arguments);
    return name + "." + extension;
}

AnsiString Hxb_ExtractFileExtNoDot(const AnsiString& fileName)
{
    const AnsiString ext = ExtractFileExt(fileName);
    return ext.IsEmpty() ? ext : ext.SubString(2, ext.Length());
}

AnsiString Hxb_TrimSlashes(const AnsiString& text)
{
    return HX_TrimSlashes(text.str());
}

bool Hxb_SameFolder(const AnsiString& a, const AnsiString& b)
{
    return Hxb_TrimSlashes(a) == Hxb_TrimSlashes(b);
}

AnsiString Hxb_ExpandEnvironmentStrings(const char* text)
{
    const AnsiString input(text);
    if (input.Pos("%") == 0) return input;
    std::string expanded = ExpandEnvironmentStrings(input).str();
    if (expanded.size() > 4095) expanded.resize(4095);
    return expanded == input.str().substr(0, 4095) ? input : AnsiString(std::move(expanded));
}

int Hxb_ReplaceAll(AnsiString& text, const AnsiString& find, const AnsiString& replacement)
{
    return HX_ReplaceAll(text.str(), find.str(), replacement.str());
}

AnsiString Hxb_StripAmpersands(const AnsiString& text)
{
    std::string s = text.str();
    std::erase(s, '&');
    return AnsiString(std::move(s));
}

int Hxb_StrToIntDef(const AnsiString& text, int def)
{
    return text.IsEmpty() ? def : StrToIntDef(text, def);
}

double Hxb_StrToFloatAnySep(const AnsiString& text)
{
    std::string s = text.str();
    std::replace(s.begin(), s.end(), ',', '.');
    return HX_StrToFloatSafe(s.c_str());
}

bool Hxb_ParseSizeText(AnsiString text, int& width, int& height, int referenceWidth, int referenceHeight)
{
    width = height = 0;
    text = LowerCase(text);
    auto sizeChar = [](char c) { return c == ' ' || c == '%' || c == '.' || c == 'x' || (c >= '0' && c <= '9'); };
    int p = text.Length();
    while (p >= 1 && sizeChar(text[p])) --p;
    if (p >= 1 && p < text.Length()) text = text.SubString(p + 1, text.Length());
    if (text.IsEmpty()) return false;
    AnsiString first = text, second = text;
    if (const int x = text.Pos("x"); x > 0) {
        first = text.SubString(1, x - 1);
        second = text.SubString(x + 1, text.Length());
    }
    width = HX_NumberOrPercent(first.Trim().c_str(), referenceWidth);
    height = HX_NumberOrPercent(second.Trim().c_str(), referenceHeight);
    return true;
}

AnsiString Hxb_ByteSizeToText(double size, bool parentheses)
{
    AnsiString text;
    if (size < 0) text = ">2gb";
    else if (size >= 1073741824.0) text.sprintf("%.2fgb", size / 1073741824.0);
    else if (size >= 1048576.0) text.sprintf("%.2fmb", size / 1048576.0);
    else if (size >= 1024.0) text.sprintf("%.2fkb", size / 1024.0);
    else text.sprintf("%.0fb", size);
    return parentheses ? " (" + text + ")" : text;
}

int64_t Hxb_DateTimeToUnix(TDateTime value)
{
    return int64_t(std::nearbyint((value - 25569.0) * 86400.0));
}

AnsiString Hxb_StringToHex(const AnsiString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(size_t(text.Length()) * 2);
    for (unsigned char c : text.str()) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return AnsiString(std::move(out));
}

AnsiString Hxb_HexToString(const AnsiString& hex)
{
    // Upper- and lower-case digits; anything else counts as 0; an odd last digit is dropped.
    auto value = [](char c) -> unsigned {
        if (c >= '0' && c <= '9') return unsigned(c - '0');
        if (c >= 'A' && c <= 'F') return unsigned(c - 'A' + 10);
        if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
        return 0;
    };
    const std::string& s = hex.str();
    std::string out;
    for (size_t i = 0; i + 1 < s.size(); i += 2) out += char(value(s[i]) * 16 + value(s[i + 1]));
    return AnsiString(std::move(out));
}
