// The template expander: one clock reading, the "$dt:" pass, the field table in its fixed
// order, "%numinc%", then the path placeholders of the utility library.
#include "files/FileNameTemplate.h"

#include "platform/core/DateUtils.h"
#include "platform/core/StrUtils.h"
#include "platform/system/OneInstance.h"
#include "util/Hxutils.h"

#include <utility>
#include <vector>

namespace filenames {
namespace {

// The C library's buffer holds at most 254 characters.
constexpr size_t kStrftimeLimit = 253;

AnsiString Strftime(const tm& t, const AnsiString& format) {
    std::string out;
    HX_StrftimeC(format.str(), t, out);
    return one_instance::CutAtCharacter(out, kStrftimeLimit);
}

// Values of other programs stand in the text as markers until the very end. A marker is
// made of control characters that no template can hold after cleaning.
AnsiString Marker(int index) { return AnsiString("\x01") + AnsiString(char('A' + index)) + "\x01"; }

AnsiString FolderOfOpenFile(const TTemplateState& s) {
    if (s.OpenFile.IsEmpty()) return s.ScreenshotFolder;
    return ExtractFilePath(s.OpenFile);
}

AnsiString NameOfOpenFile(const TTemplateState& s) { return ExtractFileName(s.OpenFile); }

AnsiString OneFolderLevel(const AnsiString& value, const AnsiString& safe) {
    std::string out;
    bool onlyDots = true;
    for (const char c : value.str()) {
        if (c == '/' || c == '\\') out += safe.str();
        else out += c;
        onlyDots = onlyDots && c == '.';
    }
    if (onlyDots && !value.IsEmpty()) return safe;
    return AnsiString(std::move(out));
}

}  // namespace

int ReplaceTemplateField(AnsiString& text, const AnsiString& field, const AnsiString& value, bool firstOnly) {
    if (field.IsEmpty()) return 0;
    std::string s = text.str();
    int count = 0;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(field.str(), from);
        if (at == std::string::npos) break;
        s.replace(at, field.str().size(), value.str());
        ++count;
        if (firstOnly) break;
        from = at + value.str().size();
    }
    if (count) text = AnsiString(std::move(s));
    return count;
}

AnsiString StrftimeLocal(TDateTime local, const AnsiString& format) { return Strftime(HX_LocalTm(local), format); }

AnsiString StrftimeUtc(int64_t secondsSince1970, const AnsiString& format) {
    const time_t t = time_t(secondsSince1970);
    tm utc {};
    if (!gmtime_r(&t, &utc)) return AnsiString();
    return Strftime(utc, format);
}

int ExpandDateItems(AnsiString& text, TDateTime local) {
    std::string s = text.str();
    int count = 0;
    for (;;) {
        const size_t start = s.find("$dt:");
        if (start == std::string::npos) break;
        const size_t end = s.find('$', start + 4);
        if (end == std::string::npos) break;
        std::string format = s.substr(start + 4, end - start - 4);
        if (format.empty() || format[0] != '%') format.insert(0, "%");
        s.replace(start, end - start + 1, StrftimeLocal(local, format).str());
        ++count;
    }
    if (count) text = AnsiString(std::move(s));
    return count;
}

int ExpandAutoIncrementNumber(AnsiString& text, TTemplateState& state) {
    if (text.Pos("%numinc%") == 0) return 0;
    AnsiString value;
    value.sprintf("%05u", state.AutoIncNum);
    if (ReplaceTemplateField(text, "%numinc%", value, true) == 0) return 0;
    ++state.AutoIncNum;
    return 1;
}

AnsiString ExpandTemplate(const AnsiString& text, bool firstOnly, TTemplateState& state) {
    if (text.Length() < 4) return text;
    const TFormatSettings& fs = state.Formats ? *state.Formats : FormatSettings;
    const AnsiString dateText = DateToStr(state.Now, fs);
    const AnsiString timeText = TimeToStr(state.Now, fs);
    const AnsiString customDate =
        state.CustomDateFormat.IsEmpty() ? AnsiString() : StrftimeLocal(state.Now, state.CustomDateFormat);

    AnsiString result = text;
    ExpandDateItems(result, state.Now);

    const TWindowDetails& w = state.Window;
    const AnsiString windowTitle = w.BrowserUrl.IsEmpty() ? w.Title : w.BrowserUrl + "\n" + w.Title;
    const AnsiString folder = FolderOfOpenFile(state);
    AnsiString folderPath = folder;
    if (folderPath.Length() > 1 && (folderPath.str().back() == '/' || folderPath.str().back() == '\\'))
        folderPath.SetLength(folderPath.Length() - 1);
    const AnsiString name = NameOfOpenFile(state);
    const int dot = name.LastDelimiter(".");
    const AnsiString programFolder = state.ProgramFolder;
    const int firstSlash = programFolder.Pos("/");
    const AnsiString drive = firstSlash ? programFolder.SubString(1, firstSlash - 1) : programFolder;
    const AnsiString autoCount = state.AutoCaptureCount < 1 ? AnsiString() : AnsiString(int(state.AutoCaptureCount));

    // Literal values: the text of another program, placed last of all.
    std::vector<AnsiString> literals;
    auto literal = [&](const AnsiString& value) {
        literals.push_back(value);
        return Marker(int(literals.size()) - 1);
    };

    struct Field {
        const char* name;
        AnsiString value;
        bool firstOnly;
    };
    const Field fields[] = {
        {"%datetime%", dateText + " , " + timeText, false},
        {"%date%", dateText, false},
        {"%time%", timeText, false},
        {"%customdate%", customDate, false},
        {"%resolution%", state.Resolution, false},
        {"%filesize%", state.FileSizeText, false},
        {"%capturemode%", state.CaptureModeName, false},
        {"%scrapetext%", literal(state.ScrapeText), false},
        {"%quickfield%", state.QuickField, false},
        {"%filememo%", literal(state.FileMemo), true},
        {"%windowtitle%", literal(windowTitle), false},
        {"%windowtitlepure%", literal(w.Title), false},
        {"%fullfilename%", literal(w.ExePath), false},
        {"%filename%", literal(w.Filename), false},
        {"%description%", literal(w.Description), false},
        {"%fileversion%", literal(w.FileVersion), false},
        {"%ActiveWindowInternalName%", literal(w.InternalName), false},
        {"%company%", literal(w.Company), false},
        {"%productname%", literal(w.ProductName), false},
        {"%versionstring%", literal(w.VersionString), false},
        {"%nicename%", literal(w.NiceName), false},
        {"%browserurl%", literal(w.BrowserUrl), false},
        {"%APPDIR%", programFolder, false},
        {"%CONFIGDIR%", state.ConfigFolder, false},
        {"%APPDRIVE%", drive, false},
        {"%TEMPDIR%", state.ConfigFolder + "Temp", false},
        {"%file%", state.OpenFile, false},
        {"%shortfile%", state.OpenFile, false},  // no short paths here: the long one stands
        {"%folder%", folder, false},
        {"%file.path%", folderPath, false},
        {"%file.nopath%", name, false},
        {"%file.nopathnoext%", dot ? name.SubString(1, dot - 1) : name, false},
        {"%file.ext%", dot ? name.SubString(dot + 1, name.Length() - dot) : AnsiString(), false},
        {"%autocapcount%", autoCount, false},
    };
    for (const Field& f : fields) ReplaceTemplateField(result, f.name, f.value, firstOnly || f.firstOnly);

    ExpandAutoIncrementNumber(result, state);

    if (result.Pos("%")) {
        std::string s = result.str();
        HX_LaunchFileReplaceEnvVars(s);
        result = AnsiString(std::move(s));
    }
    if (!literals.empty() && result.Pos("\x01")) {
        // One pass from the left, so a value is never searched for markers itself.
        const std::string& s = result.str();
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            const size_t index = i + 2 < s.size() && s[i] == '\x01' && s[i + 2] == '\x01' ? size_t(s[i + 1] - 'A') : ~size_t(0);
            if (index < literals.size()) {
                out += state.OutsideValuesAsFolderLevel
                           ? OneFolderLevel(literals[index], state.FolderLevelSafeText).str()
                           : literals[index].str();
                i += 2;
            } else {
                out += s[i];
            }
        }
        result = AnsiString(std::move(out));
    }
    return result;
}

AnsiString ComposeDefaultFilename(const AnsiString& quickField, const AnsiString& templateOption,
                                  const AnsiString& overrideName) {
    AnsiString name;
    if (!overrideName.IsEmpty()) {
        name = templateOption;
        if (ReplaceTemplateField(name, "%quickfield%", overrideName, true) == 0) name = overrideName;
    } else if (quickField.Pos("%t")) {
        name = quickField;
        ReplaceTemplateField(name, "%T%", templateOption, true);
        ReplaceTemplateField(name, "%t%", templateOption, true);
    } else if (!quickField.IsEmpty() && templateOption.Pos("%quickfield%") == 0) {
        name = quickField;
    } else {
        name = templateOption;
    }
    if (name.IsEmpty()) name = "%quickfield% Screenshot - %datetime%";
    return name.Trim();
}

AnsiString FormatFileSizeText(int64_t bytes) {
    AnsiString text;
    if (bytes < 1000) text.sprintf("%lldb", static_cast<long long>(bytes));
    else if (bytes < 1000000) text.sprintf("%lldk", static_cast<long long>(bytes / 1024));
    else text.sprintf("%.2fmb", double(bytes) / 1048576.0);
    return text;
}

}  // namespace filenames
