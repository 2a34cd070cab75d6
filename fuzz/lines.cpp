// sources: src/text/lines.cpp src/text/strings.cpp
// Line splitting of text files on arbitrary bytes fed in random chunk sizes:
// the same lines and the same Ctrl+Z tail however the bytes are cut, each line
// exactly the bytes of the file between its terminators, so a rewrite (kept
// lines, then the bytes from a Ctrl+Z on) holds every byte that was not in a
// removed line; stopping when asked; and the line matching rules against a
// plain reading of the folding table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/input.hpp"
#include "text/lines.hpp"

namespace {

using Lines = std::vector<std::string>;

struct Read {
    Lines lines;
    bool ctrlZ = false;  // reading ended at a Ctrl+Z
    std::string tail;    // then: every byte from it on, as a rewrite gets them
};

// The bytes fed in chunks the choices pick (1 to `most` bytes each); onLine
// stops after `stopAfter` lines when that is not 0.
Read split(std::string_view bytes, fuzz::Choices& pick, std::size_t most, std::size_t stopAfter) {
    zl::LineReader reader;
    Read out;
    auto on = [&](std::string_view line) {
        out.lines.emplace_back(line);
        return stopAfter == 0 || out.lines.size() < stopAfter;
    };
    std::size_t at = 0, last = 0;
    while (at < bytes.size()) {
        const std::size_t n = std::min(pick.upTo(most), bytes.size() - at);
        last = at;
        const bool goOn = reader.feed(bytes.substr(at, n), on);
        at += n;
        if (!goOn) {
            // Later feeds are ignored once reading stopped.
            if (at < bytes.size()) FUZZ_CHECK(!reader.feed(bytes.substr(at), on));
            break;
        }
    }
    reader.finish(on);
    FUZZ_CHECK(reader.done());
    out.ctrlZ = reader.endedAtCtrlZ();
    if (out.ctrlZ) {
        // The Ctrl+Z lies in the chunk fed last; the rest of the file follows it.
        FUZZ_CHECK(reader.ctrlZAt() < at - last);
        out.tail = std::string(bytes.substr(last + reader.ctrlZAt()));
    }
    return out;
}

// Where the file ends for reading: the first Ctrl+Z, or its end.
std::size_t endOfText(std::string_view bytes) {
    const std::size_t z = bytes.find('\x1a');
    return z == std::string_view::npos ? bytes.size() : z;
}

// Every byte before the end lies in exactly one line or one terminator, in order.
void accountsForEveryByte(std::string_view bytes, const Lines& lines) {
    const std::size_t end = endOfText(bytes);
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        FUZZ_CHECK(line.find('\r') == std::string::npos && line.find('\x1a') == std::string::npos);
        FUZZ_CHECK(bytes.substr(at, line.size()) == line);
        at += line.size();
        FUZZ_CHECK(at <= end);
        if (at == end) {
            FUZZ_CHECK(i + 1 == lines.size() && !line.empty());  // a last line without terminator
            break;
        }
        FUZZ_CHECK(bytes[at] == '\r');
        ++at;
        if (at < end && bytes[at] == '\n') ++at;
    }
    FUZZ_CHECK(at == end);
}

// A rewrite writes the kept lines, each with CR LF, then every byte from the
// Ctrl+Z on. Read back, it gives exactly the kept lines and the same tail: with
// every byte of the file in a line, a terminator or the tail, no byte that was
// not in a removed line is lost.
void rewriteKeeps(const Read& read, fuzz::Choices& pick) {
    std::string rewrite;
    Lines kept;
    for (const std::string& line : read.lines) {
        if (pick.next() & 1) continue;
        kept.push_back(line);
        rewrite += line;
        rewrite += "\r\n";
    }
    rewrite += read.tail;
    const Read back = split(rewrite, pick, 7, 0);
    FUZZ_CHECK(back.lines == kept);
    FUZZ_CHECK(back.ctrlZ == read.ctrlZ && back.tail == read.tail);
}

std::uint8_t fold(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 32);
    switch (c) {
        case 0x84: return 0x8E;
        case 0x94: return 0x99;
        case 0x81: return 0x9A;
        case 0x82: return 0x90;
        case 0xA4: return 0xA5;
        case 0x86: return 0x8F;
        case 0x87: return 0x80;
    }
    return c;
}

std::string folded(std::string_view t) {
    std::string out;
    for (char c : t) out += static_cast<char>(fold(static_cast<std::uint8_t>(c)));
    return out;
}

void matching(std::string_view text, std::string_view line, std::uint8_t mode) {
    zl::LineMatcher match(text, zl::searchMode(mode));
    bool expected;
    if (mode == 0) expected = folded(line) == folded(text);
    else if (mode == 1) expected = line == text;
    else expected = !line.empty() && folded(line).find(folded(text)) != std::string::npos;
    FUZZ_CHECK(match(line) == expected);
    FUZZ_CHECK(match(line) == expected);  // a matcher answers the same when asked again
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const auto seed = in.number<std::uint32_t>();
    const auto stop = in.number<std::uint8_t>();
    const auto mode = in.number<std::uint8_t>();
    const std::string_view bytes = in.rest();

    fuzz::Choices pick(seed);
    const Read whole = split(bytes, pick, bytes.size() + 1, 0);
    accountsForEveryByte(bytes, whole.lines);
    const std::size_t z = bytes.find('\x1a');
    FUZZ_CHECK(whole.ctrlZ == (z != std::string_view::npos));
    if (whole.ctrlZ) FUZZ_CHECK(whole.tail == bytes.substr(z));
    for (std::size_t most : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
        const Read cut = split(bytes, pick, most, 0);
        FUZZ_CHECK(cut.lines == whole.lines && cut.ctrlZ == whole.ctrlZ && cut.tail == whole.tail);
    }

    const std::size_t stopAfter = stop % 8 + 1;
    const Lines first = split(bytes, pick, 5, stopAfter).lines;
    FUZZ_CHECK(first.size() == std::min(stopAfter, whole.lines.size()));
    FUZZ_CHECK(std::equal(first.begin(), first.end(), whole.lines.begin()));

    rewriteKeeps(whole, pick);

    fuzz::Input texts(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::string_view text = texts.text();
    matching(text, texts.rest(), mode);
    if (!whole.lines.empty()) matching(text, whole.lines.front(), mode);
    return 0;
}
