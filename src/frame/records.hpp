// Records of the scalar and callback helpers, laid out as VB's Types. In
// Zorlit64.DLL a window, handle, address or message parameter is 8 bytes, and
// explicit padding puts every member on a multiple of its own size (the same
// members as the 64-bit VB Types), so no alignment rule can move one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zl {

#pragma pack(push, 1)
struct RgbParts {
    std::int32_t Red, Green, Blue;
};
struct MemoryBlock {
    std::int32_t Size;
#if INTPTR_MAX > INT32_MAX
    std::int32_t Padding1;
#endif
    std::intptr_t Handle, Pointer;
};
struct MessageInfo {
    std::intptr_t Window;
    std::int32_t Message;
#if INTPTR_MAX > INT32_MAX
    std::int32_t Padding1;
#endif
    std::intptr_t WParam, LParam;
};
#pragma pack(pop)

static_assert(sizeof(RgbParts) == 12 && offsetof(RgbParts, Blue) == 8);
#if INTPTR_MAX > INT32_MAX
static_assert(sizeof(MemoryBlock) == 24 && offsetof(MemoryBlock, Handle) == 8 && offsetof(MemoryBlock, Pointer) == 16);
static_assert(sizeof(MessageInfo) == 32 && offsetof(MessageInfo, Message) == 8 && offsetof(MessageInfo, WParam) == 16 &&
              offsetof(MessageInfo, LParam) == 24);
#else
static_assert(sizeof(MemoryBlock) == 12 && offsetof(MemoryBlock, Handle) == 4 && offsetof(MemoryBlock, Pointer) == 8);
static_assert(sizeof(MessageInfo) == 16 && offsetof(MessageInfo, Message) == 4 && offsetof(MessageInfo, LParam) == 12);
#endif

}  // namespace zl
