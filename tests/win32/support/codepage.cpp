// Before any test of a code-page run: the code page the run asked for
// (ZORLIT_CODEPAGE) is the one in force, and names in its script can be made.
// A run that fell back to 1252, or without its locale, fails instead of
// passing as a second 1252 run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "codepage.hpp"

namespace {

class CodePageRun : public ::testing::Environment {
public:
    void SetUp() override {
        const char* want = std::getenv("ZORLIT_CODEPAGE");
        if (!want || !*want) return;  // the ordinary run
        ASSERT_EQ(cpt::acp(), static_cast<UINT>(std::strtoul(want, nullptr, 10)))
            << "this run's code page is not in force (LC_ALL, or the manifest of the -utf8 copy)";
        ASSERT_TRUE(cpt::unixHoldsNames()) << "Wine cannot store names in this script: is LOCPATH set?";
    }
};

[[maybe_unused]] ::testing::Environment* const kRun =
    ::testing::AddGlobalTestEnvironment(new CodePageRun);

}  // namespace
