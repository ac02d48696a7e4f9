#include "platform/core/DecimalText.h"

#include <charconv>
#include <cmath>

namespace decimal_text {

namespace {

void stripTrailingZeros(DecimalRec& r)
{
    while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
    if (r.digits.empty()) {
        r.exponent = 0;
        r.negative = false;
    }
}

// Keeps at most n digits, rounding half away from zero on the first dropped digit.
void roundTo(DecimalRec& r, int64_t n)
{
    if (n < 0) {
        r.digits.clear();
    } else if (n == 0) {
        if (!r.digits.empty() && r.digits[0] >= '5') {
            r.digits = "1";
            r.exponent += 1;
        } else {
            r.digits.clear();
        }
    } else if (size_t(n) < r.digits.size()) {
        bool up = r.digits[size_t(n)] >= '5';
        r.digits.resize(size_t(n));
        if (up) {
            int64_t i = n - 1;
            while (i >= 0 && r.digits[size_t(i)] == '9') r.digits[size_t(i--)] = '0';
            if (i < 0) {
                r.digits.insert(r.digits.begin(), '1');
                r.digits.pop_back();
                r.exponent += 1;
            } else {
                ++r.digits[size_t(i)];
            }
        }
    }
    stripTrailingZeros(r);
}

void limit(DecimalRec& r, int precision, int decimals)
{
    int64_t n = precision;
    if (decimals >= 0 && int64_t(r.exponent) + decimals < n) n = int64_t(r.exponent) + decimals;
    roundTo(r, n);
}

}  // namespace

DecimalRec fromDouble(double value, int precision, int decimals)
{
    DecimalRec r;
    if (value == 0 || !std::isfinite(value)) return r;
    r.negative = value < 0;
    // 40 significant digits hold every tie that rounding to 18 digits can meet exactly.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 39);
    std::string_view s(buf, size_t(res.ptr - buf));
    size_t e = s.find('e');
    r.digits.assign(1, s[0]);
    r.digits.append(s.substr(2, e - 2));
    int exp10 = 0;
    std::string_view es = s.substr(e + 1);
    if (!es.empty() && es[0] == '+') es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), exp10);
    r.exponent = exp10 + 1;
    limit(r, precision, decimals);
    return r;
}

DecimalRec fromCurrency(int64_t raw, int decimals)
{
    DecimalRec r;
    if (raw == 0) return r;
    r.negative = raw < 0;
    uint64_t mag = r.negative ? 0ull - uint64_t(raw) : uint64_t(raw);
    r.digits = std::to_string(mag);
    r.exponent = int(r.digits.size()) - 4;
    limit(r, 20, decimals < 0 ? 4 : (decimals > 4 ? 4 : decimals));
    return r;
}

bool scanNumber(std::string_view s, char dec, NumberText& out)
{
    out = NumberText{};
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.negative = s[i++] == '-';
    bool anyDigit = false, seenPoint = false;
    int64_t before = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (out.digits.empty() && c == '0') {
                // A leading zero before the point only shifts nothing; after it, the point.
                if (seenPoint) --out.pointPos;
                continue;
            }
            out.digits += c;
            if (!seenPoint) ++before;
        } else if (c == dec && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return false;
    out.pointPos += before;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNeg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNeg = s[i++] == '-';
        bool expDigit = false;
        int64_t e = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            expDigit = true;
            if (e < 100000000) e = e * 10 + (s[i] - '0');
        }
        if (!expDigit) return false;
        out.exponent = expNeg ? -e : e;
    }
    while (i < s.size() && s[i] == ' ') ++i;
    return i == s.size();
}

bool toDouble(const NumberText& n, double& value)
{
    if (n.digits.empty()) {
        value = n.negative ? -0.0 : 0.0;
        return true;
    }
    // Magnitude of the leading digit: value lies in [10^(mag-1), 10^mag).
    int64_t mag = n.pointPos + n.exponent;
    if (mag > 400) return false;
    if (mag < -400) {
        value = n.negative ? -0.0 : 0.0;
        return true;
    }
    std::string canon = n.negative ? "-0." : "0.";
    canon += n.digits;
    canon += 'e';
    canon += std::to_string(mag);
    double v = 0;
    auto r = std::from_chars(canon.data(), canon.data() + canon.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        if (mag > 0) return false;
        v = n.negative ? -0.0 : 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    value = v;
    return true;
}

bool toScaled(const NumberText& n, int scale, int64_t& value)
{
    if (n.digits.empty()) {
        value = 0;
        return true;
    }
    int64_t intDigits = n.pointPos + n.exponent + scale;  // digits left of the scaled point
    if (intDigits > 19) return false;
    uint64_t v = 0;
    for (int64_t k = 0; k < intDigits; ++k) {
        unsigned d = size_t(k) < n.digits.size() ? unsigned(n.digits[size_t(k)] - '0') : 0u;
        if (v > (~0ull - d) / 10) return false;
        v = v * 10 + d;
    }
    // Half to even on the dropped digits; below 0.1 of the last unit everything rounds to 0.
    if (intDigits >= 0 && size_t(intDigits) < n.digits.size()) {
        char d = n.digits[size_t(intDigits)];
        bool rest = false;
        for (size_t k = size_t(intDigits) + 1; k < n.digits.size(); ++k)
            if (n.digits[k] != '0') rest = true;
        if (d > '5' || (d == '5' && (rest || (v & 1)))) {
            if (v == ~0ull) return false;
            ++v;
        }
    }
    uint64_t lim = n.negative ? (1ull << 63) : (1ull << 63) - 1;
    if (v > lim) return false;
    value = n.negative ? int64_t(0ull - v) : int64_t(v);
    return true;
}

}  // namespace decimal_text
