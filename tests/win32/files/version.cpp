/*
 * Checks the library's version text, its newer-than comparison and its 16-bit checksum through the
 * exported functions. Files with chosen bytes and chosen local times are made in a scratch folder,
 * and the exports are then asked about them by path. A file's time has to be set after its last
 * write, since writing stamps it with the present. Checksums are held against a slow bitwise
 * reference as well as fixed values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "scratch.hpp"
#include "vbcall.hpp"

using namespace vbt;
using files_test::Scratch;

namespace {

// Sets a file's last-write time from a local time.
void setLocalTime(const std::string& path, WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD sec) {
    // The third field is the day of the week, which SystemTimeToFileTime ignores, so 0 will do for
    // any date.
    SYSTEMTIME st{y, mo, 0, d, h, mi, sec, 0};
    FILETIME local, utc;
    SystemTimeToFileTime(&st, &local);
    // This conversion uses the machine's present offset from UTC, daylight saving included, not
    // the one of the given date. The same clock time comes back only from a reader that converts
    // by the same rule.
    LocalFileTimeToFileTime(&local, &utc);
    HANDLE f = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(f, nullptr, nullptr, &utc);
    CloseHandle(f);
}

std::string dllPath() {
    char buf[MAX_PATH];
    GetModuleFileNameA(dll(), buf, MAX_PATH);
    return buf;
}

// The checksum by its definition, one bit at a time, to hold the library's
// faster computation against.
int crcByDefinition(const std::string& bytes) {
    unsigned reg = 0;
    for (unsigned char c : bytes)
        for (int bit = 7; bit >= 0; --bit) {
            // The top bit is taken before the shift drops it, and 0x8005 is applied when it
            // differs from the message bit. For the single byte 0x01, seven zero bits leave the
            // register at 0 and the last bit makes it 0x8005.
            unsigned top = (reg >> 15) & 1;
            reg = (reg << 1) & 0xFFFF;
            if (top != ((c >> bit) & 1u)) reg ^= 0x8005;
        }
    return static_cast<int>(reg);
}

auto fileVersion = [] { return fn<BSTR(const char*)>("ZLFILEVERSION"); };
auto isNewer = [] { return fn<int(const char*, const char*, int)>("ZLFILEISNEWER"); };

}  // namespace

TEST(Version, FileVersionTexts) {
    Scratch s("ver");
    s.file("plain.txt", "no resource here");
    setLocalTime(s.path("plain.txt"), 2003, 3, 7, 9, 5, 0);
    EXPECT_EQ(take(fileVersion()((" " + s.path("plain.txt") + " ").c_str())), "0.0.0 07.03.2003 09:05:00");
    EXPECT_EQ(take(fileVersion()(s.path("missing.dll").c_str())), "");

    // The library's own resource says 2.1.0.3: build "03" reads as 3.
    std::string own = take(fileVersion()(dllPath().c_str()));
    EXPECT_EQ(own.substr(0, 6), "2.1.3 ") << own;
    // Six characters of version and space, then 19 for a date and time such as "07.03.2003
    // 09:05:00".
    EXPECT_EQ(own.size(), 6u + 19u) << own;

    // A system DLL with a version resource gives a version other than 0.0.0.
    char sys[MAX_PATH];
    GetSystemDirectoryA(sys, MAX_PATH);
    std::string kernel = take(fileVersion()((std::string(sys) + "\\kernel32.dll").c_str()));
    // An empty text would also differ from "0.0.0 " and let the next check pass for nothing.
    ASSERT_FALSE(kernel.empty());
    EXPECT_NE(kernel.substr(0, 6), "0.0.0 ") << kernel;

    // An empty name describes the running program.
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    EXPECT_EQ(take(fileVersion()("")), take(fileVersion()(exe)));
    EXPECT_FALSE(take(fileVersion()(nullptr)).empty());
}

TEST(Version, IsNewer) {
    // Results are -1 when the first is newer, 1 when both are equal and 0 otherwise. The last row
    // compares numbers, not text: 10 beats 9, and the version outweighs the later year of the
    // second.
    struct Row {
        const char* first;
        const char* second;
        int result;
    } rows[] = {
        {"1.2.3 01.01.2003 10:00:00", "1.2.3 01.01.2003 09:00:00", -1},
        {"1.2.3 01.01.2003 09:00:00", "1.2.3 01.01.2003 10:00:00", 0},
        {" 1.2.3 01.01.2003 10:00:00 ", "1.2.3 01.01.2003 10:00:00", 1},
        {"1.10.0 01.01.2003 10:00:00", "1.9.0 01.01.2004 10:00:00", -1},
    };
    for (const Row& r : rows) EXPECT_EQ(isNewer()(r.first, r.second, 1), r.result) << r.first << " / " << r.second;
    EXPECT_EQ(isNewer()("1.0.0", "1.0.0", 0x100), 0);  // only the low byte of the flag counts: file mode

    Scratch s("newer");
    s.file("old.txt", "1234");
    s.file("new.txt", "12");
    s.file("same.txt", "abcd");
    setLocalTime(s.path("old.txt"), 2001, 5, 5, 12, 0, 0);
    setLocalTime(s.path("same.txt"), 2001, 5, 5, 12, 0, 0);
    // The newest file is also the smallest, 2 bytes against 4, so the date must decide before the
    // size.
    setLocalTime(s.path("new.txt"), 2002, 5, 5, 12, 0, 0);
    std::string o = s.path("old.txt"), n = s.path("new.txt"), m = s.path("same.txt");
    EXPECT_EQ(isNewer()(n.c_str(), o.c_str(), 0), -1);
    EXPECT_EQ(isNewer()(o.c_str(), n.c_str(), 0), 0);
    EXPECT_EQ(isNewer()(o.c_str(), m.c_str(), 0), 1);  // same version, date and size
    s.file("same.txt", "abcde");
    // Rewriting the file moved its time to now; putting it back leaves the size, 5 against 4, as
    // the only difference.
    setLocalTime(s.path("same.txt"), 2001, 5, 5, 12, 0, 0);
    EXPECT_EQ(isNewer()(m.c_str(), o.c_str(), 0), -1);  // larger
    EXPECT_EQ(isNewer()(o.c_str(), m.c_str(), 0), 0);
    EXPECT_EQ(isNewer()(o.c_str(), s.path("missing").c_str(), 0), 0);
}

TEST(Crc, StringsAndFiles) {
    auto crc = fn<int(BSTR*)>("ZLCRC32");
    auto fileCrc = fn<int(const char*)>("ZLFILECRC32");
    struct Row {
        std::string text;
        int expected;
    } rows[] = {{"123456789", 0xFEE8}, {"abc", 51931}, {"", 0}};
    for (const Row& r : rows) {
        VbString v(r.text);
        EXPECT_EQ(crc(v.ref()), r.expected) << r.text;
    }
    VbString withZero(std::string("ab\0cd", 5));  // ByRef: every byte counts
    VbString cut("ab");
    EXPECT_NE(crc(withZero.ref()), crc(cut.ref()));

    Scratch s("crc");
    std::mt19937 rng(3);
    for (std::size_t size : {0u, 9u, 65535u, 65536u, 200000u}) {
        std::string bytes(size, '\0');
        for (auto& b : bytes) b = static_cast<char>(rng());
        // The 9-byte file holds the known check text, which is read again as "f9" after the loop.
        if (size == 9) bytes = "123456789";
        std::string name = "f" + std::to_string(size);
        s.file(name, bytes);
        VbString v(bytes);
        EXPECT_EQ(crc(v.ref()), crcByDefinition(bytes)) << size;
        EXPECT_EQ(fileCrc((" " + s.path(name)).c_str()), crc(v.ref())) << size;
    }
    // Every length up to 300 at three alignments: whatever the computation does
    // with leading bytes, single 16-byte steps and longer runs must agree.
    std::string noise(310, '\0');
    for (auto& b : noise) b = static_cast<char>(rng());
    for (std::size_t off = 0; off < 3; ++off)
        for (std::size_t len = 0; len <= 300; ++len) {
            // The last piece ends at byte 302 of 310, so substr never cuts one short.
            std::string piece = noise.substr(off, len);
            VbString v(piece);
            ASSERT_EQ(crc(v.ref()), crcByDefinition(piece)) << "offset " << off << " length " << len;
        }
    EXPECT_EQ(fileCrc(s.path("f9").c_str()), 0xFEE8);
    // Failure gives 0, the same answer as for an empty file, so the result alone cannot tell them
    // apart.
    EXPECT_EQ(fileCrc(s.path("missing").c_str()), 0);
    EXPECT_EQ(fileCrc(s.root.c_str()), 0);  // a folder cannot be read
    EXPECT_EQ(fileCrc(""), 0);
}
