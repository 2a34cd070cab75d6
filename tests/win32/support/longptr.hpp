// Everything pointer-sized, as a VB program of each bitness declares it: LongPtr
// (Long in VB6 and 32-bit VBA, 8 bytes in 64-bit VBA) and the records that hold a
// window, handle or address. The tests of both DLLs share their sources; only this
// header knows which one they are built for.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace vbt {

// The DLL the tests load: Zorlit.DLL, or Zorlit64.DLL for 64-bit hosts.
#if defined(_WIN64)
inline constexpr char kDll[] = "Zorlit64.DLL";
#else
inline constexpr char kDll[] = "Zorlit.DLL";
#endif

using LongPtr = std::intptr_t;

// A Single or Double ByVal with its exact bits, as each build's DLL takes it: on
// the 32-bit stack as the integer of its bits (no x87 load on the way), in x64's
// SSE registers as the value itself (which keeps every bit there).
#if defined(_WIN64)
using SingleArg = float;
using DoubleArg = double;
#else
using SingleArg = std::uint32_t;
using DoubleArg = std::uint64_t;
#endif

// A window, handle or address as the LongPtr a VB program passes, and back.
template <class T>
LongPtr ptr(T* p) { return reinterpret_cast<LongPtr>(p); }
inline HWND wnd(LongPtr v) { return reinterpret_cast<HWND>(v); }
template <class T = void>
T* at(LongPtr v) { return reinterpret_cast<T*>(v); }

// The records: the 64-bit Types put every member on a multiple of its own size by
// explicit padding members, as the 64-bit VB module does.
#pragma pack(push, 1)
struct MemoryBlock {
    std::int32_t Size;
#if defined(_WIN64)
    std::int32_t Padding1;
#endif
    LongPtr Handle, Pointer;
};
struct MessageInfo {
    LongPtr Window;
    std::int32_t Message;
#if defined(_WIN64)
    std::int32_t Padding1;
#endif
    LongPtr WParam, LParam;
};
struct ProgressDef {
    LongPtr hParent;
    std::int32_t Left, Top, Width, Height, Style, Mode, ForeColor, BackColor;
};
struct ListViewDef {
    LongPtr hGrid, hParent;
    std::int32_t AsChild, Width, Height, Left, Top;
    std::int32_t BackColor, ForeColor, SelColor, Cols;
    char ColWidths[256];
    char ColLines[256];
    char FontName[60];
    std::int32_t FontSize, HeaderRow, VLines, HLines, VScrollBar, VLineColor, HLineColor, Border;
    char Caption[256];
    std::int32_t Rows, TotalRows, TopIndex, RsSlot;
    LongPtr ArrRef;
    std::int32_t ArrLastCol, ArrLastRow;
};
struct ListViewCell {
    LongPtr hGrid;
    std::int32_t CtlId, Col, Row;
    std::uint8_t Align, Padding[3];
    std::int32_t ForeColor, BackColor, Style, Y, X, Width, Height;
    char Text[256];
#if defined(_WIN64)
    std::int32_t Padding1;
#endif
};
struct ListViewAction {
    LongPtr hGrid;
    std::int32_t Code;
#if defined(_WIN64)
    std::int32_t Padding1;
#endif
    LongPtr Value;  // a row, or the address of the edit text (codes 19 and 20)
};
#pragma pack(pop)

// The sizes a VB program's Types have (the module check lays them out the same way).
#if defined(_WIN64)
static_assert(sizeof(MemoryBlock) == 24 && sizeof(MessageInfo) == 32 && sizeof(ProgressDef) == 40);
static_assert(sizeof(ListViewDef) == 944 && offsetof(ListViewDef, ArrRef) == 928);
static_assert(sizeof(ListViewCell) == 312 && offsetof(ListViewCell, Text) == 52);
static_assert(sizeof(ListViewAction) == 24 && offsetof(ListViewAction, Value) == 16);
#else
static_assert(sizeof(MemoryBlock) == 12 && sizeof(MessageInfo) == 16 && sizeof(ProgressDef) == 36);
static_assert(sizeof(ListViewDef) == 932 && offsetof(ListViewDef, ArrRef) == 920);
static_assert(sizeof(ListViewCell) == 304 && offsetof(ListViewCell, Text) == 48);
static_assert(sizeof(ListViewAction) == 12 && offsetof(ListViewAction, Value) == 8);
#endif

}  // namespace vbt
