// Recipient lines and address lists as typed into the e-mail form and the target lines: any
// bytes are read without fault, and a name quoted by the program is read back as that one name
// beside its address, adding no recipient. The header fields made of them are folded: a line
// break only before a blank that continues the field, and the lines within bounds.
#include "platform/net/MailMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (mailmsg::RecipientName(text).size() > text.size() || mailmsg::RecipientAddress(text).size() > text.size())
        __builtin_trap();
    size_t listed = 0;
    for (const std::string& item : mailmsg::SplitAddressList(text)) listed += item.size();
    if (listed > text.size()) __builtin_trap();
    mailmsg::EnvelopeRecipients(text, text);

    const std::string line = mailmsg::QuotedString(text) + " <bob@example.org>";
    if (mailmsg::RecipientName(line) != text || mailmsg::RecipientAddress(line) != "bob@example.org") __builtin_trap();
    if (mailmsg::EnvelopeRecipients(line, "") != std::vector<std::string>{"bob@example.org"}) __builtin_trap();
    if (mailmsg::SplitAddressList(line + ", c@example.org").size() != 2) __builtin_trap();

    const auto folded = [](const std::string& field, size_t most) {
        size_t start = 0;
        for (size_t i = 0; i <= field.size(); ++i) {
            if (i < field.size() && field[i] != '\r' && field[i] != '\n') continue;
            if (i - start > most) __builtin_trap();
            if (i == field.size()) break;
            if (field[i] != '\r' || i + 2 >= field.size() || field[i + 1] != '\n' || field[i + 2] != ' ')
                __builtin_trap();
            start = ++i + 1;
        }
    };
    folded(mailmsg::TextField("Subject", text), mailmsg::kLongestLine);
    folded(mailmsg::AttachmentDisposition("/tmp/" + text), mailmsg::kFoldAt);
    folded(mailmsg::AddressField("To", text), std::string::npos);
    folded(mailmsg::AddressField("From", line), std::string::npos);
    return 0;
}
