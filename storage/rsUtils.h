#pragma once
// Small routines of the storage library: section separators, comparison, number
// classification and parsing, quoting, hex and Base64, the fixed date-time form, the
// library's exception, and component look-up across forms and data modules.

#include "platform/core/AnsiString.h"
#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"

#include <cstdint>
#include <string_view>

class TComponent;
struct TClassInfo;
using TDateTime = double;

// ---- errors -----------------------------------------------------------------------------
enum TrsErrorGroup { egGetKeyValue, egXMLParser, egSetKeyValue, egSearchPrepare, egSearch, egRegData, egLoadData, egCommon };

class TrsException : public Exception {
public:
    explicit TrsException(const AnsiString& msg) : Exception(msg) {}
};

const char* rsErrorPrefix(TrsErrorGroup group);
// Raises TrsException: the group's prefix, a blank and the text.
[[noreturn]] void rsError(TrsErrorGroup group, const AnsiString& text);

// ---- names and comparison ---------------------------------------------------------------
constexpr bool IsSectionSeparator(char c) { return c == '\\' || c == '/'; }
// The text from the 1-based pos up to the next separator; pos becomes that separator's
// position (or length + 1). Empty when pos lies past the end.
AnsiString GetNameBetweenSeparators(const AnsiString& text, int& pos);
// ASCII letters without case, otherwise bytes; shorter first on a common prefix.
int RSLCompareText(std::string_view a, std::string_view b);
int RSLCompareStrLI(const char* a, const char* b, int count);
// A double quote, the text as it is, a double quote; empty for an empty text.
AnsiString RSLQuoteStr(const AnsiString& text);

// ---- numbers ----------------------------------------------------------------------------
enum TrsDigitValue { dvNone = 0, dvInteger = 1, dvFloat = 2, dvInt64 = 3 };
// Classifies a number text by its characters: a sign only first, one decimal separator,
// digits; integers by their count of digits against the 32- and 64-bit limits.
int IsDigitValue(const char* text, int length, char decimalSeparator);
int IsDigitValue(const char* text, int length);  // FormatSettings.DecimalSeparator
int IsDigitValueW(const char16_t* text, int length);
// Reads a float written with either a point or a comma; EConvertError on bad text.
double RsNewStrToFloat(const AnsiString& text);

// ---- hex --------------------------------------------------------------------------------
extern const char RSHexDigits[];     // "0123456789ABCDEF"
extern const char RSBase64Digits[];  // the standard alphabet
// Settings of BinBufToHexStr, shared by every caller; see there.
extern AnsiString RSHexStrLineSeparator;  // initially CR LF
extern int RSHexStrStartOffset;           // initially 0, reset after each conversion
extern bool RSHexStrCompact;              // initially false, reset after each conversion

// Upper-case hex pairs. Compact: nothing between them. Otherwise a comma after every byte
// but the last, and the line separator where the column (counted from the start offset)
// passes the line width and at least two more bytes follow.
void BinBufToHexStr(const void* bytes, int count, AnsiString& text);
// The same with explicit settings; leaves the module settings alone.
AnsiString HexText(const void* bytes, int count, const AnsiString& lineSeparator, int startOffset, bool compact);
// Pairs of hex digits in either case; CR, LF, blanks, "," and "\" between pairs are
// skipped. Any other character, or a pair cut short, gives false and no bytes.
bool HexStrToBinBuf(const char* text, int count, AnsiString& bytes);
bool HexStrWToBinBuf(const char16_t* text, int count, AnsiString& bytes);
// Only hex digits, commas, CR and LF, and either at least two digits and no comma or at
// least one comma, fewer commas than digits and fewer than five digits per comma.
bool IsHexStrW(const char16_t* text, int count);

// ---- Base64 (standard alphabet, no "=" padding) ----------------------------------------
void StrToBase64(const void* bytes, int count, AnsiString& text);
// False, and no bytes, for a character outside the alphabet or a last group of one.
bool Base64ToStr(const char* text, int count, AnsiString& bytes);

// ---- date and time ----------------------------------------------------------------------
// "yyyy-mm-ddThh:nn:ss." and the milliseconds without leading zeros.
AnsiString RSLDateTimeToXMLStr(TDateTime value);
// The fixed form; false (value untouched) when it does not match. An impossible date or
// time raises EConvertError.
bool RSLXMLStrToDateTime(const AnsiString& text, TDateTime& value);
// Less than one millisecond apart.
bool RSLSameDateTime(TDateTime a, TDateTime b);

// ---- 16-bit text ------------------------------------------------------------------------
// Swaps the bytes of every unit up to the first zero unit.
void SwapBytes(char16_t* text);
const char16_t* StrPosW(const char16_t* text, const char16_t* sought);  // null when absent
char16_t UpCaseW(char16_t c);
bool IsUnicodeString(const AnsiString& text);  // false: texts are 8-bit

// ---- components -------------------------------------------------------------------------
using TrsFindComponentProc = TClosure<void(TComponent*)>;
// The first component inheriting from cls: among start's own components (last first), then
// those of every form but start, then those of every data module. proc gets it when found.
TComponent* rsGlobalFindComponent(const TClassInfo& cls, TComponent* start, const TrsFindComponentProc& proc = {});

// A 32-bit hash of a text padded to 16 characters with "A", "B", ...
int32_t StringToHashInteger(const AnsiString& text);
