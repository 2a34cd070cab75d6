// The reference order for the sort tests: the middle-pivot Hoare quicksort
// written out step by step, recursing into both parts. Used natively and in the
// DLL tests; only for arrays small or random enough for plain recursion.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace ref {

template <class T, class Less>
void hoare(std::vector<T>& a, std::ptrdiff_t lo, std::ptrdiff_t hi, bool descending, Less less) {
    if (lo >= hi) return;
    const T pivot = a[lo + (hi - lo) / 2];
    std::ptrdiff_t i = lo, j = hi;
    while (i <= j) {
        if (!descending) {
            while (less(a[i], pivot) && i < hi) ++i;
            while (less(pivot, a[j]) && j > lo) --j;
        } else {
            while (less(pivot, a[i]) && i < hi) ++i;  // element i > pivot
            while (less(a[j], pivot) && j > lo) --j;  // pivot > element j
        }
        if (i > j) break;
        if (i < j) std::swap(a[i], a[j]);
        ++i;
        --j;
    }
    if (lo < j) hoare(a, lo, j, descending, less);
    if (i < hi) hoare(a, i, hi, descending, less);
}

template <class T, class Less>
std::vector<T> sorted(std::vector<T> a, bool descending, Less less) {
    hoare(a, 0, static_cast<std::ptrdiff_t>(a.size()) - 1, descending, less);
    return a;
}

template <class T>
std::vector<T> sorted(std::vector<T> a, bool descending) {
    return sorted(std::move(a), descending, [](const T& x, const T& y) { return x < y; });
}

// Values 0..n-1 placed so that the middle element of every range is its largest:
// each partition then splits off one element, and plain recursion goes n deep.
inline std::vector<long> middlePivotKiller(std::size_t n) {
    std::vector<std::size_t> label(n);
    for (std::size_t k = 0; k < n; ++k) label[k] = k;
    std::vector<long> value(n);
    for (std::size_t hi = n; hi-- > 0;) {
        std::size_t mid = hi / 2;  // lo stays 0
        value[label[mid]] = static_cast<long>(hi);
        std::swap(label[mid], label[hi]);  // the one exchange this partition makes
    }
    return value;
}

}  // namespace ref
