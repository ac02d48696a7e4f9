// The note an end leaves for the next start, and the kept e-mails and drafts it names, lie
// where others may write them. Reading keeps entries of the known kinds only, each kind and
// path once, with no line end inside a field, and only whole mails and drafts of the e-mail
// form; written back each reads the same; the note's text for a box is short and free of
// control characters.
#include "app/EndNote.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<endnote::TEntry> entries = endnote::Parse(text);
    std::set<std::pair<std::string, std::string>> seen;
    for (const endnote::TEntry& e : entries) {
        if (e.Kind != endnote::kKept && e.Kind != endnote::kUpload && e.Kind != endnote::kLost &&
            e.Kind != endnote::kMail && e.Kind != endnote::kDraft && e.Kind != endnote::kTyped)
            __builtin_trap();
        if (e.Path.empty() || e.Path.find_first_of("\t\n") != std::string::npos) __builtin_trap();
        if (e.What.find('\n') != std::string::npos) __builtin_trap();
        if (!seen.emplace(e.Kind, e.Path).second) __builtin_trap();
    }
    if (endnote::Parse(endnote::Format(entries)) != entries) __builtin_trap();
    // A kept e-mail's file: taken only whole, and written back it reads the same.
    endnote::TMail mail;
    if (endnote::ParseMail(text, mail)) {
        if (mail.To.empty()) __builtin_trap();
        endnote::TMail again;
        if (!endnote::ParseMail(endnote::FormatMail(mail), again) || !(again == mail)) __builtin_trap();
    }
    // What the e-mail form held: the same, and never also a mail.
    endnote::TMailDraft draft;
    if (endnote::ParseDraft(text, draft)) {
        endnote::TMailDraft again;
        if (!endnote::ParseDraft(endnote::FormatDraft(draft), again) || !(again == draft)) __builtin_trap();
        for (const std::string& file : draft.Attachments)
            if (file.empty()) __builtin_trap();
        if (endnote::ParseMail(text, mail)) __builtin_trap();
    }
    const size_t most = size % 64;
    const std::string shown = endnote::Shown(text, most);
    if (shown.size() > text.size() + 5 || (text.size() > most && shown.size() > most + 5)) __builtin_trap();
    for (const char c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) __builtin_trap();
    return 0;
}
