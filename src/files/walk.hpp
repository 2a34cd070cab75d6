// Folder walks of the file and folder counts and lists, the wildcard test of
// file names, the order of stored lists and the numbered free file name.
// The directory search itself is handed in, so all of this runs anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.hpp"

namespace zl::walk {

// Upper-case folding of the mask test: a-z, and seven accented OEM letters.
unsigned char foldUpper(unsigned char c);

std::string_view rightTrim(std::string_view text);

// A mask folded once, tested against many names. Under a code page of more
// than one byte a character, "?" stands for one character and every other
// character of the mask matches a whole character of the name.
class Mask {
public:
    explicit Mask(std::string_view mask, const CodePage& cp = CodePage::latin());
    bool matches(std::string_view name) const;

private:
    bool matchesCharacters(const std::string& name) const;

    const CodePage& cp_;
    std::string mask_;
    std::vector<std::size_t> maskStarts_;  // where each character of the mask starts (not byte-wise)
    mutable std::vector<std::size_t> nameStarts_;
    bool wild_ = false;
    mutable std::string name_;
};

// Does the name match the wildcard mask ("*" jumps to the name's last full stop).
bool MATCHMASK(std::string_view name, std::string_view mask, const CodePage& cp = CodePage::latin());

// Order of the stored lists: bytes with a-z as A-Z, a beginning before the longer text.
bool storedLess(std::string_view a, std::string_view b);

// A whole number written with at least `digits` digits (rounded half away from zero).
std::string formatWhole(double value, int digits);

enum class Walker { Folders, Files };

struct Request {
    Walker what = Walker::Files;
    bool withSubfolders = false;
    std::string_view mask;  // files: as the caller gave it
    const CodePage* codePage = &CodePage::latin();  // of the mask, the names and the folder
};

// One entry of a directory search.
struct Found {
    std::string_view name;
    std::uint32_t attributes = 0;
    std::uint32_t sizeLow = 0;
};

constexpr std::uint32_t kDirectory = 16;
// Exactly hidden + system + directory: no walk counts, lists or enters it.
constexpr std::uint32_t kHiddenSystemFolder = 22;
// The search pattern lives in a 256-byte buffer; a folder whose path alone
// fills it is not searched.
constexpr std::size_t kPatternLimit = 255;

// Searches a pattern, calling onEntry for each entry; false when the search
// cannot be made at all.
using Search = std::function<bool(const std::string& pattern, const std::function<void(const Found&)>& onEntry)>;
// An entry taken: the folder part relative to the base (ending in "\" or empty)
// and the name.
using Taken = std::function<void(std::string_view relativeFolder, const Found& entry)>;

struct Outcome {
    bool started = false;     // the start folder could be searched
    std::int64_t taken = 0;   // entries counted
    std::uint64_t bytes = 0;  // sum of the files' low 32 size bits
};

// The walk from `folder` (right-trimmed, "\" appended). Subfolders of the folder
// being searched come next, in find order, before folders already waiting; a
// folder below the start that cannot be searched is skipped.
Outcome run(std::string_view folder, const Request& request, const Search& search, const Taken& taken);

// The first free numbered name for ZLGETNEXTFILE: folder\file.NNN counting up
// from the old extension + 1. Empty when the number can no longer grow.
std::string nextFileName(std::string_view fileName, const std::function<bool(const std::string&)>& isPlainFile,
                         const CodePage& cp = CodePage::latin());

}  // namespace zl::walk
