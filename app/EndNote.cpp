#include "app/EndNote.h"

#include <initializer_list>
#include <set>
#include <utility>

namespace endnote {

bool KnownKind(const std::string& kind) {
    for (const char* known : {kKept, kUpload, kLost, kMail, kDraft, kTyped, kUnwritten})
        if (kind == known) return true;
    return false;
}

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
        if (!KnownKind(e.Kind) || e.Path.empty()) continue;
        if (seen.emplace(e.Kind, e.Path).second) entries.push_back(std::move(e));
    }
    return entries;
}

std::string Format(const std::vector<TEntry>& entries) {
    std::string text;
    for (const TEntry& e : entries) text += e.Kind + "\t" + e.Path + "\t" + e.What + "\n";
    return text;
}

namespace {

std::string Escaped(const std::string& value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out;
}

bool Unescaped(const std::string& value, std::string& out) {
    out.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\t' || value[i] == '\r') return false;
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size()) return false;
        switch (value[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            default: return false;
        }
    }
    return true;
}

// A file of key, tab and escaped value lines, each line ended: false for anything else.
bool ReadFields(const std::string& text, std::vector<std::pair<std::string, std::string>>& fields) {
    fields.clear();
    if (text.empty() || text.back() != '\n') return false;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) return false;
        std::string value;
        if (!Unescaped(line.substr(tab + 1), value)) return false;
        fields.emplace_back(line.substr(0, tab), std::move(value));
    }
    return true;
}

// The fields of a kept e-mail or draft: "attach" lines, none empty, in order; every other key at
// most once, in the order given.
bool ReadMailFields(const std::string& text, std::vector<std::string>& attachments,
                    std::vector<std::pair<std::string, std::string>>& others) {
    std::vector<std::pair<std::string, std::string>> fields;
    if (!ReadFields(text, fields)) return false;
    std::set<std::string> seen;
    for (auto& [key, value] : fields) {
        if (key == "attach") {
            if (value.empty()) return false;
            attachments.push_back(std::move(value));
        } else {
            if (!seen.insert(key).second) return false;
            others.emplace_back(key, std::move(value));
        }
    }
    return true;
}

}  // namespace

std::string FormatMail(const TMail& mail) {
    std::string text = "to\t" + Escaped(mail.To) + "\nbcc\t" + Escaped(mail.Bcc) + "\nsubject\t" +
                       Escaped(mail.Subject) + "\nbody\t" + Escaped(mail.Body) + "\n";
    for (const std::string& file : mail.Attachments) text += "attach\t" + Escaped(file) + "\n";
    return text;
}

bool ParseMail(const std::string& text, TMail& mail) {
    TMail read;
    std::vector<std::pair<std::string, std::string>> fields;
    if (!ReadMailFields(text, read.Attachments, fields)) return false;
    for (auto& [key, value] : fields) {
        if (key == "to") read.To = std::move(value);
        else if (key == "bcc") read.Bcc = std::move(value);
        else if (key == "subject") read.Subject = std::move(value);
        else if (key == "body") read.Body = std::move(value);
        else return false;
    }
    if (read.To.empty()) return false;
    mail = std::move(read);
    return true;
}

std::string FormatDraft(const TMailDraft& draft) {
    std::string text = std::string("for\t") + (draft.ForSendToList ? kDraftForSendToList : kDraftForMail) +
                       "\nname\t" + Escaped(draft.Name) + "\nemail\t" + Escaped(draft.Email) + "\nbcc\t" +
                       Escaped(draft.Bcc) + "\nsubject\t" + Escaped(draft.Subject) + "\nmessage\t" +
                       Escaped(draft.Message) + "\n";
    for (const std::string& file : draft.Attachments) text += "attach\t" + Escaped(file) + "\n";
    return text;
}

bool ParseDraft(const std::string& text, TMailDraft& draft) {
    TMailDraft read;
    std::vector<std::pair<std::string, std::string>> fields;
    if (!ReadMailFields(text, read.Attachments, fields)) return false;
    bool purpose = false;
    for (auto& [key, value] : fields) {
        if (key == "for") {
            if (value != kDraftForMail && value != kDraftForSendToList) return false;
            read.ForSendToList = value == kDraftForSendToList;
            purpose = true;
        } else if (key == "name") read.Name = std::move(value);
        else if (key == "email") read.Email = std::move(value);
        else if (key == "bcc") read.Bcc = std::move(value);
        else if (key == "subject") read.Subject = std::move(value);
        else if (key == "message") read.Message = std::move(value);
        else return false;
    }
    // What it was for is what makes the file a draft of ours.
    if (!purpose) return false;
    draft = std::move(read);
    return true;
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
