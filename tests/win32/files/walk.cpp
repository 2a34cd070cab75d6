#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scratch.hpp"
#include "vbcall.hpp"

using namespace vbt;
using files_test::Scratch;

namespace {

auto fileExists = [] { return fn<int(const char*)>("ZLFILEEXISTS"); };
auto folderExists = [] { return fn<int(const char*)>("ZLFOLDEREXISTS"); };
auto folderCount = [] { return fn<int(const char*, short*)>("ZLFOLDERCOUNT"); };
auto folderList = [] { return fn<int(const char*, short*, SAFEARRAY**)>("ZLFOLDERLIST"); };
auto fileCount = [] { return fn<int(const char*, short*, const char*, long long*)>("ZLFILECOUNT"); };
auto fileList = [] { return fn<int(const char*, short*, const char*, SAFEARRAY**, long long*)>("ZLFILELIST"); };

constexpr long long kGiB = 1024LL * 1024 * 1024;

// The sample tree: nested folders, a dot folder, a hidden+system folder, files
// without extension, with several dots, of 0 bytes and one sparse 5 GiB file.
struct Tree : Scratch {
    Tree() : Scratch("tree") {
        file("a.txt", "hello");
        file("README", "0123456789");
        file("v.1.2.TXT");
        dir("Sub");
        file("Sub\\b.txt", "xy");
        dir("Sub\\Deeper");
        sparse("Sub\\Deeper\\big.bin", 5 * kGiB);
        dir(".git");
        file(".git\\config", "abc");
        dir("Secret");
        file("Secret\\inside.txt", "zzzz");
        SetFileAttributesA(path("Secret").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    }
};

std::vector<std::string> strings(VbArray& a, long count) {
    std::vector<std::string> out;
    for (long i = 0; i < count; ++i) out.push_back(text(a.data<BSTR>()[i]));
    return out;
}

void fill(VbArray& a, long count, const char* with) {
    for (long i = 0; i < count; ++i) a.data<BSTR>()[i] = ansi(with);
}

}  // namespace

TEST(Walk, Existence) {
    Scratch s("exist");
    s.file("f.txt", "x");
    s.dir("d");
    struct Row {
        std::string name;
        int file, folder;
    } rows[] = {
        {s.path("f.txt"), -1, 0},
        {"  " + s.path("f.txt") + "  ", -1, 0},  // the file test trims, the folder test does not
        {s.path("d"), 0, 1},
        {s.path("d") + "\\", 0, 0},              // a search for "d\" finds nothing
        {s.path("nothing"), 0, 0},
        {"", 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(fileExists()(r.name.c_str()), r.file) << r.name;
        EXPECT_EQ(folderExists()(r.name.c_str()), r.folder) << r.name;
    }
    EXPECT_EQ(fileExists()(nullptr), 0);
    EXPECT_EQ(folderExists()(nullptr), 0);
}

TEST(Walk, NextFreeNumberedName) {
    Scratch s("next");
    auto next = fn<BSTR(const char*)>("ZLGETNEXTFILE");
    EXPECT_EQ(take(next(s.path("run.txt").c_str())), s.path("run.001"));
    s.file("run.001");
    s.file("run.002");
    s.dir("run.003");  // a folder does not take the name
    EXPECT_EQ(take(next(s.path("run.txt").c_str())), s.path("run.003"));
    EXPECT_EQ(take(next(s.path("run.001").c_str())), s.path("run.003"));
    EXPECT_EQ(take(next(s.path("run.999").c_str())), s.path("run.1000"));
}

TEST(Walk, CountsAndTotals) {
    Tree t;
    short sub = -1, flat = 0;
    long long bytes = -1;
    // Every file but the hidden+system folder's; the 5 GiB file adds its low 32 bits.
    EXPECT_EQ(fileCount()(t.root.c_str(), &sub, "*.*", &bytes), 6 - 1);
    EXPECT_EQ(bytes, (5 + 10 + 0 + 2 + 1 * kGiB + 3) * 10000);
    EXPECT_EQ(fileCount()((t.root + "\\  ").c_str(), &flat, "*.*", &bytes), 3 - 1);
    EXPECT_EQ(bytes, 15 * 10000);
    EXPECT_EQ(fileCount()(t.root.c_str(), &flat, "*.txt  ", &bytes), 2 - 1);  // a.txt, v.1.2.TXT
    EXPECT_EQ(fileCount()(t.root.c_str(), &flat, "*.* ", &bytes), 2 - 1);    // README has no full stop
    EXPECT_EQ(fileCount()(t.root.c_str(), &sub, "*.TXT", &bytes), 3 - 1);
    EXPECT_EQ(fileCount()(t.root.c_str(), &sub, "readme", &bytes), 0);
    EXPECT_EQ(sub, -1);  // only read
    EXPECT_EQ(folderCount()(t.root.c_str(), &sub), 2 - 1);  // Sub, Sub\Deeper: .git and Secret stay out
    EXPECT_EQ(folderCount()(t.root.c_str(), &flat), 1 - 1);
    EXPECT_EQ(folderCount()(t.path("Sub\\Deeper").c_str(), &sub), -1);

    bytes = 77;
    EXPECT_EQ(fileCount()(t.path("missing").c_str(), &sub, "*.*", &bytes), -1);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(folderCount()(t.path("missing").c_str(), &sub), -1);
}

TEST(Walk, ListsComeBackSorted) {
    Tree t;
    short sub = 1, flat = 0;
    long long bytes = 0;
    VbArray files(VT_BSTR, 8, 1);
    fill(files, 8, "old");
    EXPECT_EQ(fileList()(t.root.c_str(), &sub, "*.*", files.ref(), &bytes), 1 + 6 - 1);
    EXPECT_EQ(strings(files, 8), (std::vector<std::string>{".git\\config", "a.txt", "README", "Sub\\b.txt",
                                                          "Sub\\Deeper\\big.bin", "v.1.2.TXT", "old", "old"}));
    EXPECT_EQ(bytes, (5 + 10 + 0 + 2 + 1 * kGiB + 3) * 10000);

    VbArray folders(VT_BSTR, 4, 0);
    fill(folders, 4, "old");
    EXPECT_EQ(folderList()(t.root.c_str(), &sub, folders.ref()), 0 + 2 - 1);
    EXPECT_EQ(strings(folders, 4), (std::vector<std::string>{"\\Sub", "\\Sub\\Deeper", "old", "old"}));
    EXPECT_EQ(folderList()(t.path("Sub\\Deeper").c_str(), &flat, folders.ref()), -1);
    EXPECT_EQ(strings(folders, 4), (std::vector<std::string>{"\\Sub", "\\Sub\\Deeper", "old", "old"}));
}

TEST(Walk, ArraySmallerThanTheResult) {
    Scratch s("small");
    for (const char* n : {"e.txt", "d.txt", "c.txt", "b.txt", "a.txt"}) s.file(n);
    short flat = 0;
    long long bytes = 0;
    VbArray list(VT_BSTR, 3, 5);
    fill(list, 3, "old");
    // Five found, three stored (the first three of the walk) and sorted.
    EXPECT_EQ(fileList()(s.root.c_str(), &flat, "*.txt", list.ref(), &bytes), 5 + 4);
    std::vector<std::string> got = strings(list, 3);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    for (const auto& g : got) EXPECT_EQ(g.size(), 5u) << g;

    // A missing start folder leaves the array alone and returns lower bound - 1.
    fill(list, 3, "old");
    bytes = 9;
    EXPECT_EQ(fileList()(s.path("none").c_str(), &flat, "*.*", list.ref(), &bytes), 4);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(strings(list, 3), (std::vector<std::string>{"old", "old", "old"}));

    // A Long array is never written as strings; the files are still counted.
    VbArray longs(VT_I4, 3, 0);
    for (int i = 0; i < 3; ++i) longs.data<int>()[i] = 1234;
    EXPECT_EQ(fileList()(s.root.c_str(), &flat, "*.*", longs.ref(), &bytes), 4);
    EXPECT_EQ(longs.data<int>()[0], 1234);
    SAFEARRAY* none = nullptr;  // an undimensioned array
    EXPECT_EQ(fileList()(s.root.c_str(), &flat, "*.*", &none, &bytes), 4);
}

// More subfolders than a fixed work list of 500 places could hold.
TEST(Walk, SixHundredSubfolders) {
    Scratch s("many");
    for (int i = 0; i < 600; ++i) {
        std::string d = "d" + std::to_string(i);
        s.dir(d);
        s.file(d + "\\f.txt", "1");
    }
    short sub = 1;
    long long bytes = 0;
    EXPECT_EQ(folderCount()(s.root.c_str(), &sub), 599);
    EXPECT_EQ(fileCount()(s.root.c_str(), &sub, "*.*", &bytes), 599);
    EXPECT_EQ(bytes, 600 * 10000);
}

// A folder whose path fills the 255 characters of a search pattern: cut, the
// pattern would name the folder itself in its parent and the walk would enter it
// again and again. It is left unsearched; the rest of the walk stands.
TEST(Walk, FolderPathFillingThePattern) {
    Scratch s("long");
    s.file("top.txt", "abc");
    std::string deep = s.path(std::string(255 - s.root.size() - 1, 'd'));
    ASSERT_EQ(deep.size(), 255u);
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
    short sub = 1;
    long long bytes = 0;
    EXPECT_EQ(folderCount()(s.root.c_str(), &sub), 0);  // the long folder itself, once
    EXPECT_EQ(fileCount()(s.root.c_str(), &sub, "*.*", &bytes), 0);
    EXPECT_EQ(bytes, 3 * 10000);
    EXPECT_EQ(folderCount()(deep.c_str(), &sub), -1);  // as a start folder it cannot be searched
}
