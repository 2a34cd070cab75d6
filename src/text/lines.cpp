#include "text/lines.hpp"

#include <array>

#include "text/codes.hpp"
#include "text/strings.hpp"

namespace zl {
namespace {

bool foldedEqual(std::string_view line, std::string_view folded) {
    if (line.size() != folded.size()) return false;
    for (size_t i = 0; i < line.size(); ++i)
        if (foldByte(static_cast<std::uint8_t>(line[i])) != static_cast<std::uint8_t>(folded[i])) return false;
    return true;
}

}  // namespace

LineMatch searchMode(std::uint8_t mode) {
    if (mode == zlLineEqualsNoCase) return LineMatch::FoldedEqual;
    if (mode == zlLineEquals) return LineMatch::Exact;
    return LineMatch::FoldedContains;
}

LineMatcher::LineMatcher(std::string_view text, LineMatch rule)
    : text_(rule == LineMatch::Exact ? std::string(text) : foldText(text)), rule_(rule) {}

bool LineMatcher::operator()(std::string_view line) {
    switch (rule_) {
        case LineMatch::Exact:
            return line == text_;
        case LineMatch::FoldedEqual:
            return foldedEqual(line, text_);
        case LineMatch::FoldedContains:
            if (line.empty()) return false;
            if (text_.size() > line.size()) return false;
            scratch_.assign(line);
            for (char& c : scratch_) c = static_cast<char>(foldByte(static_cast<std::uint8_t>(c)));
            return findFrom(scratch_, text_, 0) != std::string_view::npos;
    }
    return false;
}

}  // namespace zl
