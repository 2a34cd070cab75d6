/*
 * Sorts a field's DAO type into a kind and formats its value as cell text. The recordset loader
 * asks for the kind first, then picks the formatter; Keep leaves the cell's text alone.
 */
#include "ui/gridfields.hpp"

#include <cstdio>

#include "frame/numtext.hpp"
#include "ui/gridmodel.hpp"

namespace zl::grid {

FieldKind fieldKind(std::int32_t t) {
    switch (t) {
        case 0: return FieldKind::Null;
        case 1: return FieldKind::Boolean;
        case 2: case 3: case 4: case 5: case 6: case 7:
        case 16: case 19: case 20: case 21: return FieldKind::Number;
        case 8: return FieldKind::Date;
        case 10: case 12: case 15: case 18: case 22: case 23: return FieldKind::Text;
        default: return FieldKind::Keep;
    }
}

std::string booleanText(bool value) { return value ? " T" : " F"; }

std::string numberText(double value) {
    std::string n = zl::writeNumber(value);
    return " " + std::string(trimSpaces(n));
}

std::string dateText(int year, int month, int day, int hour, int minute, int second) {
    // Six ints of at most 11 characters, six separators and the zero byte need 73 bytes, so 80
    // always suffice.
    char buf[80];
    std::snprintf(buf, sizeof buf, " %02d.%02d.%02d %02d:%02d:%02d", day, month, year, hour, minute, second);
    return buf;
}

std::string plainText(std::string_view text) { return " " + std::string(text); }

}  // namespace zl::grid
