#include "files/walk.hpp"

#include <cmath>
#include <cstdio>

#include "core/fold.hpp"
#include "core/paths.hpp"
#include "frame/numtext.hpp"
#include "frame/trim.hpp"

namespace zl::walk {

unsigned char foldUpper(unsigned char c) { return foldByte(c); }

std::string_view rightTrim(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}


namespace {

void starts(const CodePage& cp, std::string_view text, std::vector<std::size_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += cp.charSize(text, i)) out.push_back(i);
    out.push_back(text.size());  // the end, so character k runs from out[k] to out[k + 1]
}

}  // namespace

Mask::Mask(std::string_view mask, const CodePage& cp) : cp_(cp) {
    if (cp.bytewise()) {
        cp.foldInto(mask_, mask);
        wild_ = mask_.find_first_of("*?") != std::string::npos;
        return;
    }
    cp.foldInto(mask_, mask);
    starts(cp, mask_, maskStarts_);
    for (std::size_t k = 0; k + 1 < maskStarts_.size(); ++k)
        if (mask_[maskStarts_[k]] == '*' || mask_[maskStarts_[k]] == '?') wild_ = true;
}

// The rule of matches below, counted in characters instead of bytes.
bool Mask::matchesCharacters(const std::string& name) const {
    starts(cp_, name, nameStarts_);
    const std::size_t nameLen = nameStarts_.size() - 1, maskLen = maskStarts_.size() - 1;
    auto nameChar = [&](std::size_t k) {  // 1-based
        return std::string_view(name).substr(nameStarts_[k - 1], nameStarts_[k] - nameStarts_[k - 1]);
    };
    auto maskChar = [&](std::size_t k) {
        return std::string_view(mask_).substr(maskStarts_[k - 1], maskStarts_[k] - maskStarts_[k - 1]);
    };
    std::size_t d = 0;
    for (std::size_t k = nameLen; k >= 1; --k)
        if (nameChar(k) == ".") {
            d = k;
            break;
        }
    std::size_t n = 1, m = 1;
    for (;;) {
        if (m > maskLen) return n > nameLen;
        if (n > nameLen) return false;
        const std::string_view c = maskChar(m);
        if (c == "?" || (n >= 1 && nameChar(n) == c)) {
            ++n;
            ++m;
            continue;
        }
        if (c == "*") {
            n = d;
            ++m;
            if (m < maskLen) continue;
            return true;
        }
        return false;
    }
}

bool Mask::matches(std::string_view rawName) const {
    if (!cp_.bytewise()) {
        cp_.foldInto(name_, rawName);
        if (!wild_) return name_ == mask_;
        return matchesCharacters(name_);
    }
    cp_.foldInto(name_, rawName);
    const std::string& name = name_;
    if (!wild_) return name == mask_;
    // Positions are 1-based as in the rule; 0 is "before the name" and equals nothing.
    const std::size_t nameLen = name.size(), maskLen = mask_.size();
    std::size_t lastDot = name.rfind('.');
    const std::size_t d = lastDot == std::string::npos ? 0 : lastDot + 1;
    std::size_t n = 1, m = 1;
    for (;;) {
        if (m > maskLen) return n > nameLen;
        if (n > nameLen) return false;
        char c = mask_[m - 1];
        if (c == '?' || (n >= 1 && name[n - 1] == c)) {
            ++n;
            ++m;
            continue;
        }
        if (c == '*') {
            n = d;
            ++m;
            if (m < maskLen) continue;
            return true;
        }
        return false;
    }
}

bool MATCHMASK(std::string_view name, std::string_view mask, const CodePage& cp) {
    return Mask(mask, cp).matches(name);
}

bool storedLess(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

std::string formatWhole(double value, int digits) {
    if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(digits), '0');
    // std::round, not floor(x + 0.5): the sum itself rounds for large numbers
    // (2^52 + 1 would become 2^52 + 2) and for the Double just below 0.5.
    double r = std::round(std::fabs(value));
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    std::string body(buf);
    if (body.size() < static_cast<std::size_t>(digits)) body.insert(0, digits - body.size(), '0');
    return (value < 0 && r != 0) ? "-" + body : body;
}

static bool isDirectory(const Found& f) { return (f.attributes & kDirectory) != 0; }

Outcome run(std::string_view folder, const Request& rq, const Search& search, const Taken& taken) {
    Outcome out;
    const CodePage& cp = *rq.codePage;
    const std::string base = appendSlash(rightTrim(folder), cp);
    const bool files = rq.what == Walker::Files;
    const bool everyFile = rq.mask == "*.*";
    const std::string_view trimmedMask = rightTrim(rq.mask);
    const Mask mask(trimmedMask, cp);
    const std::string searchMask = !files ? std::string("*") : rq.withSubfolders ? std::string("*.*") : std::string(trimmedMask);

    // Folders still to search, relative to the base; the next one is at the back.
    std::vector<std::string> waiting{std::string()};
    std::vector<std::string> below;
    std::string pattern;
    bool first = true;
    while (!waiting.empty()) {
        std::string rel = std::move(waiting.back());
        waiting.pop_back();
        pattern.assign(base).append(rel);
        // A folder path that fills the pattern would lose all of the mask and
        // search its own name in its parent, finding itself for ever: such a
        // folder cannot be searched. Otherwise only the mask is cut.
        const bool fits = pattern.size() < kPatternLimit;
        // "*.*" cut to "*." would find only names without a full stop; "*" finds
        // the same as "*.*" in one character.
        const bool whole = searchMask == "*.*" && pattern.size() + searchMask.size() > kPatternLimit;
        pattern.append(whole ? std::string_view("*") : std::string_view(searchMask));
        if (pattern.size() > kPatternLimit) pattern.resize(cp.cut(pattern, kPatternLimit));
        below.clear();
        bool searched = fits && search(pattern, [&](const Found& f) {
            if (f.attributes == kHiddenSystemFolder) return;
            if (isDirectory(f)) {
                if (files) {
                    if (rq.withSubfolders && f.name != "." && f.name != "..") below.emplace_back(f.name);
                    return;
                }
                if (!f.name.empty() && f.name[0] == '.') return;
                ++out.taken;
                taken(rel, f);
                if (rq.withSubfolders) below.emplace_back(f.name);
                return;
            }
            if (!files) return;
            if (!everyFile && !mask.matches(f.name)) return;
            ++out.taken;
            out.bytes += f.sizeLow;
            taken(rel, f);
        });
        if (first) {
            first = false;
            if (!searched) return out;
            out.started = true;
        }
        for (auto it = below.rbegin(); it != below.rend(); ++it) waiting.push_back(rel + *it + "\\");
    }
    return out;
}

std::string nextFileName(std::string_view fileName, const std::function<bool(const std::string&)>& isPlainFile,
                         const CodePage& cp) {
    std::string folder = appendSlash(pathFromFile(fileName, cp), cp);
    std::string_view file = fileFromPath(fileName, cp);
    std::string_view ext = extensionFromFile(trimSpaces(fileName), cp);
    if (!ext.empty()) {
        // A dot in a folder name gives an "extension" longer than the file part.
        std::size_t cut = ext.size() + 1;
        file = file.size() > cut ? file.substr(0, file.size() - cut) : std::string_view();
    }
    double n = std::nearbyint(readNumber(ext) + 1);
    for (;;) {
        std::string candidate = folder + std::string(file) + "." + formatWhole(n, 3);
        if (!isPlainFile(candidate)) return candidate;
        double next = n + 1;
        if (next == n) return std::string();
        n = next;
    }
}

}  // namespace zl::walk
