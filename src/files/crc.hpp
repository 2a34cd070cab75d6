// The 16-bit checksum of ZLCRC32 and ZLFILECRC32: polynomial 0x8005, register
// starting at 0, most significant bit first, no reflection, no final inversion.
// No lookup table anywhere: the fast paths use the algebra of the polynomial.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zl::crc {

// The definition, one bit at a time; the reference the faster forms must equal.
std::uint16_t bitwise(std::uint16_t reg, const void* data, std::size_t size);

// Eight bits per step with a closed form of the byte step (parity and shifts).
std::uint16_t bytewise(std::uint16_t reg, const void* data, std::size_t size);

// Carry-less multiplication folding 16 bytes per step (32 with the 256-bit form
// where the processor has it); equal to bitwise for every input. Falls back to
// bytewise without the instruction.
std::uint16_t folded(std::uint16_t reg, const void* data, std::size_t size);
bool haveFolding();

// The same with 128-bit registers only, so that both widths can be held to the
// definition on a processor that has the wide one.
std::uint16_t foldedNarrow(std::uint16_t reg, const void* data, std::size_t size);
bool haveWideFolding();

// The register after `data`, continuing from `reg`: the fastest form available.
inline std::uint16_t update(std::uint16_t reg, const void* data, std::size_t size) {
    return folded(reg, data, size);
}

}  // namespace zl::crc
