// The array families against what a C++ programmer would write instead:
// std::sort on a copy of the same data, a plain loop for search, memmove for
// insert and delete.
#include <algorithm>
#include <cstring>
#include <random>

#include "bench.hpp"

namespace {

using SortFn = void(__stdcall*)(SAFEARRAY**, int, int, unsigned char);

// Sorts the data with the export and with std::sort, each time from the same input.
template <class T>
void sortCase(const char* name, const char* exportName, VARTYPE vt, const std::vector<T>& input, int reps = 5) {
    auto sort = vbt::fn<void(SAFEARRAY**, int, int, unsigned char)>(exportName);
    vbt::VbArray a(vt, static_cast<long>(input.size()), 1);
    std::vector<T> copy;
    // The sort changes the array itself, so the unsorted input is copied back, untimed, before
    // each repetition. Without that, later repetitions would time data that is already in order.
    double ours = bench::medianMs(reps, [&] { std::memcpy(a.data<T>(), input.data(), input.size() * sizeof(T)); },
                                  [&] { sort(a.ref(), 0, 0, 0); });
    double base = bench::medianMs(reps, [&] { copy = input; }, [&] { std::sort(copy.begin(), copy.end()); });
    // Both sides still hold the result of their last repetition. Comparing bytes works only where
    // equal values have equal bytes; 0.0 and -0.0 break that, so doubles holding both zeros need a
    // different check.
    if (std::memcmp(a.data<T>(), copy.data(), input.size() * sizeof(T)) != 0) std::printf("%s: RESULTS DIFFER\n", name);
    bench::report(name, ours, base);
}

// The seed is fixed but the generator is shared, so the data a case gets depends on which cases
// drew from it before. Running one case by name can give it other data than a full run.
std::mt19937 rng(2026);

template <class T>
std::vector<T> randomData(std::size_t n) {
    std::vector<T> v(n);
    for (auto& x : v) x = static_cast<T>((static_cast<unsigned long long>(rng()) << 32) | rng());
    return v;
}

// Values 0..n-1 placed so that every middle pivot is the largest of its range.
std::vector<int> middlePivotKiller(std::size_t n) {
    // label[k] is the starting index of the element that stands at position k after the swaps made
    // so far. Giving the middle element of 0..hi the value hi makes it the largest there, and the
    // swap repeats what the partition does with it. For n = 4 the result is 1, 3, 0, 2: pivot 3
    // leaves 1, 2, 0, whose pivot 2 leaves 1, 0.
    std::vector<std::size_t> label(n);
    for (std::size_t k = 0; k < n; ++k) label[k] = k;
    std::vector<int> value(n);
    for (std::size_t hi = n; hi-- > 0;) {
        value[label[hi / 2]] = static_cast<int>(hi);
        std::swap(label[hi / 2], label[hi]);
    }
    return value;
}

// The middle-pivot Hoare quicksort written out plainly (explicit stack), the
// order the library must reproduce byte for byte.
void referenceSort(std::vector<double>& a) {
    // Ranges are inclusive and signed: an empty vector gives 0..-1, which the lo >= hi test drops,
    // and j can step down to -1.
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> todo{{0, static_cast<std::ptrdiff_t>(a.size()) - 1}};
    while (!todo.empty()) {
        auto [lo, hi] = todo.back();
        todo.pop_back();
        if (lo >= hi) continue;
        const double pivot = a[lo + (hi - lo) / 2];
        std::ptrdiff_t i = lo, j = hi;
        // Both scans compare strictly, so they stop at elements equal to the pivot and those get
        // swapped as well. As -0.0 equals 0.0 here, this decides where each zero ends up; using <=
        // would give another order.
        while (i <= j) {
            while (a[i] < pivot && i < hi) ++i;
            while (pivot < a[j] && j > lo) --j;
            if (i > j) break;
            if (i < j) std::swap(a[i], a[j]);
            ++i;
            --j;
        }
        todo.push_back({lo, j});
        todo.push_back({i, hi});
    }
}

// Orders by raw bytes, then by length: "AB" and "ABC" agree over min(2, 3) = 2 bytes, so the
// shorter comes first and the result is -1. Lengths are in bytes because the strings are built
// with one byte per character.
int compareBstr(BSTR a, BSTR b) {
    UINT la = SysStringByteLen(a), lb = SysStringByteLen(b);
    int c = std::memcmp(a, b, std::min(la, lb));
    return c ? c : (la < lb ? -1 : la > lb);
}

}  // namespace

BENCH_CASE(sort_long_1m_random) { sortCase("sort-long-1m-random", "ZLSORTARRAYL", VT_I4, randomData<int>(1000000)); }
BENCH_CASE(sort_int_1m_random) { sortCase("sort-int-1m-random", "ZLSORTARRAYI", VT_I2, randomData<short>(1000000)); }
BENCH_CASE(sort_cur_1m_random) { sortCase("sort-cur-1m-random", "ZLSORTARRAYC", VT_CY, randomData<long long>(1000000)); }
BENCH_CASE(sort_byte_10m) { sortCase("sort-byte-10m", "ZLSORTARRAYB", VT_UI1, randomData<unsigned char>(10000000)); }

// Random doubles (no -0 among them: the fast path, as for nearly all real data).
BENCH_CASE(sort_double_1m_random) {
    std::vector<double> v(1000000);
    std::uniform_real_distribution<double> d(-1e9, 1e9);
    for (auto& x : v) x = d(rng);
    sortCase("sort-double-1m-random", "ZLSORTARRAYD", VT_R8, v);
}

// Doubles holding both zeros: where each zero lands is fixed by the reference
// partitioning; the baseline is std::sort, whose zero order may differ, so the
// check compares the two results as numbers and ours against the reference sort.
BENCH_CASE(sort_double_1m_zeros) {
    std::vector<double> v(1000000);
    std::uniform_real_distribution<double> d(-1e9, 1e9);
    for (auto& x : v) x = d(rng);
    // The three zeros compare equal and so end up side by side, but which of them comes first
    // depends on the swaps made on the way.
    v[10] = -0.0;
    v[20] = 0.0;
    v[999990] = -0.0;
    auto sort = vbt::fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYD");
    vbt::VbArray a(VT_R8, static_cast<long>(v.size()), 1);
    std::vector<double> copy;
    bench::Pair t = bench::pairMs(
        7, [&] { std::memcpy(a.data<double>(), v.data(), v.size() * 8); }, [&] { sort(a.ref(), 0, 0, 0); },
        [&] { copy = v; }, [&] { std::sort(copy.begin(), copy.end()); });
    // Here -0.0 and 0.0 count as equal, so this tests the numeric order alone; the memcmp below
    // also sees the sign bit.
    if (!std::equal(copy.begin(), copy.end(), a.data<double>())) std::printf("sort-double-1m-zeros: RESULTS DIFFER\n");
    // Starts from v, the same order the export was given, because the final places of the zeros
    // depend on the starting layout.
    std::vector<double> reference = v;
    referenceSort(reference);
    if (std::memcmp(reference.data(), a.data<double>(), v.size() * 8) != 0)
        std::printf("sort-double-1m-zeros: ZEROS NOT IN THE REFERENCE ORDER\n");
    bench::report("sort-double-1m-zeros", t.ours, t.baseline);
}

BENCH_CASE(sort_long_1m_sorted) {
    std::vector<int> v = randomData<int>(1000000);
    std::sort(v.begin(), v.end());
    sortCase("sort-long-1m-sorted", "ZLSORTARRAYL", VT_I4, v);
}
BENCH_CASE(sort_long_1m_equal) { sortCase("sort-long-1m-equal", "ZLSORTARRAYL", VT_I4, std::vector<int>(1000000, 42)); }
BENCH_CASE(sort_long_1m_adversarial) {
    // A middle-pivot quicksort without a guard would split off one element at a time here, about n
    // * n / 2 = 5 * 10^11 comparisons.
    sortCase("sort-long-1m-adversarial", "ZLSORTARRAYL", VT_I4, middlePivotKiller(1000000));
}

// 200000 random texts of 4 to 16 printable bytes; both sides compare the BSTR bytes in place.
BENCH_CASE(sort_string_200k_random) {
    const std::size_t n = 200000;
    std::vector<BSTR> strings(n);
    for (auto& s : strings) {
        char buf[16];
        std::size_t len = 4 + rng() % 13;
        for (std::size_t k = 0; k < len; ++k) buf[k] = static_cast<char>(' ' + rng() % 95);
        s = SysAllocStringByteLen(buf, static_cast<UINT>(len));
    }
    auto sort = vbt::fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYSTR");
    vbt::VbArray a(VT_BSTR, static_cast<long>(n), 0);
    std::vector<BSTR> copy;
    double ours = bench::medianMs(5, [&] { std::memcpy(a.data<BSTR>(), strings.data(), n * sizeof(BSTR)); },
                                  [&] { sort(a.ref(), 0, 0, 0); });
    double base = bench::medianMs(5, [&] { copy = strings; }, [&] {
        std::sort(copy.begin(), copy.end(), [](BSTR x, BSTR y) { return compareBstr(x, y) < 0; });
    });
    // Contents are compared, not pointers: two equal texts may stand in either order on the two
    // sides.
    for (std::size_t k = 0; k < n; ++k)
        if (compareBstr(a.data<BSTR>()[k], copy[k]) != 0) {
            std::printf("sort-string-200k-random: RESULTS DIFFER\n");
            break;
        }
    std::memset(a.data<BSTR>(), 0, n * sizeof(BSTR));  // the array only borrowed the handles
    for (BSTR s : strings) SysFreeString(s);
    bench::report("sort-string-200k-random", ours, base);
}

namespace {
std::vector<int> tenMillion() {
    std::vector<int> v(10000000);
    // Values lie in 100000..1099999, so the 12345 searched for below cannot occur and no early hit
    // can shorten the scan.
    for (auto& x : v) x = 100000 + static_cast<int>(rng() % 1000000);
    return v;
}
}  // namespace

BENCH_CASE(search_long_10m_nomatch) {
    std::vector<int> v = tenMillion();
    vbt::VbArray a(VT_I4, static_cast<long>(v.size()), 0);
    std::memcpy(a.data<int>(), v.data(), v.size() * 4);
    auto search = vbt::fn<int(SAFEARRAY**, int, int, short, BSTR*)>("ZLSEARCHARRAYL");
    vbt::VbString op("=");
    volatile int sink = 0;
    double ours = bench::medianMs(5, [] {}, [&] { sink = search(a.ref(), 0, 0, 12345, op.ref()); });
    double base = bench::medianMs(5, [] {}, [&] {
        // Reading the value through a volatile hides the constant from the compiler, and storing
        // the result in the volatile sink keeps the loop from being dropped.
        const volatile int value = 12345;
        const int* data = a.data<int>();  // the same storage the export walks
        int found = 0, want = value;
        for (std::size_t k = 0; k < v.size(); ++k)
            if (data[k] == want) {
                found = static_cast<int>(k + 1);
                break;
            }
        sink = found;
    });
    (void)sink;
    bench::report("search-long-10m-nomatch", ours, base);
}

BENCH_CASE(insert_long_10m_front) {
    std::vector<int> v = tenMillion();
    vbt::VbArray a(VT_I4, static_cast<long>(v.size()), 0);
    std::memcpy(a.data<int>(), v.data(), v.size() * 4);
    auto insert = vbt::fn<void(SAFEARRAY**, int, int, int)>("ZLINSERTINARRAYL");
    double ours = bench::medianMs(5, [] {}, [&] { insert(a.ref(), 0, 0, 7); });
    double base = bench::medianMs(5, [] {}, [&] {
        // Shifts 9,999,999 ints one place up within the same size, so the last one is lost. The
        // amount moved does not depend on the contents, so nothing is restored between
        // repetitions.
        std::memmove(v.data() + 1, v.data(), (v.size() - 1) * 4);
        v[0] = 7;
    });
    bench::report("insert-long-10m-front", ours, base);
}

BENCH_CASE(delete_long_10m_front) {
    std::vector<int> v = tenMillion();
    vbt::VbArray a(VT_I4, static_cast<long>(v.size()), 0);
    std::memcpy(a.data<int>(), v.data(), v.size() * 4);
    auto remove = vbt::fn<void(SAFEARRAY**, int, int, int)>("ZLDELETEINARRAYL");
    double ours = bench::medianMs(5, [] {}, [&] { remove(a.ref(), 0, 0, 7); });
    double base = bench::medianMs(5, [] {}, [&] {
        std::memmove(v.data(), v.data() + 1, (v.size() - 1) * 4);
        v[v.size() - 1] = 7;
    });
    bench::report("delete-long-10m-front", ours, base);
}
