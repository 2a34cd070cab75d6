// The orders of the seven element types, over raw element storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zl::arrays {

// Bytes compared as unsigned numbers over the common length, then the shorter first.
inline int compareBytes(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    if (n) {
        int c = std::memcmp(a.data(), b.data(), n);
        if (c) return c;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Numbers compare as numbers (floats as floats: -0 equals +0).
template <class T>
struct NumberOrder {
    using Element = T;
    using Key = T;
    static Key key(const T& e) { return e; }
    static bool less(Key a, Key b) { return a < b; }
};

// String elements are handles; View::bytes(handle) reads a handle's whole text
// (a null handle reads as empty). Comparing never copies a string.
template <class Handle, class View>
struct StringOrder {
    using Element = Handle;
    using Key = std::string_view;
    static Key key(const Handle& e) { return View::bytes(e); }
    static bool less(Key a, Key b) { return compareBytes(a, b) < 0; }
};

// The same order reversed: descending sorts come from reversed comparisons.
template <class Order>
struct Reversed {
    using Element = typename Order::Element;
    using Key = typename Order::Key;
    static Key key(const Element& e) { return Order::key(e); }
    static bool less(const Key& a, const Key& b) { return Order::less(b, a); }
};

}  // namespace zl::arrays
