// Path-string helpers shared by several families. The path functions of the
// library take the backslash as the only separator; "/" is an ordinary character
// there. folderOfFile alone reads a name as Windows does. A separator counts only
// as a character of its own: under a double-byte code page the second byte of a
// character may be "\" (0x5C) and is not one.
#pragma once

#include <string>
#include <string_view>

#include "core/codepage.hpp"

namespace zl {

// A folder path ending in "\"; an empty path becomes "\".
inline std::string appendSlash(std::string_view path, const CodePage& cp = CodePage::latin()) {
    std::string out(path);
    if (!cp.endsWithChar(out, '\\')) out += '\\';
    return out;
}

// The folder of a file name (spaces trimmed) without its trailing backslash;
// empty when the last backslash is missing or is the first byte.
std::string_view pathFromFile(std::string_view fileName, const CodePage& cp = CodePage::latin());

// The part after the last backslash (spaces trimmed); the whole text when there
// is no backslash or only one in the first position.
std::string_view fileFromPath(std::string_view fileName, const CodePage& cp = CodePage::latin());

// The bytes after the last dot (spaces trimmed), without the dot; empty when
// there is no dot or it is the first byte. Backslashes are not looked at.
std::string_view extensionFromFile(std::string_view fileName, const CodePage& cp = CodePage::latin());

// The folder part of a file name as Windows reads it, separator included:
// through the last "\" or "/"; "C:" for a drive-relative "C:name" (the drive's
// own current folder); "" for a bare name (the current folder). A name made
// from it lies in the same folder as the file.
std::string folderOfFile(std::string_view name, const CodePage& cp = CodePage::latin());

}  // namespace zl
