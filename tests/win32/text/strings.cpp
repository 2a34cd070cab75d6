/*
 * Checks the DLL's string exports by value: every test binds its exports by name with fn, passes
 * literal or generated inputs held in VbString, and compares the bytes that come back. Results
 * returned as BSTR go through take, which also frees them. Most exports are plain functions of
 * their arguments, but ZLSTRINGPARSE leaves its text and delimiter inside the DLL and
 * ZLSTRINGPARSEPOS answers from them, so a parse must come first. The last parse test runs that
 * pair from two threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>

#include "vbcall.hpp"

using namespace vbt;
using namespace std::string_literals;

TEST(Strings, AppendSlashChangesTheVariable) {
    auto ZLAPPENDSLASH = fn<void(BSTR*)>("ZLAPPENDSLASH");
    // Only a backslash counts as a closing slash, so "C:/Temp/" still gains one. The empty row
    // passes a null BSTR, which has to come back as a string holding just the backslash.
    struct Row {
        const char* before;
        const char* after;
    } rows[] = {{"C:\\Temp", "C:\\Temp\\"}, {"C:\\Temp\\", "C:\\Temp\\"}, {"C:/Temp/", "C:/Temp/\\"}, {"", "\\"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before);
        VbString path(r.before);
        ZLAPPENDSLASH(path.ref());
        EXPECT_EQ(path.str(), r.after);
    }
}

TEST(Strings, PathParts) {
    auto ZLGETPATHFROMFILE = fn<BSTR(const char*)>("ZLGETPATHFROMFILE");
    auto ZLGETFILEFROMPATH = fn<BSTR(const char*)>("ZLGETFILEFROMPATH");
    auto ZLGETEXTENSIONFROMFILE = fn<BSTR(BSTR*)>("ZLGETEXTENSIONFROMFILE");
    // Blanks around the name are dropped first. A backslash or dot in the first position does not
    // split: "\file.txt" is all file name and ".profile" has no extension. The extension is what
    // follows the last dot, even across a backslash, hence "d\file".
    struct Row {
        const char* name;
        const char* folder;
        const char* file;
        const char* extension;
    } rows[] = {
        {"C:\\dir\\file.txt", "C:\\dir", "file.txt", "txt"},
        {" C:\\dir\\file.txt  ", "C:\\dir", "file.txt", "txt"},
        {"\\file.txt", "", "\\file.txt", "txt"},
        {"C:\\dir\\", "C:\\dir", "", ""},
        {"C:\\a.d\\file", "C:\\a.d", "file", "d\\file"},
        {".profile", "", ".profile", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        VbString name(r.name);
        EXPECT_EQ(take(ZLGETPATHFROMFILE(name.val())), r.folder);
        EXPECT_EQ(take(ZLGETFILEFROMPATH(name.val())), r.file);
        EXPECT_EQ(take(ZLGETEXTENSIONFROMFILE(name.ref())), r.extension);
        EXPECT_EQ(name.str(), r.name);  // the caller's variable stays as it was
    }
    // A null String ByVal is the empty string; an empty result is a null BSTR.
    EXPECT_EQ(ZLGETFILEFROMPATH(nullptr), nullptr);
    // Compared as a raw pointer because take turns a null and a zero-length BSTR into the same
    // empty string.
    EXPECT_EQ(ZLGETPATHFROMFILE(nullptr), nullptr);
    // String ByVal ends at a zero byte; String ByRef is read whole.
    VbString zero("a\\b\0c.txt"s);
    // The s suffix keeps the bytes after the zero. ByVal sees only "a\b", so the file is "b";
    // ByRef reaches ".txt" beyond it.
    EXPECT_EQ(take(ZLGETFILEFROMPATH(zero.val())), "b");
    EXPECT_EQ(take(ZLGETEXTENSIONFROMFILE(zero.ref())), "txt");
}

TEST(Strings, ParseStateCarriesToPositions) {
    auto ZLSTRINGPARSE = fn<int32_t(BSTR*, BSTR*)>("ZLSTRINGPARSE");
    auto ZLSTRINGPARSEPOS = fn<BSTR(int32_t)>("ZLSTRINGPARSEPOS");
    // Positions are 1-based, and up to rounds + 1 of them are listed: 0 rounds still gives "2".
    // The count skips overlaps while the positions include them, so "aa" in "aaa" counts 1 but is
    // found at 1 and 2. An empty delimiter matches at every character, and the count is then of
    // commas outside quotes. INT_MAX checks that the extra round does not overflow.
    struct Row {
        std::string text, delimiter;
        int32_t count;
        int32_t rounds;
        const char* positions;
    } rows[] = {
        {"a;b;;c", ";", 3, 3, "2;4;5"},
        {"a;b;;c", ";", 3, 0, "2"},
        {"aaa", "aa", 1, 5, "1;2"},
        {"x,\"a,b\",y", "", 2, 1, "1;2"},
        {"a\0b;c"s, "\0"s, 1, 3, "2"},      // ByRef strings are read whole
        {"", ";", 0, 3, ""},
        {"ab", "", 0, INT_MAX, "1;2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("text '" + r.text + "' rounds " + std::to_string(r.rounds));
        VbString text(r.text), delimiter(r.delimiter);
        EXPECT_EQ(ZLSTRINGPARSE(text.ref(), delimiter.ref()), r.count);
        // Reading the variable again would give "8;19;20;21" for three rounds.
        text.set("changed;afterwards;;;");  // the library keeps its own copy
        EXPECT_EQ(take(ZLSTRINGPARSEPOS(r.rounds)), r.positions);
    }
}

// One thread parses two pairs in turn while another reads the positions: each
// read sees one whole pair, never one call's text with another's delimiter
// (which finds nothing here) nor a string freed under it.
TEST(Strings, ParseStateIsReplacedWholeWhileAnotherThreadReads) {
    auto ZLSTRINGPARSE = fn<int32_t(BSTR*, BSTR*)>("ZLSTRINGPARSE");
    auto ZLSTRINGPARSEPOS = fn<BSTR(int32_t)>("ZLSTRINGPARSEPOS");
    std::string semis, commas, semiPositions, commaPositions;
    // The delimiters fall at 2, 4 ... 1000 in one text and at 3, 6 ... 1500 in the other, so the
    // two full lists differ.
    for (int i = 0; i < 500; ++i) {
        semis += "a;";
        commas += "bb,";
        const std::string sep = i ? ";" : "";
        semiPositions += sep + std::to_string(2 * i + 2);
        commaPositions += sep + std::to_string(3 * i + 3);
    }
    VbString first(semis), firstDelimiter(";"), second(commas), secondDelimiter(",");
    // Parsed before the writer starts, so that the first read cannot meet the state of an earlier
    // test.
    ZLSTRINGPARSE(first.ref(), firstDelimiter.ref());
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            if (i % 2) ZLSTRINGPARSE(first.ref(), firstDelimiter.ref());
            else ZLSTRINGPARSE(second.ref(), secondDelimiter.ref());
        }
    });
    int torn = 0;
    for (int i = 0; i < 3000; ++i) {
        // 1000 rounds exceed the 500 matches, so a whole pair yields its complete list.
        std::string seen = take(ZLSTRINGPARSEPOS(1000));
        if (seen != semiPositions && seen != commaPositions) ++torn;
    }
    stop = true;
    // The writer uses the strings and stop by reference, so it must end before they go out of
    // scope.
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST(Strings, InsertDeleteAscii) {
    auto ZLINSERTINSTRING = fn<BSTR(BSTR*, BSTR*, int32_t)>("ZLINSERTINSTRING");
    auto ZLDELETEINSTRING = fn<BSTR(BSTR*, int32_t, int32_t)>("ZLDELETEINSTRING");
    auto ZLASCII = fn<uint8_t(const char*, int32_t)>("ZLASCII");
    VbString abcd("abcd"), xy("XY");
    // Positions 1 to 4 insert before that character; any other appends, including 0 and negatives.
    struct Ins {
        int32_t position;
        const char* expected;
    } inserts[] = {{3, "abXYcd"}, {1, "XYabcd"}, {5, "abcdXY"}, {0, "abcdXY"}, {-1, "abcdXY"}, {99, "abcdXY"}};
    for (const Ins& i : inserts) {
        SCOPED_TRACE(i.position);
        EXPECT_EQ(take(ZLINSERTINSTRING(abcd.ref(), xy.ref(), i.position)), i.expected);
    }
    EXPECT_EQ(abcd.str(), "abcd");
    VbString abcdef("abcdef");
    // A count past the end is cut to what is left; a start outside 1 to 6 deletes nothing.
    struct Del {
        int32_t start, count;
        const char* expected;
    } dels[] = {{2, 3, "aef"}, {5, 10, "abcd"}, {0, 2, "abcdef"}, {7, 1, "abcdef"}, {2, 0, "abcdef"}, {1, 6, ""}};
    for (const Del& d : dels) {
        SCOPED_TRACE(std::to_string(d.start) + "," + std::to_string(d.count));
        EXPECT_EQ(take(ZLDELETEINSTRING(abcdef.ref(), d.start, d.count)), d.expected);
    }
    VbString padded("  AB ");
    // The index is zero-based in the trimmed text "AB", so 1 is "B", code 66.
    EXPECT_EQ(ZLASCII(padded.val(), 1), 66);
    EXPECT_EQ(ZLASCII(padded.val(), 2), 0);   // just past the trimmed text
    EXPECT_EQ(ZLASCII(padded.val(), -7), 0);
    EXPECT_EQ(ZLASCII(nullptr, 0), 0);
    VbString high("\xE9");
    // Bytes above 127 come back unsigned: 233, not -23.
    EXPECT_EQ(ZLASCII(high.val(), 0), 0xE9);
}
