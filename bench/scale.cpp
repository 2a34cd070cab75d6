// How our cost grows with size (`bench.exe --scale`): each sized case runs at
// one tenth of its size, at its size and, where memory allows, ten times it,
// and prints the cost per item at each size against the cost per item at 1x.
// Linear work may cost at most 1.3 times as much per item at 10x; a sort at
// most its log factor (log 10n / log n) more.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench.hpp"
#include "sender.hpp"

namespace {

// runScale relies on the order of sizes: index 1 is the case's own size, against which the printed
// factors are formed, so an entry needs at least two.
struct Sized {
    const char* name;
    const char* unit;
    std::vector<double> sizes;  // one tenth, the case's size, ten times (may be absent)
    bool sort;                  // n log n rather than n
    double (*run)(double n);    // median ms at n items, or < 0 when it cannot run
};

std::mt19937 rng(2027);

// The plain C++ way's time at the same size, where a case has one: it shows how
// much of a growth the machine's caches give any code.
double baseMs = -1;

template <class T>
double sortMs(const char* name, VARTYPE vt, std::vector<T> input) {
    auto sort = vbt::fn<void(SAFEARRAY**, int, int, unsigned char)>(name);
    vbt::VbArray a(vt, static_cast<long>(input.size()), 0);
    // A negative time tells runScale that this size could not be set up; it prints so and leaves
    // the size out of the growth figures.
    if (!a.sa) return -1;
    std::vector<T> copy;
    bench::Pair t = bench::pairMs(
        3, [&] { std::memcpy(a.data<T>(), input.data(), input.size() * sizeof(T)); }, [&] { sort(a.ref(), 0, 0, 0); },
        [&] { copy = input; }, [&] { std::sort(copy.begin(), copy.end()); });
    // Goes to runScale beside the return value. runScale sets it to -1 before each run, so a case
    // without a baseline does not show the previous one's.
    baseMs = t.baseline;
    return t.ours;
}

// Compares the common length as raw bytes, then puts the shorter first: the 3 bytes of "abc"
// against the 4 of "abcd" give -1. Zero bytes in the text do not end the comparison.
int compareBstr(BSTR a, BSTR b) {
    UINT la = SysStringByteLen(a), lb = SysStringByteLen(b);
    int c = std::memcmp(a, b, std::min(la, lb));
    return c ? c : (la < lb ? -1 : la > lb);
}

double sortLong(double n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (auto& x : v) x = static_cast<int>(rng());
    return sortMs("ZLSORTARRAYL", VT_I4, std::move(v));
}

double sortDoubleZeros(double n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    std::uniform_real_distribution<double> d(-1e9, 1e9);
    for (auto& x : v) x = d(rng);
    // The zeros sit at a third and at half of the data, such as 33,333 and 50,000 for n = 1e5, so
    // at each listed size the array holds both signs.
    v[v.size() / 3] = -0.0;
    v[v.size() / 2] = 0.0;
    return sortMs("ZLSORTARRAYD", VT_R8, std::move(v));
}

double sortString(double n) {
    const std::size_t count = static_cast<std::size_t>(n);
    std::vector<BSTR> strings(count);
    for (auto& s : strings) {
        char buf[16];
        std::size_t len = 4 + rng() % 13;
        for (std::size_t k = 0; k < len; ++k) buf[k] = static_cast<char>(' ' + rng() % 95);
        s = SysAllocStringByteLen(buf, static_cast<UINT>(len));
    }
    auto sort = vbt::fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYSTR");
    vbt::VbArray a(VT_BSTR, static_cast<long>(count), 0);
    std::vector<BSTR> copy;
    // Only pointers are copied, so one set of strings serves both sides and has to live until both
    // have finished.
    bench::Pair t = bench::pairMs(
        3, [&] { std::memcpy(a.data<BSTR>(), strings.data(), count * sizeof(BSTR)); }, [&] { sort(a.ref(), 0, 0, 0); },
        [&] { copy = strings; },
        [&] { std::sort(copy.begin(), copy.end(), [](BSTR x, BSTR y) { return compareBstr(x, y) < 0; }); });
    baseMs = t.baseline;
    double ms = t.ours;
    std::memset(a.data<BSTR>(), 0, count * sizeof(BSTR));  // the array only borrowed the handles
    for (BSTR s : strings) SysFreeString(s);
    return ms;
}

double searchLong(double n) {
    vbt::VbArray a(VT_I4, static_cast<long>(n), 0);
    if (!a.sa) return -1;
    int* p = a.data<int>();
    // Filled in place, with no second copy: at 1e8 elements the array alone takes 400 MB. The
    // values start at 100000, so 12345 is absent and the plain loop runs to the end.
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) p[k] = 100000 + static_cast<int>(rng() % 1000000);
    auto search = vbt::fn<int(SAFEARRAY**, int, int, short, BSTR*)>("ZLSEARCHARRAYL");
    vbt::VbString op("=");
    volatile int sink = 0;
    const std::size_t count = static_cast<std::size_t>(n);
    bench::Pair t = bench::pairMs(3, [] {}, [&] { sink = search(a.ref(), 0, 0, 12345, op.ref()); }, [] {}, [&] {
        const volatile int value = 12345;
        const int want = value;
        int found = 0;
        for (std::size_t k = 0; k < count; ++k)
            if (p[k] == want) {
                found = static_cast<int>(k + 1);
                break;
            }
        sink = found;
    });
    (void)sink;
    baseMs = t.baseline;
    double ms = t.ours;
    return ms;
}

double crcText(double n) {
    // A null source reserves the bytes without filling them, so the loop below must write all of
    // them before the sum is taken.
    BSTR s = SysAllocStringByteLen(nullptr, static_cast<UINT>(n));
    if (!s) return -1;
    auto* p = reinterpret_cast<unsigned char*>(s);
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) p[k] = static_cast<unsigned char>(k * 2654435761u >> 13);
    auto crc = vbt::fn<int(BSTR*)>("ZLCRC32");
    volatile int sink = 0;
    double ms = bench::medianMs(3, [] {}, [&] { sink = crc(&s); });
    (void)sink;
    SysFreeString(s);
    return ms;
}

// The names are fixed from run to run; writeLines replaces a leftover file because it opens with
// CREATE_ALWAYS.
std::string tempPath(const char* name) {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    return std::string(tmp) + name;
}

// A file of n bytes of short numbered lines.
void writeLines(const std::string& path, double n) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string chunk;
    std::size_t total = 0, want = static_cast<std::size_t>(n);
    DWORD w;
    for (unsigned i = 0; total < want; ++i) {
        char line[64];
        int len = std::snprintf(line, sizeof line, "%07u entry ok; value %u\r\n", i, (i * 2654435761u) % 100000);
        chunk.append(line, static_cast<std::size_t>(len));
        // Lines are gathered into blocks of about 1 MB to spare WriteFile calls. The second test
        // catches the end, where put cuts the block so that exactly n bytes are written, even in
        // the middle of a line: for n = 20 the first line, 27 bytes long, is cut to 20.
        if (chunk.size() >= (1u << 20) || total + chunk.size() >= want) {
            std::size_t put = std::min(chunk.size(), want - total);
            WriteFile(h, chunk.data(), static_cast<DWORD>(put), &w, nullptr);
            total += put;
            chunk.clear();
        }
    }
    CloseHandle(h);
}

double crcFile(double n) {
    const std::string path = tempPath("zlscale-crc.txt");
    writeLines(path, n);
    auto crc = vbt::fn<int(const char*)>("ZLFILECRC32");
    volatile int sink = 0;
    double ms = bench::medianMs(3, [] {}, [&] { sink = crc(path.c_str()); });
    (void)sink;
    DeleteFileA(path.c_str());
    return ms;
}

double searchLine(double n) {
    const std::string path = tempPath("zlscale-search.txt");
    writeLines(path, n);
    auto search = vbt::fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILESEARCHLINE");
    // The text occurs in none of the generated lines, so no early hit can shorten the search. mode
    // is set anew each time because the export gets its address.
    double ms = bench::medianMs(3, [] {}, [&] {
        uint8_t mode = 0;
        search(path.c_str(), "no such line in the file", &mode);
    });
    DeleteFileA(path.c_str());
    return ms;
}

double deleteLine(double n) {
    const std::string path = tempPath("zlscale-delete.txt");
    auto remove = vbt::fn<int32_t(const char*, int32_t*)>("ZLFILEDELETEBYLINENUMBER");
    double ms = bench::medianMs(3, [&] { writeLines(path, n); }, [&] {
        int32_t line = 2;
        remove(path.c_str(), &line);
    });
    DeleteFileA(path.c_str());
    return ms;
}

// n files in folders of 1000, listed by ZLFILELIST.
double listFiles(double n) {
    const std::string root = tempPath("zlscale-list");
    CreateDirectoryA(root.c_str(), nullptr);
    const std::size_t count = static_cast<std::size_t>(n);
    for (std::size_t k = 0; k < count; ++k) {
        std::string dir = root + "\\d" + std::to_string(k / 1000);
        // File k goes into folder k / 1000, which is made at its first file: k = 2345 is
        // d2\f2345.txt, and d2 was made at k = 2000.
        if (k % 1000 == 0) CreateDirectoryA(dir.c_str(), nullptr);
        HANDLE h = CreateFileA((dir + "\\f" + std::to_string(k) + ".txt").c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(h);
    }
    auto fileList = vbt::fn<int(const char*, short*, const char*, SAFEARRAY**, long long*)>("ZLFILELIST");
    vbt::VbArray list(VT_BSTR, static_cast<long>(count) + 1, 0);
    short sub = 1;
    long long bytes = 0;
    double ms = bench::medianMs(3, [] {}, [&] { fileList(root.c_str(), &sub, "*.*", list.ref(), &bytes); });
    for (std::size_t k = 0; k < count; ++k) {
        std::string dir = root + "\\d" + std::to_string(k / 1000);
        DeleteFileA((dir + "\\f" + std::to_string(k) + ".txt").c_str());
        // RemoveDirectoryA needs an empty folder, so it comes after the folder's last file: the
        // one with k % 1000 = 999, or the very last file when that folder is not full.
        if (k % 1000 == 999 || k + 1 == count) RemoveDirectoryA(dir.c_str());
    }
    RemoveDirectoryA(root.c_str());
    return ms;
}

// ZLRECEIVETCP with count 65536 over loopback until n bytes have come.
double receiveTcp(double n) {
    WSADATA d;
    WSAStartup(MAKEWORD(2, 0), &d);
    auto open = vbt::fn<int(int, const char*, const char*)>("ZLOPENTCPCLIENT");
    auto receive = vbt::fn<BSTR(int, int)>("ZLRECEIVETCP");
    auto close = vbt::fn<void(int)>("ZLCLOSETCP");
    const long long total = static_cast<long long>(n);
    double ms;
    {
        // The inner block ends the sender's life before WSACleanup.
        bench::Sender sender(total);
        int handle = 0;
        ms = bench::medianMs(
            5,
            [&] {
                // Each repetition reads from a new connection, whose setup is left out of the
                // timing.
                sender.serveOne();
                handle = open(sender.port(), "", "127.0.0.1");
            },
            [&] {
                for (long long got = 0; got < total;) {
                    BSTR s = receive(handle, 65536);
                    if (!s) break;
                    got += SysStringByteLen(s);
                    SysFreeString(s);
                }
                close(handle);
            });
    }
    WSACleanup();
    return ms;
}

const Sized kCases[] = {
    {"sort-long-random", "element", {1e5, 1e6, 1e7}, true, sortLong},
    {"sort-double-zeros", "element", {1e5, 1e6, 1e7}, true, sortDoubleZeros},
    {"sort-string-random", "element", {2e4, 2e5, 2e6}, true, sortString},
    {"search-long-nomatch", "element", {1e6, 1e7, 1e8}, false, searchLong},
    {"crc-text", "byte", {25.6e6, 256e6}, false, crcText},
    {"filecrc", "byte", {25.6e6, 256e6, 2560e6}, false, crcFile},
    {"filesearchline-nomatch", "byte", {10e6, 100e6, 1000e6}, false, searchLine},
    {"filedeletebyline", "byte", {10e6, 100e6}, false, deleteLine},
    {"filelist", "file", {5e3, 5e4}, false, listFiles},
    {"tcp-recv-loopback", "byte", {20971520, 209715200, 2097152000}, false, receiveTcp},
};

}  // namespace

namespace bench {

int runScale(const char* filter) {
    for (const Sized& c : kCases) {
        if (filter && !std::strstr(c.name, filter)) continue;
        std::vector<double> perItem, basePerItem;
        std::string line = std::string("scale ") + c.name + ":";
        for (double n : c.sizes) {
            baseMs = -1;
            double ms = c.run(n);
            char part[128];
            if (ms < 0) {
                std::snprintf(part, sizeof part, " n=%.0f not run (no memory);", n);
                line += part;
                // The placeholders keep perItem and basePerItem in step with c.sizes, as growth
                // uses one index for all three; it passes over values of 0 or less.
                perItem.push_back(-1);
                basePerItem.push_back(-1);
                continue;
            }
            // Milliseconds times 1e6 are nanoseconds: 50 ms for 1e6 items is 50 ns each.
            perItem.push_back(ms * 1e6 / n);
            basePerItem.push_back(baseMs > 0 ? baseMs * 1e6 / n : -1);
            std::snprintf(part, sizeof part, " n=%.0f %.3f ns/%s;", n, perItem.back(), c.unit);
            line += part;
        }
        // Growth from 1x to 10x, and from one tenth to 1x, against the allowance.
        auto growth = [&](std::size_t from, std::size_t to) {
            if (to >= perItem.size() || perItem[from] <= 0 || perItem[to] <= 0) return;
            double g = perItem[to] / perItem[from];
            // For a sort the allowance from 1e5 to 1e6 is 6 / 5 = 1.20 and from 1e6 to 1e7 it is 7
            // / 6 = 1.17. The base of the logarithm cancels out.
            double allowed = c.sort ? std::log(c.sizes[to]) / std::log(c.sizes[from]) : 1.3;
            char part[128];
            std::snprintf(part, sizeof part, " x%g->x%g per item %.2f (allowed %.2f)%s", c.sizes[from] / c.sizes[1],
                          c.sizes[to] / c.sizes[1], g, allowed, g > allowed ? " STEP" : "");
            line += part;
            // Needs a baseline time at both sizes. The figure is printed for comparison and has no
            // part in the STEP mark.
            if (basePerItem[from] > 0 && basePerItem[to] > 0) {
                std::snprintf(part, sizeof part, " [baseline %.2f]", basePerItem[to] / basePerItem[from]);
                line += part;
            }
            line += ";";
        };
        // Called only after the sizes have run, since growth reads the finished lists; a missing
        // third size makes the second call add nothing.
        growth(0, 1);
        growth(1, 2);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace bench
