#pragma once
// Exact decimal digits of numbers, shared by the number formatters and parsers. The class
// library rounds half away from zero when it shows a number, and reads currency texts
// exactly; both need the decimal digits, not a binary approximation.

#include <cstdint>
#include <string>
#include <string_view>

namespace decimal_text {

// value = 0.digits x 10^exponent; digits carry no trailing zeros, empty means zero.
struct DecimalRec {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Rounded (half away from zero) to `precision` significant digits and, when decimals >= 0,
// to at most that many decimals. Finite values only.
DecimalRec fromDouble(double value, int precision, int decimals);
// A currency's raw value (times 10000), rounded to at most `decimals` decimals when >= 0.
DecimalRec fromCurrency(int64_t raw, int decimals);

// A number text: blanks around, sign, digits with one decimal separator, an exponent.
struct NumberText {
    bool negative = false;
    std::string digits;  // every mantissa digit, leading zeros removed
    int64_t pointPos = 0;  // digits before the decimal point (after the leading zeros went)
    int64_t exponent = 0;  // the "E" part, saturated far beyond any double's range
};
bool scanNumber(std::string_view text, char decimalSeparator, NumberText& out);
// The nearest double; false on overflow. Underflow gives zero.
bool toDouble(const NumberText& n, double& value);
// value x 10^scale rounded half to even into 64 bits; false on overflow.
bool toScaled(const NumberText& n, int scale, int64_t& value);

}  // namespace decimal_text
