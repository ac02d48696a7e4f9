#include "platform/net/PerlRegEx.h"

#include "platform/core/Exceptions.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

struct TPerlRegEx::Code {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    ~Code() {
        pcre2_match_data_free(data);
        pcre2_code_free(code);
    }
};

TPerlRegEx::TPerlRegEx() = default;
TPerlRegEx::~TPerlRegEx() = default;

void TPerlRegEx::SetRegEx(const AnsiString& v) {
    if (v == regEx_ && code_) return;
    regEx_ = v;
    code_.reset();
    found_ = false;
}

void TPerlRegEx::SetOptions(TPerlRegExOptions v) {
    if (v == options_) return;
    options_ = v;
    code_.reset();
    found_ = false;
}

void TPerlRegEx::SetSubject(const AnsiString& v) {
    subject_ = v;
    found_ = false;
    ovector_.clear();
}

void TPerlRegEx::Compile() {
    if (code_) return;
    uint32_t flags = 0;
    if (options_.Contains(preCaseLess)) flags |= PCRE2_CASELESS;
    if (options_.Contains(preMultiLine)) flags |= PCRE2_MULTILINE;
    if (options_.Contains(preSingleLine)) flags |= PCRE2_DOTALL;
    if (options_.Contains(preExtended)) flags |= PCRE2_EXTENDED;
    if (options_.Contains(preAnchored)) flags |= PCRE2_ANCHORED;
    if (options_.Contains(preUnGreedy)) flags |= PCRE2_UNGREEDY;
    // Replies mix CR LF and LF endings: "." must stop at either.
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(regEx_.c_str()), size_t(regEx_.Length()), flags,
                                     &error, &offset, context);
    pcre2_compile_context_free(context);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw Exception(AnsiString("Error in regular expression at offset ") + AnsiString(std::to_string(offset)) +
                        ": " + AnsiString(reinterpret_cast<const char*>(message)));
    }
    auto compiled = std::make_unique<Code>();
    compiled->code = code;
    compiled->data = pcre2_match_data_create_from_pattern(code, nullptr);
    code_ = std::move(compiled);
}

bool TPerlRegEx::MatchFrom(size_t offset) {
    Compile();
    found_ = false;
    ovector_.clear();
    if (offset > size_t(subject_.Length())) return false;
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject_.c_str()), size_t(subject_.Length()),
                               offset, 0, code_->data, nullptr);
    if (rc <= 0) return false;  // no match, or a matching limit reached
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(code_->data);
    const uint32_t pairs = pcre2_get_ovector_count(code_->data);
    ovector_.assign(ov, ov + 2 * pairs);
    // Pairs beyond rc took no part in the match.
    for (uint32_t i = uint32_t(rc); i < pairs; ++i) ovector_[2 * i] = ovector_[2 * i + 1] = PCRE2_UNSET;
    found_ = true;
    return true;
}

bool TPerlRegEx::Match() { return MatchFrom(0); }

bool TPerlRegEx::MatchAgain() {
    if (!found_ || ovector_.size() < 2) return false;
    size_t next = ovector_[1];
    if (ovector_[0] == ovector_[1]) ++next;  // an empty match must not repeat
    return MatchFrom(next);
}

int TPerlRegEx::GroupCount() const {
    if (!code_) return 0;
    uint32_t count = 0;
    pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &count);
    return int(count);
}

AnsiString TPerlRegEx::Groups(int i) const {
    if (!found_ || i < 0 || size_t(2 * i + 1) >= ovector_.size()) return AnsiString();
    const size_t start = ovector_[2 * i], end = ovector_[2 * i + 1];
    if (start == PCRE2_UNSET || end < start) return AnsiString();
    return AnsiString(subject_.str().substr(start, end - start));
}

int TPerlRegEx::MatchedOffset() const { return found_ ? int(ovector_[0]) + 1 : 0; }
