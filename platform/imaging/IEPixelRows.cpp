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
// Sixteen pixels per step from 16-byte loads of which 12 bytes are used: the last load
// reaches 4 bytes past the step, so the loops stop while that is still inside the row.
__attribute__((target("ssse3"))) void BgrToXrgbSsse3(const uint8_t* src, uint32_t* dst, int n) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 18 <= n; i += 16)
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (i + k * 4) * 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + k * 4),
                             _mm_or_si128(_mm_shuffle_epi8(v, spread), opaque));
        }
    BgrToXrgbPlain(src + i * 3, dst + i, n - i);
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
    BgrToXrgbPlain(src + i * 3, dst + i, n - i);
}

// 16-byte stores of which 12 bytes count: each one's last four bytes are written again by
// the next store, so the loop stops while those still lie inside the row.
__attribute__((target("ssse3"))) void XrgbToBgrSsse3(const uint32_t* src, uint8_t* dst, int n) {
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int i = 0;
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 3), _mm_shuffle_epi8(v, pack));
    }
    XrgbToBgrPlain(src + i, dst + i * 3, n - i);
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
