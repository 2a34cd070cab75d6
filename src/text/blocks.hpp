// The byte-position search of ZLSTRINGINFILE: the file is read in blocks and
// each block searched on its own, so an occurrence that straddles two blocks is
// not found; the search start left by one block is where the next one begins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    BlockSearch(std::string_view search, std::string_view separator);

    // Searches one block that starts at byte `offset` of the file (0-based):
    // as many searches as the block holds delimiters by the rule of
    // ZLSTRINGPARSE, plus one, each from one byte after the last find; a miss
    // sends the next search back to the start of the block.
    void block(std::string_view bytes, std::uint64_t offset);

    // The 1-based positions joined by the separator (no separator at the end).
    std::string result() const;

private:
    void emit(std::uint64_t offset, std::uint64_t s);

    std::string search_;
    std::string separator_;
    std::uint64_t start_ = 0;  // 1-based position of the last find in its block; 0: none
    std::vector<std::uint32_t> found_;
    std::string out_;
};

}  // namespace zl
