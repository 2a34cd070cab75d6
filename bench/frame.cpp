/*
 * Builds the texts once from a fixed seed, then times both parsers over the same strings and
 * stores the sums in a volatile, so the work cannot be optimized away.
 */
#include <cstdlib>
#include <random>

#include "bench.hpp"

// A million hexadecimal texts of 1 to 8 digits, parsed by the export and by strtoull.
BENCH_CASE(hex_parse_1m) {
    auto toLong = vbt::fn<int(const char*)>("ZLSETHEXTOLONG");
    std::mt19937 rng(42);
    std::vector<std::string> texts(1000000);
    for (auto& t : texts) {
        char buf[16];
        int digits = 1 + static_cast<int>(rng() % 8);
        // The shift keeps 4 bits per digit: 3 digits shift by 20 and leave 12 bits, so the text is
        // at most FFF, zero-padded to its width.
        std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<unsigned>(rng()) >> (32 - 4 * digits));
        t = buf;
    }
    volatile long long sink = 0;
    double ours = bench::medianMs(5, [] {}, [&] {
        long long s = 0;
        for (const auto& t : texts) s += toLong(t.c_str());
        sink = s;
    });
    double base = bench::medianMs(5, [] {}, [&] {
        long long s = 0;
        for (const auto& t : texts) s += static_cast<long long>(std::strtoull(t.c_str(), nullptr, 16));
        sink = s;
    });
    (void)sink;
    bench::report("hex-parse-1m", ours, base);
}
