#include "core/handles.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using namespace zl::handles;

TEST(Handles, RotatingCounterTakesFirstFreeFromIt) {
    resetForTests();
    int a = reserve(Kind::DiskFile), b = reserve(Kind::Tcp), c = reserve(Kind::Udp);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    release(b);
    // The counter moves on: a freed number is not taken again at once.
    EXPECT_EQ(reserve(Kind::SerialPort), 4);
    // After the last number the counter wraps to 1 and skips what is in use.
    resetForTests();
    for (int i = 1; i <= kLast; ++i) ASSERT_EQ(reserve(Kind::DiskFile), i);
    EXPECT_EQ(reserve(Kind::DiskFile), 0);  // all in use
    release(5);
    release(7);
    EXPECT_EQ(reserve(Kind::DiskFile), 5);
    EXPECT_EQ(reserve(Kind::DiskFile), 7);
    resetForTests();
}

TEST(Handles, KindsAndNames) {
    resetForTests();
    int n = reserve(Kind::SerialPort);
    attach(n, 0x1234, "COM1");
    EXPECT_EQ(osHandle(n, Kind::SerialPort), std::optional<std::uintptr_t>(0x1234));
    EXPECT_FALSE(osHandle(n, Kind::DiskFile));  // other families refuse it
    EXPECT_EQ(find(n)->name, "COM1");
    attach(n, 1, std::string(400, 'x'));
    EXPECT_EQ(find(n)->name.size(), 256u);
    for (int bad : {0, -1, kLast + 1}) {
        EXPECT_FALSE(find(bad));
        release(bad);  // harmless
        attach(bad, 1, "x");
    }
    release(n);
    EXPECT_FALSE(find(n));
}

TEST(Handles, TakeFreesOnlyWhatItAcceptsAndOnlyOnce) {
    resetForTests();
    int n = reserve(Kind::Tcp);
    attach(n, 0x77, "host", std::make_shared<int>(5));
    auto isUdp = [](const Entry& e) { return e.kind == Kind::Udp; };
    auto isTcp = [](const Entry& e) { return e.kind == Kind::Tcp; };
    EXPECT_FALSE(take(n, isUdp));  // refused: the number stays open as it was
    ASSERT_TRUE(find(n));
    EXPECT_EQ(find(n)->os, 0x77u);
    auto got = take(n, isTcp);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->os, 0x77u);
    EXPECT_EQ(got->name, "host");
    EXPECT_EQ(*std::static_pointer_cast<int>(got->record), 5);  // the record comes along
    EXPECT_FALSE(find(n));
    EXPECT_FALSE(take(n, isTcp));  // a second close finds nothing
    for (int bad : {0, -1, kLast + 1}) EXPECT_FALSE(take(bad, isTcp)) << bad;
    resetForTests();
}

TEST(Handles, EightThreadsNeverShareANumber) {
    resetForTests();
    constexpr int kThreads = 8, kRounds = 4000;
    std::vector<std::vector<int>> held(kThreads);
    std::vector<std::thread> threads;
    std::atomic<bool> clash{false};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &held, &clash] {
            for (int r = 0; r < kRounds; ++r) {
                int n = reserve(Kind::Tcp);
                attach(n, static_cast<std::uintptr_t>(t + 1), "");
                auto e = find(n);
                if (!e || e->os != static_cast<std::uintptr_t>(t + 1)) clash = true;
                if (r % 3 == 0) held[t].push_back(n);  // keep some open
                else release(n);
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_FALSE(clash);
    std::set<int> all;
    size_t count = 0;
    for (auto& v : held) {
        count += v.size();
        all.insert(v.begin(), v.end());
    }
    EXPECT_EQ(all.size(), count);  // no number handed out twice while open
    resetForTests();
}
