/*
 * Checks how a field's type number selects a kind and how values become cell text. The texts start
 * with one space, even for an empty value.
 */
#include "ui/gridfields.hpp"

#include <gtest/gtest.h>

using namespace zl::grid;

TEST(GridFields, KindByDaoType) {
    struct {
        int type;
        FieldKind kind;
    } rows[] = {{0, FieldKind::Null},    {1, FieldKind::Boolean}, {2, FieldKind::Number}, {5, FieldKind::Number},
                {7, FieldKind::Number},  {16, FieldKind::Number}, {19, FieldKind::Number}, {21, FieldKind::Number},
                {8, FieldKind::Date},    {10, FieldKind::Text},   {12, FieldKind::Text},   {15, FieldKind::Text},
                {18, FieldKind::Text},   {22, FieldKind::Text},   {23, FieldKind::Text},   {9, FieldKind::Keep},
                {11, FieldKind::Keep},   {17, FieldKind::Keep},   {-1, FieldKind::Keep},   {24, FieldKind::Keep}};
    // Numbers outside the known range, such as -1 and 24, give Keep, as do 9, 11 and 17 inside it.
    for (auto& r : rows) EXPECT_EQ(fieldKind(r.type), r.kind) << r.type;
}

TEST(GridFields, Texts) {
    EXPECT_EQ(booleanText(true), " T");
    EXPECT_EQ(booleanText(false), " F");
    EXPECT_EQ(numberText(12.5), " 12.5");
    EXPECT_EQ(numberText(-3), " -3");
    EXPECT_EQ(numberText(0.5), " .5");
    EXPECT_EQ(numberText(0), " 0");
    // Fifteen significant digits, with no zero before the point.
    EXPECT_EQ(numberText(1.0 / 3), " .333333333333333");
    EXPECT_EQ(dateText(2003, 1, 5, 14, 7, 9), " 05.01.2003 14:07:09");
    // Day zero of OLE dates at midnight still shows both date and time.
    EXPECT_EQ(dateText(1899, 12, 30, 0, 0, 0), " 30.12.1899 00:00:00");
    EXPECT_EQ(plainText("Meier"), " Meier");
    EXPECT_EQ(plainText(""), " ");
}
