// sources: src/text/blocks.cpp src/text/strings.cpp
// The block plan and block search of ZLSTRINGINFILE on arbitrary file bytes,
// search texts, separators and block sizes, against the steps as they are told:
// per block, delimiter count plus one searches, each from one byte after the
// last find, the start carried from block to block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/input.hpp"
#include "support/reference.hpp"
#include "text/blocks.hpp"

namespace {

std::string referenceScan(std::string_view file, std::string_view search, std::string_view separator,
                          std::uint64_t b) {
    std::string out;
    std::uint64_t s = 0;  // 1-based position of the last find in its block, 0 for none
    for (std::uint64_t offset = 0; offset < file.size(); offset += b) {
        const std::string_view block = file.substr(offset, b);
        const std::int64_t m = fuzz::ref::countDelimiters(block, search) + 1;
        for (std::int64_t i = 0; i < m; ++i) {
            auto p = fuzz::ref::find(block, search, s);  // at or after position s + 1
            s = p ? *p + 1 : 0;
            if (s > 0) out += std::to_string(offset + s) + std::string(separator);
        }
    }
    if (!separator.empty() && out.size() >= separator.size() &&
        std::string_view(out).substr(out.size() - separator.size()) == separator)
        out.resize(out.size() - separator.size());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const auto blockSize = in.number<std::int32_t>();
    const std::string_view search = in.text();
    const std::string_view separator = in.text();
    const std::string_view file = in.rest();

    // A file of any size: the plan's arithmetic, without reading it.
    const std::uint64_t bigSize = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(blockSize)) << 20) ^ size;
    for (std::uint64_t fileSize : {static_cast<std::uint64_t>(file.size()), bigSize}) {
        auto plan = zl::planBlocks(fileSize, blockSize, search.size());
        const std::int64_t wanted = std::max<std::int64_t>(blockSize, static_cast<std::int64_t>(search.size()));
        FUZZ_CHECK(plan.has_value() == (fileSize > 0 && wanted > 0));
        if (!plan) continue;
        FUZZ_CHECK(plan->block == std::min<std::uint64_t>(fileSize, static_cast<std::uint64_t>(wanted)));
        FUZZ_CHECK(plan->rest < plan->block);
        FUZZ_CHECK(plan->whole * plan->block + plan->rest == fileSize);
    }

    auto plan = zl::planBlocks(file.size(), blockSize, search.size());
    if (!plan) return 0;
    zl::BlockSearch scan(search, separator);
    std::uint64_t offset = 0;
    for (std::uint64_t k = 0; k < plan->whole; ++k, offset += plan->block)
        scan.block(file.substr(offset, plan->block), offset);
    if (plan->rest) scan.block(file.substr(offset), offset);
    FUZZ_CHECK(offset + plan->rest == file.size());
    FUZZ_CHECK(scan.result() == referenceScan(file, search, separator, plan->block));
    return 0;
}
