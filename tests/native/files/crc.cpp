#include "files/crc.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace zl::crc;

TEST(Crc, CheckValues) {
    struct Row {
        std::string text;
        std::uint16_t expected;
    } rows[] = {{"123456789", 0xFEE8}, {"abc", 0xCADB}, {"", 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(bitwise(0, r.text.data(), r.text.size()), r.expected) << r.text;
        EXPECT_EQ(bytewise(0, r.text.data(), r.text.size()), r.expected) << r.text;
        EXPECT_EQ(folded(0, r.text.data(), r.text.size()), r.expected) << r.text;
    }
}

// The fast forms must give the bitwise register for every length (the folding
// has head, single-block, four-way and tail paths) and every starting register.
TEST(Crc, FastFormsEqualTheDefinitionOnRandomData) {
    std::mt19937 rng(7);
    std::vector<unsigned char> data(5000);
    for (auto& b : data) b = static_cast<unsigned char>(rng());
    for (std::size_t size = 0; size <= 300; ++size) {
        std::uint16_t start = static_cast<std::uint16_t>(rng());
        std::uint16_t want = bitwise(start, data.data() + 3, size);
        ASSERT_EQ(bytewise(start, data.data() + 3, size), want) << "size " << size;
        ASSERT_EQ(folded(start, data.data() + 3, size), want) << "size " << size;
    }
    for (std::size_t size : {1024u, 4095u, 4999u}) {
        std::uint16_t want = bitwise(0x1234, data.data(), size);
        EXPECT_EQ(folded(0x1234, data.data(), size), want) << "size " << size;
    }
}

// Both folding widths against the definition at every length up to a few wide
// steps, from every alignment: the head, the wide and narrow main loops, their
// gathering of lanes and the single-block tail all meet these lengths.
TEST(Crc, BothFoldingWidthsEqualTheDefinitionAtEveryLengthAndAlignment) {
    std::mt19937 rng(23);
    std::vector<unsigned char> data(3000);
    for (auto& b : data) b = static_cast<unsigned char>(rng());
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t size = 0; size + offset <= data.size(); size += (size < 1100 ? 1 : 37)) {
            std::uint16_t start = static_cast<std::uint16_t>(rng());
            std::uint16_t want = bitwise(start, data.data() + offset, size);
            ASSERT_EQ(folded(start, data.data() + offset, size), want) << "offset " << offset << " size " << size;
            ASSERT_EQ(foldedNarrow(start, data.data() + offset, size), want) << "offset " << offset << " size " << size;
        }
    }
    // Patterns that make the top lane bits matter: all ones, and one bit set.
    std::vector<unsigned char> ones(4096, 0xFF), single(4096, 0);
    single[1234] = 0x80;
    for (const auto* v : {&ones, &single}) {
        EXPECT_EQ(folded(0xFFFF, v->data(), v->size()), bitwise(0xFFFF, v->data(), v->size()));
        EXPECT_EQ(foldedNarrow(0xFFFF, v->data(), v->size()), bitwise(0xFFFF, v->data(), v->size()));
    }
}

// Feeding a stream in pieces continues one register.
TEST(Crc, PiecesContinueTheRegister) {
    std::mt19937 rng(11);
    std::vector<unsigned char> data(200000);
    for (auto& b : data) b = static_cast<unsigned char>(rng());
    std::uint16_t whole = bitwise(0, data.data(), data.size());
    std::uint16_t reg = 0;
    for (std::size_t off = 0; off < data.size(); off += 65535)
        reg = update(reg, data.data() + off, std::min<std::size_t>(65535, data.size() - off));
    EXPECT_EQ(reg, whole);
}

#if defined(__i386__) || defined(__x86_64__)
// The folding path is what runs here; otherwise the tests above only saw bytewise.
TEST(Crc, FoldingIsAvailableOnThisMachine) {
    EXPECT_TRUE(haveFolding());
}
#endif
