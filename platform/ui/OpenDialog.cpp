#include "platform/ui/OpenDialog.h"

#include "platform/core/StrUtils.h"

#include <fnmatch.h>
#include <sys/stat.h>

PICTAVO_BEGIN_PROPS(TOpenDialog, TCommonDialog)
    PICTAVO_PROP(DefaultExt)
    PICTAVO_PROP(FileName)
    PICTAVO_PROP(Filter)
    PICTAVO_PROP_DEFAULT(FilterIndex, 1)
    PICTAVO_PROP(InitialDir)
    PICTAVO_PROP_DEFAULT(Options, (TOpenOptions{ofHideReadOnly, ofEnableSizing}.ToInt()))
    PICTAVO_PROP(Title)
PICTAVO_END_PROPS

std::vector<TFileFilter> ParseFileFilter(const AnsiString& filter) {
    std::vector<TFileFilter> out;
    std::vector<AnsiString> parts;
    std::string_view rest = filter;
    for (;;) {
        const size_t bar = rest.find('|');
        parts.emplace_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFileFilter f;
        f.Description = parts[i];
        std::string_view masks = parts[i + 1];
        while (!masks.empty()) {
            const size_t semi = masks.find(';');
            const AnsiString mask = Trim(AnsiString(masks.substr(0, semi)));
            if (!mask.IsEmpty()) f.Masks.push_back(mask);
            if (semi == std::string_view::npos) break;
            masks.remove_prefix(semi + 1);
        }
        if (!f.Masks.empty()) out.push_back(std::move(f));
    }
    return out;
}

bool FileMatchesFilter(const TFileFilter& filter, const AnsiString& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    const AnsiString name = path.SubString(path.LastDelimiter("/") + 1, path.Length());
    for (const AnsiString& mask : filter.Masks) {
        if (mask == ExecutableFilesMask) {
            if (S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) return true;
        } else if (mask == "*.*" || fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
            return true;
        }
    }
    return false;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), files_(std::make_unique<TStringList>()) {}
TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
    files_->Clear();
    return TCommonDialog::Execute();
}

void TOpenDialog::SetDefaultExt(const AnsiString& v) {
    defaultExt_ = !v.IsEmpty() && v[1] == '.' ? v.SubString(2, v.Length()) : v;
}

namespace {

bool HasExtension(const AnsiString& path) {
    const int slash = path.LastDelimiter("/");
    const int dot = path.LastDelimiter(".");
    return dot > slash + 1 && dot < path.Length();
}

// The extension a concrete mask names ("*.png" -> "png"); empty for "*.*" and patterns.
AnsiString MaskExtension(const AnsiString& mask) {
    if (mask.Length() < 3 || mask.SubString(1, 2) != "*.") return AnsiString();
    const AnsiString ext = mask.SubString(3, mask.Length());
    if (ext.Pos("*") || ext.Pos("?")) return AnsiString();
    return ext;
}

}  // namespace

AnsiString TOpenDialog::ExtensionForFilter(int index) const {
    if (defaultExt_.IsEmpty()) return AnsiString();
    const std::vector<TFileFilter> filters = ParseFileFilter(filter_);
    AnsiString ext;
    if (index >= 1 && size_t(index) <= filters.size()) ext = MaskExtension(filters[size_t(index) - 1].Masks.front());
    return ext.IsEmpty() ? defaultExt_ : ext;
}

void TOpenDialog::Accepted() {
    if (files_->Count() == 0 && !fileName_.IsEmpty()) files_->Add(fileName_);
    const AnsiString ext = ExtensionForFilter(filterIndex_);
    if (!ext.IsEmpty())
        for (int i = 0; i < files_->Count(); ++i)
            if (!HasExtension(files_->Strings(i))) files_->SetString(i, files_->Strings(i) + "." + ext);
    if (files_->Count() > 0) fileName_ = files_->Strings(0);
}
