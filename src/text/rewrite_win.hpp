// The rewrite of a text file by the delete functions: the kept lines go to a
// replacement beside the file, which takes its place once every byte is
// written and flushed to disk.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/numberedfile_win.hpp"

namespace zl::textfile {

class Rewrite {
public:
    explicit Rewrite(std::string original) : out_(std::move(original)) {}
    Rewrite(const Rewrite&) = delete;
    Rewrite& operator=(const Rewrite&) = delete;

    // Adds one line followed by CR LF; false when the new file cannot be made or
    // written. `chunk` is the read buffer the line may lie in: runs of lines that
    // already end in CR LF there are written straight from it.
    bool line(std::string_view text, std::string_view chunk = {});
    // The read buffer is about to be refilled: what still points into it is written.
    bool endOfChunk();
    // Adds bytes unchanged after the lines (what follows a Ctrl+Z).
    bool raw(std::string_view bytes);
    bool any() const { return lines_ > 0; }
    // Nothing at all to write: no line and no raw bytes.
    bool empty() const { return lines_ == 0 && !rawBytes_; }
    // Replaces the original with the new file; false (original unchanged) on any failure.
    bool commit();

private:
    bool start();
    bool drain();
    bool put(std::string_view bytes);
    bool emit(std::string_view bytes);
    bool flushSpan();

    Replacement out_;
    std::unique_ptr<char[]> buffer_;  // kept lines waiting to be written
    size_t used_ = 0;
    const char* spanBegin_ = nullptr;  // kept lines with their CR LF, still in the read buffer
    const char* spanEnd_ = nullptr;
    std::uint64_t lines_ = 0;
    bool rawBytes_ = false;
    bool started_ = false;
    DWORD attributes_ = INVALID_FILE_ATTRIBUTES;
    bool failed_ = false;
};

}  // namespace zl::textfile
