// How a fuzz target takes its arguments from one byte string: numbers come off
// the end (little-endian, missing bytes read as 0) and texts off the front, each
// running to the next 0xFF byte or to what is left. The seeds in fuzz/corpus are
// written the same way (fuzz/seeds.py), so they read as their test rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <type_traits>

namespace fuzz {

inline constexpr char kSeparator = '\xff';

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    template <class T = std::int32_t>
    T number() {
        static_assert(std::is_integral_v<T>);
        std::make_unsigned_t<T> v = 0;
        for (std::size_t i = 0; i < sizeof(T) && !rest_.empty(); ++i) {
            v |= static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(rest_.back())) << (8 * i);
            rest_.remove_suffix(1);
        }
        return static_cast<T>(v);
    }

    // The next text: up to the separator (not included) or the end.
    std::string_view text() {
        std::size_t k = rest_.find(kSeparator);
        std::string_view t = rest_.substr(0, k);
        rest_.remove_prefix(k == std::string_view::npos ? rest_.size() : k + 1);
        return t;
    }

    std::string_view rest() const { return rest_; }
    bool empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// A property that does not hold: the input is a fault, whatever the sanitizers say.
#define FUZZ_CHECK(cond)                                                                \
    do {                                                                                \
        if (!(cond)) {                                                                  \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

// A small generator for choices the input seeds (chunk sizes and the like).
class Choices {
public:
    explicit Choices(std::uint32_t seed) : s_(seed | 1u) {}
    std::uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // 1 to n
    std::size_t upTo(std::size_t n) { return 1 + next() % n; }

private:
    std::uint32_t s_;
};

}  // namespace fuzz
