// How a recordset field becomes a cell's text, by the field's DAO type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zl::grid {

enum class FieldKind { Null, Boolean, Number, Date, Text, Keep };

FieldKind fieldKind(std::int32_t daoType);

// " T" / " F".
std::string booleanText(bool value);
// " " and the number in the library's number text, trimmed.
std::string numberText(double value);
// " dd.mm.yyyy hh:mm:ss", every part at least two digits.
std::string dateText(int year, int month, int day, int hour, int minute, int second);
// " " and the text.
std::string plainText(std::string_view text);

inline constexpr std::string_view kNullText = "Nullwert";

}  // namespace zl::grid
