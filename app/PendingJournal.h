#pragma once
// The journal of members that are not built yet. A member whose Part is still to come
// stands in a file named *Pending.cpp: it takes its "nothing happened" path, writes its
// call and arguments here, and a member that answers a question takes the answer a test
// has set, else the "nothing happened" answer. Tests read the journal to see which later
// members the built Parts reach, and in which order; a test can also make a placeholder
// raise, to follow a failure through the calling code. GUI thread only.
//
//   void TMainForm::LoadSettings() { pending::Record("TMainForm::LoadSettings"); }
//   bool TMainForm::IsMainWindowHidden() {
//       pending::Record("TMainForm::IsMainWindowHidden");
//       return pending::Answer("TMainForm::IsMainWindowHidden", !Visible());
//   }

#include "platform/core/AnsiString.h"

#include <string>
#include <vector>

class TObject;

namespace pending {

struct Call {
    std::string Member;     // "TMainForm::LoadSettings"
    std::string Arguments;  // the arguments as text, joined by ", "
};

// Writes one call. When a test asked this member to fail, raises the test's exception after
// writing the call.
void RecordText(const char* member, std::string arguments);

inline std::string ArgumentText(const AnsiString& v) { return "\"" + v.str() + "\""; }
inline std::string ArgumentText(const std::string& v) { return "\"" + v + "\""; }
inline std::string ArgumentText(const char* v) { return "\"" + std::string(v ? v : "") + "\""; }
inline std::string ArgumentText(bool v) { return v ? "true" : "false"; }
inline std::string ArgumentText(int v) { return std::to_string(v); }
inline std::string ArgumentText(double v) { return std::to_string(v); }
// Objects by their component name (or "nil").
std::string ArgumentText(const TObject* v);

template <class... A>
void Record(const char* member, const A&... args) {
    std::string text;
    ((text += (text.empty() ? "" : ", ") + ArgumentText(args)), ...);
    RecordText(member, std::move(text));
}

const std::vector<Call>& Calls();
// The members called, in order.
std::vector<std::string> Members();
// Whether the member was called, and with which arguments the last time.
bool WasCalled(const std::string& member);
std::string LastArguments(const std::string& member);
void ClearCalls();

// The answer a test set for the member, else nothingHappened.
bool Answer(const char* member, bool nothingHappened);
int Answer(const char* member, int nothingHappened);
void SetAnswer(const std::string& member, bool value);
void SetAnswer(const std::string& member, int value);
// The next call of the member raises Exception(message), or with classLibrary false an
// exception that is not the class library's (std::runtime_error).
void SetFailure(const std::string& member, const std::string& message, bool classLibrary = true);
// Forgets the calls, the answers and the failures.
void Reset();

}  // namespace pending
