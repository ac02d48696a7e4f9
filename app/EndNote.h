#pragma once
// The note an end of the program leaves for the next start (Temp/LastEnd.txt): an entry a
// line, its kind, a tab, a path, a tab, what it is. The kinds: "kept" (a picture kept, at that
// path), "lost" (what could not be kept, and the path its copy was meant for), "upload" (a
// picture whose upload did not finish), "mail" (an e-mail that was being sent, in a file of
// its own, TMail), "draft" (what the e-mail form held, in a file of its own, TMailDraft) and
// "typed" (what another dialog held, in a text file of its own for the user to read) and
// "unwritten" (a file the user asked for that the end gave up making, at the path it was to
// have). Anyone who can write the configuration folder may have written the note:
// reading keeps only whole entries of the known kinds, each kind and path once. On the C++
// library alone.

#include <cstddef>
#include <string>
#include <vector>

namespace endnote {

inline constexpr const char* kKept = "kept";
inline constexpr const char* kUpload = "upload";
inline constexpr const char* kLost = "lost";
inline constexpr const char* kMail = "mail";
inline constexpr const char* kDraft = "draft";
inline constexpr const char* kTyped = "typed";
inline constexpr const char* kUnwritten = "unwritten";

bool KnownKind(const std::string& kind);

struct TEntry {
    std::string Kind, Path, What;
    bool operator==(const TEntry&) const = default;
};

std::vector<TEntry> Parse(const std::string& text);
// Parse gives back the same entries.
std::string Format(const std::vector<TEntry>& entries);

// An e-mail sent through the program's own SMTP client that had not gone when the program
// ended, for the next start to send again. Its file holds a field a line: the key ("to",
// "bcc", "subject", "body", "attach" once per attachment), a tab, the value with backslash,
// tab, CR and LF written as "\\", "\t", "\r" and "\n". The file lies where others may write
// it: reading takes only a whole mail (each field once but "attach", a recipient, nothing
// else on any line), and the program attaches only pictures.
struct TMail {
    std::string To, Bcc, Subject, Body;
    std::vector<std::string> Attachments;
    bool operator==(const TMail&) const = default;
};
std::string FormatMail(const TMail& mail);
// False, and mail left as it was, for anything but a mail FormatMail writes.
bool ParseMail(const std::string& text, TMail& mail);

// What the e-mail form ("Send Email To..") held when an end that could not wait closed it:
// its five fields, the pictures a send would have attached, and whether the form was making
// an entry of the SendTo list rather than a mail. Its file is written as TMail's, with the
// keys "for" ("mail" or "sendto list"), "name", "email", "bcc", "subject", "message" and
// "attach" (once per picture); reading takes only a whole draft (each field once but
// "attach", "for" present, nothing else on any line).
inline constexpr const char* kDraftForMail = "mail";
inline constexpr const char* kDraftForSendToList = "sendto list";
struct TMailDraft {
    std::string Name, Email, Bcc, Subject, Message;
    std::vector<std::string> Attachments;
    bool ForSendToList = false;
    bool operator==(const TMailDraft&) const = default;
};
std::string FormatDraft(const TMailDraft& draft);
// False, and draft left as it was, for anything but a draft FormatDraft writes.
bool ParseDraft(const std::string& text, TMailDraft& draft);

// The note's text as a message shows it: control characters as blanks, and a text longer
// than most cut in its middle, between whole UTF-8 characters.
std::string Shown(const std::string& text, size_t most);

}  // namespace endnote
