#pragma once
// E-mail target lines ("toname=Ann | toemail=a@x | subject=Hi | message=..\r\n.. | tobcc=..")
// and the argument list of the command-line mailer. Free of forms, so they are tested alone.

#include "platform/core/AnsiString.h"

#include <functional>
#include <vector>

namespace email {

// The body of a target without "message=": the escapes already turned into CR LF.
inline constexpr const char* DefaultMessage = "Please see attached screenshot(s).\r\n--\r\n%comments%";

struct TEmailTarget {
    AnsiString Name, Address, Subject, Bcc;
    AnsiString Message = DefaultMessage;  // escapes of the line not yet turned
};

// Fields split at "|", each trimmed, key and value split at the first "=" and trimmed; a
// field without "=" is a key with an empty value; unknown keys are ignored and a later field
// wins. The subject stays empty when the line has none.
TEmailTarget ParseTargetLine(const AnsiString& line);
// "\r" and "\n" (backslash, letter) as CR and LF.
AnsiString UnescapeMessage(const AnsiString& message);
// CR and LF as "\r" and "\n", for the message of a target line.
AnsiString EscapeMessage(const AnsiString& message);
// Name " <" address ">" (or the address alone), then ` ("subject")` when the line has one;
// empty for a line with neither name nor address.
AnsiString TargetCaption(const AnsiString& line);
// "Ann" <a@x> when there is a name (a quote or backslash in it escaped), else the address.
AnsiString Recipient(const AnsiString& name, const AnsiString& address);

struct TMailerValues {
    AnsiString Subject, Body;
    std::vector<AnsiString> Files;  // the attachments
    AnsiString File;                // the open image
    AnsiString FromEmail, FromName, ToName, ToEmail, Host, Port, Username, Password, AppDir;
};

// The mailer's program and arguments from the template: split first (Windows quoting
// rules), then in each argument the tokens found in the template's own text take their
// values as they are (never searched or split again) while the text between them goes
// through expand (the file-name template language); "%files%" alone is one argument per
// file, within a longer argument the paths joined by blanks. CR is removed and LF written
// as backslash-n. Empty when the template names nothing.
std::vector<AnsiString> MailerArguments(const AnsiString& templ, const TMailerValues& values,
                                        const std::function<AnsiString(const AnsiString&)>& expand);

}  // namespace email
