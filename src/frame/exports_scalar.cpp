// Bit, byte, word, memory and date helpers.
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/codes.hpp"
#include "frame/numtext.hpp"
#include "frame/records.hpp"
#include "frame/scalar.hpp"
#include "frame/vb.hpp"

using vb::Byte;
using vb::Integer;
using vb::Long;
using vb::LongPtr;
using vb::address;

ZL_EXPORT vb::IntegerResult __stdcall ZLLOBYTE(Integer value) {
    return vb::guard<vb::IntegerResult>(0, [&]() -> vb::IntegerResult {
        return static_cast<Integer>(value & 0xFF);
    });
}
ZL_EXPORT vb::IntegerResult __stdcall ZLHIBYTE(Integer value) {
    return vb::guard<vb::IntegerResult>(0, [&]() -> vb::IntegerResult {
        return static_cast<Integer>((static_cast<std::uint16_t>(value) >> 8) & 0xFF);
    });
}
ZL_EXPORT Long __stdcall ZLLOWORD(Long value) {
    return vb::guard<Long>(0, [&]() -> Long {
        return static_cast<Long>(static_cast<std::uint32_t>(value) & 0xFFFF);
    });
}
ZL_EXPORT Long __stdcall ZLHIWORD(Long value) {
    return vb::guard<Long>(0, [&]() -> Long {
        return static_cast<Long>(static_cast<std::uint32_t>(value) >> 16);
    });
}
ZL_EXPORT vb::IntegerResult __stdcall ZLLOINT(Long value) {
    return vb::guard<vb::IntegerResult>(0, [&]() -> vb::IntegerResult {
        return static_cast<Integer>(static_cast<std::uint16_t>(value));
    });
}
ZL_EXPORT vb::IntegerResult __stdcall ZLHIINT(Long value) {
    return vb::guard<vb::IntegerResult>(0, [&]() -> vb::IntegerResult {
        return static_cast<Integer>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16));
    });
}

ZL_EXPORT void __stdcall ZLROTATE(BSTR* direction, Long* value, Byte count) {
    vb::guard([&] {
        if (!value) return vb::refused();
        *value = static_cast<Long>(zl::rotateWord(vb::byref(direction), static_cast<std::uint32_t>(*value), count));
    });
}

// The cast hands over the bit pattern, not the amount: -1 arrives as &HFFFFFFFF. ZLOCT does the
// same.
ZL_EXPORT BSTR __stdcall ZLBINS(Long value) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::binaryText(static_cast<std::uint32_t>(value))); });
}

ZL_EXPORT BSTR __stdcall ZLOCT(Long value) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::octalText(static_cast<std::uint32_t>(value))); });
}

ZL_EXPORT void __stdcall ZLRGBSPLIT(Long color, zl::RgbParts* parts) {
    vb::guard([&] {
        if (!parts) return vb::refused();
        parts->Red = color & 255;
        parts->Green = (color / 256) & 255;  // VB's \ truncates towards zero
        parts->Blue = (color / 65536) & 255;
    });
}

// Bit n is bit n mod 8 of byte n div 8; only the variable's own 4 bytes exist.
ZL_EXPORT Long __stdcall ZLGETBIT(Long value, Integer bit) {
    return vb::guard<Long>(0, [&]() -> Long {
        if (bit < 0 || bit > 31) return vb::refused(0);
        return (static_cast<std::uint32_t>(value) >> bit) & 1;
    });
}

ZL_EXPORT void __stdcall ZLSETBIT(Long* variable, Integer bit, Byte state) {
    vb::guard([&] {
        if (!variable || bit < 0 || bit > 31 || state > zl::zlBitSet) return vb::refused();
        std::uint32_t v = static_cast<std::uint32_t>(*variable);
        v = state == zl::zlBitSet ? (v | (1u << bit)) : (v & ~(1u << bit));
        *variable = static_cast<Long>(v);
    });
}

ZL_EXPORT Long __stdcall ZLSETHEXTOLONG(const char* text) {
    return vb::guard<Long>(0, [&]() -> Long {
        return zl::readHexText(vb::byval(text)).low32();
    });
}
ZL_EXPORT vb::IntegerResult __stdcall ZLSETHEXTOINT(const char* text) {
    return vb::guard<vb::IntegerResult>(0, [&]() -> vb::IntegerResult {
        return zl::readHexText(vb::byval(text)).low16();
    });
}

namespace {
// Adds or subtracts in the variable's own width, wrapping round as VB would not.
template <class T, class U>
void step(T* variable, T by, bool up) {
    if (!variable) return vb::refused();
    const U v = static_cast<U>(*variable), s = static_cast<U>(by);
    *variable = static_cast<T>(static_cast<U>(up ? v + s : v - s));
}
}  // namespace

ZL_EXPORT void __stdcall ZLINCR(Integer* variable, Integer by) {
    vb::guard([&] { step<Integer, std::uint16_t>(variable, by, true); });
}
ZL_EXPORT void __stdcall ZLDECR(Integer* variable, Integer by) {
    vb::guard([&] { step<Integer, std::uint16_t>(variable, by, false); });
}
ZL_EXPORT void __stdcall ZLINCRL(Long* variable, Long by) {
    vb::guard([&] { step<Long, std::uint32_t>(variable, by, true); });
}
ZL_EXPORT void __stdcall ZLDECRL(Long* variable, Long by) {
    vb::guard([&] { step<Long, std::uint32_t>(variable, by, false); });
}

namespace {
template <size_t N>
void swapBytes(void* first, void* second) {
    if (!first || !second) return vb::refused();
    unsigned char t[N];
    std::memcpy(t, first, N);
    std::memmove(first, second, N);
    std::memcpy(second, t, N);
}
}  // namespace

// Two String variables exchange their handles: pointer-sized, 8 bytes in Zorlit64.DLL.
ZL_EXPORT void __stdcall ZLSWAPS(BSTR* first, BSTR* second) {
    vb::guard([&] {
        swapBytes<sizeof(BSTR)>(first, second);
    });
}
ZL_EXPORT void __stdcall ZLSWAPN(Long* first, Long* second) {
    vb::guard([&] {
        swapBytes<4>(first, second);
    });
}
ZL_EXPORT void __stdcall ZLSWAPF(double* first, double* second) {
    vb::guard([&] {
        swapBytes<8>(first, second);
    });
}

// Raw memory: the caller vouches for the address.
ZL_EXPORT vb::ByteResult __stdcall ZLPEEK(LongPtr at) {
    return vb::guard<vb::ByteResult>(0, [&]() -> vb::ByteResult {
        return *address<const Byte>(at);
    });
}
ZL_EXPORT vb::IntegerResult __stdcall ZLPEEKI(LongPtr at) {
    return vb::guard<vb::IntegerResult>(0, [&]() -> vb::IntegerResult {
        Integer v;
        std::memcpy(&v, address<const char>(at), 2);
        return v;
    });
}
ZL_EXPORT Long __stdcall ZLPEEKL(LongPtr at) {
    return vb::guard<Long>(0, [&]() -> Long {
        Long v;
        std::memcpy(&v, address<const char>(at), 4);
        return v;
    });
}
ZL_EXPORT void __stdcall ZLPOKE(LongPtr at, Byte value) {
    vb::guard([&] {
        *address<Byte>(at) = value;
    });
}
ZL_EXPORT void __stdcall ZLPOKEI(LongPtr at, Integer value) {
    vb::guard([&] {
        std::memcpy(address<char>(at), &value, 2);
    });
}
ZL_EXPORT void __stdcall ZLPOKEL(LongPtr at, Long value) {
    vb::guard([&] {
        std::memcpy(address<char>(at), &value, 4);
    });
}

ZL_EXPORT BSTR __stdcall ZLPEEKS(LongPtr* at, Long count) {
    return vb::guard<BSTR>(nullptr, [&]() -> BSTR {
        if (!at || count <= 0) return vb::refused<BSTR>(nullptr);
        return vb::result(std::string_view(address<const char>(*at), static_cast<size_t>(count)));
    });
}

ZL_EXPORT BSTR __stdcall ZLPEEKSTR(LongPtr* at, Long count) {
    return vb::guard<BSTR>(nullptr, [&]() -> BSTR {
        if (!at || count <= 0) return vb::refused<BSTR>(nullptr);
        const char* p = address<const char>(*at);
        std::string out;
        for (Long i = 0; i < count; ++i)
            if (p[i]) out += p[i];
        return vb::result(out);
    });
}

ZL_EXPORT void __stdcall ZLPOKES(LongPtr* at, BSTR* text) {
    vb::guard([&] {
        if (!at) return vb::refused();
        std::string_view t = vb::byref(text);
        if (!t.empty()) std::memcpy(address<char>(*at), t.data(), t.size());
    });
}

ZL_EXPORT void __stdcall ZLLOCKMEMORY(zl::MemoryBlock* block) {
    vb::guard([&] {
        if (!block || block->Size == 0) return vb::refused();
        if (block->Size < 0) vb::refused();
        HGLOBAL h = block->Size > 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(block->Size)) : nullptr;
        if (block->Size > 0 && !h) vb::becauseLast();
        void* p = h ? GlobalLock(h) : nullptr;
        if (h && !p) {
            vb::becauseLast();
            GlobalFree(h);
            h = nullptr;
        }
        block->Handle = vb::longPtr(h);
        block->Pointer = vb::longPtr(p);
    });
}

ZL_EXPORT void __stdcall ZLUNLOCKMEMORY(zl::MemoryBlock* block) {
    vb::guard([&] {
        if (!block || !block->Handle) return vb::refused();
        HGLOBAL h = vb::memoryHandle(block->Handle);
        GlobalUnlock(h);
        if (GlobalFree(h)) vb::becauseLast();
    });
}

ZL_EXPORT void __stdcall ZLOSTERN(Integer year, Byte* day, Byte* month) {
    vb::guard([&] {
        zl::DayMonth e = zl::easterGauss(year);
        if (day) *day = static_cast<Byte>(e.day);
        if (month) *month = static_cast<Byte>(e.month);
    });
}
