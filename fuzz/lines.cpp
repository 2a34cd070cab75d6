// sources: src/text/lines.cpp src/text/strings.cpp
// Line splitting of text files on arbitrary bytes fed in random chunk sizes:
// the same lines however the bytes are cut, each line exactly the bytes of the
// file between its terminators (so a rewrite of the kept lines holds every byte
// not in a removed line), stopping when asked; and the line matching rules
// against a plain reading of the folding table.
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

// The bytes fed in chunks the choices pick (1 to `most` bytes each); onLine
// stops after `stopAfter` lines when that is not 0.
Lines split(std::string_view bytes, fuzz::Choices& pick, std::size_t most, std::size_t stopAfter) {
    zl::LineReader reader;
    Lines out;
    auto on = [&](std::string_view line) {
        out.emplace_back(line);
        return stopAfter == 0 || out.size() < stopAfter;
    };
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t n = std::min(pick.upTo(most), bytes.size() - at);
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

// A rewrite writes the kept lines, each with CR LF: read back, it gives exactly
// the kept lines, so no byte of a kept line is lost or split off.
void rewriteKeeps(const Lines& lines, fuzz::Choices& pick) {
    std::string rewrite;
    Lines kept;
    for (const std::string& line : lines) {
        if (pick.next() & 1) continue;
        kept.push_back(line);
        rewrite += line;
        rewrite += "\r\n";
    }
    FUZZ_CHECK(split(rewrite, pick, 7, 0) == kept);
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
    const Lines whole = split(bytes, pick, bytes.size() + 1, 0);
    accountsForEveryByte(bytes, whole);
    for (std::size_t most : {std::size_t{1}, std::size_t{3}, std::size_t{64}})
        FUZZ_CHECK(split(bytes, pick, most, 0) == whole);

    const std::size_t stopAfter = stop % 8 + 1;
    const Lines first = split(bytes, pick, 5, stopAfter);
    FUZZ_CHECK(first.size() == std::min(stopAfter, whole.size()));
    FUZZ_CHECK(std::equal(first.begin(), first.end(), whole.begin()));

    rewriteKeeps(whole, pick);

    fuzz::Input texts(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::string_view text = texts.text();
    matching(text, texts.rest(), mode);
    if (!whole.empty()) matching(text, whole.front(), mode);
    return 0;
}
