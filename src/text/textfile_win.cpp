/*
 * Opens, reads and writes files through winCall, each holding a number in the shared handle table
 * while open, and rewrites a file by building a temporary neighbour that is moved over the
 * original. In a rewrite, kept lines pass from the caller's read buffer as a span, through a 1 MiB
 * write buffer, to the temporary file; an earlier stage is emptied before later bytes may overtake
 * it. The caller adds lines or raw bytes, calls endOfChunk before refilling its read buffer, and
 * ends with commit.
 */
#include "text/textfile_win.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "frame/calllayer.hpp"
#include "net/handles.hpp"

namespace zl::textfile {

bool NumberedFile::open(const std::string& name, DWORD access, DWORD share, DWORD creation, DWORD attributes) {
    close();
    // The number is reserved before CreateFileA runs, so running out of numbers cannot leave a
    // file created or truncated.
    int n = handles::reserve(handles::Kind::DiskFile);
    if (n == 0) return false;  // every number in use
    auto r = winCall([&] { return CreateFileA(name.c_str(), access, share, nullptr, creation, attributes, nullptr); });
    // Judged by the handle: OPEN_ALWAYS on an existing file reports 183 and succeeds.
    if (r.value == INVALID_HANDLE_VALUE) {
        error_ = r.error;
        handles::release(n);
        return false;
    }
    handle_ = r.value;
    number_ = n;
    handles::attach(n, reinterpret_cast<std::uintptr_t>(handle_), std::string_view(name).substr(0, 255));
    return true;
}

void NumberedFile::close() {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    HANDLE h = handle_;
    // Cleared before the handle is closed, so a later close, such as the destructor's, returns at
    // once instead of closing it twice.
    handle_ = INVALID_HANDLE_VALUE;
    winCall([&] { return CloseHandle(h); });
    handles::release(number_);
    number_ = 0;
}

std::int64_t NumberedFile::read(char* buf, std::uint32_t size) {
    std::uint32_t got = 0;
    // ReadFile may deliver less than asked, so the loop goes on until the buffer is full or a read
    // yields zero bytes. A failure after some bytes still gives -1.
    while (got < size) {
        DWORD n = 0;
        auto r = winCall([&] { return ReadFile(handle_, buf + got, size - got, &n, nullptr); });
        if (!r.value) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

bool NumberedFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // Pieces of at most 16 MiB keep the length within a DWORD: 40 MiB goes out as 16, 16 and
        // 8.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 24));
        DWORD n = 0;
        auto r = winCall([&] { return WriteFile(handle_, bytes.data(), chunk, &n, nullptr); });
        // Zero bytes written counts as failure, since the loop would otherwise never end.
        if (!r.value || n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

bool NumberedFile::seekEnd() {
    LARGE_INTEGER zero{};
    return winCall([&] { return SetFilePointerEx(handle_, zero, nullptr, FILE_END); }).value != 0;
}

bool NumberedFile::size(std::uint64_t& out) {
    LARGE_INTEGER s{};
    if (!winCall([&] { return GetFileSizeEx(handle_, &s); }).value) return false;
    out = static_cast<std::uint64_t>(s.QuadPart);
    return true;
}

bool NumberedFile::onDisk() { return winCall([&] { return GetFileType(handle_); }).value == FILE_TYPE_DISK; }

bool NumberedFile::flush() { return winCall([&] { return FlushFileBuffers(handle_); }).value != 0; }

// ---- Rewrite ----

namespace {

// The folder part of a file name, separator included ("" for the current folder).
std::string folderOf(const std::string& name) {
    // "C:\data\a.txt" gives "C:\data\"; "C:a.txt" gives "C:", which stays relative to that drive's
    // current folder.
    size_t k = name.find_last_of("\\/");
    if (k != std::string::npos) return name.substr(0, k + 1);
    if (name.size() >= 2 && name[1] == ':') return name.substr(0, 2);
    return {};
}

// Shared by all rewrites in the process, so two running at once get different temporary names.
std::atomic<unsigned> tempCounter{0};

constexpr size_t kWriteBuffer = 1u << 20;

}  // namespace

Rewrite::Rewrite(std::string original) : original_(std::move(original)) {}

Rewrite::~Rewrite() {
    if (!temp_.empty()) {
        // The file was opened without sharing, so it must be closed before it can be deleted.
        file_.close();
        deleteFile(temp_);
    }
}

// Runs on the first line or raw bytes, so a rewrite that receives nothing creates no temporary
// file.
bool Rewrite::start() {
    attributes_ = winCall([&] { return GetFileAttributesA(original_.c_str()); }).value;
    if (attributes_ == INVALID_FILE_ATTRIBUTES) return false;
    // A read-only file is not rewritten, as Windows refuses to replace it.
    if (attributes_ & FILE_ATTRIBUTE_READONLY) return false;
    DWORD keep = attributes_ & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is used just when no other attribute
    // remains.
    if (!keep) keep = FILE_ATTRIBUTE_NORMAL;
    const std::string folder = folderOf(original_);
    for (int attempt = 0; attempt < 64; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "~zl%lx-%x.tmp", static_cast<unsigned long>(GetCurrentProcessId()),
                      tempCounter.fetch_add(1));
        std::string candidate = folder + name;
        // CREATE_NEW refuses an existing file, so a leftover is never overwritten. Only a name
        // collision leads to another attempt; for other errors a new name would not help.
        if (file_.open(candidate, GENERIC_WRITE, 0, CREATE_NEW, keep)) {
            temp_ = candidate;
            buffer_ = std::make_unique<char[]>(kWriteBuffer);
            return true;
        }
        DWORD e = file_.openError();
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

bool Rewrite::emit(std::string_view bytes) { return file_.write(bytes); }

bool Rewrite::drain() {
    if (used_ == 0) return true;
    bool ok = emit(std::string_view(buffer_.get(), used_));
    used_ = 0;
    return ok;
}

// Bytes for the new file, through the write buffer; large runs go out directly.
bool Rewrite::put(std::string_view bytes) {
    // With 900,000 bytes waiting, a run of 200,000 would pass 1,048,576, so the buffer is drained
    // and the run copied in. A run of 300,000 exceeds a quarter of the buffer and is written
    // directly, still in order because the buffer is empty by then.
    if (used_ + bytes.size() > kWriteBuffer) {
        if (!drain()) return false;
        if (bytes.size() > kWriteBuffer / 4) return emit(bytes);
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
}

bool Rewrite::flushSpan() {
    if (!spanBegin_) return true;
    std::string_view span(spanBegin_, static_cast<size_t>(spanEnd_ - spanBegin_));
    spanBegin_ = spanEnd_ = nullptr;
    return put(span);
}

bool Rewrite::line(std::string_view text, std::string_view chunk) {
    if (failed_) return false;
    if (!started_ && !(started_ = start())) {
        failed_ = true;
        return false;
    }
    ++lines_;
    // Compared as integers because text may lie outside chunk, where the order of raw pointers is
    // unspecified.
    const auto at = [](const char* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const char* end = text.data() + text.size();
    // The range test comes before the look at end[0] and end[1], so these are read only when they
    // lie inside the chunk.
    bool inChunk = !chunk.empty() && at(text.data()) >= at(chunk.data()) &&
                   at(end) + 2 <= at(chunk.data() + chunk.size()) && end[0] == '\r' && end[1] == '\n';
    if (inChunk) {
        // A line directly behind the span only extends it, without copying. A dropped line leaves
        // a gap, so the old span is written and a new one begins.
        if (spanBegin_ && spanEnd_ == text.data()) {
            spanEnd_ = end + 2;
            return true;
        }
        if (!flushSpan()) failed_ = true;
        spanBegin_ = text.data();
        spanEnd_ = end + 2;
        return !failed_;
    }
    if (!flushSpan() || !put(text) || !put("\r\n")) failed_ = true;
    return !failed_;
}

bool Rewrite::raw(std::string_view bytes) {
    if (failed_) return false;
    if (bytes.empty()) return true;
    if (!started_ && !(started_ = start())) {
        failed_ = true;
        return false;
    }
    rawBytes_ = true;
    if (!flushSpan() || !put(bytes)) failed_ = true;
    return !failed_;
}

bool Rewrite::endOfChunk() {
    if (failed_) return false;
    if (!flushSpan()) failed_ = true;
    return !failed_;
}

bool Rewrite::commit() {
    // An empty temp_ means that nothing was started or that a commit already succeeded.
    if (failed_ || temp_.empty()) return false;
    if (!flushSpan() || !drain()) return false;
    // The data must reach the disk before the move, and the unshared handle must be closed or the
    // move would be refused.
    if (!file_.flush()) return false;
    file_.close();
    auto moved = winCall([&] {
        return MoveFileExA(temp_.c_str(), original_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    });
    if (!moved.value) return false;
    temp_.clear();  // it is the original now
    // Creation passed on only some attributes, so the full set is restored here. The result is
    // ignored because the new contents are already in place.
    winCall([&] { return SetFileAttributesA(original_.c_str(), attributes_); });
    return true;
}

bool deleteFile(const std::string& name) {
    return winCall([&] { return DeleteFileA(name.c_str()); }).value != 0;
}

bool findsPlainFile(const std::string& name) {
    WIN32_FIND_DATAA data;
    auto first = winCall([&] { return FindFirstFileA(name.c_str(), &data); });
    if (first.value == INVALID_HANDLE_VALUE) return false;
    HANDLE h = first.value;
    constexpr DWORD kSkip = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    bool found = false;
    // With wildcards the first hit may be a folder, so the search continues until one plain file
    // turns up.
    do {
        if (!(data.dwFileAttributes & kSkip)) found = true;
    } while (!found && winCall([&] { return FindNextFileA(h, &data); }).value);
    winCall([&] { return FindClose(h); });
    return found;
}

}  // namespace zl::textfile
