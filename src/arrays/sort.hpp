// Sorting in the caller's storage: the middle-pivot Hoare quicksort that fixes
// the library's result order, and faster methods where they give the same bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "arrays/order.hpp"

namespace zl::arrays {

namespace detail {
// An unsigned integer of T's width.
template <class T>
using KeyOf = std::conditional_t<sizeof(T) == 1, std::uint8_t,
              std::conditional_t<sizeof(T) == 2, std::uint16_t,
              std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
}  // namespace detail

// How a number is held while it is sorted: integers as themselves, Single and
// Double as their bits, so that every move copies bytes and no FPU load
// quietens a signalling NaN on the way.
template <class T>
using Stored = std::conditional_t<std::is_floating_point_v<T>, detail::KeyOf<T>, T>;

// Floats held as bits, compared as floats (-0 equals +0).
template <class T>
struct FloatBitsOrder {
    using Element = detail::KeyOf<T>;
    using Key = T;
    static Key key(const Element& e) { return std::bit_cast<T>(e); }
    static bool less(Key a, Key b) { return a < b; }
};

// The reference sort: Hoare partitioning around the middle element, pivot copied
// aside. Recurses into the smaller part and loops on the larger, so the depth
// stays below log2(n) on any input, while the result is exactly that of
// processing both parts recursively (they are disjoint).
template <class Order>
void quickSort(typename Order::Element* a, std::size_t n) {
    using E = typename Order::Element;
    if (n < 2) return;
    struct Part {
        static void run(E* a, std::ptrdiff_t lo, std::ptrdiff_t hi) {
            while (lo < hi) {
                const E pivot = a[lo + (hi - lo) / 2];
                const auto pk = Order::key(pivot);
                std::ptrdiff_t i = lo, j = hi;
                while (i <= j) {
                    while (i < hi && Order::less(Order::key(a[i]), pk)) ++i;
                    while (j > lo && Order::less(pk, Order::key(a[j]))) --j;
                    if (i > j) break;
                    if (i < j) std::swap(a[i], a[j]);
                    ++i;
                    --j;
                }
                // Parts lo..j and i..hi.
                if (j - lo < hi - i) {
                    if (lo < j) run(a, lo, j);
                    lo = i;
                } else {
                    if (i < hi) run(a, i, hi);
                    hi = j;
                }
            }
        }
    };
    Part::run(a, 0, static_cast<std::ptrdiff_t>(n) - 1);
}

template <class Order>
void quickSort(typename Order::Element* a, std::size_t n, bool descending) {
    if (descending)
        quickSort<Reversed<Order>>(a, n);
    else
        quickSort<Order>(a, n);
}

namespace detail {

// Unsigned keys whose order is the element order (ascending): integers with the
// sign bit flipped, floats by their bits (negatives inverted). Descending inverts
// the key. -0 and +0 get different keys, so floats use this only when the range
// does not hold both.
template <class T>
KeyOf<T> ascendingKey(Stored<T> v) {
    using K = KeyOf<T>;
    constexpr K top = K(K(1) << (8 * sizeof(T) - 1));
    K bits;
    std::memcpy(&bits, &v, sizeof bits);
    if constexpr (std::is_floating_point_v<T>)
        return (bits & top) ? K(~bits) : K(bits | top);
    else if constexpr (std::is_signed_v<T>)
        return K(bits ^ top);
    else
        return bits;
}

template <class T, bool Descending>
struct RadixKey {
    static KeyOf<T> of(Stored<T> v) {
        auto k = ascendingKey<T>(v);
        return Descending ? KeyOf<T>(~k) : k;
    }
};

template <class T, class Key>
void insertionSort(T* a, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        T v = a[i];
        auto k = Key::of(v);
        std::size_t j = i;
        while (j > 0 && k < Key::of(a[j - 1])) {
            a[j] = a[j - 1];
            --j;
        }
        a[j] = v;
    }
}

// In-place MSD radix sort (American flag sort), one byte per level; the depth is
// at most the key's width in bytes.
template <class T, class Key>
void radixSort(T* a, std::size_t n, int shift) {
    if (n < 48) {
        insertionSort<T, Key>(a, n);
        return;
    }
    std::size_t count[256] = {};
    for (std::size_t i = 0; i < n; ++i) ++count[(Key::of(a[i]) >> shift) & 0xFF];
    std::size_t next[256], end[256], at = 0;
    bool oneBucket = false;
    for (int b = 0; b < 256; ++b) {
        if (count[b] == n) oneBucket = true;
        next[b] = at;
        at += count[b];
        end[b] = at;
    }
    if (!oneBucket) {
        for (int b = 0; b < 256; ++b) {
            while (next[b] < end[b]) {
                T v = a[next[b]];
                unsigned d = (Key::of(v) >> shift) & 0xFF;
                while (d != static_cast<unsigned>(b)) {
                    std::swap(v, a[next[d]++]);
                    d = (Key::of(v) >> shift) & 0xFF;
                }
                a[next[b]++] = v;
            }
        }
    }
    if (shift == 0) return;
    std::size_t from = 0;
    for (int b = 0; b < 256; ++b) {
        if (count[b] > 1) radixSort<T, Key>(a + from, count[b], shift - 8);
        from += count[b];
    }
}

// Counting sort for integers of 8 and 16 bits: count every value, then write
// the values back in order. Returns false when the counters cannot be had.
template <class T, bool Descending>
bool countingSort(T* a, std::size_t n) {
    static_assert(std::is_integral_v<T> && sizeof(T) <= 2);
    constexpr std::size_t values = std::size_t(1) << (8 * sizeof(T));
    std::unique_ptr<std::uint32_t[]> count(new (std::nothrow) std::uint32_t[values]());
    if (!count) return false;
    constexpr long long lowest = std::numeric_limits<T>::min();
    for (std::size_t i = 0; i < n; ++i) ++count[static_cast<std::size_t>(a[i] - lowest)];
    std::size_t at = 0;
    for (std::size_t step = 0; step < values; ++step) {
        std::size_t k = Descending ? values - 1 - step : step;
        const T v = static_cast<T>(static_cast<long long>(k) + lowest);
        for (std::uint32_t c = count[k]; c; --c) a[at++] = v;
    }
    return true;
}

template <class T, bool Descending>
void sortFast(Stored<T>* a, std::size_t n) {
    using Key = RadixKey<T, Descending>;
    if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
        if (n >= 48 && countingSort<T, Descending>(a, n)) return;
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 2) {
        if (n >= 8192 && countingSort<T, Descending>(a, n)) return;
    }
    radixSort<Stored<T>, Key>(a, n, 8 * static_cast<int>(sizeof(T)) - 8);
}

// Floats held as bits, ordered by an integer key that gives -0 and +0 the same
// key: for numbers other than NaN every comparison answers as the float one does,
// so the partitioning moves exactly the same elements, only faster.
template <class T>
struct ZeroKeyOrder {
    using Element = KeyOf<T>;
    using Key = KeyOf<T>;
    static Key key(Element bits) {
        constexpr Element top = Element(Element(1) << (8 * sizeof(T) - 1));
        if (bits == top) bits = 0;
        return (bits & top) ? Element(~bits) : Element(bits | top);
    }
    static bool less(Key a, Key b) { return a < b; }
};

template <class T>
struct Zeros {
    std::size_t minus = 0, plus = 0;
    bool both() const { return minus && plus; }
};

template <class T>
Zeros<T> countZeros(const KeyOf<T>* a, std::size_t n) {
    constexpr KeyOf<T> top = KeyOf<T>(KeyOf<T>(1) << (8 * sizeof(T) - 1));
    Zeros<T> z;
    for (std::size_t i = 0; i < n; ++i) {
        z.plus += a[i] == 0;
        z.minus += a[i] == top;
    }
    return z;
}

// The reference partitioning, step for step, for as long as a part holds both
// zeros; a part that does not has only one byte pattern per value, so any
// correct sort of it gives the reference bytes and the radix sort takes it.
// `z` counts the zeros in lo..hi; the smaller part is scanned, the larger part's
// count follows by subtraction.
template <class T, bool Descending>
void sortAroundZeros(KeyOf<T>* a, std::ptrdiff_t lo, std::ptrdiff_t hi, Zeros<T> z) {
    using Order = std::conditional_t<Descending, Reversed<ZeroKeyOrder<T>>, ZeroKeyOrder<T>>;
    while (lo < hi) {
        if (!z.both()) {
            sortFast<T, Descending>(a + lo, static_cast<std::size_t>(hi - lo + 1));
            return;
        }
        const auto pk = Order::key(a[lo + (hi - lo) / 2]);
        std::ptrdiff_t i = lo, j = hi;
        while (i <= j) {
            while (i < hi && Order::less(Order::key(a[i]), pk)) ++i;
            while (j > lo && Order::less(pk, Order::key(a[j]))) --j;
            if (i > j) break;
            if (i < j) std::swap(a[i], a[j]);
            ++i;
            --j;
        }
        // Parts lo..j and i..hi; what lies between them is in place.
        const bool leftSmaller = j - lo < hi - i;
        const std::ptrdiff_t sLo = leftSmaller ? lo : i, sHi = leftSmaller ? j : hi;
        Zeros<T> small = sLo <= sHi ? countZeros<T>(a + sLo, static_cast<std::size_t>(sHi - sLo + 1)) : Zeros<T>{};
        Zeros<T> middle = j + 1 < i ? countZeros<T>(a + j + 1, static_cast<std::size_t>(i - j - 1)) : Zeros<T>{};
        z.minus -= small.minus + middle.minus;
        z.plus -= small.plus + middle.plus;
        if (sLo < sHi) sortAroundZeros<T, Descending>(a, sLo, sHi, small);
        if (leftSmaller) lo = i;
        else hi = j;
    }
}

template <class T>
bool holdsNaN(const KeyOf<T>* a, std::size_t n) {
    using K = KeyOf<T>;
    constexpr K top = K(K(1) << (8 * sizeof(T) - 1));
    constexpr K infinity = sizeof(T) == 4 ? K(0x7F800000u) : K(0x7FF0000000000000ull);
    for (std::size_t i = 0; i < n; ++i)
        if (K(a[i] & ~top) > infinity) return true;
    return false;
}

}  // namespace detail

// Numbers of type T, held as Stored<T> (floats as their bits). Integers that
// compare equal are the same bytes, so any correct sort gives the reference
// result: they take the radix or counting sort. Floats do too unless the range
// holds both -0 and +0, the only equal values with different bytes; then the
// reference partitioning fixes where each zero lands, and it runs only over the
// parts that still hold both. NaNs compare unlike any key, so a range with both
// zeros and a NaN keeps the plain reference sort.
template <class T>
void sortNumbers(Stored<T>* a, std::size_t n, bool descending) {
    static_assert(std::is_arithmetic_v<T>);
    if (n < 2) return;
    if constexpr (std::is_floating_point_v<T>) {
        detail::Zeros<T> z = detail::countZeros<T>(a, n);
        if (z.both()) {
            if (detail::holdsNaN<T>(a, n))
                quickSort<FloatBitsOrder<T>>(a, n, descending);
            else if (descending)
                detail::sortAroundZeros<T, true>(a, 0, static_cast<std::ptrdiff_t>(n) - 1, z);
            else
                detail::sortAroundZeros<T, false>(a, 0, static_cast<std::ptrdiff_t>(n) - 1, z);
            return;
        }
    }
    if (descending)
        detail::sortFast<T, true>(a, n);
    else
        detail::sortFast<T, false>(a, n);
}

// Strings: the reference sort over the handles; only handles move.
template <class Handle, class View>
void sortStrings(Handle* a, std::size_t n, bool descending) {
    quickSort<StringOrder<Handle, View>>(a, n, descending);
}

}  // namespace zl::arrays
