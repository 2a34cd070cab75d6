// Records of the scalar and callback helpers, laid out as VB's Types.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zl {

#pragma pack(push, 1)
struct RgbParts {
    std::int32_t Red, Green, Blue;
};
struct MemoryBlock {
    std::int32_t Size, Handle, Pointer;
};
struct MessageInfo {
    std::int32_t Window, Message, WParam, LParam;
};
#pragma pack(pop)

static_assert(sizeof(RgbParts) == 12 && offsetof(RgbParts, Blue) == 8);
static_assert(sizeof(MemoryBlock) == 12 && offsetof(MemoryBlock, Handle) == 4 && offsetof(MemoryBlock, Pointer) == 8);
static_assert(sizeof(MessageInfo) == 16 && offsetof(MessageInfo, LParam) == 12);

}  // namespace zl
