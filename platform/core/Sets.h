#pragma once
// The class library's Set<T, minEl, maxEl>: a set of the ordinals minEl..maxEl (0..255) of an
// enumeration or an integral type. A member's bit is its ordinal, so the integer mask of a
// set whose members lie below 64 is the class library's ordinal value of the set.
//
//   enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
//   PICTAVO_ENUM_INFO(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
//   using TFontStyles = Set<TFontStyle, fsBold, fsStrikeOut>;
//   TFontStyles s = TFontStyles() << fsBold << fsItalic;   // s.ToString() == "[fsBold,fsItalic]"

#include "platform/core/TypInfo.h"

#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <class T, int MinEl, int MaxEl>
class Set {
    static_assert(0 <= MinEl && MinEl <= MaxEl && MaxEl <= 255, "set members are ordinals 0..255");
    static constexpr int kWords = MaxEl / 64 + 1;

public:
    using ElementType = T;
    static constexpr int MinElement = MinEl;
    static constexpr int MaxElement = MaxEl;

    constexpr Set() = default;
    constexpr Set(std::initializer_list<T> items) {
        for (T item : items) *this << item;
    }

    // Include and exclude; ordinals outside minEl..maxEl are ignored.
    constexpr Set& operator<<(T item) {
        const int o = Ordinal(item);
        if (InRange(o)) bits_[o / 64] |= Bit(o);
        return *this;
    }
    constexpr Set& operator>>(T item) {
        const int o = Ordinal(item);
        if (InRange(o)) bits_[o / 64] &= ~Bit(o);
        return *this;
    }
    constexpr bool Contains(T item) const {
        const int o = Ordinal(item);
        return InRange(o) && (bits_[o / 64] & Bit(o)) != 0;
    }

    constexpr Set operator+(const Set& rhs) const { return Combine(rhs, [](uint64_t a, uint64_t b) { return a | b; }); }
    constexpr Set operator*(const Set& rhs) const { return Combine(rhs, [](uint64_t a, uint64_t b) { return a & b; }); }
    constexpr Set operator-(const Set& rhs) const { return Combine(rhs, [](uint64_t a, uint64_t b) { return a & ~b; }); }
    constexpr Set& operator+=(const Set& rhs) { return *this = *this + rhs; }
    constexpr Set& operator*=(const Set& rhs) { return *this = *this * rhs; }
    constexpr Set& operator-=(const Set& rhs) { return *this = *this - rhs; }
    friend constexpr bool operator==(const Set& a, const Set& b) {
        for (int i = 0; i < kWords; ++i)
            if (a.bits_[i] != b.bits_[i]) return false;
        return true;
    }

    constexpr bool Empty() const {
        for (uint64_t w : bits_)
            if (w) return false;
        return true;
    }
    constexpr Set& Clear() {
        for (uint64_t& w : bits_) w = 0;
        return *this;
    }

    // The bit mask (bit n = ordinal n); only for sets whose members lie below 64.
    constexpr uint64_t ToInt() const {
        static_assert(MaxEl < 64, "the mask holds ordinals 0..63");
        return bits_[0];
    }
    static constexpr Set FromInt(uint64_t mask) {
        static_assert(MaxEl < 64, "the mask holds ordinals 0..63");
        Set s;
        s.bits_[0] = mask & RangeMask();
        return s;
    }

    // "[fsBold,fsItalic]": member names in ordinal order; numbers for integral members.
    AnsiString ToString(bool brackets = true) const {
        AnsiString out;
        for (int o = MinEl; o <= MaxEl; ++o) {
            if (!(bits_[o / 64] & Bit(o))) continue;
            if (!out.IsEmpty()) out += ',';
            out += GetEnumName(TypeInfoOf<T>(), o);
        }
        return brackets ? "[" + out + "]" : out;
    }
    // Reads "[a,b]" or "a,b"; an unknown name raises EPropertyConvertError.
    static Set FromString(const AnsiString& text) {
        Set s;
        for (const AnsiString& name : SplitSetText(text)) s.AddOrdinal(SetElementOrdinal(TypeInfoOf<T>(), name));
        return s;
    }

private:
    static constexpr int Ordinal(T item) {
        if constexpr (std::is_same_v<T, char>) return static_cast<unsigned char>(item);  // char is signed here
        else return static_cast<int>(item);
    }
    static constexpr bool InRange(int o) { return o >= MinEl && o <= MaxEl; }
    static constexpr uint64_t Bit(int o) { return uint64_t(1) << (o % 64); }
    static constexpr uint64_t RangeMask() {
        uint64_t m = 0;
        for (int o = MinEl; o <= MaxEl && o < 64; ++o) m |= Bit(o);
        return m;
    }
    constexpr void AddOrdinal(int o) {
        if (InRange(o)) bits_[o / 64] |= Bit(o);
    }
    template <class F>
    constexpr Set Combine(const Set& rhs, F f) const {
        Set r;
        for (int i = 0; i < kWords; ++i) r.bits_[i] = f(bits_[i], rhs.bits_[i]);
        return r;
    }

    uint64_t bits_[kWords] = {};
};
