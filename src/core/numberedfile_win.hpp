// The library's files: opened through the call layer under a number of the
// library-wide handle numbering for as long as they are open; and the safe
// replacement of a file (write a new file beside it, then put it in its place).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zl {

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
    // The library's own open rule: read and write without sharing, else read
    // only; a missing file is created.
    bool openUnshared(const std::string& name);
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // The last error of a failed open; 0 when no Windows call failed (every number in use).
    DWORD openError() const { return error_; }
    void close();

    // Up to `size` bytes into buf (fewer only at the end of the file); -1 on failure.
    std::int64_t read(char* buf, std::uint32_t size);
    bool write(std::string_view bytes);
    bool seekEnd();
    bool size(std::uint64_t& out);
    bool flush();
    // A file on a disk, not a pipe, console or port (whose reads may wait for ever).
    bool onDisk();

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    int number_ = 0;
    DWORD error_ = 0;
};

// Bytes read per call by the line functions.
constexpr std::uint32_t kReadBuffer = 1u << 20;

// A new file in the target's own folder (~zl<process>-<n>.tmp) that takes the
// target's place only when the caller says it is complete. Until then the
// target is untouched; an abandoned replacement removes its new file.
class Replacement {
public:
    explicit Replacement(std::string target) : target_(std::move(target)) {}
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement() { abandon(); }

    // Makes the new file, written only and not shared, with these attributes;
    // false (the Windows error in file().openError()) when it cannot be made.
    bool create(DWORD attributes = FILE_ATTRIBUTE_NORMAL);
    NumberedFile& file() { return file_; }
    const std::string& target() const { return target_; }
    // Closes the new file and moves it over the target; false, with the target
    // as it was and the new file removed, when the move fails.
    bool replaceTarget();
    // Closes and removes the new file, if any.
    void abandon();

private:
    std::string target_;
    std::string temp_;
    NumberedFile file_;
};

// DeleteFileA through the call layer.
bool deleteFile(const std::string& name);

}  // namespace zl
