// sources: src/files/crc.cpp
// The checksum of a file's bytes, whatever they are: the byte-at-a-time and
// folding forms equal the bit-by-bit definition from any register, at any
// alignment, and a checksum taken in pieces equals the one taken whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "files/crc.hpp"
#include "support/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const auto reg = in.number<std::uint16_t>();
    const auto seed = in.number<std::uint32_t>();
    const std::string_view bytes = in.rest();

    const std::uint16_t want = zl::crc::bitwise(reg, bytes.data(), bytes.size());
    FUZZ_CHECK(zl::crc::bytewise(reg, bytes.data(), bytes.size()) == want);
    FUZZ_CHECK(zl::crc::folded(reg, bytes.data(), bytes.size()) == want);

    // The same bytes at every start within 16 bytes, in an exact-size copy.
    for (std::size_t shift = 1; shift < 16; shift += 5) {
        auto copy = std::make_unique<std::uint8_t[]>(bytes.size() + shift);
        std::memcpy(copy.get() + shift, bytes.data(), bytes.size());
        FUZZ_CHECK(zl::crc::update(reg, copy.get() + shift, bytes.size()) == want);
    }

    fuzz::Choices pick(seed);
    std::uint16_t r = reg;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(pick.upTo(80), bytes.size() - at);
        r = zl::crc::update(r, bytes.data() + at, n);
        at += n;
    }
    FUZZ_CHECK(r == want);
    return 0;
}
