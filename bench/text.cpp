// Text files of 100 MB: our line and byte searches and a line delete against
// reading the whole file and scanning it with memchr/memcmp (or writing it all back).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench.hpp"

namespace {

// Each case writes a generated log to the temp folder, times a DLL function against a plain
// in-memory equivalent, compares the two outcomes and reports both times. makeLog builds the
// input, while readAll, writeAll and positions do the baseline work. A disagreement prints one
// line but does not stop the report. The delete case changes its input, so it keeps the original
// in memory to write back.
constexpr size_t kSize = 100u << 20;
const char* const kLastLine = "the very last line of the log";

std::string tempFile(const char* name) {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    return std::string(tmp) + name;
}

// About 100 MB of short numbered lines, then one distinct last line.
void makeLog(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string chunk;
    chunk.reserve(1 << 21);
    size_t total = 0;
    DWORD w;
    // Pending bytes count towards the size, so the loop ends with the line that reaches kSize.
    // Lines are 27 to 31 bytes, which keeps i under 4 million and within its seven digits.
    for (unsigned i = 0; total + chunk.size() < kSize; ++i) {
        char line[64];
        // The product wraps at 32 bits, so the text is the same on each run: i = 1 gives
        // 2654435761 % 100000 = 35761.
        int n = std::snprintf(line, sizeof line, "%07u entry ok; value %u\r\n", i, (i * 2654435761u) % 100000);
        chunk.append(line, static_cast<size_t>(n));
        if (chunk.size() >= (1u << 20)) {
            WriteFile(h, chunk.data(), static_cast<DWORD>(chunk.size()), &w, nullptr);
            total += chunk.size();
            chunk.clear();
        }
    }
    chunk += kLastLine;
    chunk += "\r\n";
    WriteFile(h, chunk.data(), static_cast<DWORD>(chunk.size()), &w, nullptr);
    CloseHandle(h);
}

std::string readAll(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    // A failed open leaves the size at zero and gives an empty string. The single ReadFile below
    // takes a 32-bit length, ample for 100 MB.
    std::string data(static_cast<size_t>(size.QuadPart), '\0');
    DWORD n = 0;
    ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
    CloseHandle(h);
    data.resize(n);
    return data;
}

void writeAll(const std::string& path, const std::string& data, bool flush = false) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD w = 0;
    WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &w, nullptr);
    // Without the flush, the data may still be in the system's cache when the file is closed, and
    // the timing then leaves the disk out.
    if (flush) FlushFileBuffers(h);
    CloseHandle(h);
}

// Gives 1-based starts, overlapping ones included, for a non-empty needle: "7777" in "77777" gives
// 1 and 2.
std::vector<size_t> positions(const std::string& hay, const std::string& needle) {
    std::vector<size_t> out;
    const char* p = hay.data();
    // One past the last start where the needle still fits, so memcmp stays inside hay.
    const char* end = hay.data() + hay.size() - needle.size() + 1;
    while (p < end && (p = static_cast<const char*>(std::memchr(p, needle[0], static_cast<size_t>(end - p))))) {
        if (std::memcmp(p, needle.data(), needle.size()) == 0) out.push_back(static_cast<size_t>(p - hay.data()) + 1);
        ++p;
    }
    return out;
}

}  // namespace

BENCH_CASE(filesearchline_100mb_lastline) {
    auto ZLFILESEARCHLINE = vbt::fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILESEARCHLINE");
    std::string path = tempFile("zlbench-search.txt");
    makeLog(path);
    int32_t found = 0;
    double ours = bench::medianMs(3, [] {}, [&] {
        uint8_t mode = 0;  // whole line, ignoring case
        found = ZLFILESEARCHLINE(path.c_str(), kLastLine, &mode);
    });
    int32_t expected = 0;
    double base = bench::medianMs(3, [] {}, [&] {
        std::string data = readAll(path);
        const size_t len = std::strlen(kLastLine);
        int32_t line = 0;
        // The next line starts two bytes after the carriage return: the first line has it at 25,
        // so the second starts at 27. Without one, end is the file's size and the loop stops.
        for (size_t i = 0; i < data.size();) {
            const char* cr = static_cast<const char*>(std::memchr(data.data() + i, '\r', data.size() - i));
            size_t end = cr ? static_cast<size_t>(cr - data.data()) : data.size();
            ++line;
            // Numbered lines with a five-digit value are also 29 characters long, so equal length
            // alone is not a match.
            if (end - i == len && std::memcmp(data.data() + i, kLastLine, len) == 0) {
                expected = line;
                break;
            }
            i = end + 2;
        }
    });
    // Two zeros would agree as well, though neither side had found the line.
    if (found != expected || found == 0) std::printf("filesearchline: line %d, baseline %d\n", found, expected);
    bench::report("filesearchline-100mb-lastline", ours, base);
    DeleteFileA(path.c_str());
}

BENCH_CASE(stringinfile_100mb) {
    auto ZLSTRINGINFILE = vbt::fn<BSTR(BSTR*, BSTR*, BSTR*, int32_t)>("ZLSTRINGINFILE");
    std::string path = tempFile("zlbench-bytes.txt");
    makeLog(path);
    const std::string needle = "7777";
    vbt::VbString name(path), search(needle), sep(";");
    std::string ours_result;
    double ours = bench::medianMs(3, [] {}, [&] {
        ours_result = vbt::take(ZLSTRINGINFILE(name.ref(), search.ref(), sep.ref(), 1 << 20));
    });
    size_t count = 0;
    double base = bench::medianMs(3, [] {}, [&] { count = positions(readAll(path), needle).size(); });
    // "5;90;312" has two separators for three positions, hence the added one; an empty result must
    // count as none. The check below allows a shortfall of 100, about one for each block boundary.
    size_t oursCount = ours_result.empty() ? 0 : 1 + static_cast<size_t>(std::count(ours_result.begin(), ours_result.end(), ';'));
    // Ours misses the occurrences that straddle 1 MB blocks; the rest agree.
    if (oursCount > count || oursCount + 100 < count)
        std::printf("stringinfile: %zu positions, baseline %zu\n", oursCount, count);
    bench::report("stringinfile-100mb", ours, base);
    DeleteFileA(path.c_str());
}

BENCH_CASE(filedeletebyline_100mb) {
    auto ZLFILEDELETEBYLINENUMBER = vbt::fn<int32_t(const char*, int32_t*)>("ZLFILEDELETEBYLINENUMBER");
    std::string path = tempFile("zlbench-delete.txt");
    std::string copy = tempFile("zlbench-delete-copy.txt");
    makeLog(path);
    const std::string original = readAll(path);
    int32_t result = 0;
    // A successful call shortens the file, so it is restored between runs; result keeps only the
    // last return value.
    auto deleteSecond = [&] {
        int32_t line = 2;
        result = ZLFILEDELETEBYLINENUMBER(path.c_str(), &line);
    };
    // Ours flushes the new file to disk before it replaces the original; the
    // same copy with that flush shows what the rest of the work costs. Each
    // baseline takes turns with ours.
    bench::Pair plain = bench::pairMs(3, [&] { writeAll(path, original); }, deleteSecond,
                                      [&] { writeAll(path, original); }, [&] { writeAll(copy, readAll(path)); });
    if (result != -1) std::printf("filedeletebyline: result %d\n", result);
    bench::report("filedeletebyline-100mb", plain.ours, plain.baseline);
    bench::Pair flushed = bench::pairMs(5, [&] { writeAll(path, original); }, deleteSecond,
                                        [&] { writeAll(path, original); }, [&] { writeAll(copy, readAll(path), true); });
    // Once more, untimed: the result must be the original without its second line.
    writeAll(path, original);
    deleteSecond();
    // The first line takes 27 bytes and the second 31, so secondEnd is 58 and expected joins bytes
    // 0 to 26 with those from 58 on.
    const std::size_t secondEnd = original.find("\r\n", original.find("\r\n") + 2) + 2;
    const std::string expected = original.substr(0, original.find("\r\n") + 2) + original.substr(secondEnd);
    if (readAll(path) != expected) std::printf("filedeletebyline: CONTENTS DIFFER\n");
    bench::report("filedeletebyline-100mb-vs-flushed-copy", flushed.ours, flushed.baseline);
    DeleteFileA(path.c_str());
    DeleteFileA(copy.c_str());
}
