#include "platform/ui/testing/DialogScript.h"

#include <deque>

namespace uitest {

namespace {

struct DialogState {
    std::deque<DialogAnswer> answers;
    std::vector<AnsiString> executed;
};

DialogState& D() {
    static DialogState s;
    return s;
}

bool ScriptedDialog(TCommonDialog* dialog) {
    DialogState& s = D();
    s.executed.push_back(dialog->ClassName());
    if (s.answers.empty()) {
        ADD_FAILURE() << "unscripted dialog " << dialog->ClassName() << " (uitest::ScriptDialogs)";
        return false;
    }
    DialogAnswer answer = std::move(s.answers.front());
    s.answers.pop_front();
    return answer ? answer(dialog) : false;
}

class DialogChecks : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        D().answers.clear();
        D().executed.clear();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!D().answers.empty()) ADD_FAILURE() << D().answers.size() << " scripted dialog answer(s) not used";
        D().answers.clear();
    }
};

}  // namespace

void ScriptDialogs(std::vector<DialogAnswer> answers) {
    for (DialogAnswer& a : answers) D().answers.push_back(std::move(a));
}

const std::vector<AnsiString>& ExecutedDialogs() { return D().executed; }

void InstallDialogScript(::testing::TestEventListeners& listeners) {
    SetCommonDialogHandler(&ScriptedDialog);
    listeners.Append(new DialogChecks);
}

}  // namespace uitest
