#include "app/EndNote.h"

#include <set>
#include <utility>

namespace endnote {

std::vector<TEntry> Parse(const std::string& text) {
    std::vector<TEntry> entries;
    std::set<std::pair<std::string, std::string>> seen;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t a = line.find('\t');
        const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        TEntry e{line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
        if ((e.Kind != kKept && e.Kind != kUpload) || e.Path.empty()) continue;
        if (seen.emplace(e.Kind, e.Path).second) entries.push_back(std::move(e));
    }
    return entries;
}

std::string Format(const std::vector<TEntry>& entries) {
    std::string text;
    for (const TEntry& e : entries) text += e.Kind + "\t" + e.Path + "\t" + e.What + "\n";
    return text;
}

std::string Shown(const std::string& text, size_t most) {
    std::string s = text;
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    if (s.size() <= most) return s;
    const auto continuation = [&](size_t i) { return (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
    size_t head = most / 2, tail = s.size() - most / 2;
    while (head > 0 && continuation(head)) --head;
    while (tail < s.size() && continuation(tail)) ++tail;
    return s.substr(0, head) + " ... " + s.substr(tail);
}

}  // namespace endnote
