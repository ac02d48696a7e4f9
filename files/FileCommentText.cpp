#include "files/FileCommentText.h"

#include "platform/core/AnsiString.h"

#include <cctype>
#include <cstring>

namespace filecomment {

namespace {

// Leading digits with an optional sign; anything else reads 0.
int LeadingInteger(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    long long value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > 2147483647LL) value = 2147483647LL;  // a damaged comment must not overflow
    }
    return int(negative ? -value : value);
}

std::string Trimmed(const std::string& text) { return AnsiString(text).Trim().str(); }

}  // namespace

void ParseKeyLine(const std::string& line, int region[4]) {
    const size_t comma = line.find(',');
    if (line.compare(0, comma, "actwin") != 0) return;
    size_t at = comma;
    for (int i = 0; i < 4; ++i) {
        if (at == std::string::npos) {
            region[i] = 0;
            continue;
        }
        const size_t next = line.find(',', at + 1);
        region[i] = LeadingInteger(line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
}

std::string ParseComment(const std::string& comment, int region[4]) {
    const size_t tagLength = std::strlen(KeyTag);
    // Blocks up to each ';' while the text goes on with the tag: positions, not copies, so a
    // long run of blocks costs no more than its length.
    size_t start = 0;
    while (comment.compare(start, tagLength, KeyTag) == 0) {
        const size_t end = comment.find(';', start);
        const std::string block =
            comment.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? comment.size() : end + 1;
        ParseKeyLine(Trimmed(block).substr(tagLength), region);
    }
    std::string memo;
    while (start <= comment.size()) {
        size_t end = comment.find('\n', start);
        if (end == std::string::npos) end = comment.size();
        const std::string line = Trimmed(comment.substr(start, end - start));
        if (line.compare(0, tagLength, KeyTag) == 0) {
            ParseKeyLine(line.substr(tagLength), region);
        } else {
            if (!memo.empty()) memo += "\n";
            memo += line;
        }
        start = end + 1;
    }
    return Trimmed(memo);
}

}  // namespace filecomment
