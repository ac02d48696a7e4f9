#include "output/EmailTarget.h"

#include "platform/net/MailMessage.h"
#include "platform/system/CommandLine.h"

#include <string>
#include <string_view>

namespace email {

namespace {

std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

// Into a new text: replacing in place moves the rest of a long message at each match.
std::string ReplaceAll(const std::string& s, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, start)) {
        out.append(s, start, at - start);
        out += to;
        start = at + from.size();
    }
    out.append(s, start, std::string::npos);
    return out;
}

enum class Token { Subject, Body, Files, File, FromEmail, FromName, From, ToName, ToEmail, To, Host, Port, Username,
                   Password, AppDir };

// In the order a position is tried: the longer of two tokens sharing a start comes first.
constexpr struct {
    std::string_view text;
    Token token;
} kTokens[] = {
    {"%subject%", Token::Subject},   {"%body%", Token::Body},         {"%files%", Token::Files},
    {"%file%", Token::File},         {"%fromemail%", Token::FromEmail}, {"%fromname%", Token::FromName},
    {"%from%", Token::From},         {"%toname%", Token::ToName},     {"%toemail%", Token::ToEmail},
    {"%to%", Token::To},             {"%host%", Token::Host},         {"%port%", Token::Port},
    {"%username%", Token::Username}, {"%password%", Token::Password}, {"%appdir%", Token::AppDir},
};

std::string Value(Token t, const TMailerValues& v)
{
    switch (t) {
        case Token::Subject: return v.Subject.str();
        case Token::Body: return v.Body.str();
        case Token::Files: {
            std::string joined;
            for (const AnsiString& f : v.Files)
                joined += (joined.empty() ? "" : " ") + f.str();
            return joined;
        }
        case Token::File: return v.File.str();
        case Token::FromEmail: return v.FromEmail.str();
        case Token::FromName: return v.FromName.str();
        // A name is one name to the mailer too: one holding a comma or a quote is quoted.
        case Token::From: return mailmsg::Phrase(v.FromName.str()) + " <" + v.FromEmail.str() + ">";
        case Token::ToName: return v.ToName.str();
        case Token::ToEmail: return v.ToEmail.str();
        case Token::To: return mailmsg::Phrase(v.ToName.str()) + " <" + v.ToEmail.str() + ">";
        case Token::Host: return v.Host.str();
        case Token::Port: return v.Port.str();
        case Token::Username: return v.Username.str();
        case Token::Password: return v.Password.str();
        case Token::AppDir: return v.AppDir.str();
    }
    return "";
}

std::string Finish(const std::string& arg)
{
    return ReplaceAll(ReplaceAll(arg, "\r", ""), "\n", "\\n");
}

}  // namespace

TEmailTarget ParseTargetLine(const AnsiString& line)
{
    TEmailTarget t;
    const std::string& s = line.str();
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find('|', start);
        if (end == std::string::npos)
            end = s.size();
        const std::string_view field(s.data() + start, end - start);
        const size_t eq = field.find('=');
        const std::string key = Trim(field.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? "" : Trim(field.substr(eq + 1));
        if (key == "toname")
            t.Name = value;
        else if (key == "toemail")
            t.Address = value;
        else if (key == "subject")
            t.Subject = value;
        else if (key == "message")
            t.Message = value;
        else if (key == "tobcc")
            t.Bcc = value;
        start = end + 1;
    }
    return t;
}

AnsiString UnescapeMessage(const AnsiString& message)
{
    return ReplaceAll(ReplaceAll(message.str(), "\\r", "\r"), "\\n", "\n");
}

AnsiString EscapeMessage(const AnsiString& message)
{
    return ReplaceAll(ReplaceAll(message.str(), "\r", "\\r"), "\n", "\\n");
}

AnsiString Recipient(const AnsiString& name, const AnsiString& address)
{
    // Quoted as RFC 5322 asks, so that the line is read back as this one name and address.
    return name.IsEmpty() ? address : AnsiString(mailmsg::QuotedString(name.str()) + " <" + address.str() + ">");
}

AnsiString TargetCaption(const AnsiString& line)
{
    const TEmailTarget t = ParseTargetLine(line);
    if (t.Name.IsEmpty() && t.Address.IsEmpty())
        return "";
    AnsiString caption = t.Name.IsEmpty() ? t.Address : t.Name + " <" + t.Address + ">";
    if (!t.Subject.IsEmpty())
        caption += " (\"" + t.Subject + "\")";
    return caption;
}

std::vector<AnsiString> MailerArguments(const AnsiString& templ, const TMailerValues& values,
                                        const std::function<AnsiString(const AnsiString&)>& expand)
{
    std::vector<AnsiString> out;
    for (const AnsiString& piece : SplitCommandLineArgs(templ)) {
        const std::string& text = piece.str();
        if (text == "%files%") {
            for (const AnsiString& f : values.Files)
                out.push_back(Finish(f.str()));
            continue;
        }
        std::string arg, between;
        for (size_t i = 0; i < text.size();) {
            bool matched = false;
            for (const auto& t : kTokens) {
                if (text.compare(i, t.text.size(), t.text) == 0) {
                    if (!between.empty())
                        arg += expand(between).str();
                    between.clear();
                    arg += Value(t.token, values);
                    i += t.text.size();
                    matched = true;
                    break;
                }
            }
            if (!matched)
                between += text[i++];
        }
        if (!between.empty())
            arg += expand(between).str();
        out.push_back(Finish(std::move(arg)));
    }
    return out;
}

}  // namespace email
