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

bool detect() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    return (c & bit_PCLMUL) && (c & bit_SSSE3) && (d & bit_SSE2);
}

// The message is a polynomial with the first bit highest; 16 bytes at a time are
// loaded reversed so that bit 127 is the first byte's top bit. An accumulator A
// stays congruent (mod P) to the message so far; A * x^(128m) is replaced by
// A.hi * (x^(128m+64) mod P) ^ A.lo * (x^(128m) mod P), which fits in 80 bits.
#define ZL_SIMD __attribute__((target("pclmul,ssse3,sse2")))

ZL_SIMD inline __m128i load(const unsigned char* p, std::size_t k) {
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)), reverse);
}

ZL_SIMD inline __m128i fold(__m128i a, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x11), _mm_clmulepi64_si128(a, k, 0x00));
}

ZL_SIMD inline __m128i constants(unsigned m) {
    return _mm_set_epi64x(static_cast<long long>(xpow(128 * m + 64)), static_cast<long long>(xpow(128 * m)));
}

ZL_SIMD __attribute__((force_align_arg_pointer))
std::uint16_t foldSimd(std::uint16_t reg, const unsigned char* p, std::size_t blocks) {
    // The register continues the message: it stands in the first block's top 16 bits.
    const __m128i start = _mm_set_epi64x(static_cast<long long>(std::uint64_t(reg) << 48), 0);
    const __m128i k1 = constants(1);
    std::size_t k = 0;
    __m128i acc;
    if (blocks >= 8) {
        const __m128i k4 = constants(4);
        __m128i a0 = _mm_xor_si128(load(p, 0), start), a1 = load(p, 1), a2 = load(p, 2), a3 = load(p, 3);
        for (k = 4; k + 4 <= blocks; k += 4) {
            a0 = _mm_xor_si128(fold(a0, k4), load(p, k));
            a1 = _mm_xor_si128(fold(a1, k4), load(p, k + 1));
            a2 = _mm_xor_si128(fold(a2, k4), load(p, k + 2));
            a3 = _mm_xor_si128(fold(a3, k4), load(p, k + 3));
        }
        acc = _mm_xor_si128(_mm_xor_si128(fold(a0, constants(3)), fold(a1, constants(2))),
                            _mm_xor_si128(fold(a2, k1), a3));
    } else {
        acc = _mm_xor_si128(load(p, 0), start);
        k = 1;
    }
    for (; k < blocks; ++k) acc = _mm_xor_si128(fold(acc, k1), load(p, k));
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
    static const bool have = detect();
    return have;
#else
    return false;
#endif
}

std::uint16_t folded(std::uint16_t reg, const void* data, std::size_t size) {
    auto p = static_cast<const unsigned char*>(data);
    std::size_t head = size % 16;
    reg = bytewise(reg, p, head);
#ifdef ZL_CRC_FOLDING
    if (size / 16 && haveFolding()) return foldSimd(reg, p + head, size / 16);
#endif
    return bytewise(reg, p + head, size - head);
}

}  // namespace zl::crc
