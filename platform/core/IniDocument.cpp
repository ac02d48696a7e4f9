#include "platform/core/IniDocument.h"

#include "platform/core/AnsiString.h"

#include <algorithm>
#include <map>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b)
{
    return AnsiString(a).AnsiCompareIC(AnsiString(b)) == 0;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

TIniDocument::Line TIniDocument::Classify(std::string text)
{
    Line line;
    std::string_view t = TrimView(text);
    if (!t.empty() && t.front() == '[') {
        t.remove_prefix(1);
        size_t close = t.find(']');
        line.kind = Kind::Section;
        line.name = std::string(TrimView(t.substr(0, close)));
    } else if (!t.empty() && t.front() != ';') {
        size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
            line.kind = Kind::Key;
            line.name = std::string(TrimView(t.substr(0, eq)));
        }
    }
    line.text = std::move(text);
    return line;
}

void TIniDocument::Parse(std::string_view text)
{
    lines_.clear();
    bom_ = text.starts_with("\xEF\xBB\xBF");
    if (bom_) text.remove_prefix(3);
    size_t crlf = 0, lf = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        bool cr = !raw.empty() && raw.back() == '\r';
        // Every CR at a line's end goes with the line end, so writing back reads back alike.
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (nl != std::string_view::npos) {
            ++(cr ? crlf : lf);
            text.remove_prefix(nl + 1);
        } else {
            text = {};
        }
        lines_.push_back(Classify(std::string(raw)));
    }
    eol_ = lf > crlf ? "\n" : "\r\n";
}

std::string TIniDocument::Serialize() const
{
    std::string out = bom_ ? "\xEF\xBB\xBF" : "";
    for (const Line& line : lines_) {
        out += line.text;
        out += eol_;
    }
    return out;
}

int TIniDocument::FindSection(std::string_view section) const
{
    std::string_view want = TrimView(section);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, want)) return int(i);
    return -1;
}

size_t TIniDocument::SectionEnd(size_t header) const
{
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

bool TIniDocument::Find(std::string_view section, std::string_view key, std::string& value) const
{
    int s = FindSection(section);
    if (s < 0) return false;
    std::string_view want = TrimView(key);
    for (size_t i = size_t(s) + 1, end = SectionEnd(size_t(s)); i < end; ++i) {
        const Line& line = lines_[i];
        if (line.kind != Kind::Key || !SameName(line.name, want)) continue;
        value = ValueOf(line);
        return true;
    }
    return false;
}

std::string TIniDocument::ValueOf(const Line& line)
{
    std::string_view v = TrimView(std::string_view(line.text).substr(line.text.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v.remove_prefix(1);
        v.remove_suffix(1);
    }
    return std::string(v);
}

std::vector<std::pair<std::string, std::string>> TIniDocument::Entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    const int s = FindSection(section);
    if (s < 0) return entries;
    for (size_t i = size_t(s) + 1, end = SectionEnd(size_t(s)); i < end; ++i)
        if (lines_[i].kind == Kind::Key) entries.emplace_back(lines_[i].name, ValueOf(lines_[i]));
    return entries;
}

namespace {

void AddUnique(std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (SameName(n, name)) return;
    names.push_back(name);
}

}  // namespace

std::vector<std::string> TIniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (line.kind == Kind::Section) AddUnique(names, line.name);
    return names;
}

std::vector<std::string> TIniDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    int s = FindSection(section);
    if (s < 0) return names;
    for (size_t i = size_t(s) + 1, end = SectionEnd(size_t(s)); i < end; ++i)
        if (lines_[i].kind == Kind::Key) AddUnique(names, lines_[i].name);
    return names;
}

bool TIniDocument::HasSection(std::string_view section) const
{
    return FindSection(section) >= 0;
}

bool TIniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::string_view sec = TrimView(section);
    std::string_view k = TrimView(key);
    int s = FindSection(sec);
    if (s < 0) {
        lines_.push_back(Classify("[" + std::string(sec) + "]"));
        lines_.push_back(Classify(std::string(k) + "=" + std::string(value)));
        return true;
    }
    size_t end = SectionEnd(size_t(s));
    size_t insertAt = size_t(s) + 1;  // after the section's last entry, before trailing blanks
    for (size_t i = size_t(s) + 1; i < end; ++i) {
        Line& line = lines_[i];
        if (line.kind == Kind::Key && SameName(line.name, k)) {
            std::string text = line.name + "=" + std::string(value);
            if (text == line.text) return false;
            line = Classify(std::move(text));
            return true;
        }
        std::string_view t = TrimView(line.text);
        if (!t.empty() && t.front() != ';') insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + std::ptrdiff_t(insertAt), Classify(std::string(k) + "=" + std::string(value)));
    return true;
}

bool TIniDocument::SetValues(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values)
{
    if (values.empty()) return false;
    std::string_view sec = TrimView(section);
    bool changed = false;
    int s = FindSection(sec);
    if (s < 0) {
        lines_.push_back(Classify("[" + std::string(sec) + "]"));
        s = int(lines_.size()) - 1;
        changed = true;
    }
    const size_t end = SectionEnd(size_t(s));
    size_t insertAt = size_t(s) + 1;  // after the section's last entry, before trailing blanks
    // The first line of each name (as SetValue finds it); past end, the lines added here.
    const auto less = [](const std::string& a, const std::string& b) { return AnsiString(a).AnsiCompareIC(AnsiString(b)) < 0; };
    std::map<std::string, size_t, decltype(less)> first(less);
    for (size_t i = size_t(s) + 1; i < end; ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Key) first.emplace(line.name, i);
        std::string_view t = TrimView(line.text);
        if (!t.empty() && t.front() != ';') insertAt = i + 1;
    }
    std::vector<Line> added;
    for (const auto& [key, value] : values) {
        const std::string k(TrimView(key));
        const auto it = first.find(k);
        if (it == first.end()) {
            first.emplace(k, end + added.size());
            added.push_back(Classify(k + "=" + value));
            changed = true;
            continue;
        }
        Line& line = it->second < end ? lines_[it->second] : added[it->second - end];
        std::string text = line.name + "=" + value;
        if (text == line.text) continue;
        line = Classify(std::move(text));
        changed = true;
    }
    lines_.insert(lines_.begin() + std::ptrdiff_t(insertAt), added.begin(), added.end());
    return changed;
}

bool TIniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    int s = FindSection(section);
    if (s < 0) return false;
    std::string_view k = TrimView(key);
    auto first = lines_.begin() + s + 1;
    auto last = lines_.begin() + std::ptrdiff_t(SectionEnd(size_t(s)));
    // Every copy goes, or a duplicate further down would take the deleted key's place.
    auto kept = std::remove_if(first, last, [&](const Line& l) { return l.kind == Kind::Key && SameName(l.name, k); });
    if (kept == last) return false;
    lines_.erase(kept, last);
    return true;
}

bool TIniDocument::EraseSection(std::string_view section)
{
    bool changed = false;
    for (int s; (s = FindSection(section)) >= 0; changed = true)
        lines_.erase(lines_.begin() + s, lines_.begin() + std::ptrdiff_t(SectionEnd(size_t(s))));
    return changed;
}

bool TIniDocument::IsWritableSection(std::string_view section)
{
    std::string_view s = TrimView(section);
    return !s.empty() && !HasLineBreak(section) && s.find(']') == std::string_view::npos;
}

bool TIniDocument::IsWritableKey(std::string_view key)
{
    std::string_view k = TrimView(key);
    return !k.empty() && !HasLineBreak(key) && k.find('=') == std::string_view::npos && k.front() != '[' &&
           k.front() != ';';
}

bool TIniDocument::IsWritableValue(std::string_view value)
{
    return !HasLineBreak(value);
}
