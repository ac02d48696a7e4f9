#pragma once
// Records what the helpers show or put on the clipboard; installed for one test's scope.

#include "util/UiServices.h"

#include <string>
#include <vector>

class FakeUiServices : public IUiServices {
public:
    FakeUiServices() { previous_ = SetUiServices(this); }
    ~FakeUiServices() override { SetUiServices(previous_); }

    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override
    {
        messages.push_back({text, caption, flags});
        return answer;
    }
    bool SetClipboardText(const AnsiString& text) override
    {
        clipboard = {{"text/plain", text.str()}};
        return clipboardWorks;
    }
    bool SetClipboardFormats(const std::vector<TClipboardFormat>& formats) override
    {
        clipboard = formats;
        return clipboardWorks;
    }

    struct Message {
        AnsiString text, caption;
        unsigned flags;
    };
    std::vector<Message> messages;
    std::vector<TClipboardFormat> clipboard;
    int answer = IDOK;
    bool clipboardWorks = true;

private:
    IUiServices* previous_ = nullptr;
};
