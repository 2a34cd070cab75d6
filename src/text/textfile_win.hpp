// Files of the text-file functions: opened through the call layer under a
// number of the library-wide handle numbering for as long as the call runs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zl::textfile {

// One open file under a library number; closed and the number freed on destruction.
class NumberedFile {
public:
    NumberedFile() = default;
    NumberedFile(const NumberedFile&) = delete;
    NumberedFile& operator=(const NumberedFile&) = delete;
    ~NumberedFile() { close(); }

    // CreateFileA with FILE_ATTRIBUTE_NORMAL unless attributes are given.
    bool open(const std::string& name, DWORD access, DWORD share, DWORD creation,
              DWORD attributes = FILE_ATTRIBUTE_NORMAL);
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    DWORD openError() const { return error_; }  // last error of a failed open
    void close();

    // Up to `size` bytes into buf (fewer only at the end of the file); -1 on failure.
    std::int64_t read(char* buf, std::uint32_t size);
    bool write(std::string_view bytes);
    bool seekEnd();
    bool size(std::uint64_t& out);
    bool flush();
    // A file on a disk, not a pipe, console or port (whose reads may wait for ever).
    bool onDisk();
    HANDLE raw() const { return handle_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    int number_ = 0;
    DWORD error_ = 0;
};

// Bytes read per call by the line functions.
constexpr std::uint32_t kReadBuffer = 1u << 20;


// Writes the kept lines of a file to a new file in the same folder and, once
// every byte is written and flushed, puts it in the original's place. Until
// then the original is untouched; an abandoned rewrite removes its new file.
class Rewrite {
public:
    explicit Rewrite(std::string original);
    Rewrite(const Rewrite&) = delete;
    Rewrite& operator=(const Rewrite&) = delete;
    ~Rewrite();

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

    std::string original_;
    std::string temp_;
    NumberedFile file_;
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

// DeleteFileA through the call layer.
bool deleteFile(const std::string& name);

// Whether a directory search for the name (wildcards allowed) finds an entry
// that is neither a folder nor hidden nor a system file.
bool findsPlainFile(const std::string& name);

}  // namespace zl::textfile
