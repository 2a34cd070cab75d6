// Insert and delete without resizing: the elements of a range shift by one and
// the element pushed out comes round to the slot that receives the new value, so
// a String array keeps every handle it owns until that slot is assigned.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace zl::arrays {

// Insert: elements 0 to n-2 move up one; the one at n-1 goes to slot 0.
template <class T>
void shiftUp(T* a, std::size_t n) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (n < 2) return;
    T dropped = a[n - 1];
    std::memmove(a + 1, a, (n - 1) * sizeof(T));
    a[0] = dropped;
}

// Delete: elements 1 to n-1 move down one; the one at 0 goes to slot n-1.
template <class T>
void shiftDown(T* a, std::size_t n) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (n < 2) return;
    T dropped = a[0];
    std::memmove(a, a + 1, (n - 1) * sizeof(T));
    a[n - 1] = dropped;
}

}  // namespace zl::arrays
