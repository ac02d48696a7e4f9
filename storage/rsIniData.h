#pragma once
// TrsIniData: the settings file format. 8-bit text with CR LF line ends; each section a
// line "[" full name "]", each key a line name "=" value, whose text tells its type:
//   "text"  string          text:"a$0D$0Ab"  string with control characters
//   hex:0A,0B,\  binary (wrapped)   123 / -5  integer     5.0  float (locale separator)
//   curr:1.5  currency      date:... / fxdate:...  date-time    True / False  boolean
//   point:3,4  point        int64:7 (or bare digits beyond 32 bits)  int64
// A value whose typed text does not parse is kept as a string key holding that text.

#include "storage/rsStorageData.h"

#include "platform/core/Sets.h"

#include <string>
#include <string_view>

class TStrings;
struct TrsKeyItem;

enum TrsIniCompactOption { coHexStr };
PICTAVO_ENUM_INFO(TrsIniCompactOption, "coHexStr")
using TrsIniCompactOptions = Set<TrsIniCompactOption, coHexStr, coHexStr>;
PICTAVO_SET_INFO(TrsIniCompactOptions)

class TrsIniData : public TrsStreamData {
    PICTAVO_CLASS(TrsIniData)
public:
    explicit TrsIniData(TComponent* AOwner);
    ~TrsIniData() override;

    // Text written around the body: everything before the line "%BODY%" and after it.
    TStrings* Template() const { return template_; }
    void SetTemplate(TStrings* Value);
    TrsIniCompactOptions CompactOptions() const { return compactOptions_; }
    void SetCompactOptions(TrsIniCompactOptions Value) { compactOptions_ = Value; }
    bool FixedDateTimeFormat() const { return fixedDateTimeFormat_; }
    void SetFixedDateTimeFormat(bool Value) { fixedDateTimeFormat_ = Value; }

    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

    // "$" doubled, control characters as "$" and two hex digits, between double quotes.
    static AnsiString EncodeText(std::string_view Text);
    // The reverse, from after "text:" to the end of the line.
    static AnsiString DecodeText(std::string_view Text);

private:
    void WriteKey(const TrsKeyItem& Key);
    void ParseText(std::string_view text);
    void SetValue(int keyIndex, std::string_view value);

    TStrings* template_;
    TrsIniCompactOptions compactOptions_;
    bool fixedDateTimeFormat_ = false;
};
