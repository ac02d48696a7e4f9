#pragma once
// Pieces of an e-mail message (RFC 5322 headers, RFC 2047 and RFC 2231 encodings) and the
// recipient-line rules shared by the SMTP client and the mail-client hand-over. Texts are
// UTF-8. Every header line the program writes is folded: at most kFoldAt octets where the
// text can be cut (a blank, between encoded words, after a comma of a list), and never more
// than kLongestLine, the most a server must take; a word too long for that goes as encoded
// words, which can be cut anywhere.

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace mailmsg {

inline constexpr size_t kFoldAt = 78;
inline constexpr size_t kLongestLine = 998;

struct Message {
    std::string Host;
    int Port = 25;
    std::string ToAddr, ToBCC, Subject, Body, FromAddress, FromName;
    bool AuthEnabled = false;
    std::string Username, Password;
    std::vector<std::string> Attachments;
    std::string CAFile;
    int ConnectTimeoutMs = 30000;
    int WaitTimeoutMs = 60000;
};

// A recipient line is a bare address or a display name and an address in angle brackets,
// the name optionally in double quotes. The name: a quoted-string that opens the line and
// is followed by an address, its quoted pairs undone (so it may hold "<", "," or a quote),
// and none when no address follows it; else the trimmed text before a "<" that is not the
// first character, without its quotes; else empty.
std::string RecipientName(const std::string& line);
// The trimmed text between "<" (not the last character, and after a leading quoted name)
// and a later ">"; else the line.
std::string RecipientAddress(const std::string& line);
// The text as an RFC 5322 quoted-string: in double quotes, each quote and backslash escaped.
std::string QuotedString(const std::string& text);
// A display name as a phrase: as it is when it holds no special character, else quoted.
std::string Phrase(const std::string& name);
// The items of a list split at ";" and ",", but never inside a quoted name or angle
// brackets; each trimmed, empty ones left out.
std::vector<std::string> SplitAddressList(const std::string& text);

// The text without control characters (no header or command can be smuggled in).
std::string Clean(const std::string& s);
// The address of each item of the To line, then of each blind copy (the items of
// SplitAddressList).
std::vector<std::string> EnvelopeRecipients(const std::string& toAddr, const std::string& bcc);
// RFC 2047 encoded words when text is not plain ASCII; else the text.
std::string EncodeWords(const std::string& text);
// A display name and an address as a header value: "Name" <address>, or the address.
std::string Mailbox(const std::string& name, const std::string& address);
// "Name: text" for unstructured text (a subject), folded.
std::string TextField(const std::string& name, const std::string& text);
// "Name: " and the mailboxes of an address list (the items of SplitAddressList), folded
// after their commas; a display name too long for a line goes as encoded words.
std::string AddressField(const std::string& name, const std::string& list);
// RFC 5322 date in English whatever the locale, in local time with its offset.
std::string Date(std::time_t when);
// The message's own headers, each folded, Bcc never among them.
std::vector<std::string> Headers(const Message& m, std::time_t when, const std::string& idSeed);
// Every line break as CR LF.
std::string CrLf(const std::string& text);
// A content type from the file's extension; application/octet-stream when unknown.
std::string ContentType(const std::string& path);
// "Content-Disposition: attachment; filename=..." for the file's name (RFC 2231 when not
// plain ASCII, and in numbered pieces when too long for a line), folded.
std::string AttachmentDisposition(const std::string& path);

}  // namespace mailmsg
