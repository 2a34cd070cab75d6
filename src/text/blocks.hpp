// The byte-position search of ZLSTRINGINFILE: the file is read in blocks and
// each block searched on its own, so an occurrence that straddles two blocks is
// not found; the search start left by one block is where the next one begins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.hpp"

namespace zl {

struct BlockPlan {
    std::uint64_t block;  // bytes per block
    std::uint64_t whole;  // number of whole blocks
    std::uint64_t rest;   // bytes of the last, shorter block (0: none)
};

// The blocks of a file of `size` bytes: the block size is raised to the search
// length, and lowered to the file size when the file is smaller. Nothing to
// search (an empty file, or no block size and no search text) gives nullopt.
std::optional<BlockPlan> planBlocks(std::uint64_t size, std::int32_t blockSize, std::size_t searchLength);

class BlockSearch {
public:
    // Under a code page of more than one byte a character, a find starts on a
    // character: a block that begins with the second byte of a character cut
    // by the block before does not match there.
    BlockSearch(std::string_view search, std::string_view separator, const CodePage& cp = CodePage::latin());

    // Searches one block that starts at byte `offset` of the file (0-based):
    // as many searches as the block holds delimiters by the rule of
    // ZLSTRINGPARSE, plus one, each from one byte after the last find; a miss
    // sends the next search back to the start of the block.
    void block(std::string_view bytes, std::uint64_t offset);

    // The 1-based positions joined by the separator (no separator at the end).
    std::string result() const;

private:
    void emit(std::uint64_t offset, std::uint64_t s);
    void searches(std::uint64_t m, std::uint64_t offset);
    void characterBlock(std::string_view bytes, std::uint64_t offset);

    const CodePage& cp_;
    std::size_t carry_ = 0;  // bytes at the start of the next block that end a character of this one

    std::string search_;
    std::string separator_;
    std::uint64_t start_ = 0;  // 1-based position of the last find in its block; 0: none
    std::vector<std::uint32_t> found_;
    std::string out_;
};

}  // namespace zl
