#include "text/lines.hpp"

#include <array>

#include "text/strings.hpp"

namespace zl {
namespace {

constexpr std::array<std::uint8_t, 256> makeFold() {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
    t[0x84] = 0x8E;
    t[0x94] = 0x99;
    t[0x81] = 0x9A;
    t[0x82] = 0x90;
    t[0xA4] = 0xA5;
    t[0x86] = 0x8F;
    t[0x87] = 0x80;
    return t;
}

constexpr std::array<std::uint8_t, 256> kFold = makeFold();

bool foldedEqual(std::string_view line, std::string_view folded) {
    if (line.size() != folded.size()) return false;
    for (size_t i = 0; i < line.size(); ++i)
        if (kFold[static_cast<std::uint8_t>(line[i])] != static_cast<std::uint8_t>(folded[i])) return false;
    return true;
}

}  // namespace

std::uint8_t foldByte(std::uint8_t b) { return kFold[b]; }

std::string foldText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(kFold[static_cast<std::uint8_t>(c)]);
    return out;
}

LineMatch searchMode(std::uint8_t mode) {
    if (mode == 0) return LineMatch::FoldedEqual;
    if (mode == 1) return LineMatch::Exact;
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
            for (char& c : scratch_) c = static_cast<char>(kFold[static_cast<std::uint8_t>(c)]);
            return findFrom(scratch_, text_, 0) != std::string_view::npos;
    }
    return false;
}

}  // namespace zl
