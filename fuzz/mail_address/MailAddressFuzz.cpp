// Recipient lines and address lists as typed into the e-mail form and the target lines: any
// bytes are read without fault, and a name quoted by the program is read back as that one name
// beside its address, adding no recipient.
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
    return 0;
}
