/*
 * Collects the kept lines of a text file in a replacement and swaps it in at commit. The
 * replacement is created by the first line or raw bytes, so a rewrite that never receives any
 * makes no file. Neighbouring lines in the caller's chunk are gathered as one span, which passes
 * through the write buffer or straight to the file. The span points into the caller's memory, so
 * endOfChunk has to run before that memory is reused. A failure while adding is remembered and
 * makes later calls, commit included, return false.
 */
#include "text/rewrite_win.hpp"

#include <cstring>

#include "frame/calllayer.hpp"

namespace zl::textfile {

namespace {
constexpr size_t kWriteBuffer = 1u << 20;
}  // namespace

bool Rewrite::start() {
    const std::string& original = out_.target();
    auto attributes = winCall([&] { return GetFileAttributesA(original.c_str()); });
    attributes_ = attributes.value;
    if (attributes_ == INVALID_FILE_ATTRIBUTES) return vb::because(attributes.cause(), false);
    // A read-only file is not rewritten, as Windows refuses to replace it.
    if (attributes_ & FILE_ATTRIBUTE_READONLY) return vb::because(ERROR_ACCESS_DENIED, false);
    // Only these bits go to the new file; an archived and compressed original (0x820) passes on
    // 0x20.
    DWORD keep = attributes_ & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (!keep) keep = FILE_ATTRIBUTE_NORMAL;
    if (!out_.create(keep)) return false;
    buffer_ = std::make_unique<char[]>(kWriteBuffer);
    return true;
}

bool Rewrite::emit(std::string_view bytes) { return out_.file().write(bytes); }

bool Rewrite::drain() {
    if (used_ == 0) return true;
    bool ok = emit(std::string_view(buffer_.get(), used_));
    used_ = 0;
    return ok;
}

// Bytes for the new file, through the write buffer; large runs go out directly.
bool Rewrite::put(std::string_view bytes) {
    // Draining first keeps the bytes in order. With 1,000,000 bytes waiting, a run of 100,000
    // drains the buffer and is then copied into it, while 300,000 exceeds the quarter mark of
    // 262,144 and is written directly.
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
    const auto at = [](const char* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const char* end = text.data() + text.size();
    // The line may lie in another buffer than the chunk, so addresses are compared as integers.
    // The bound on end + 2 is tested before end[0] and end[1] are read.
    bool inChunk = !chunk.empty() && at(text.data()) >= at(chunk.data()) &&
                   at(end) + 2 <= at(chunk.data() + chunk.size()) && end[0] == '\r' && end[1] == '\n';
    if (inChunk) {
        // The span grows only when this line begins where the last one ended; a dropped line
        // leaves a gap and forces a flush.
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
    if (failed_ || !started_) return false;
    if (!flushSpan() || !drain()) return false;
    if (!out_.file().flush()) return false;
    if (!out_.replaceTarget()) return false;
    // The full original attributes are set after the swap; the outcome of this call does not
    // change the result.
    winCall([&] { return SetFileAttributesA(out_.target().c_str(), attributes_); });
    return true;
}

}  // namespace zl::textfile
