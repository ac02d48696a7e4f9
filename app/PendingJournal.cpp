#include "app/PendingJournal.h"

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

#include <map>
#include <stdexcept>

namespace pending {

namespace {

struct Journal {
    std::vector<Call> calls;
    std::map<std::string, int> answers;
    struct Failure {
        std::string message;
        bool classLibrary;
    };
    std::map<std::string, Failure> failures;
};

Journal& J() {
    static Journal journal;
    return journal;
}

}  // namespace

std::string ArgumentText(const TObject* v) {
    if (!v) return "nil";
    if (auto* c = dynamic_cast<const TComponent*>(v); c && !c->Name().IsEmpty()) return c->Name().str();
    return v->ClassName().str();
}

// A program that runs for long keeps only the newer calls.
constexpr size_t kMaxCalls = 10000;

void RecordText(const char* member, std::string arguments) {
    Journal& j = J();
    if (j.calls.size() >= kMaxCalls) j.calls.erase(j.calls.begin(), j.calls.begin() + kMaxCalls / 2);
    j.calls.push_back({member, std::move(arguments)});
    if (auto f = j.failures.find(member); f != j.failures.end()) {
        const Journal::Failure failure = f->second;
        j.failures.erase(f);
        if (!failure.classLibrary) throw std::runtime_error(failure.message);
        throw Exception(failure.message.c_str());
    }
}

const std::vector<Call>& Calls() { return J().calls; }

std::vector<std::string> Members() {
    std::vector<std::string> out;
    for (const Call& c : J().calls) out.push_back(c.Member);
    return out;
}

bool WasCalled(const std::string& member) {
    for (const Call& c : J().calls)
        if (c.Member == member) return true;
    return false;
}

std::string LastArguments(const std::string& member) {
    const auto& calls = J().calls;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->Member == member) return it->Arguments;
    return {};
}

void ClearCalls() { J().calls.clear(); }

bool Answer(const char* member, bool nothingHappened) {
    const auto& answers = J().answers;
    const auto it = answers.find(member);
    return it == answers.end() ? nothingHappened : it->second != 0;
}

int Answer(const char* member, int nothingHappened) {
    const auto& answers = J().answers;
    const auto it = answers.find(member);
    return it == answers.end() ? nothingHappened : it->second;
}

void SetAnswer(const std::string& member, bool value) { J().answers[member] = value ? 1 : 0; }
void SetAnswer(const std::string& member, int value) { J().answers[member] = value; }

void SetFailure(const std::string& member, const std::string& message, bool classLibrary) {
    J().failures[member] = {message, classLibrary};
}

void Reset() {
    Journal& j = J();
    j.calls.clear();
    j.answers.clear();
    j.failures.clear();
}

}  // namespace pending
