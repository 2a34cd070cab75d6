// Text files: append a line, delete lines by number or text, find a line, list
// the byte positions of a text, flush an open library file.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/filenumber.hpp"
#include "core/find_win.hpp"
#include "core/numberedfile_win.hpp"
#include "frame/calllayer.hpp"
#include "frame/vb.hpp"
#include "text/blocks.hpp"
#include "text/lines.hpp"
#include "text/rewrite_win.hpp"

using zl::NumberedFile;
using zl::textfile::Rewrite;

namespace {

// Lines are read from disk files only: a pipe or device name would leave the
// read waiting for data that may never come.
bool openForLines(NumberedFile& f, const std::string& name) {
    if (!f.open(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING)) return false;
    if (f.onDisk()) return true;
    f.close();
    return vb::because(ERROR_NOT_SUPPORTED, false);
}

// Reads the file's lines through a buffer: onLine(line, chunk) returns false to
// stop; chunkDone() runs before the buffer is refilled and false from it stops.
// When reading ended at a Ctrl+Z, onTail(bytes) then gets every byte from the
// Ctrl+Z to the end of the file, in pieces, and returns false to stop. False
// when a read fails.
template <class F, class G, class T>
bool eachLine(NumberedFile& f, F&& onLine, G&& chunkDone, T&& onTail) {
    auto buf = std::make_unique<char[]>(zl::kReadBuffer);
    zl::LineReader reader;
    std::string_view chunk, last;
    bool stopped = false;
    auto on = [&](std::string_view line) { return onLine(line, chunk); };
    for (;;) {
        std::int64_t n = f.read(buf.get(), zl::kReadBuffer);
        if (n < 0) return false;
        if (n == 0) break;
        chunk = last = std::string_view(buf.get(), static_cast<size_t>(n));
        bool more = reader.feed(chunk, on);
        if (!chunkDone()) stopped = true;
        if (stopped || !more) break;
    }
    chunk = {};
    stopped = stopped || reader.done();
    reader.finish(on);
    if (stopped || !reader.endedAtCtrlZ()) return true;
    if (!onTail(last.substr(reader.ctrlZAt()))) return true;
    for (;;) {
        std::int64_t n = f.read(buf.get(), zl::kReadBuffer);
        if (n < 0) return false;
        if (n == 0) return true;
        if (!onTail(std::string_view(buf.get(), static_cast<size_t>(n)))) return true;
    }
}

// Searches end at a Ctrl+Z: what follows it is never read.
template <class F>
bool eachLine(NumberedFile& f, F&& onLine) {
    return eachLine(
        f, [&](std::string_view line, std::string_view) { return onLine(line); }, [] { return true; },
        [](std::string_view) { return false; });
}

// The kept lines go to a new file, followed by every byte from the first Ctrl+Z
// on, unchanged (the reading stops there, the file does not); the original is
// replaced only when all of it is written, or deleted when nothing is left.
// Returns whether it was rewritten or deleted (ok), and whether lines were kept.
struct Outcome {
    bool ok = false;
    bool kept = false;
};

template <class Keep>
Outcome rewriteKeeping(const std::string& name, Keep&& keep) {
    NumberedFile in;
    if (!openForLines(in, name)) return {};
    Rewrite out(name);
    bool writeFailed = false;
    bool readOk = eachLine(
        in,
        [&](std::string_view line, std::string_view chunk) {
            if (!keep(line)) return true;
            if (!out.line(line, chunk)) {
                writeFailed = true;
                return false;
            }
            return true;
        },
        [&] {
            if (out.endOfChunk()) return true;
            writeFailed = true;
            return false;
        },
        [&](std::string_view tail) {
            if (out.raw(tail)) return true;
            writeFailed = true;
            return false;
        });
    in.close();
    if (!readOk || writeFailed) return {};
    if (out.empty()) return {zl::deleteFile(name), false};
    return {out.commit(), out.any()};
}

}  // namespace

ZL_EXPORT vb::Long __stdcall ZLFILEAPPEND(const char* fileName, const char* text) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        NumberedFile f;
        if (!f.open(std::string(vb::byval(fileName)), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS))
            return 0;
        std::string line(vb::byval(text));
        line += "\r\n";
        // A line that could not be written is not reported as appended.
        if (!f.seekEnd() || !f.write(line)) return 0;
        return -1;
    });
}

ZL_EXPORT vb::Long __stdcall ZLFILEDELETEBYLINENUMBER(const char* fileName, vb::Long* lineNumber) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        if (!lineNumber) return vb::refused(0);
        std::int64_t number = 0;
        Outcome r = rewriteKeeping(std::string(vb::byval(fileName)), [&](std::string_view) {
            ++number;
            return number != *static_cast<volatile vb::Long*>(lineNumber);
        });
        return r.ok && r.kept ? -1 : 0;
    });
}

ZL_EXPORT vb::Long __stdcall ZLFILEDELETELINEBYTEXT(const char* fileName, const char* text, vb::Byte* matchCase) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        if (!matchCase) return vb::refused(0);
        zl::LineMatcher match(vb::byval(text), *matchCase == 0 ? zl::LineMatch::FoldedEqual : zl::LineMatch::Exact,
                              zl::activeCodePage());
        std::uint32_t removed = 0;  // wraps as a Long does
        Outcome r = rewriteKeeping(std::string(vb::byval(fileName)), [&](std::string_view line) {
            if (!match(line)) return true;
            ++removed;
            return false;
        });
        return r.ok ? static_cast<vb::Long>(removed) : 0;
    });
}

ZL_EXPORT vb::Long __stdcall ZLFILESEARCHLINE(const char* fileName, const char* text, vb::Byte* mode) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        if (!mode) return vb::refused(0);
        zl::LineMatcher match(vb::byval(text), zl::searchMode(*mode), zl::activeCodePage());
        NumberedFile f;
        if (!openForLines(f, std::string(vb::byval(fileName)))) return 0;
        std::uint32_t number = 0, found = 0;  // wrap as Longs do
        eachLine(f, [&](std::string_view line) {
            ++number;
            if (!match(line)) return true;
            found = number;
            return false;
        });
        return static_cast<vb::Long>(found);
    });
}

ZL_EXPORT BSTR __stdcall ZLSTRINGINFILE(BSTR* fileName, BSTR* search, BSTR* separator, vb::Long blockSize) {
    return vb::guard<BSTR>(nullptr, [&]() -> BSTR {
        // Windows reads the name up to its first zero byte.
        std::string name(vb::byref(fileName));
        name.resize(std::strlen(name.c_str()));
        if (name.empty() || !zl::find::findsVisibleFile(name))
            return vb::because<BSTR>(vb::recorded() ? vb::recorded() : ERROR_FILE_NOT_FOUND, nullptr);
        const std::string_view what = vb::byref(search);
        // Read only, sharing reading and writing: a log file that another program
        // holds open for writing is scanned, not reported as "no occurrence".
        NumberedFile f;
        if (!f.open(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING)) return nullptr;
        std::uint64_t size = 0;
        if (!f.size(size)) return nullptr;
        auto plan = zl::planBlocks(size, blockSize, what.size());
        if (!plan) return size == 0 ? nullptr : vb::refused<BSTR>(nullptr);  // an empty file holds nothing
        zl::BlockSearch scan(what, vb::byref(separator), zl::activeCodePage());
        // Small blocks are read many at a time, so a tiny block size does not
        // cost one system call per block; the blocks themselves stay the same.
        const std::uint64_t b = plan->block;
        const std::uint64_t perRead = std::max<std::uint64_t>(1, zl::kReadBuffer / b) * b;
        std::vector<char> buf(static_cast<size_t>(std::min(perRead, size)));
        for (std::uint64_t offset = 0; offset < size;) {
            const std::uint64_t want = std::min<std::uint64_t>(buf.size(), size - offset);
            // A file that comes up short of its size is not searched.
            const std::int64_t got = f.read(buf.data(), static_cast<std::uint32_t>(want));
            if (got != static_cast<std::int64_t>(want)) return got < 0 ? nullptr : vb::because<BSTR>(ERROR_HANDLE_EOF, nullptr);
            for (std::uint64_t at = 0; at < want; at += b) {
                const std::uint64_t length = std::min(b, want - at);
                scan.block(std::string_view(buf.data() + at, static_cast<size_t>(length)), offset + at);
            }
            offset += want;
        }
        return vb::result(scan.result());
    });
}

ZL_EXPORT void __stdcall ZLCLEARFILEBUFFER(vb::Integer handle) {
    vb::guard([&] {
        auto os = zl::openDiskFile(handle);
        if (!os) return vb::refused();
        HANDLE h = reinterpret_cast<HANDLE>(*os);
        auto r = zl::winCall([&] { return FlushFileBuffers(h); });
        if (!r.value) vb::because(r.cause());
    });
}
