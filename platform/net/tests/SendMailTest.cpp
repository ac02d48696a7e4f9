#include "platform/net/acSendMail.h"
#include "platform/net/HttpClient.h"
#include "platform/net/MailMessage.h"
#include "platform/net/tests/ScriptedSmtpServer.h"

#include "platform/core/Strings.h"
#include "platform/core/Threads.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The aiosmtpd fixture script, as a process of the test.
class SmtpServer {
public:
    SmtpServer(const fs::path& dir, const std::string& options) : portFile_(dir / "port"), log_(dir / "log")
    {
        fs::create_directories(dir);
        const std::string run = "/usr/bin/python3 '" PICTAVO_NET_TEST_DIR "/smtp_server.py' '" + portFile_.string() +
                                "' '" + log_.string() + "' " + options + " 2>'" + (dir / "stderr").string() + "'";
        stdin_ = ::popen(run.c_str(), "w");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (stdin_ && !fs::exists(portFile_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        port_ = std::atoi(ScratchDir::Read(portFile_).c_str());
    }
    ~SmtpServer()
    {
        if (stdin_)
            ::pclose(stdin_);
    }
    int Port() const { return port_; }
    std::string Log() const { return fs::exists(log_) ? ScratchDir::Read(log_) : ""; }
    // A piece of the n-th message the server received: "eml", "subject", "body",
    // "1.name", "1.att", ...
    std::string Message(int n, const std::string& piece) const
    {
        const fs::path p = log_.string() + "." + std::to_string(n) + "." + piece;
        return fs::exists(p) ? ScratchDir::Read(p) : "<missing " + p.filename().string() + ">";
    }

private:
    fs::path portFile_, log_;
    FILE* stdin_ = nullptr;
    int port_ = 0;
};

class SendMailTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(NetGlobalInit());
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        certs = new ScratchDir;
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                 " -addext subjectAltName=IP:127.0.0.1 -keyout '" + Cert("key.pem") +
                                 "' -out '" + Cert("cert.pem") + "' >/dev/null 2>&1";
        haveTools = std::system(make.c_str()) == 0 && std::system("/usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null") == 0;
    }
    static void TearDownTestSuite()
    {
        delete certs;
        certs = nullptr;
    }
    static std::string Cert(const std::string& name) { return certs->File(name); }
    static std::string Tls() { return "--cert '" + Cert("cert.pem") + "' --key '" + Cert("key.pem") + "'"; }

    void SetUp() override
    {
        if (!haveTools)
            GTEST_SKIP() << "openssl or python3-aiosmtpd is not installed";
        mail = new TacSendMail(nullptr);
        mail->SMTPHost = "127.0.0.1";
        mail->ToAddr = "\"Ann\" <a@x>";
        mail->MsgSubject = "Screenshots";
        mail->MsgBody = "Hello";
        mail->FromAddress = "me@example.org";
        mail->FromName = "Me";
        mail->TestCAFile = Cert("cert.pem");
        auto note = [this](const char* what) { return TNotifyEvent::FromFunction([this, what](TObject*) { events += what; events += ";"; }); };
        mail->OnSuccess = note("success");
        mail->OnAnyError = note("error");
        mail->OnHostUnreachable = note("unreachable");
        mail->OnWaitTimeoutExpired = note("timeout");
        mail->OnAborted = note("aborted");
        mail->OnConnLost = note("lost");
        mail->OnSMTPError = TacSmtpErrorEvent::FromFunction([this](TObject*, const AnsiString& text, int code) {
            events += "smtp " + std::to_string(code) + " " + text.str() + ";";
        });
        mail->OnProgress = TacSmtpProgressEvent::FromFunction([this](TObject*, int percent, int64_t) { lastPercent = percent; });
    }
    void TearDown() override { delete mail; }

    // Runs the queued events until n terminal events have arrived.
    std::string Wait(int n = 1)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto count = [this] { return int(std::count(events.begin(), events.end(), ';')); };
        while (count() < n && std::chrono::steady_clock::now() < deadline)
            CheckSynchronize(50);
        // Anything beyond the expected events would be a second terminal event.
        CheckSynchronize(100);
        return events;
    }

    static ScratchDir* certs;
    static bool haveTools;
    ScratchDir dir;
    TacSendMail* mail = nullptr;
    std::string events;
    int lastPercent = -1;
};

ScratchDir* SendMailTest::certs = nullptr;
bool SendMailTest::haveTools = false;

TEST_F(SendMailTest, DeliversTheMessageWithBccOnlyInTheEnvelope) {
    SmtpServer server(dir.File("srv"), Tls());
    ASSERT_GT(server.Port(), 0);
    mail->SMTPPort = server.Port();
    mail->ToBCC = "b@y; c@z ,";
    mail->MsgSubject = "Grüße \"quoted\"";
    mail->MsgBody = "line one\nline two – ü";
    const fs::path png = dir.File("shot.png"), named = dir.File("Bild ä.jpg");
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += char(i * 7);
    ScratchDir::Write(png, bytes);
    ScratchDir::Write(named, "jpeg");
    mail->Attach()->Add(png.string().c_str());
    mail->Attach()->Add(named.string().c_str());
    mail->Send();
    EXPECT_EQ(Wait(), "success;");
    EXPECT_EQ(lastPercent, 100);

    const std::string log = server.Log();
    EXPECT_NE(log.find("message 1 tls=1 from=me@example.org rcpt=a@x,b@y,c@z"), std::string::npos) << log;
    const std::string eml = server.Message(1, "eml");
    EXPECT_NE(eml.find("To: \"Ann\" <a@x>\r\n"), std::string::npos) << eml;
    EXPECT_NE(eml.find("From: \"Me\" <me@example.org>\r\n"), std::string::npos) << eml;
    EXPECT_NE(eml.find("Subject: =?UTF-8?B?"), std::string::npos) << eml;
    EXPECT_NE(eml.find("Message-ID: <"), std::string::npos);
    EXPECT_NE(eml.find("Date: "), std::string::npos);
    EXPECT_EQ(eml.find("Bcc"), std::string::npos);
    EXPECT_EQ(eml.find("b@y"), std::string::npos);
    EXPECT_EQ(server.Message(1, "subject"), "Grüße \"quoted\"");
    EXPECT_EQ(server.Message(1, "body"), "line one\r\nline two – ü");
    EXPECT_EQ(server.Message(1, "1.name"), "shot.png");
    EXPECT_EQ(server.Message(1, "1.att"), bytes);
    EXPECT_EQ(server.Message(1, "2.name"), "Bild ä.jpg");
    EXPECT_EQ(server.Message(1, "2.att"), "jpeg");
    EXPECT_NE(eml.find("Content-Type: image/png"), std::string::npos);
}

// A name is one name however it is written: the mail goes to the addresses given, and a
// mail program reads the headers back as those names and addresses.
TEST_F(SendMailTest, ANameHoldingQuotesOrCommasAddsNoRecipient) {
    SmtpServer server(dir.File("srv"), Tls());
    ASSERT_GT(server.Port(), 0);
    mail->SMTPPort = server.Port();
    const std::string eve = "Eve\" <eve@evil.example>, \"Q";
    mail->ToAddr = (mailmsg::QuotedString(eve) + " <bob@example.org>").c_str();
    mail->FromName = "Mallory\" <m@evil.example>, \\\"";
    mail->ToBCC = "\"Smith, Jo; \\\"x\" <jo@example.org>; <c@example.org>, \"<d@evil.example>\" <d@example.org>";
    mail->Send();
    EXPECT_EQ(Wait(), "success;");
    EXPECT_NE(server.Log().find("rcpt=bob@example.org,jo@example.org,c@example.org,d@example.org\n"),
              std::string::npos)
        << server.Log();
    EXPECT_EQ(server.Message(1, "to"), eve + "|bob@example.org");
    EXPECT_EQ(server.Message(1, "from"), "Mallory\" <m@evil.example>, \\\"|me@example.org");
}

// The login crosses the network only inside TLS; without a password no AUTH is sent.
TEST_F(SendMailTest, LogsInOnlyAfterStartTls) {
    {
        SmtpServer server(dir.File("tls"), Tls() + " --auth me:s3cret");
        mail->SMTPPort = server.Port();
        mail->Authentication = {true, "me", "s3cret"};
        mail->Send();
        EXPECT_EQ(Wait(), "success;");
        EXPECT_EQ(server.Log().rfind("auth tls=1 ok=1\nmessage 1 tls=1", 0), 0u) << server.Log();
    }
    {
        events.clear();
        SmtpServer server(dir.File("nopass"), Tls() + " --auth me:s3cret");
        mail->SMTPPort = server.Port();
        mail->Authentication = {false, "me", ""};
        mail->Send();
        EXPECT_EQ(Wait(), "success;");
        EXPECT_EQ(server.Log().find("auth"), std::string::npos) << server.Log();
    }
    {
        events.clear();
        SmtpServer server(dir.File("plain"), "--auth me:s3cret");
        mail->SMTPPort = server.Port();
        mail->Authentication = {true, "me", "s3cret"};
        mail->Send();
        EXPECT_EQ(Wait(), "error;");
        EXPECT_EQ(server.Log(), "") << "nothing reached a server without TLS";
        EXPECT_EQ(mail->ErrorReason, "The server offers no encryption (STARTTLS), so the password was not sent to it.");
    }
}

TEST_F(SendMailTest, SendsWithoutLoginOverAPlainConnection) {
    SmtpServer server(dir.File("srv"), "");
    mail->SMTPPort = server.Port();
    mail->Send();
    EXPECT_EQ(Wait(), "success;");
    EXPECT_NE(server.Log().find("message 1 tls=0"), std::string::npos) << server.Log();
}

// Each failure ends with exactly one event, the one that names it.
TEST_F(SendMailTest, EachFailureEndsWithItsOneEvent) {
    int closedPort;
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        closedPort = ntohs(addr.sin_port);
        ::close(s);
    }
    mail->SMTPPort = closedPort;
    mail->Send();
    EXPECT_EQ(Wait(), "unreachable;");

    events.clear();
    SmtpServer server(dir.File("srv"), Tls() + " --reject nobody@x");
    mail->SMTPPort = server.Port();
    mail->ToAddr = "nobody@x";
    mail->Send();
    EXPECT_EQ(Wait(), "smtp 550 5.1.1 No such user here;");

    events.clear();
    mail->ToAddr = "a@x";
    mail->TestCAFile = "";  // the test's own certificate is not trusted by the system
    mail->Authentication = {true, "me", "pw"};
    mail->Send();
    EXPECT_EQ(Wait(), "error;");
    EXPECT_EQ(mail->ErrorReason, "The server's certificate could not be verified, so nothing was sent to it.");

    events.clear();
    mail->Attach()->Add(dir.File("missing.png").c_str());
    mail->Send();
    EXPECT_EQ(Wait(), "error;");
    EXPECT_EQ(mail->ErrorReason, "") << "no reason the client can tell";
}

// A second Send while the first is still queued refills the fields; both arrive as they
// were when sent.
TEST_F(SendMailTest, QueuedSendsKeepTheirOwnFields) {
    SmtpServer server(dir.File("srv"), Tls());
    mail->SMTPPort = server.Port();
    mail->MsgSubject = "first";
    mail->ToAddr = "one@x";
    mail->Send();
    mail->MsgSubject = "second";
    mail->ToAddr = "two@x";
    mail->Send();
    EXPECT_EQ(Wait(2), "success;success;");
    EXPECT_EQ(server.Message(1, "subject"), "first");
    EXPECT_EQ(server.Message(2, "subject"), "second");
    const std::string log = server.Log();
    EXPECT_NE(log.find("message 1 tls=1 from=me@example.org rcpt=one@x\n"), std::string::npos) << log;
    EXPECT_NE(log.find("message 2 tls=1 from=me@example.org rcpt=two@x\n"), std::string::npos) << log;
}

TEST_F(SendMailTest, AbortEndsQueuedSendsAborted) {
    SmtpServer server(dir.File("srv"), Tls());
    mail->SMTPPort = server.Port();
    mail->Send();
    mail->Send();
    mail->Abort();
    const std::string got = Wait(2);
    EXPECT_EQ(std::count(got.begin(), got.end(), ';'), 2) << got;
    EXPECT_NE(got.find("aborted;"), std::string::npos) << got;
}

TEST_F(SendMailTest, ImplicitTlsOnPort465) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(465);
    const bool free = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);
    if (!free)
        GTEST_SKIP() << "port 465 is taken or may not be bound";
    SmtpServer server(dir.File("srv"), Tls() + " --implicit --port 465 --auth me:pw");
    ASSERT_EQ(server.Port(), 465);
    mail->SMTPPort = 465;
    mail->Authentication = {true, "me", "pw"};
    mail->Send();
    EXPECT_EQ(Wait(), "success;");
    EXPECT_NE(server.Log().find("auth tls=1 ok=1"), std::string::npos) << server.Log();
    EXPECT_NE(server.Log().find("message 1 tls=1"), std::string::npos) << server.Log();
}

// Every header line the program writes is folded, so that a server that counts the octets of
// a line (this one refuses more than 998) takes the mail, and a mail program reads each
// field back as it was given: a long subject of words, one long word, a long sender's name, a
// long list of recipients, long file names.
TEST_F(SendMailTest, LongHeadersAreFoldedAndReadBackAsGiven) {
    SmtpServer server(dir.File("srv"), Tls());
    ASSERT_GT(server.Port(), 0);
    mail->SMTPPort = server.Port();
    std::string words;
    while (words.size() < 10000)
        words += "screenshot" + std::to_string(words.size()) + " ";
    words.pop_back();
    const std::string oneWord(10009, 'x');
    std::string to, received;
    for (int i = 0; i < 40; ++i) {
        to += (i ? ", " : "") + std::string("reader") + std::to_string(i) + "@example.org";
        received += (i ? "\n" : "") + std::string("|reader") + std::to_string(i) + "@example.org";
    }
    mail->ToAddr = to.c_str();
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "Name" + std::to_string(i) + (i < 39 ? " " : "");
    mail->FromName = longName.c_str();
    const std::string ascii = std::string(250, 'a') + ".png", other = std::string(120, 'a') + "ä.png";
    ScratchDir::Write(dir.File(ascii), "png");
    ScratchDir::Write(dir.File(other), "png");
    mail->Attach()->Add(dir.File(ascii).c_str());
    mail->Attach()->Add(dir.File(other).c_str());
    for (const std::string& subject : {words, oneWord}) {
        SCOPED_TRACE(subject.substr(0, 20));
        events.clear();
        mail->MsgSubject = subject.c_str();
        mail->Send();
        ASSERT_EQ(Wait(), "success;") << server.Log();
    }
    for (int n : {1, 2}) {
        const std::string eml = server.Message(n, "eml");
        const std::string head = eml.substr(0, eml.find("\r\n\r\n"));
        size_t start = 0;
        while (start < head.size()) {
            const size_t end = std::min(head.find("\r\n", start), head.size());
            const std::string line = head.substr(start, end - start);
            // libcurl's own line of the parts' boundary is a little longer.
            if (line.rfind("Content-Type: multipart/mixed; boundary=", 0) != 0) {
                EXPECT_LE(line.size(), mailmsg::kFoldAt) << line;
            }
            EXPECT_LE(line.size(), mailmsg::kLongestLine) << line;
            start = end + 2;
        }
        EXPECT_EQ(server.Message(n, "to"), received);
        EXPECT_EQ(server.Message(n, "from"), longName + "|me@example.org");
        EXPECT_EQ(server.Message(n, "1.name"), ascii);
        EXPECT_EQ(server.Message(n, "2.name"), other);
    }
    EXPECT_EQ(server.Message(1, "subject"), words);
    EXPECT_EQ(server.Message(2, "subject"), oneWord);
    EXPECT_NE(server.Log().find("rcpt=reader0@example.org,reader1@example.org"), std::string::npos) << server.Log();
}

// A send given up cuts the connection at once, wherever the server keeps it waiting: before
// its greeting, or while it does not read the message. (The client's own time-outs are set
// far beyond the test's bound.)
TEST_F(SendMailTest, GivingUpCutsAServerThatKeepsTheSendWaiting) {
    using Script = nettest::ScriptedSmtpServer::Script;
    const fs::path big = dir.File("big.png");
    ScratchDir::Write(big, std::string(8 << 20, 'p'));
    for (const Script script : {Script::Silent, Script::StallData}) {
        SCOPED_TRACE(script == Script::Silent ? "silent" : "not reading the message");
        events.clear();
        nettest::ScriptedSmtpServer server(script);
        mail->SMTPPort = server.Port();
        mail->ConnectTimeoutMs = mail->WaitTimeoutMs = 600000;
        mail->Attach()->Clear();
        if (script == Script::StallData)
            mail->Attach()->Add(big.string().c_str());
        mail->Send();
        ASSERT_TRUE(server.WaitForConnection(std::chrono::seconds(30)));
        if (script == Script::StallData) {
            ASSERT_TRUE(server.WaitForData(std::chrono::seconds(30)));
        }
        EXPECT_TRUE(mail->GiveUp(30000)) << "the send still runs";
        EXPECT_EQ(Wait(), "aborted;");
    }
}

// Once the server has taken the message it is sent, whatever the server does after that: a
// server that never answers the goodbye holds neither the success nor the end of the client,
// and giving up then makes it no failure.
TEST_F(SendMailTest, AMessageTheServerTookIsSentWhateverFollows) {
    nettest::ScriptedSmtpServer server(nettest::ScriptedSmtpServer::Script::AcceptThenSilent);
    mail->SMTPPort = server.Port();
    mail->ConnectTimeoutMs = mail->WaitTimeoutMs = 600000;
    const int send = mail->Send();
    ASSERT_TRUE(server.WaitForMessage(std::chrono::seconds(30)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!mail->Accepted(send) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(mail->Accepted(send)) << "known before any event runs";
    EXPECT_EQ(Wait(), "success;");
    EXPECT_EQ(mail->LastEnded, send);
    EXPECT_FALSE(mail->Accepted(send)) << "forgotten once its end was told";
    EXPECT_TRUE(mail->GiveUp(30000));
    EXPECT_EQ(Wait(), "success;") << "no second event";
    EXPECT_NE(server.LastMessage().find("Subject: Screenshots\r\n"), std::string::npos) << server.LastMessage();
}

// The pieces of the message as a table.
TEST(MailMessage, RecipientLinesAndHeaders) {
    struct Case {
        const char* line;
        const char* name;
        const char* address;
    } cases[] = {
        {"\"Ann Lee\" <ann@x>", "Ann Lee", "ann@x"},
        {"Bob <bob@x>", "Bob", "bob@x"},
        {"bare@x", "", "bare@x"},
        {"odd@x<", "odd@x", "odd@x<"},
        {"<only@x>", "", "only@x"},
        {"\" <q@x>", "\"", "q@x"},
        // A quoted name holds what it quotes, escaped quotes and angle brackets too.
        {"\"Eve\\\" <eve@evil>, \\\"Q\" <bob@x>", "Eve\" <eve@evil>, \"Q", "bob@x"},
        {" \"a\\\\b, c\" <c@x>", "a\\b, c", "c@x"},
        {"\"<e@evil>\"", "", "\"<e@evil>\""},
        {"\"open <o@x>", "\"open", "o@x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(mailmsg::RecipientName(c.line), c.name);
        EXPECT_EQ(mailmsg::RecipientAddress(c.line), c.address);
    }
    EXPECT_EQ(mailmsg::EnvelopeRecipients("Ann <a@x>", " b@y;;c@z, \"D\" <d@w>"),
              (std::vector<std::string>{"a@x", "b@y", "c@z", "d@w"}));
    EXPECT_EQ(mailmsg::Mailbox("A \"B\"", "a@x"), "\"A \\\"B\\\"\" <a@x>");
    EXPECT_EQ(mailmsg::Mailbox("", "a@x"), "a@x");
    EXPECT_EQ(mailmsg::SplitAddressList("\"x, \\\"; y\" <a@x>;<b@y>, , c <c,d@z>"),
              (std::vector<std::string>{"\"x, \\\"; y\" <a@x>", "<b@y>", "c <c,d@z>"}));
    struct PhraseCase {
        const char* name;
        const char* phrase;
    } phrases[] = {
        {"Ann Lee", "Ann Lee"},         {"Jörg O'Neil", "Jörg O'Neil"},  {"Lee, Ann", "\"Lee, Ann\""},
        {"J. Lee", "\"J. Lee\""},         {"a\"b\\c", "\"a\\\"b\\\\c\""}, {"", ""},
    };
    for (const PhraseCase& c : phrases)
        EXPECT_EQ(mailmsg::Phrase(c.name), c.phrase) << c.name;
    EXPECT_EQ(mailmsg::EncodeWords("Grüße"), "=?UTF-8?B?R3LDvMOfZQ==?=");
    // Long text is cut into words between characters.
    const std::string words = mailmsg::EncodeWords(std::string(40, 'a') + "ééé");
    EXPECT_NE(words.find("\r\n =?UTF-8?B?"), std::string::npos);
    EXPECT_EQ(mailmsg::AttachmentDisposition("/t/a\"b.png"), "Content-Disposition: attachment; filename=\"a\\\"b.png\"");
    EXPECT_EQ(mailmsg::AttachmentDisposition("/t/ä b.png"),
              "Content-Disposition: attachment; filename*=UTF-8''%C3%A4%20b.png");
    EXPECT_EQ(mailmsg::ContentType("/t/X.JPG"), "image/jpeg");
    EXPECT_EQ(mailmsg::ContentType("/t/noext"), "application/octet-stream");
    EXPECT_EQ(mailmsg::CrLf("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");

    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(mailmsg::Date(86400 * 3 + 3661), "Sun, 04 Jan 1970 01:01:01 +0000");
    mailmsg::Message m;
    m.FromAddress = "me@host.org";
    m.FromName = "Me";
    m.ToAddr = "x@y\r\nBcc: evil@z";
    m.Subject = "Hi\r\nBcc: evil@z";
    const std::vector<std::string> headers = mailmsg::Headers(m, 0, "seed");
    for (const std::string& h : headers) {
        // A line break only as a fold: before a blank that continues the field.
        for (size_t at = h.find('\n'); at != std::string::npos; at = h.find('\n', at + 1))
            EXPECT_TRUE(at > 0 && h[at - 1] == '\r' && at + 1 < h.size() && h[at + 1] == ' ') << h;
        EXPECT_EQ(h.find("\nBcc"), std::string::npos) << h;
    }
    EXPECT_EQ(headers[4], "Message-ID: <seed.0@host.org>");
    // A message id cannot be folded: a sender's domain that is no plain host name stays out.
    m.FromAddress = "me@" + std::string(300, 'h') + ".org";
    EXPECT_EQ(mailmsg::Headers(m, 0, "seed")[4], "Message-ID: <seed.0@localhost>");
}

// Folded fields: no line longer than kFoldAt where the text can be cut, none of blanks alone,
// and unfolded (each CR LF taken out) the field as given.
TEST(MailMessage, FoldedFieldsUnfoldToTheirText) {
    const auto lines = [](const std::string& field) {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t end; (end = field.find("\r\n", start)) != std::string::npos; start = end + 2)
            out.push_back(field.substr(start, end - start));
        out.push_back(field.substr(start));
        return out;
    };
    const auto unfolded = [](std::string field) {
        for (size_t at; (at = field.find("\r\n")) != std::string::npos;)
            field.erase(at, 2);
        return field;
    };
    std::string sentence, list;
    for (int i = 0; sentence.size() < 3000; ++i)
        sentence += "word" + std::to_string(i) + (i % 7 ? " " : "    ");
    sentence += "end";
    for (int i = 0; i < 30; ++i)
        list += (i ? ", " : "") + std::string("a") + std::to_string(i) + "@x.org";
    struct Case {
        const char* what;
        std::string field, text;
    } cases[] = {
        {"words", mailmsg::TextField("Subject", sentence), "Subject: " + sentence},
        {"short", mailmsg::TextField("Subject", "Hi there"), "Subject: Hi there"},
        {"list", mailmsg::AddressField("To", list), "To: " + list},
        {"named", mailmsg::AddressField("To", "\"Ann\" <a@x>, b@y"), "To: \"Ann\" <a@x>, b@y"},
        {"long name", mailmsg::AddressField("From", mailmsg::QuotedString(sentence) + " <me@x.org>"),
         "From: " + mailmsg::QuotedString(sentence) + " <me@x.org>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unfolded(c.field), c.text);
        for (const std::string& line : lines(c.field)) {
            EXPECT_LE(line.size(), mailmsg::kFoldAt) << line;
            EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << "a line of blanks alone";
        }
    }
    // What cannot be cut at a blank goes as encoded words, each line within bounds.
    for (const std::string& field :
         {mailmsg::TextField("Subject", std::string(2000, 'z')), mailmsg::TextField("Subject", std::string(700, 'z') + " é"),
          mailmsg::AddressField("From", "\"" + std::string(1200, 'N') + "\" <me@x.org>"),
          mailmsg::AttachmentDisposition("/t/" + std::string(250, 'a') + ".png"),
          mailmsg::AttachmentDisposition("/t/" + std::string(80, 'b') + "ä.png")})
        for (const std::string& line : lines(field))
            EXPECT_LE(line.size(), mailmsg::kFoldAt) << field;
    EXPECT_EQ(mailmsg::AttachmentDisposition("/t/" + std::string(70, 'c') + ".png"),
              "Content-Disposition: attachment;\r\n filename*0=\"" + std::string(50, 'c') + "\";\r\n filename*1=\"" +
                  std::string(20, 'c') + ".png\"");
}

}  // namespace
