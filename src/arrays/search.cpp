/*
 * Maps an operator text to its Relation by scanning a small table in which both inclusive
 * relations have two spellings; other texts, including an empty one or one with added spaces, give
 * nullopt.
 */
#include "arrays/search.hpp"

namespace zl::arrays {

std::optional<Relation> readOperator(std::string_view text) {
    static constexpr struct {
        std::string_view text;
        Relation relation;
    } table[] = {{"=", Relation::Equal},       {">", Relation::Greater},      {"<", Relation::Less},
                 {"=>", Relation::GreaterEqual}, {">=", Relation::GreaterEqual}, {"<=", Relation::LessEqual},
                 {"=<", Relation::LessEqual},  {"<>", Relation::NotEqual}};
    for (const auto& row : table)
        if (text == row.text) return row.relation;
    return std::nullopt;
}

}  // namespace zl::arrays
