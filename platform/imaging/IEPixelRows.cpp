#include "platform/imaging/IEPixelRows.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IE_PIXEL_ROWS_X86 1
#endif

namespace {

void BgrToXrgbPlain(const uint8_t* src, uint32_t* dst, int n) {
    int i = 0;
    // Four bytes read at a time, the fourth belonging to the next pixel.
    for (; i < n - 1; ++i) {
        uint32_t v;
        std::memcpy(&v, src + i * 3, 4);
        dst[i] = v | 0xFF000000u;
    }
    for (; i < n; ++i)
        dst[i] = 0xFF000000u | uint32_t(src[i * 3 + 2]) << 16 | uint32_t(src[i * 3 + 1]) << 8 | src[i * 3];
}

void XrgbToBgrPlain(const uint32_t* src, uint8_t* dst, int n) {
    int i = 0;
    // Four bytes written at a time, the fourth overwritten by the next pixel.
    for (; i < n - 1; ++i) std::memcpy(dst + i * 3, &src[i], 4);
    for (; i < n; ++i)
        dst[i * 3] = uint8_t(src[i]), dst[i * 3 + 1] = uint8_t(src[i] >> 8), dst[i * 3 + 2] = uint8_t(src[i] >> 16);
}

#ifdef IE_PIXEL_ROWS_X86
// From pixel i on, four pixels per 16-byte load of which 12 bytes are used: each load reaches
// 4 bytes past its pixels, so the loop stops while that is still inside the row, and the last
// four pixels come from the 16 bytes that end with them. Narrow spans (a frame's sides) go
// this way too, from six pixels up.
__attribute__((target("ssse3"))) void BgrToXrgbSsse3From(const uint8_t* src, uint32_t* dst, int i, int n) {
    if (n < 6) return BgrToXrgbPlain(src + i * 3, dst + i, n - i);
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_shuffle_epi8(v, spread), opaque));
    }
    if (i == n) return;
    if (n - i > 4) BgrToXrgbPlain(src + i * 3, dst + i, 1);
    const __m128i last = _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (n - 4) * 3 - 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 4), _mm_or_si128(_mm_shuffle_epi8(v, last), opaque));
}

__attribute__((target("ssse3"))) void BgrToXrgbSsse3(const uint8_t* src, uint32_t* dst, int n) {
    BgrToXrgbSsse3From(src, dst, 0, n);
}

// Two lanes of eight pixels.
__attribute__((target("avx2"))) void BgrToXrgbAvx2(const uint8_t* src, uint32_t* dst, int n) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5,
                                            -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 18 <= n; i += 16)
        for (int k = 0; k < 2; ++k) {
            const uint8_t* s = src + (i + k * 8) * 3;
            const __m256i v = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12)), 1);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + k * 8),
                                _mm256_or_si256(_mm256_shuffle_epi8(v, spread), opaque));
        }
    BgrToXrgbSsse3From(src, dst, i, n);
}

// 16-byte stores of which 12 bytes count: each one's last four bytes are written again
// later, so the loop stops while those still lie inside the row; the last four pixels are
// stored as exactly their 12 bytes.
__attribute__((target("ssse3"))) void XrgbToBgrSsse3(const uint32_t* src, uint8_t* dst, int n) {
    if (n < 6) return XrgbToBgrPlain(src, dst, n);
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int i = 0;
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 3), _mm_shuffle_epi8(v, pack));
    }
    if (n - i > 4) XrgbToBgrPlain(src + i, dst + i * 3, 1);
    const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 4)), pack);
    uint8_t* d = dst + (n - 4) * 3;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
    const uint32_t high = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
    std::memcpy(d + 8, &high, 4);
}

int Level() {
    static const int level = __builtin_cpu_supports("avx2") ? 2 : __builtin_cpu_supports("ssse3") ? 1 : 0;
    return level;
}
#endif

}  // namespace

void IEBgrToXrgb(const uint8_t* src, uint32_t* dst, int n) {
#ifdef IE_PIXEL_ROWS_X86
    if (Level() == 2) return BgrToXrgbAvx2(src, dst, n);
    if (Level() == 1) return BgrToXrgbSsse3(src, dst, n);
#endif
    BgrToXrgbPlain(src, dst, n);
}

void IEXrgbToBgr(const uint32_t* src, uint8_t* dst, int n) {
#ifdef IE_PIXEL_ROWS_X86
    if (Level() >= 1) return XrgbToBgrSsse3(src, dst, n);
#endif
    XrgbToBgrPlain(src, dst, n);
}
