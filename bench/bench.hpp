// Benchmarks: each case times our call and the baseline a user would otherwise
// use, in the same run, and prints one ratio line.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "vbcall.hpp"

namespace bench {

struct Case {
    const char* name;
    void (*run)();
};

inline std::vector<Case>& cases() {
    static std::vector<Case> all;
    return all;
}

struct Register {
    Register(const char* name, void (*run)()) { cases().push_back({name, run}); }
};

inline double nowMs() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Median of `reps` timings; `prepare` runs untimed before each repetition.
inline double medianMs(int reps, const std::function<void()>& prepare, const std::function<void()>& body) {
    std::vector<double> t;
    for (int i = 0; i < reps; ++i) {
        prepare();
        double s = nowMs();
        body();
        t.push_back(nowMs() - s);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Medians of `reps` timings of ours and of the baseline, taken in turn, so that
// a slow spell of a shared machine falls on both.
struct Pair {
    double ours, baseline;
};
inline Pair pairMs(int reps, const std::function<void()>& prepareOurs, const std::function<void()>& ours,
                   const std::function<void()>& prepareBase, const std::function<void()>& base) {
    std::vector<double> a, b;
    for (int i = 0; i < reps; ++i) {
        prepareOurs();
        double s = nowMs();
        ours();
        a.push_back(nowMs() - s);
        prepareBase();
        s = nowMs();
        base();
        b.push_back(nowMs() - s);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[a.size() / 2], b[b.size() / 2]};
}

inline void report(const char* name, double ours, double baseline) {
    std::printf("%s: ours %.2f ms, baseline %.2f ms, ratio %.2f\n", name, ours, baseline,
                baseline > 0 ? ours / baseline : 0.0);
    std::fflush(stdout);
}

}  // namespace bench

#define BENCH_CASE(name)                                                 \
    static void benchCase_##name();                                      \
    static bench::Register benchRegister_##name(#name, benchCase_##name); \
    static void benchCase_##name()
