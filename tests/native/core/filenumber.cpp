/*
 * Checks that openDiskFile gives a handle only while a number is reserved as a disk file and
 * attached, working on the shared handle table, which is emptied before and after.
 */
#include "core/filenumber.hpp"

#include <gtest/gtest.h>

#include "core/handles.hpp"

using namespace zl::handles;

TEST(FileNumber, OnlyOpenDiskFilesAreFlushed) {
    resetForTests();
    int file = reserve(Kind::DiskFile), port = reserve(Kind::SerialPort), tcp = reserve(Kind::Tcp),
        udp = reserve(Kind::Udp), opening = reserve(Kind::DiskFile);
    attach(file, 0x44, "C:\\log.txt");
    attach(port, 0x55, "COM1");
    attach(tcp, 0x66, "host");
    attach(udp, 0x77, "host");
    EXPECT_EQ(zl::openDiskFile(file), std::optional<std::uintptr_t>(0x44));
    // "opening" is reserved but never attached, so it is refused although its kind is DiskFile.
    for (int n : {port, tcp, udp, opening, 0, -1, 32767, 40000}) EXPECT_FALSE(zl::openDiskFile(n)) << "number " << n;
    release(file);
    EXPECT_FALSE(zl::openDiskFile(file));  // closed
    resetForTests();
}
