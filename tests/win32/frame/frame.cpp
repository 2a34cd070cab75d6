#include <gtest/gtest.h>

#include "vbcall.hpp"

using namespace vbt;

TEST(Frame, VersionText) {
    auto ZLVERSION = fn<BSTR()>("ZLVERSION");
    BSTR v = ZLVERSION();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(SysStringByteLen(v), 35u);
    EXPECT_EQ(take(v), "Zorlit.DLL Version 2.1.01 Build 190");
}
