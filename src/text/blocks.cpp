#include "text/blocks.hpp"

#include <algorithm>

#include "text/strings.hpp"

namespace zl {

std::optional<BlockPlan> planBlocks(std::uint64_t size, std::int32_t blockSize, std::size_t searchLength) {
    std::int64_t b = std::max<std::int64_t>(blockSize, static_cast<std::int64_t>(searchLength));
    if (size == 0 || b <= 0) return std::nullopt;
    std::uint64_t block = static_cast<std::uint64_t>(b);
    if (size < block) block = size;
    return BlockPlan{block, size / block, size % block};
}

BlockSearch::BlockSearch(std::string_view search, std::string_view separator, const CodePage& cp)
    : cp_(cp), search_(search), separator_(separator) {}

void BlockSearch::emit(std::uint64_t offset, std::uint64_t s) {
    out_ += std::to_string(offset + s);
    out_ += separator_;
}

void BlockSearch::block(std::string_view bytes, std::uint64_t offset) {
    if (!cp_.bytewise()) return characterBlock(bytes, offset);
    const std::uint64_t size = bytes.size();
    if (search_.empty()) {
        // Every position matches, and the count follows the quoted-comma rule.
        std::int64_t m = static_cast<std::int64_t>(countDelimiters(bytes, search_)) + 1;
        for (std::int64_t i = 0; i < m; ++i) {
            std::uint64_t from = start_ + 1;
            start_ = from <= size ? from : 0;
            if (start_) emit(offset, start_);
        }
        return;
    }
    // One pass finds every occurrence, overlapping ones included; the count of
    // non-overlapping ones (leftmost first) and each search's answer follow from it.
    found_.clear();
    std::uint64_t count = 0, nextFree = 0;
    for (size_t p = findFrom(bytes, search_, 0); p != std::string_view::npos; p = findFrom(bytes, search_, p + 1)) {
        found_.push_back(static_cast<std::uint32_t>(p + 1));
        if (p >= nextFree) {
            ++count;
            nextFree = p + search_.size();
        }
    }
    searches(count + 1, offset);
}

void BlockSearch::characterBlock(std::string_view bytes, std::uint64_t offset) {
    // Every character start of the block where the search text begins (each one
    // for an empty search text); the count of the searches as in bytes.
    found_.clear();
    std::uint64_t count = 0, nextFree = 0;
    size_t i = carry_ < bytes.size() ? carry_ : bytes.size();
    carry_ = 0;
    while (i < bytes.size()) {
        if (bytes.compare(i, search_.size(), search_) == 0 && i + search_.size() <= bytes.size()) {
            found_.push_back(static_cast<std::uint32_t>(i + 1));
            if (i >= nextFree) {
                ++count;
                nextFree = i + search_.size();
            }
        }
        if (cp_.isLead(static_cast<unsigned char>(bytes[i])) && i + 1 == bytes.size()) carry_ = 1;
        i += cp_.charSize(bytes, i);
    }
    if (search_.empty()) count = static_cast<std::uint64_t>(countDelimiters(bytes, search_));
    searches(count + 1, offset);
}

void BlockSearch::searches(std::uint64_t m, std::uint64_t offset) {
    size_t cursor = 0;  // first entry of found_ that may be at or after the search start
    for (std::uint64_t i = 0; i < m; ++i) {
        std::uint64_t from = start_ + 1;
        if (cursor > 0 && found_[cursor - 1] >= from) cursor = 0;  // the start went back
        while (cursor < found_.size() && found_[cursor] < from) ++cursor;
        if (cursor < found_.size()) {
            start_ = found_[cursor];
            emit(offset, start_);
        } else {
            start_ = 0;
        }
    }
}

std::string BlockSearch::result() const {
    std::string out = out_;
    if (!separator_.empty() && out.size() >= separator_.size() &&
        out.compare(out.size() - separator_.size(), separator_.size(), separator_) == 0)
        out.resize(out.size() - separator_.size());
    return out;
}

}  // namespace zl
