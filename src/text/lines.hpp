// Line rules of the text-file functions, case folding and line matching.
// A line ends at CR (an LF right after it belongs to the terminator); a bare LF
// is an ordinary byte; Ctrl+Z (26) ends the file; a terminator at the very end
// starts no extra empty line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/codepage.hpp"
#include "core/fold.hpp"

namespace zl {

// Splits a byte stream, fed in chunks of any size, into lines.
class LineReader {
public:
    // Feeds the next bytes; calls onLine(std::string_view) for each complete
    // line, which returns false to stop. Returns false once reading should stop
    // (stopped by onLine or Ctrl+Z seen): later feeds are ignored.
    template <class F>
    bool feed(std::string_view chunk, F&& onLine);

    // The last line when it has no terminator (only if reading was not stopped).
    template <class F>
    void finish(F&& onLine);

    bool done() const { return done_; }

    // Whether reading ended at a Ctrl+Z, and where it stands in the chunk fed
    // last (the one that held it): a rewrite keeps the bytes from there on.
    bool endedAtCtrlZ() const { return ended_; }
    size_t ctrlZAt() const { return ctrlZAt_; }

private:
    std::string pending_;   // start of a line that runs past the chunk
    size_t ctrlZAt_ = 0;
    bool afterCR_ = false;  // the previous chunk ended in CR: a leading LF belongs to it
    bool ended_ = false;    // Ctrl+Z seen: what is pending is still the last line
    bool done_ = false;     // stopped by the caller
};


// How a line is compared with a search text.
enum class LineMatch {
    FoldedEqual,     // the whole line equals the text, ignoring case
    Exact,           // the whole line equals the text, byte for byte
    FoldedContains,  // the text occurs in the line, ignoring case; an empty text matches every non-empty line
};

// The rule of ZLFILESEARCHLINE's mode: 0 ignoring case, 1 exact, anything else substring.
LineMatch searchMode(std::uint8_t mode);

class LineMatcher {
public:
    // Folding and substring matches follow the code page's characters.
    LineMatcher(std::string_view text, LineMatch rule, const CodePage& cp = CodePage::latin());
    bool operator()(std::string_view line);

private:
    const CodePage& cp_;
    std::string text_;  // folded unless the rule is Exact
    LineMatch rule_;
    std::string scratch_;
};

// ---- implementation of the templates ----

template <class F>
bool LineReader::feed(std::string_view chunk, F&& onLine) {
    if (ended_ || done_) return false;
    if (const void* z = std::char_traits<char>::find(chunk.data(), chunk.size(), '\x1a')) {
        ctrlZAt_ = static_cast<size_t>(static_cast<const char*>(z) - chunk.data());
        chunk = chunk.substr(0, ctrlZAt_);
        ended_ = true;
    }
    size_t i = 0;
    if (afterCR_ && !chunk.empty()) {
        afterCR_ = false;
        if (chunk[0] == '\n') i = 1;
    }
    while (i < chunk.size()) {
        size_t cr = chunk.find('\r', i);
        if (cr == std::string_view::npos) {
            pending_.append(chunk.substr(i));
            break;
        }
        bool go;
        if (pending_.empty()) {
            go = onLine(chunk.substr(i, cr - i));
        } else {
            pending_.append(chunk.substr(i, cr - i));
            go = onLine(std::string_view(pending_));
            pending_.clear();
        }
        if (!go) {
            done_ = true;
            return false;
        }
        i = cr + 1;
        if (i < chunk.size()) {
            if (chunk[i] == '\n') ++i;
        } else {
            afterCR_ = true;
        }
    }
    return !ended_;
}

template <class F>
void LineReader::finish(F&& onLine) {
    if (done_) return;
    done_ = true;
    if (!pending_.empty()) onLine(std::string_view(pending_));
    pending_.clear();
}

}  // namespace zl
