// A scratch folder of the file tests: made fresh under the temp folder, with
// helpers to build trees in it, and removed with everything in it afterwards.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "wholefile.hpp"

namespace files_test {

using vbt::removeTree;

struct Scratch {
    std::string root;  // no trailing backslash

    explicit Scratch(const char* tag) {
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        root = std::string(tmp) + "zlfiles-" + tag + "-" + std::to_string(GetCurrentProcessId());
        removeTree(root);
        CreateDirectoryA(root.c_str(), nullptr);
    }
    ~Scratch() { removeTree(root); }
    Scratch(const Scratch&) = delete;

    std::string path(const std::string& rel) const { return rel.empty() ? root : root + "\\" + rel; }

    void dir(const std::string& rel) const { CreateDirectoryA(path(rel).c_str(), nullptr); }

    void file(const std::string& rel, const std::string& bytes = "") const {
        HANDLE h = CreateFileA(path(rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD n = 0;
        if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
    }

    // A file of `size` bytes that takes no room (its end set past nothing written).
    void sparse(const std::string& rel, std::uint64_t size) const {
        HANDLE h = CreateFileA(path(rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(size);
        SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
        SetEndOfFile(h);
        CloseHandle(h);
    }
};

}  // namespace files_test
