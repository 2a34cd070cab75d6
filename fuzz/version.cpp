// sources: src/files/version.cpp src/files/walk.cpp src/text/paths.cpp src/frame/numtext.cpp
// Version texts as a caller gives them to ZLFILEISNEWER: cut apart, written
// back, and compared. The comparison answers each pair the other way round
// when swapped, orders by the four-digit keys where the fields fit them, and
// by the whole numbers themselves beyond.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/version.hpp"
#include "support/input.hpp"

namespace v = zl::version;

namespace {

// Whole as the keys write it: half away from zero.
double whole(double x) { return std::round(x); }

bool fitsKey(const v::Record& r) {
    for (double x : {r.major, r.minor, r.build})
        if (!(whole(x) >= 0 && whole(x) <= 9999)) return false;
    return true;
}

int expected(const v::Record& a, const v::Record& b) {
    if (fitsKey(a) && fitsKey(b)) {
        const std::string ka = v::key(a), kb = v::key(b);
        if (ka != kb) return ka > kb ? -1 : 0;
    } else {
        const double x[] = {whole(a.major), whole(a.minor), whole(a.build)};
        const double y[] = {whole(b.major), whole(b.minor), whole(b.build)};
        for (int i = 0; i < 3; ++i)
            if (x[i] != y[i]) return x[i] > y[i] ? -1 : 0;
    }
    const std::string da = v::dateKey(a.dateText), db = v::dateKey(b.dateText);
    if (da != db) return da > db ? -1 : 0;
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string_view first = in.text();
    const std::string_view second = in.rest();
    const v::Record a = v::parse(first), b = v::parse(second);
    for (const v::Record* r : {&a, &b}) {
        FUZZ_CHECK(std::isfinite(r->major) && std::isfinite(r->minor) && std::isfinite(r->build));
        FUZZ_CHECK(r->dateText.size() <= 19);
        // Written in the ZLFILEVERSION form and read again: the whole numbers.
        const v::Record back = v::parse(v::describe(*r));
        FUZZ_CHECK(back.major == whole(r->major) && back.minor == whole(r->minor) && back.build == whole(r->build));
    }
    const int ab = v::compare(a, b, false, 0, 0), ba = v::compare(b, a, false, 0, 0);
    FUZZ_CHECK(ab == expected(a, b));
    FUZZ_CHECK((ab == 1) == (ba == 1));
    FUZZ_CHECK((ab == -1) == (ba == 0));
    return 0;
}
