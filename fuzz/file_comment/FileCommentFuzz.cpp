// Comments from image files of any origin, split into the memo and the "[PVM]" key lines.
// The memo is trimmed and holds no key line, a second parse of it changes nothing, and the
// comment the writer builds from memo and region parses back to both.
#include "files/FileCommentText.h"
#include "platform/core/AnsiString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool SameRegion(const int a[4], const int b[4]) { return std::memcmp(a, b, 4 * sizeof(int)) == 0; }

// As the writer builds it: the memo with "\r\n" line breaks, then the region's key line.
std::string WrittenComment(const std::string& memo, const int region[4]) {
    std::string text;
    for (char c : memo) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if (!text.empty()) text += "\r\n";
    text += std::string(filecomment::KeyTag) + "actwin," + std::to_string(region[0]) + "," + std::to_string(region[1]) +
            "," + std::to_string(region[2]) + "," + std::to_string(region[3]) + ";\r\n";
    return AnsiString(text).Trim().str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string comment(reinterpret_cast<const char*>(data), size);
    int region[4] = {0, 0, 0, 0};
    const std::string memo = filecomment::ParseComment(comment, region);
    if (AnsiString(memo).Trim().str() != memo) __builtin_trap();
    for (size_t start = 0; start <= memo.size();) {
        size_t end = memo.find('\n', start);
        if (end == std::string::npos) end = memo.size();
        if (AnsiString(memo.substr(start, end - start)).Trim().str().rfind(filecomment::KeyTag, 0) == 0) __builtin_trap();
        start = end + 1;
    }

    int again[4] = {region[0], region[1], region[2], region[3]};
    if (filecomment::ParseComment(memo, again) != memo || !SameRegion(again, region)) __builtin_trap();

    int back[4] = {0, 0, 0, 0};
    if (filecomment::ParseComment(WrittenComment(memo, region), back) != memo || !SameRegion(back, region))
        __builtin_trap();
    return 0;
}
