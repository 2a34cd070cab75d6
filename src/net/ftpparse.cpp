#include "net/ftpparse.hpp"

#include <cmath>
#include <cstdio>

#include "frame/numtext.hpp"

namespace zl::ftp {

namespace {

// Unlike std::isdigit, this comparison ignores the locale and is defined for negative char values.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

char foldAz(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// A count read from text, as a whole number of bytes; nonsense reads as 0.
std::int64_t byteCount(double v) {
    if (!(v > 0)) return 0;  // also NaN
    // The cap comes before the cast, because converting a double outside the 64-bit range is
    // undefined.
    if (v >= 9.0e18) return static_cast<std::int64_t>(9.0e18);
    return static_cast<std::int64_t>(std::nearbyint(v));
}

// The second field when the text is split at every "(" and ")", if there is one.
std::optional<std::string_view> parenField(std::string_view line) {
    auto open = line.find_first_of("()");
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(open + 1);
    // Without a second parenthesis the field runs to the end of the line.
    return rest.substr(0, rest.find_first_of("()"));
}

// bufferSize includes the terminating null of a C buffer, so 100 keeps at most 99 characters.
std::string cut(std::string text, std::size_t bufferSize) {
    if (text.size() > bufferSize - 1) text.resize(bufferSize - 1);
    return text;
}

}  // namespace

int FTPREPLYCODE(std::string_view line) {
    int code = 0;
    // Stops at the first character that is no digit, so "22x" gives 22.
    for (std::size_t i = 0; i < 3 && i < line.size() && isDigit(line[i]); ++i) code = code * 10 + (line[i] - '0');
    return code;
}

bool hasContinuation(std::string_view line) { return line.size() >= 4 && line[3] == '-'; }

// "450-Busy" is no refusal yet; the closing "450 Busy" is.
bool isRefusal(std::string_view line) {
    int code = FTPREPLYCODE(line);
    return code >= 400 && code <= 599 && !hasContinuation(line);
}

Status statusOf(std::string_view line) {
    Status s;
    s.code = FTPREPLYCODE(line);
    // Only the code is removed, so "230-Hello" is recorded as "-Hello".
    if (line.size() > 3) s.text = std::string(trimSpaces(line.substr(3)));
    return s;
}

std::string statusLine(long number, std::string_view text) {
    char digits[24];
    // Padding keeps the code in the first three characters: 57 becomes "057", which FTPREPLYCODE
    // reads back as 57.
    std::snprintf(digits, sizeof digits, "%03ld", number);
    return std::string(digits) + " " + std::string(text);
}

int passivePort(std::string_view line) {
    auto field = parenField(line);
    if (!field) return 0;
    auto byteAt = [](std::string_view text, int wanted) {
        for (int n = 1; n < wanted; ++n) {
            auto comma = text.find(',');
            if (comma == std::string_view::npos) return 0;  // a missing field reads as 0
            text.remove_prefix(comma + 1);
        }
        double v = zl::readNumber(text.substr(0, text.find(',')));
        double m = std::isfinite(v) ? std::fmod(std::trunc(v), 256.0) : 0.0;
        // fmod keeps the sign, so -1 is moved up to 255; 300 has already become 44.
        if (m < 0) m += 256.0;
        return static_cast<int>(m);
    };
    // For "(10,0,0,5,19,137)" this is 19 * 256 + 137 = 5001.
    return byteAt(*field, 5) * 256 + byteAt(*field, 6);
}

std::string quotedPath(std::string_view line) {
    auto first = line.find('"');
    if (first == std::string_view::npos) return {};
    auto second = line.find('"', first + 1);
    if (second == std::string_view::npos) return {};
    return std::string(line.substr(first + 1, second - first - 1));
}

std::optional<std::int64_t> sizeReply(std::string_view line) {
    if (FTPREPLYCODE(line) != 213) return std::nullopt;
    // A 213 line without a number gives a size of 0, which differs from the empty result for
    // another code.
    return byteCount(zl::readNumber(line.size() > 4 ? line.substr(4) : std::string_view()));
}

RetrCount retrCount(std::string_view line) {
    RetrCount r;
    auto field = parenField(line);
    if (!field) return r;
    r.value = byteCount(zl::readNumber(*field));
    auto digit = field->find_first_not_of(' ');
    // Tells a real "(0 bytes)" from text without a number, since value is 0 for both.
    r.named = digit != std::string_view::npos && isDigit((*field)[digit]);
    return r;
}

std::string lineName(std::string_view line) {
    if (line == "." || line == "..") return std::string(line);
    // Shorten runs of spaces, longest first, each pass left to right.
    std::string text(line);
    // Columns are padded with spaces, which would shift the field count below. A run of 20 becomes
    // 6 in the pass for 15, then 1 in the pass for 6.
    for (std::size_t n = 15; n >= 2; --n) {
        const std::string run(n, ' ');
        std::string out;
        out.reserve(text.size());
        std::size_t pos = 0;
        for (;;) {
            auto hit = text.find(run, pos);
            if (hit == std::string::npos) break;
            out.append(text, pos, hit - pos);
            out += ' ';
            pos = hit + n;
        }
        out.append(text, pos, std::string::npos);
        text.swap(out);
    }
    // Fields 9 on, split at single spaces.
    std::size_t pos = 0;
    // Skips eight fields and leaves the rest whole, so "-rw-r--r-- 1 u g 12 Jan 1 10:00 my
    // file.txt" gives "my file.txt".
    for (int field = 1; field < 9; ++field) {
        auto space = text.find(' ', pos);
        if (space == std::string::npos) return {};
        pos = space + 1;
    }
    std::string name = text.substr(pos);
    auto last = name.find_last_not_of(' ');
    name.resize(last == std::string::npos ? 0 : last + 1);
    return name;
}

// Trimming matters because a leading space would count as an empty first field and shift the name.
std::string parseName(std::string_view line) { return lineName(trimSpaces(line)); }

bool isDotEntry(std::string_view line) {
    auto ends = [&](std::string_view tail) {
        return line.size() >= tail.size() && line.substr(line.size() - tail.size()) == tail;
    };
    // The space before the dots keeps a name such as "file." from matching.
    return ends(" ..") || ends(" .");
}

// Anything else, links included, counts as a file in the lists.
bool isFolderLine(std::string_view line) { return !line.empty() && foldAz(line[0]) == 'D'; }

bool listLess(std::string_view a, std::string_view b, const zl::CodePage& cp) { return cp.lessFoldingAz(a, b); }

RemotePath splitRemote(std::string_view path) {
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {{}, std::string(path)};
    // "/pub/a.txt" gives "/pub" and "a.txt".
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

std::vector<std::string> walkSteps(std::string_view path) {
    std::vector<std::string> steps;
    if (!path.empty() && path[0] == '/') {
        steps.emplace_back("/");
        path.remove_prefix(1);
    }
    while (!path.empty()) {
        auto slash = path.find('/');
        steps.emplace_back(path.substr(0, slash));
        // The test for npos is needed: npos + 1 wraps to 0, and the loop would never end.
        // "/pub//x" gives "/", "pub", "" and "x".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return steps;
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string uploadProgress(std::int64_t done, std::int64_t size) {
    return cut(std::to_string(done) + " of " + std::to_string(size), 100);
}

std::string downloadProgress(std::int64_t done, std::int64_t size) {
    return cut(std::to_string(done) + " von " + std::to_string(size), 200);
}

namespace {

// Whether `text` begins with `prefix`, a to z compared as A to Z.
bool startsWithFolded(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

}  // namespace

HostPort splitHost(std::string_view host) {
    HostPort hp;
    // The prefix must go before the search for ":", as it contains one itself.
    if (startsWithFolded(host, "ftpes://")) {
        hp.security = Security::Explicit;
        host.remove_prefix(8);
    } else if (startsWithFolded(host, "ftps://")) {
        hp.security = Security::Implicit;
        hp.port = 990;
        host.remove_prefix(7);
    }
    auto colon = host.find(':');
    hp.name = std::string(host.substr(0, colon));
    if (colon == std::string_view::npos) return hp;
    // Set first, so that each early return below reports a bad port.
    hp.port = -1;
    std::string_view digits = host.substr(colon + 1);
    // Five digits at most keep the sum below 100000, so it cannot overflow.
    if (digits.empty() || digits.size() > 5) return hp;
    int port = 0;
    for (char c : digits) {
        if (!isDigit(c)) return hp;
        port = port * 10 + (c - '0');
    }
    if (port >= 1 && port <= 65535) hp.port = port;
    return hp;
}

bool isUtf8Feature(std::string_view line) {
    std::string_view f = trimSpaces(line);
    if (f.size() > 4 && f[4] == ' ') f = f.substr(0, 4);  // a feature may carry parameters
    return f.size() == 4 && startsWithFolded(f, "UTF8");
}

std::string leftOutNote(long count, unsigned codePage) {
    return " (" + std::to_string(count) + (count == 1 ? " name" : " names") + " left out: not in code page " +
           std::to_string(codePage) + ")";
}

}  // namespace zl::ftp
