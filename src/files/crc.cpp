#include "files/crc.hpp"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define ZL_CRC_FOLDING 1
#endif

namespace zl::crc {
namespace {

constexpr std::uint32_t kPoly = 0x8005;

// One byte: with x = top byte ^ data, the remainder of x * x^16 is
// (x << 1) ^ (x << 2), plus 0x8003 when x has odd parity.
inline std::uint16_t step(std::uint16_t reg, std::uint8_t b) {
    unsigned x = (reg >> 8) ^ b;
    unsigned r = (unsigned(reg) << 8) ^ (x << 1) ^ (x << 2) ^ (__builtin_parity(x) ? 0x8003u : 0u);
    return static_cast<std::uint16_t>(r);
}

#ifdef ZL_CRC_FOLDING
// x^n mod P, the folding constants.
constexpr std::uint64_t xpow(unsigned n) {
    std::uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000) r ^= 0x10000 | kPoly;
    }
    return r;
}

// For a fold over m blocks of 16 bytes: x^(128m+64) mod P and x^(128m) mod P.
struct FoldConstants {
    std::uint64_t high[17], low[17];
};
constexpr FoldConstants kFold = [] {
    FoldConstants f{};
    for (unsigned m = 0; m <= 16; ++m) {
        f.high[m] = xpow(128 * m + 64);
        f.low[m] = xpow(128 * m);
    }
    return f;
}();

struct Features {
    bool sse = false, wide = false;
};

// The register-state mask the OS enables (XGETBV 0); asked only when OSXSAVE says it may be.
unsigned enabledState() {
    unsigned lo = 0, hi = 0;
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(lo), "=d"(hi) : "c"(0));  // xgetbv
    return lo;
}

Features detect() {
    Features f;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
    f.sse = (c & bit_PCLMUL) && (c & bit_SSSE3) && (d & bit_SSE2);
    // 256-bit carry-less multiply needs AVX2, VPCLMULQDQ and an OS that saves
    // the upper register halves.
    const bool osSavesYmm = (c & bit_OSXSAVE) && (c & bit_AVX) && (enabledState() & 6) == 6;
    if (f.sse && osSavesYmm && __get_cpuid_count(7, 0, &a, &b, &c, &d))
        f.wide = (b & bit_AVX2) && (c & bit_VPCLMULQDQ);
    return f;
}

const Features& features() {
    static const Features f = detect();
    return f;
}

// The message is a polynomial with the first bit highest; 16 bytes at a time are
// loaded reversed so that bit 127 is the first byte's top bit. An accumulator A
// stays congruent (mod P) to the message so far; A * x^(128m) is replaced by
// A.hi * (x^(128m+64) mod P) ^ A.lo * (x^(128m) mod P), which fits in 80 bits.
#define ZL_SIMD __attribute__((target("pclmul,ssse3,sse2")))
#define ZL_WIDE __attribute__((target("avx2,vpclmulqdq,pclmul,ssse3,sse2")))

ZL_SIMD inline __m128i load(const unsigned char* p, std::size_t k) {
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)), reverse);
}

ZL_SIMD inline __m128i fold(__m128i a, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x11), _mm_clmulepi64_si128(a, k, 0x00));
}

ZL_SIMD inline __m128i constants(unsigned m) {
    return _mm_set_epi64x(static_cast<long long>(kFold.high[m]), static_cast<long long>(kFold.low[m]));
}

// Folds 128 bits to under 64 and finishes the register.
ZL_SIMD inline std::uint16_t finish(__m128i acc) {
    // 128 bits -> under 80 -> under 64, each time replacing the part above bit 63.
    const __m128i k64 = _mm_set_epi64x(0, static_cast<long long>(xpow(64)));
    __m128i c = _mm_xor_si128(_mm_clmulepi64_si128(acc, k64, 0x01), _mm_move_epi64(acc));
    c = _mm_xor_si128(_mm_clmulepi64_si128(c, k64, 0x01), _mm_move_epi64(c));
    alignas(16) std::uint64_t m[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(m), c);
    // What is left, times x^16 mod P, is the checksum of its 8 bytes from 0.
    std::uint16_t r = 0;
    for (int s = 56; s >= 0; s -= 8) r = step(r, static_cast<std::uint8_t>(m[0] >> s));
    return r;
}

// Eight independent accumulators keep the multiplier busy while each waits on
// its previous product.
ZL_SIMD __attribute__((force_align_arg_pointer))
std::uint16_t foldSimd(std::uint16_t reg, const unsigned char* p, std::size_t blocks) {
    // The register continues the message: it stands in the first block's top 16 bits.
    const __m128i start = _mm_set_epi64x(static_cast<long long>(std::uint64_t(reg) << 48), 0);
    const __m128i k1 = constants(1);
    std::size_t k = 0;
    __m128i acc;
    if (blocks >= 16) {
        const __m128i k8 = constants(8);
        __m128i a[8];
        for (int i = 0; i < 8; ++i) a[i] = load(p, i);
        a[0] = _mm_xor_si128(a[0], start);
        for (k = 8; k + 8 <= blocks; k += 8)
            for (int i = 0; i < 8; ++i) a[i] = _mm_xor_si128(fold(a[i], k8), load(p, k + i));
        acc = a[7];
        for (int i = 0; i < 7; ++i) acc = _mm_xor_si128(acc, fold(a[i], constants(7 - i)));
    } else {
        acc = _mm_xor_si128(load(p, 0), start);
        k = 1;
    }
    for (; k < blocks; ++k) acc = _mm_xor_si128(fold(acc, k1), load(p, k));
    return finish(acc);
}

ZL_WIDE inline __m256i loadWide(const unsigned char* p, std::size_t k) {
    const __m256i reverse = _mm256_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,  //
                                            0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16 * k)), reverse);
}

ZL_WIDE inline __m256i foldWide(__m256i a, __m256i k) {
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(a, k, 0x11), _mm256_clmulepi64_epi128(a, k, 0x00));
}

// The same with two blocks per register: four registers hold eight blocks, each
// folded forward by eight blocks per step. Written to need no more registers
// than the 32-bit processor has, so nothing wide is kept on the stack.
ZL_WIDE __attribute__((force_align_arg_pointer))
std::uint16_t foldWideSimd(std::uint16_t reg, const unsigned char* p, std::size_t blocks) {
    const __m256i start = _mm256_set_epi64x(0, 0, static_cast<long long>(std::uint64_t(reg) << 48), 0);
    const __m256i k8 = _mm256_set_epi64x(static_cast<long long>(kFold.high[8]), static_cast<long long>(kFold.low[8]),
                                         static_cast<long long>(kFold.high[8]), static_cast<long long>(kFold.low[8]));
    __m256i a0 = _mm256_xor_si256(loadWide(p, 0), start), a1 = loadWide(p, 2), a2 = loadWide(p, 4), a3 = loadWide(p, 6);
    std::size_t k = 8;
    for (; k + 8 <= blocks; k += 8) {
        a0 = _mm256_xor_si256(foldWide(a0, k8), loadWide(p, k));
        a1 = _mm256_xor_si256(foldWide(a1, k8), loadWide(p, k + 2));
        a2 = _mm256_xor_si256(foldWide(a2, k8), loadWide(p, k + 4));
        a3 = _mm256_xor_si256(foldWide(a3, k8), loadWide(p, k + 6));
    }
    // Block b of the eight moves forward by 7 - b blocks.
    const __m128i lanes[8] = {_mm256_castsi256_si128(a0), _mm256_extracti128_si256(a0, 1),
                              _mm256_castsi256_si128(a1), _mm256_extracti128_si256(a1, 1),
                              _mm256_castsi256_si128(a2), _mm256_extracti128_si256(a2, 1),
                              _mm256_castsi256_si128(a3), _mm256_extracti128_si256(a3, 1)};
    __m128i acc = lanes[7];
    for (int b = 0; b < 7; ++b) acc = _mm_xor_si128(acc, fold(lanes[b], constants(7 - b)));
    const __m128i k1 = constants(1);
    for (; k < blocks; ++k) acc = _mm_xor_si128(fold(acc, k1), load(p, k));
    return finish(acc);
}
#endif

}  // namespace

std::uint16_t bitwise(std::uint16_t reg, const void* data, std::size_t size) {
    auto p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            unsigned top = (reg >> 15) & 1;
            reg = static_cast<std::uint16_t>(reg << 1);
            if (top != ((p[i] >> bit) & 1u)) reg ^= kPoly;
        }
    }
    return reg;
}

std::uint16_t bytewise(std::uint16_t reg, const void* data, std::size_t size) {
    auto p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) reg = step(reg, p[i]);
    return reg;
}

bool haveFolding() {
#ifdef ZL_CRC_FOLDING
    return features().sse;
#else
    return false;
#endif
}

namespace {
std::uint16_t foldWith(bool wide, std::uint16_t reg, const void* data, std::size_t size) {
    auto p = static_cast<const unsigned char*>(data);
    std::size_t head = size % 16;
    reg = bytewise(reg, p, head);
#ifdef ZL_CRC_FOLDING
    const std::size_t blocks = size / 16;
    if (wide && blocks >= 32 && features().wide) return foldWideSimd(reg, p + head, blocks);
    if (blocks && features().sse) return foldSimd(reg, p + head, blocks);
#else
    (void)wide;
#endif
    return bytewise(reg, p + head, size - head);
}
}  // namespace

bool haveWideFolding() {
#ifdef ZL_CRC_FOLDING
    return features().wide;
#else
    return false;
#endif
}

std::uint16_t folded(std::uint16_t reg, const void* data, std::size_t size) {
    return foldWith(true, reg, data, size);
}

std::uint16_t foldedNarrow(std::uint16_t reg, const void* data, std::size_t size) {
    return foldWith(false, reg, data, size);
}

}  // namespace zl::crc
