#include "frame/owned.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A fake resource: -1 owns nothing; every close is recorded.
std::vector<int> closed;
struct Recorder {
    using handle = int;
    static int none() noexcept { return -1; }
    static void close(int h) noexcept { closed.push_back(h); }
};
using Held = zl::Owned<Recorder>;

TEST(Owned, ClosesEachValueOnceOnEveryPath) {
    closed.clear();
    {
        Held a(1);
        Held empty;
        EXPECT_TRUE(a);
        EXPECT_FALSE(empty);
        Held b(std::move(a));  // moved from: a closes nothing
        EXPECT_FALSE(a);
        EXPECT_EQ(b.get(), 1);
        b.reset(2);  // closes 1 now
        EXPECT_EQ(closed, (std::vector<int>{1}));
        Held c(3);
        c = std::move(b);  // closes 3, takes 2
        EXPECT_EQ(closed, (std::vector<int>{1, 3}));
        Held d(4);
        EXPECT_EQ(d.release(), 4);  // given up: never closed
        Held e(5);
        *e.put() = 6;  // put closes 5 before the out-parameter is filled
        EXPECT_EQ(closed, (std::vector<int>{1, 3, 5}));
        c = std::move(c);  // self-move keeps the value
        EXPECT_EQ(c.get(), 2);
    }
    EXPECT_EQ(closed, (std::vector<int>{1, 3, 5, 6, 2}));
}

TEST(ScopeExit, RunsOnReturnAndThrowUnlessDismissed) {
    int runs = 0;
    auto body = [&](bool fail, bool keep) {
        auto cleanup = zl::onExit([&] { ++runs; });
        if (keep) cleanup.dismiss();
        if (fail) throw 1;
    };
    body(false, false);
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(body(true, false), int);
    EXPECT_EQ(runs, 2);
    body(false, true);
    EXPECT_EQ(runs, 2);
}

}  // namespace
