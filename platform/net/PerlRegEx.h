#pragma once
// TPerlRegEx: Perl-compatible regular expressions over PCRE2 (8-bit code units). Subjects
// are arbitrary bytes (no UTF check), "." matches neither CR nor LF, and a pattern is
// compiled once until RegEx or Options change.

#include "platform/core/AnsiString.h"
#include "platform/core/Sets.h"

#include <memory>
#include <vector>

enum TPerlRegExOption { preCaseLess, preMultiLine, preSingleLine, preExtended, preAnchored, preUnGreedy };
using TPerlRegExOptions = Set<TPerlRegExOption, preCaseLess, preUnGreedy>;

class TPerlRegEx {
public:
    TPerlRegEx();
    ~TPerlRegEx();
    TPerlRegEx(const TPerlRegEx&) = delete;
    TPerlRegEx& operator=(const TPerlRegEx&) = delete;

    const AnsiString& RegEx() const { return regEx_; }
    void SetRegEx(const AnsiString& v);
    TPerlRegExOptions Options() const { return options_; }
    void SetOptions(TPerlRegExOptions v);
    const AnsiString& Subject() const { return subject_; }
    void SetSubject(const AnsiString& v);

    // Compiles when needed; raises Exception with PCRE2's message and offset on a bad pattern.
    void Compile();
    // The first match in Subject; false when there is none.
    bool Match();
    // The next match after the last one.
    bool MatchAgain();
    bool FoundMatch() const { return found_; }
    // Capture groups of the pattern (group 0, the whole match, not counted).
    int GroupCount() const;
    // Text of group i of the last match (0: the whole match); empty when it took no part.
    AnsiString Groups(int i) const;
    AnsiString MatchedText() const { return Groups(0); }
    int MatchedOffset() const;  // 1-based, 0 without a match

private:
    bool MatchFrom(size_t offset);
    struct Code;
    std::unique_ptr<Code> code_;
    AnsiString regEx_;
    AnsiString subject_;
    TPerlRegExOptions options_;
    bool found_ = false;
    std::vector<size_t> ovector_;
};
