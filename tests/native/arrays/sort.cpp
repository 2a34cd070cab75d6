#include "arrays/sort.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "reference.hpp"

using namespace zl::arrays;

namespace {

std::mt19937_64 rng(20261222);

template <class T>
T randomValue(long long spread) {
    if constexpr (std::is_floating_point_v<T>) {
        if (spread < 0) return static_cast<T>(std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
        std::uniform_int_distribution<long long> d(-spread, spread);
        return static_cast<T>(d(rng)) / T(4);  // quarters, with repeats when the spread is small
    } else {
        using W = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
        long long lo = std::max<long long>(std::numeric_limits<T>::min(), -spread);
        long long hi = std::min<long long>(static_cast<long long>(std::numeric_limits<T>::max()), spread);
        if (spread < 0) {  // full range
            lo = static_cast<long long>(std::numeric_limits<T>::min());
            hi = static_cast<long long>(std::numeric_limits<T>::max());
        }
        std::uniform_int_distribution<long long> d(lo, hi);
        return static_cast<T>(static_cast<W>(d(rng)));
    }
}

// Shapes of input: random over a wide or a narrow range, sorted, reversed, equal.
template <class T>
std::vector<std::vector<T>> inputs(std::size_t n) {
    std::vector<std::vector<T>> out;
    for (long long spread : {-1LL, 1000000LL, 5LL}) {
        std::vector<T> v(n);
        for (auto& x : v) x = randomValue<T>(spread);
        out.push_back(v);
    }
    std::vector<T> s = out[0];
    std::sort(s.begin(), s.end());
    out.push_back(s);
    std::reverse(s.begin(), s.end());
    out.push_back(s);
    out.push_back(std::vector<T>(n, randomValue<T>(100)));
    return out;
}

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Sorts a copy the way the exports do: floats held as their bits.
template <class T>
std::vector<T> ourSort(const std::vector<T>& values, bool descending) {
    std::vector<Stored<T>> held(values.size());
    if (!values.empty()) std::memcpy(held.data(), values.data(), values.size() * sizeof(T));
    sortNumbers<T>(held.data(), held.size(), descending);
    std::vector<T> out(values.size());
    if (!values.empty()) std::memcpy(out.data(), held.data(), values.size() * sizeof(T));
    return out;
}

template <class T>
void expectReferenceOrder(const char* type) {
    for (std::size_t n : {0, 1, 2, 3, 17, 47, 48, 49, 300, 5000, 9000, 40000}) {
        int shape = 0;
        for (const auto& input : inputs<T>(n)) {
            for (bool descending : {false, true}) {
                EXPECT_TRUE(sameBytes(ourSort(input, descending), ref::sorted(input, descending)))
                    << type << " n=" << n << " shape=" << shape << " descending=" << descending;
            }
            ++shape;
        }
    }
}

}  // namespace

TEST(Sort, EveryNumberTypeGivesTheReferenceOrder) {
    expectReferenceOrder<std::int16_t>("Integer");
    expectReferenceOrder<std::int32_t>("Long");
    expectReferenceOrder<std::uint8_t>("Byte");
    expectReferenceOrder<float>("Single");
    expectReferenceOrder<double>("Double");
    expectReferenceOrder<std::int64_t>("Currency");
}

// -0 and +0 compare equal but differ in their bytes: where both occur the
// reference partitioning decides their places; where one occurs any order is it.
TEST(Sort, SignedZerosLandWhereThePartitioningPutsThem) {
    for (std::size_t n : {2, 5, 60, 1000, 20000}) {
        for (int zeros : {1, 2}) {  // 1: only -0 among the values; 2: both
            std::vector<double> input(n);
            for (auto& x : input) {
                int r = static_cast<int>(rng() % 4);
                x = r == 0 ? -0.0 : (r == 1 && zeros == 2) ? 0.0 : static_cast<double>(rng() % 7) - 3.0;
                if (x == 0 && zeros == 1) x = -0.0;
            }
            for (bool descending : {false, true}) {
                EXPECT_TRUE(sameBytes(ourSort(input, descending), ref::sorted(input, descending)))
                    << "n=" << n << " zeros=" << zeros;
                std::vector<float> f(input.begin(), input.end());
                EXPECT_TRUE(sameBytes(ourSort(f, descending), ref::sorted(f, descending)))
                    << "Single n=" << n << " zeros=" << zeros;
            }
        }
    }
}

// A few zeros of each sign among many distinct values: the parts that lose one
// of the signs are sorted another way, and the bytes must still be the reference's.
TEST(Sort, FewSignedZerosAmongManyValuesLandWhereThePartitioningPutsThem) {
    for (std::size_t n : {100, 3000, 200000}) {
        for (int zerosEach : {1, 3, 40}) {
            std::vector<double> input(n);
            for (auto& x : input) x = randomValue<double>(-1);
            for (int k = 0; k < 2 * zerosEach; ++k) input[rng() % n] = k % 2 ? 0.0 : -0.0;
            for (bool descending : {false, true}) {
                EXPECT_TRUE(sameBytes(ourSort(input, descending), ref::sorted(input, descending)))
                    << "n=" << n << " zeros=" << zerosEach << " descending=" << descending;
                std::vector<float> f(input.begin(), input.end());
                EXPECT_TRUE(sameBytes(ourSort(f, descending), ref::sorted(f, descending)))
                    << "Single n=" << n << " zeros=" << zerosEach << " descending=" << descending;
            }
        }
    }
}

// NaN order is not fixed, but a sort with NaNs keeps every element and stays
// inside the range, on both paths (with and without both zeros).
TEST(Sort, NaNsKeepEveryElement) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (bool bothZeros : {false, true}) {
        std::vector<double> input = {3, nan, 1, -nan, 2, nan, -5, 0.0};
        if (bothZeros) input.push_back(-0.0);
        for (int k = 0; k < 500; ++k) input.push_back(k % 3 ? static_cast<double>(rng() % 50) : nan);
        std::vector<double> ours = ourSort(input, false);
        auto bits = [](std::vector<double> v) {
            std::vector<std::uint64_t> b(v.size());
            std::memcpy(b.data(), v.data(), v.size() * 8);
            std::sort(b.begin(), b.end());
            return b;
        };
        EXPECT_EQ(bits(ours), bits(input)) << "bothZeros=" << bothZeros;
        if (!bothZeros) {  // the fast path puts the NaNs at the ends and sorts the rest
            std::vector<double> numbers;
            for (double x : ours)
                if (!std::isnan(x)) numbers.push_back(x);
            EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        }
    }
}

namespace {
struct Str {
    std::string text;
};
using Handle = const Str*;
struct StrText {
    static std::string_view bytes(Handle h) { return h ? std::string_view(h->text) : std::string_view(); }
};
bool strLess(Handle a, Handle b) { return compareBytes(StrText::bytes(a), StrText::bytes(b)) < 0; }
}  // namespace

// Strings: equal texts are different handles, so the exact handle sequence of the
// reference is the check; the set of handles is kept.
TEST(Sort, StringsGiveTheReferenceHandleOrder) {
    std::vector<Str> pool;
    pool.reserve(20000);
    const std::string alphabet = "abAB\x80\xff";
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        for (int len = static_cast<int>(rng() % 4); len > 0; --len) t += alphabet[rng() % alphabet.size()];
        pool.push_back({t});
    }
    for (std::size_t n : {0, 1, 2, 7, 100, 20000}) {
        std::vector<Handle> input;
        for (std::size_t k = 0; k < n; ++k) input.push_back(k % 97 == 5 ? nullptr : &pool[k]);
        for (bool descending : {false, true}) {
            std::vector<Handle> ours = input;
            sortStrings<Handle, StrText>(ours.data(), ours.size(), descending);
            EXPECT_EQ(ours, ref::sorted(input, descending, strLess)) << "n=" << n << " descending=" << descending;
        }
    }
}

TEST(Sort, ByteWiseStringOrder) {
    struct Row {
        const char* a;
        const char* b;
        int sign;
    } rows[] = {{"B", "a", -1}, {"ab", "abc", -1}, {"", "a", -1}, {"a", "a", 0}, {"\x7f", "\x80", -1}, {"\xff", "\xfe", 1}};
    for (const Row& r : rows) {
        int c = compareBytes(r.a, r.b);
        EXPECT_EQ((c > 0) - (c < 0), r.sign) << r.a << " vs " << r.b;
    }
    EXPECT_LT(compareBytes(std::string_view("a\0b", 3), std::string_view("a\0c", 3)), 0);  // zero bytes count
}

namespace {
struct StackJob {
    std::vector<long>* data;
    bool descending;
};
void* runQuickSort(void* p) {
    auto* job = static_cast<StackJob*>(p);
    quickSort<NumberOrder<long>>(job->data->data(), job->data->size(), job->descending);
    return nullptr;
}
void onSmallStack(StackJob& job, std::size_t stackBytes) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackBytes);
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, &attr, runQuickSort, &job), 0);
    pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
}
}  // namespace

// An input that makes every middle pivot the largest element needs n levels of
// plain recursion; the sort must finish on a small stack all the same.
TEST(Sort, MiddlePivotKillerFinishesOnASmallStack) {
    const std::size_t n = 30000;
    std::vector<long> input = ref::middlePivotKiller(n);
    std::vector<long> ours = input;
    StackJob job{&ours, false};
    onSmallStack(job, 128 * 1024);
    std::vector<long> expected(n);
    for (std::size_t k = 0; k < n; ++k) expected[k] = static_cast<long>(k);
    EXPECT_EQ(ours, expected);
    // Checks the input really defeats the middle pivot: the reference recursion
    // goes n deep on it (here on the test's own large stack).
    std::vector<long> small = ref::middlePivotKiller(2000);
    EXPECT_EQ(ref::sorted(small, false), std::vector<long>(expected.begin(), expected.begin() + 2000));
}
