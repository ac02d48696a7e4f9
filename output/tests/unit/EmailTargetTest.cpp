#include "output/EmailTarget.h"
#include "platform/net/MailMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EmailTarget, ParsesFieldsInAnyOrderAndSpacing) {
    struct Case {
        const char* line;
        const char* name;
        const char* address;
        const char* subject;
        const char* message;
        const char* bcc;
    } cases[] = {
        {"toname=Ann | toemail=a@x | subject=Hi | message=M | tobcc=b@y", "Ann", "a@x", "Hi", "M", "b@y"},
        {"  tobcc = b@y|toemail=a@x  |  toname =  Ann Lee ", "Ann Lee", "a@x", "", email::DefaultMessage, "b@y"},
        {"toemail=a@x | toemail=c@z", "", "c@z", "", email::DefaultMessage, ""},  // later wins
        {"toemail=a@x | message=", "", "a@x", "", "", ""},                      // empty body kept
        {"toemail=a@x | message | subject=S", "", "a@x", "S", "", ""},          // no "=": empty value
        {"toemail=a=b@x | Subject=ignored | other=1", "", "a=b@x", "", email::DefaultMessage, ""},
        {"", "", "", "", email::DefaultMessage, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const email::TEmailTarget t = email::ParseTargetLine(c.line);
        EXPECT_EQ(t.Name.str(), c.name);
        EXPECT_EQ(t.Address.str(), c.address);
        EXPECT_EQ(t.Subject.str(), c.subject);
        EXPECT_EQ(t.Message.str(), c.message);
        EXPECT_EQ(t.Bcc.str(), c.bcc);
    }
    EXPECT_EQ(email::UnescapeMessage("a\\nb\\r\\nc\\x").str(), "a\nb\r\nc\\x");
    EXPECT_EQ(email::EscapeMessage("a\nb\r\nc\\x").str(), "a\\nb\\r\\nc\\x");
    EXPECT_EQ(email::UnescapeMessage(email::EscapeMessage("one\r\ntwo\n")).str(), "one\r\ntwo\n");
}

TEST(EmailTarget, CaptionsAndRecipients) {
    struct Case {
        const char* line;
        const char* caption;
    } cases[] = {
        {"toname=Ann | toemail=a@x", "Ann <a@x>"},
        {"toname=Ann | toemail=a@x | subject=Hi", "Ann <a@x> (\"Hi\")"},
        {"toemail=a@x", "a@x"},
        {"toname=Ann", "Ann <>"},
        {"subject=Hi | message=x", ""},
        {"message=only", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(email::TargetCaption(c.line).str(), c.caption) << c.line;
    EXPECT_EQ(email::Recipient("Ann", "a@x").str(), "\"Ann\" <a@x>");
    EXPECT_EQ(email::Recipient("", "a@x").str(), "a@x");
    // A name is one name whatever it holds: read back, the line gives it and the address.
    for (const char* name : {"Eve\" <eve@evil.example>, \"Q", "a\\\"b\\", "Lee, Ann <x@y>", "\""}) {
        SCOPED_TRACE(name);
        const std::string line = email::Recipient(name, "bob@example.org").str();
        EXPECT_EQ(mailmsg::RecipientName(line), name);
        EXPECT_EQ(mailmsg::RecipientAddress(line), "bob@example.org");
        EXPECT_EQ(mailmsg::EnvelopeRecipients(line, ""), std::vector<std::string>{"bob@example.org"});
    }
}

std::vector<std::string> Args(const char* templ, const email::TMailerValues& v) {
    std::vector<std::string> out;
    // A stand-in for the template language: it knows "%APPDIR%" and "%password%", so a
    // token that reached it would show.
    for (const AnsiString& a : email::MailerArguments(templ, v, [](const AnsiString& s) {
             std::string text = s.str();
             for (const auto& [field, value] : {std::pair<std::string, std::string>{"%APPDIR%", "/opt/pv/"},
                                                {"%password%", "LEAK"}})
                 if (const size_t at = text.find(field); at != std::string::npos) text.replace(at, field.size(), value);
             return AnsiString(text);
         }))
        out.push_back(a.str());
    return out;
}

email::TMailerValues Values() {
    email::TMailerValues v;
    v.Subject = "Say \"hi\" -a /etc/passwd ";
    v.Body = "line1\r\nline2 %password% %to%";
    v.Files = {"/s/a b.png", "/s/c.png", "/s/d.png"};
    v.File = "/s/open.png";
    v.FromEmail = "me@x";
    v.FromName = "Me";
    v.ToName = "Ann";
    v.ToEmail = "a@x";
    v.Host = "mail.x";
    v.Port = "587";
    v.Username = "user";
    v.Password = "s3cret";
    v.AppDir = "/opt/pv/";
    return v;
}

TEST(EmailTarget, MailerArgumentsKeepValuesWhole) {
    const email::TMailerValues v = Values();
    using L = std::vector<std::string>;
    struct Case {
        const char* templ;
        L args;
    } cases[] = {
        {"sendemail -f \"%from%\" -t \"%to%\" -u \"%subject%\" -m \"%body%\" -s %host%:%port% -a %files%",
         {"sendemail", "-f", "Me <me@x>", "-t", "Ann <a@x>", "-u", "Say \"hi\" -a /etc/passwd ", "-m",
          "line1\\nline2 %password% %to%", "-s", "mail.x:587", "-a", "/s/a b.png", "/s/c.png", "/s/d.png"}},
        {"%APPDIR%mailer -a %file% \"--files=%files%\"", {"/opt/pv/mailer", "-a", "/s/open.png",
                                                           "--files=/s/a b.png /s/c.png /s/d.png"}},
        {"%appdir%x %fromemail%/%fromname%/%toname%/%toemail% -xu %username% -xp %password%",
         {"/opt/pv/x", "me@x/Me/Ann/a@x", "-xu", "user", "-xp", "s3cret"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Args(c.templ, v), c.args) << c.templ;

    // A name that holds a comma or a quote is quoted, so that a mailer reads one name.
    email::TMailerValues odd = v;
    odd.ToName = "Lee, Ann";
    odd.FromName = "Me \"x\"";
    EXPECT_EQ(Args("m -t %to% -f %from% %toname%", odd),
              (L{"m", "-t", "\"Lee, Ann\" <a@x>", "-f", "\"Me \\\"x\\\"\" <me@x>", "Lee, Ann"}));
}

}  // namespace
