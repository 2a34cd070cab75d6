/*
 * Matches lines against a search text under one of three rules. The matcher prepares its text once
 * at construction, folded unless the rule is exact, and each folded comparison leaves the current
 * line in a scratch string that belongs to the matcher. Calls therefore change the object, and one
 * matcher must not run on two threads at once.
 */
#include "text/lines.hpp"

#include <array>

#include "text/codes.hpp"
#include "text/strings.hpp"

namespace zl {
namespace {

bool foldedEqual(std::string_view line, std::string_view folded, const CodePage& cp, std::string& scratch) {
    // Equal sizes are settled first, so the loop below can index both views with one counter.
    if (line.size() != folded.size()) return false;
    if (cp.bytewise()) {
        for (size_t i = 0; i < line.size(); ++i)
            if (cp.upperByte(static_cast<unsigned char>(line[i])) != static_cast<unsigned char>(folded[i])) return false;
        return true;
    }
    cp.foldInto(scratch, line);
    return scratch == folded;
}

}  // namespace

LineMatch searchMode(std::uint8_t mode) {
    if (mode == zlLineEqualsNoCase) return LineMatch::FoldedEqual;
    if (mode == zlLineEquals) return LineMatch::Exact;
    return LineMatch::FoldedContains;
}

// Only a reference to the code page is kept, so it must outlive the matcher.
LineMatcher::LineMatcher(std::string_view text, LineMatch rule, const CodePage& cp)
    : cp_(cp), text_(rule == LineMatch::Exact ? std::string(text) : cp.fold(text)), rule_(rule) {}

bool LineMatcher::operator()(std::string_view line) {
    switch (rule_) {
        case LineMatch::Exact:
            return line == text_;
        case LineMatch::FoldedEqual:
            return foldedEqual(line, text_, cp_, scratch_);
        case LineMatch::FoldedContains:
            if (line.empty()) return false;
            if (text_.size() > line.size()) return false;
            cp_.foldInto(scratch_, line);
            return (cp_.bytewise() ? findFrom(scratch_, text_, 0) : cp_.find(scratch_, text_, 0)) !=
                   std::string_view::npos;
    }
    return false;
}

}  // namespace zl
