/*
 * Pins the table that turns Windows error codes into the library's own error numbers, together
 * with the variant for opening a file, where the file name also has a say in the result.
 */
#include "core/errors.hpp"

#include <gtest/gtest.h>

TEST(Errors, WindowsCodesToLibraryNumbers) {
    struct Row {
        std::uint32_t windows;
        int number;
    } rows[] = {
        {2, 53},   {18, 53},  {3, 76},   {4, 67},   {5, 70},   {19, 70},  {32, 70},  {33, 70},  {36, 70},
        {6, 51},   {11, 51},  {12, 51},  {13, 51},  {22, 51},  {24, 51},  {7, 241},  {9, 241},  {10, 241},
        {8, 7},    {14, 7},   {15, 68},  {20, 68},  {17, 74},  {21, 71},  {23, 72},  {25, 72},  {31, 72},
        {34, 72},  {38, 62},  {39, 61},  {112, 61}, {1, 75},   {16, 75},  {35, 75},  {37, 75},  {40, 75},
        {183, 75}, {123, 75}, {0, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(zl::localFileError(r.windows), r.number) << "error " << r.windows;
    // With the same Windows code 2, an empty name or one holding "*" or "?" gives 64, while an
    // ordinary name gives the 53 of the table.
    EXPECT_EQ(zl::localOpenError("", 2), 64);
    EXPECT_EQ(zl::localOpenError("a*.txt", 2), 64);
    EXPECT_EQ(zl::localOpenError("a?.txt", 2), 64);
    EXPECT_EQ(zl::localOpenError("a.txt", 2), 53);
}
