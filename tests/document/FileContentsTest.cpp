// Whole files into memory: every byte of a regular file, nothing from what is not one.
#include "document/FileContents.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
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
    // A FIFO without a writer would block a reader forever. errno is the reason the message adds:
    // none for a kind of file the readers do not take, the system's for the others.
    const struct {
        std::string path;
        int reason;
    } refused[] = {
        {fifo, 0},
        {"/dev/null", 0},
        {dir.path().string(), EISDIR},
        {(dir.path() / "missing").string(), ENOENT},
        {(dir.path() / "missing" / "file").string(), ENOENT},
        {dir.write("file", "x") + "/under a file", ENOTDIR},
    };
    for (const auto& [path, reason] : refused) {
        errno = EIO;
        EXPECT_EQ(FileContents::Load(path), std::nullopt) << path;
        EXPECT_EQ(errno, reason) << path;
    }
}

}  // namespace
