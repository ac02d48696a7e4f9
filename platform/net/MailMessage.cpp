#include "platform/net/MailMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace mailmsg {

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

bool IsAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Base64(const std::string& in)
{
    static const char t[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
    }
    if (i + 1 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16;
        out += {t[v >> 18], t[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
    }
    return out;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

namespace {

// A line that opens with a quoted-string: its text with the quoted pairs undone, and where the
// closing quote stands; false when the line opens otherwise or the quote never closes.
bool LeadingQuotedString(const std::string& line, std::string& text, size_t& close)
{
    size_t i = 0;
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ')
        ++i;
    if (i == line.size() || line[i] != '"')
        return false;
    text.clear();
    for (++i; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            text += line[++i];
        } else if (line[i] == '"') {
            close = i;
            return true;
        } else {
            text += line[i];
        }
    }
    return false;
}

// The angle-addr of a line: the "<" searched from `from` on.
bool AngleAddress(const std::string& line, size_t from, std::string& address)
{
    const size_t lt = line.find('<', from);
    if (lt == std::string::npos || lt + 1 >= line.size())
        return false;
    const size_t gt = line.find('>', lt + 1);
    if (gt == std::string::npos)
        return false;
    address = Trim(line.substr(lt + 1, gt - lt - 1));
    return true;
}

}  // namespace

std::string RecipientName(const std::string& line)
{
    // A quoted name is one name, whatever it holds: a "<" or a quote inside is no address.
    std::string quoted, address;
    size_t close = 0;
    if (LeadingQuotedString(line, quoted, close))
        return AngleAddress(line, close + 1, address) ? quoted : "";
    const size_t lt = line.find('<');
    if (lt == std::string::npos || lt == 0)
        return "";
    std::string name = Trim(line.substr(0, lt));
    if (name.size() > 1 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

std::string RecipientAddress(const std::string& line)
{
    std::string quoted, address;
    size_t close = 0;
    if (LeadingQuotedString(line, quoted, close))
        return AngleAddress(line, close + 1, address) ? address : line;
    return AngleAddress(line, 0, address) ? address : line;
}

std::string QuotedString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Phrase(const std::string& name)
{
    // The specials of RFC 5322, which an atom cannot hold; bytes of UTF-8 are taken as text.
    static const std::string specials = "()<>[]:;@\\,.\"";
    const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
        return specials.find(c) != std::string::npos || static_cast<unsigned char>(c) < ' ' || c == 0x7f;
    });
    return plain ? name : QuotedString(name);
}

std::vector<std::string> SplitAddressList(const std::string& text)
{
    std::vector<std::string> out;
    std::string item;
    bool quoted = false, angle = false;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        if (i == text.size() || (!quoted && !angle && (c == ';' || c == ','))) {
            item = Trim(item);
            if (!item.empty())
                out.push_back(item);
            item.clear();
            continue;
        }
        item += c;
        if (quoted && c == '\\' && i + 1 < text.size())
            item += text[++i];
        else if (c == '"' && !angle)
            quoted = !quoted;
        else if (!quoted && c == '<')
            angle = true;
        else if (!quoted && c == '>')
            angle = false;
    }
    return out;
}

std::string Clean(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= ' ' && c != 0x7f)
            out += c;
    return Trim(out);
}

std::vector<std::string> EnvelopeRecipients(const std::string& toAddr, const std::string& bcc)
{
    std::vector<std::string> out;
    for (const std::string& item : SplitAddressList(Clean(toAddr))) {
        const std::string address = Clean(RecipientAddress(item));
        if (!address.empty())
            out.push_back(address);
    }
    for (const std::string& item : SplitAddressList(bcc)) {
        const std::string address = Clean(RecipientAddress(item));
        if (!address.empty())
            out.push_back(address);
    }
    return out;
}

namespace {

// Encoded words of at most 42 bytes of text (56 in base64, 68 with the markers): one fits a
// folded line, and the first one beside "Subject: ". A word never splits a UTF-8 character.
std::vector<std::string> EncodedWords(const std::string& text)
{
    constexpr size_t kBytesPerWord = 42;
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = std::min(text.size(), i + kBytesPerWord);
        while (end < text.size() && end > i + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        words.push_back("=?UTF-8?B?" + Base64(text.substr(i, end - i)) + "?=");
        i = end;
    }
    return words;
}

// The field's pieces one after another, a line broken before a piece that opens with a blank
// wherever the line would grow past kFoldAt.
std::string Fold(const std::string& name, const std::vector<std::string>& pieces)
{
    std::string out = name + ":";
    size_t line = out.size();
    bool first = true;
    for (const std::string& piece : pieces) {
        if (!first && !piece.empty() && piece[0] == ' ' && line + piece.size() > kFoldAt) {
            out += "\r\n";
            line = 0;
        }
        out += piece;
        line += piece.size();
        first = false;
    }
    return out;
}

size_t LongestLine(const std::string& field)
{
    size_t longest = 0, start = 0;
    for (;;) {
        const size_t end = field.find("\r\n", start);
        longest = std::max(longest, (end == std::string::npos ? field.size() : end) - start);
        if (end == std::string::npos)
            return longest;
        start = end + 2;
    }
}

std::vector<std::string> Blanked(const std::vector<std::string>& words)
{
    std::vector<std::string> pieces;
    for (const std::string& w : words)
        pieces.push_back(" " + w);
    return pieces;
}

}  // namespace

std::string EncodeWords(const std::string& text)
{
    if (IsAscii(text))
        return text;
    std::string out;
    for (const std::string& word : EncodedWords(text))
        out += (out.empty() ? "" : "\r\n ") + word;
    return out;
}

std::string Mailbox(const std::string& name, const std::string& address)
{
    const std::string n = Clean(name), a = Clean(address);
    if (n.empty())
        return a;
    if (!IsAscii(n))
        return EncodeWords(n) + " <" + a + ">";
    return QuotedString(n) + " <" + a + ">";
}

namespace {

// The text in pieces that may each open a line: cut before the last blank of each run of
// blanks, so that no line is blanks alone. The first piece opens with a blank.
std::vector<std::string> BlankCut(const std::string& text)
{
    std::vector<std::string> pieces{" "};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && i > 0 && i + 1 < text.size() && text[i + 1] != ' ')
            pieces.emplace_back();
        pieces.back() += text[i];
    }
    return pieces;
}

bool AnyLonger(const std::vector<std::string>& pieces, size_t most)
{
    return std::any_of(pieces.begin(), pieces.end(), [most](const std::string& p) { return p.size() > most; });
}

}  // namespace

std::string TextField(const std::string& name, const std::string& text)
{
    const std::string t = Clean(text);
    const std::vector<std::string> pieces = BlankCut(t);
    // A word too long for any line, or text that is not ASCII, goes as encoded words.
    if (!IsAscii(t) || name.size() + 1 + pieces.front().size() > kLongestLine || AnyLonger(pieces, kLongestLine))
        return Fold(name, Blanked(EncodedWords(t)));
    return Fold(name, pieces);
}

std::string AddressField(const std::string& name, const std::string& list)
{
    std::vector<std::string> pieces;
    for (const std::string& item : SplitAddressList(Clean(list))) {
        const std::string n = Clean(RecipientName(item)), a = Clean(RecipientAddress(item));
        if (!pieces.empty())
            pieces.back() += ",";
        if (n.empty()) {
            pieces.push_back(" " + a);
            continue;
        }
        // A quoted name may be cut at its blanks; RFC 2047 readers would join encoded words
        // of a name where others put blanks between them, so only a name that is not ASCII,
        // or holds a word too long for a line, goes as encoded words.
        std::vector<std::string> words = BlankCut(QuotedString(n));
        if (!IsAscii(n) || AnyLonger(words, kLongestLine - 1))
            words = Blanked(EncodedWords(n));
        pieces.insert(pieces.end(), words.begin(), words.end());
        pieces.push_back(" <" + a + ">");
    }
    return Fold(name, pieces);
}

std::string Date(std::time_t when)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    localtime_r(&when, &t);
    const long offset = t.tm_gmtoff / 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[t.tm_wday], t.tm_mday,
                  months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, offset < 0 ? '-' : '+',
                  std::labs(offset) / 60, std::labs(offset) % 60);
    return buf;
}

std::vector<std::string> Headers(const Message& m, std::time_t when, const std::string& idSeed)
{
    const std::string from = Clean(m.FromAddress);
    const size_t at = from.rfind('@');
    std::string domain = at == std::string::npos ? "" : from.substr(at + 1);
    // A message id cannot be folded: only a plain host name of the sender's is taken in.
    const bool plainHost = domain.size() <= 253 && std::all_of(domain.begin(), domain.end(), [](char c) {
                               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
                           });
    if (domain.empty() || !plainHost)
        domain = "localhost";
    std::string sender = from;
    if (!m.FromName.empty())
        sender = QuotedString(Clean(m.FromName)) + " <" + from + ">";
    return {
        AddressField("From", sender),
        AddressField("To", m.ToAddr),
        TextField("Subject", m.Subject),
        "Date: " + Date(when),
        "Message-ID: <" + idSeed + "." + std::to_string(static_cast<long long>(when)) + "@" + domain + ">",
        "MIME-Version: 1.0",
    };
}

std::string CrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ContentType(const std::string& path)
{
    static const struct {
        const char* ext;
        const char* type;
    } types[] = {
        {"png", "image/png"},   {"jpg", "image/jpeg"},      {"jpeg", "image/jpeg"},     {"gif", "image/gif"},
        {"bmp", "image/bmp"},   {"tif", "image/tiff"},      {"tiff", "image/tiff"},     {"webp", "image/webp"},
        {"pdf", "application/pdf"}, {"txt", "text/plain"},  {"zip", "application/zip"}, {"avi", "video/x-msvideo"},
        {"mp4", "video/mp4"},   {"webm", "video/webm"},     {"mkv", "video/x-matroska"},
    };
    const std::string name = BaseName(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        const std::string ext = Lower(name.substr(dot + 1));
        for (const auto& t : types)
            if (ext == t.ext)
                return t.type;
    }
    return "application/octet-stream";
}

std::string AttachmentDisposition(const std::string& path)
{
    const std::string name = Clean(BaseName(path));
    const bool ascii = IsAscii(name);
    std::string value;  // quoted pairs for a quoted-string, else RFC 2231's percent escapes
    std::vector<size_t> cuts;  // where value may be cut without splitting an escape
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : name) {
        cuts.push_back(value.size());
        if (ascii) {
            if (c == '"' || c == '\\')
                value += '\\';
            value += char(c);
        } else if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            value += char(c);
        } else {
            value += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    cuts.push_back(value.size());
    const std::string whole = ascii ? "filename=\"" + value + "\"" : "filename*=UTF-8''" + value;
    const std::string field = Fold("Content-Disposition", {" attachment;", " " + whole});
    if (LongestLine(field) <= kFoldAt)
        return field;
    // Numbered pieces of the parameter (RFC 2231), each on a line of its own.
    constexpr size_t kPiece = 50;
    std::vector<std::string> pieces{" attachment;"};
    size_t from = 0;
    for (int n = 0; from < value.size(); ++n) {
        size_t to = from;
        for (const size_t cut : cuts)
            if (cut > from && cut - from <= kPiece)
                to = cut;
        const std::string part = value.substr(from, to - from);
        const std::string key = " filename*" + std::to_string(n);
        if (ascii)
            pieces.push_back(key + "=\"" + part + "\"");
        else
            pieces.push_back(key + "*=" + (n == 0 ? "UTF-8''" : "") + part);
        from = to;
    }
    for (size_t i = 1; i + 1 < pieces.size(); ++i)
        pieces[i] += ";";
    return Fold("Content-Disposition", pieces);
}

}  // namespace mailmsg
