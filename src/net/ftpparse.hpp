// The FTP client's reading of replies, listing lines and paths. Pure text work,
// kept apart from the sockets so that it can be tested and fuzzed on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.hpp"
#include "frame/trim.hpp"

namespace zl::ftp {

// FTPREPLYCODE: the first three characters read as a decimal number; a line
// that does not begin with a digit gives 0.
int FTPREPLYCODE(std::string_view line);

// A fourth character "-" announces more lines of the same reply.
bool hasContinuation(std::string_view line);

// A line that ends a wait at once: code 400 to 599 and no continuation mark.
bool isRefusal(std::string_view line);

// What FTPSETSTATUS records: the code, and the text from the fourth character
// on with spaces trimmed at both ends.
struct Status {
    std::int32_t code = 0;
    std::string text;
};
Status statusOf(std::string_view line);

// A library status line in the reply form: at least three digits, then " " + text.
std::string statusLine(long number, std::string_view text);

// The data port of a 227 reply: fields 5 and 6 of the text between the first
// "(" and the following ")", split at commas, each taken modulo 256.
int passivePort(std::string_view line);

// The text between the first and the second double quote of a 257 line.
std::string quotedPath(std::string_view line);

// The byte count of a 213 SIZE reply (the number from the fifth character on),
// or nothing when the reply is not 213.
std::optional<std::int64_t> sizeReply(std::string_view line);

// The byte count that a RETR reply names as "(1234 bytes)", or nothing when it
// names none. `value` is what the count reads as either way (0 without one).
struct RetrCount {
    std::int64_t value = 0;
    bool named = false;
};
RetrCount retrCount(std::string_view line);

// The name of a listing line (the untrimmed form the list functions use):
// "." and ".." stand for themselves; otherwise fields 9 on of the Unix form.
std::string lineName(std::string_view line);

// ZLFTPFILEPARSENAME: the same after trimming the line of spaces.
std::string parseName(std::string_view line);

// The entries for the directory itself and its parent, which no list shows.
bool isDotEntry(std::string_view line);

// The most one listing may bring: 64 MiB of line text (line ends not counted)
// or 1,000,000 lines, whichever comes first. An endless data stream is cut
// there instead of filling memory.
class ListingBound {
public:
    static constexpr std::uint64_t kMaxBytes = 64ull << 20;
    static constexpr std::uint64_t kMaxLines = 1000000;
    // Counts one line of `bytes` bytes; false once the listing is past the bound.
    bool take(std::size_t bytes) {
        ++lines_;
        bytes_ += bytes;
        return lines_ <= kMaxLines && bytes_ <= kMaxBytes;
    }

private:
    std::uint64_t lines_ = 0, bytes_ = 0;
};

// A listing line of a folder: first character "d" or "D".
bool isFolderLine(std::string_view line);

// The ascending order of the lists: bytes compared with a-z as A-Z.
bool listLess(std::string_view a, std::string_view b, const zl::CodePage& cp = zl::CodePage::latin());

// A remote file path split at its last "/": the folder to walk and the name.
struct RemotePath {
    std::string folder;
    std::string name;
};
RemotePath splitRemote(std::string_view path);

// The CWD arguments of FTPWALKPATH for a folder path: "/" first for an
// absolute path, then each component (an empty one as "").
std::vector<std::string> walkSteps(std::string_view path);

// Arguments that would end a command early and start another are never sent.
bool hasLineBreak(std::string_view text);

// The progress texts: "<done> of <size>" on upload, "<done> von <size>" on
// download, cut to what the fixed buffers hold.
std::string uploadProgress(std::int64_t done, std::int64_t size);
std::string downloadProgress(std::int64_t done, std::int64_t size);

// How a connection to a host is protected: not at all, TLS asked for with
// AUTH TLS after the greeting ("ftpes://"), or TLS from the first byte ("ftps://").
enum class Security { Plain, Explicit, Implicit };

// A host as "name" or "name:port", optionally after "ftpes://" or "ftps://"
// (in any case): the port is 21 without ":" (990 after "ftps://"), and -1 when
// the text after ":" is not a port number (1 to 65535).
struct HostPort {
    std::string name;
    int port = 21;
    Security security = Security::Plain;
};
HostPort splitHost(std::string_view host);

// A line of a FEAT reply that says the server names files in UTF-8 ("UTF8",
// in any case, after the feature list's indent).
bool isUtf8Feature(std::string_view line);

// What the last reply's text gains when a list left out names that the
// caller's code page cannot hold: " (2 names left out: not in code page 1252)".
std::string leftOutNote(long count, unsigned codePage);

// Trimming of spaces (byte 32 only) at both ends.
using zl::trimSpaces;

}  // namespace zl::ftp
