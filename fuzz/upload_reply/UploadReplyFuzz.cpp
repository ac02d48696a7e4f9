// Replies of the upload services: any bytes, parsed by each service's rules.
#include "output/UploadRules.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    for (const char* key : {upload::kImageShack, upload::kPublicHost}) {
        const upload::TReplyResult r = upload::ParseServiceReply(key, reply);
        if (r.Url.size() > reply.size() || r.Error.size() > reply.size() + 64 || r.Size.size() > reply.size())
            __builtin_trap();
    }
    return 0;
}
