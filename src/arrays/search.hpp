// Finding the first element that stands in a relation to a value.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "arrays/order.hpp"

namespace zl::arrays {

enum class Relation { Equal, Greater, Less, GreaterEqual, LessEqual, NotEqual };

// The operator texts, compared exactly: "=", ">", "<", "=>", ">=", "<=", "=<", "<>".
std::optional<Relation> readOperator(std::string_view text);

namespace detail {
// Four elements per step with one branch: the scan runs at memory speed.
template <class E, class Match>
std::size_t firstMatch(const E* a, std::size_t n, Match match) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        if (match(a[i]) | match(a[i + 1]) | match(a[i + 2]) | match(a[i + 3])) break;
    for (; i < n; ++i)
        if (match(a[i])) return i;
    return n;
}

// One loop per relation, so the relation is decided once, not per element.
template <class E, class Cmp>
std::size_t findBy(const E* a, std::size_t n, Relation r, Cmp cmp) {
    switch (r) {
    case Relation::Equal: return firstMatch(a, n, [&](const E& e) { return cmp.eq(e); });
    case Relation::Greater: return firstMatch(a, n, [&](const E& e) { return cmp.gt(e); });
    case Relation::Less: return firstMatch(a, n, [&](const E& e) { return cmp.lt(e); });
    case Relation::GreaterEqual: return firstMatch(a, n, [&](const E& e) { return cmp.ge(e); });
    case Relation::LessEqual: return firstMatch(a, n, [&](const E& e) { return cmp.le(e); });
    case Relation::NotEqual: return firstMatch(a, n, [&](const E& e) { return cmp.ne(e); });
    }
    return n;
}
}  // namespace detail

// Index (from 0) of the first element matching, or n when none does. Numbers use
// their own comparisons: a NaN element matches only "<>".
template <class T>
std::size_t findNumber(const T* a, std::size_t n, T value, Relation r) {
    struct Cmp {
        T v;
        bool eq(T e) const { return e == v; }
        bool gt(T e) const { return e > v; }
        bool lt(T e) const { return e < v; }
        bool ge(T e) const { return e >= v; }
        bool le(T e) const { return e <= v; }
        bool ne(T e) const { return !(e == v); }
    };
    return detail::findBy(a, n, r, Cmp{value});
}

// Strings compared byte-wise in place; the value is used whole.
template <class Handle, class View>
std::size_t findString(const Handle* a, std::size_t n, std::string_view value, Relation r) {
    struct Cmp {
        std::string_view v;
        int c(const Handle& e) const { return compareBytes(View::bytes(e), v); }
        bool eq(const Handle& e) const {
            std::string_view t = View::bytes(e);
            return t.size() == v.size() && compareBytes(t, v) == 0;
        }
        bool gt(const Handle& e) const { return c(e) > 0; }
        bool lt(const Handle& e) const { return c(e) < 0; }
        bool ge(const Handle& e) const { return c(e) >= 0; }
        bool le(const Handle& e) const { return c(e) <= 0; }
        bool ne(const Handle& e) const { return !eq(e); }
    };
    return detail::findBy(a, n, r, Cmp{value});
}

}  // namespace zl::arrays
