// Whole files into memory: every byte of a regular file, nothing from what is not one.
#include "document/FileContents.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace {

TEST(FileContents, RegularFilesComeBackByteForByte)
{
    const TempDir dir;
    // Around the sizes where reads and buffers break, with bytes of every value, NUL included.
    for (const std::size_t size : {0, 1, 4095, 4096, 4097, 65536, 65537, 1 << 20}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 131 % 256);
        const std::string path = dir.write("file" + std::to_string(size), bytes);
        EXPECT_EQ(FileContents::Load(path), bytes) << size << " bytes";
    }
}

TEST(FileContents, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    const TempDir dir;
    const std::string fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a writer would block a reader forever.
    EXPECT_EQ(FileContents::Load(fifo), std::nullopt);
    EXPECT_EQ(FileContents::Load(dir.path().string()), std::nullopt);
    EXPECT_EQ(FileContents::Load((dir.path() / "missing").string()), std::nullopt);
    EXPECT_EQ(FileContents::Load("/dev/null"), std::nullopt);
}

}  // namespace
