/*
 * Keeps a window of unread bytes over a descriptor or a text. fill() moves the unread bytes to the
 * front, makes room and reads behind them, while a text starts out at its end and is never read
 * from a descriptor.
 */
#include "BlockInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// A block size of 0 becomes 1: an empty buffer would stay empty when doubled.
BlockInput::BlockInput(int descriptor, std::size_t blockSize)
    : descriptor_(descriptor), blockSize_(std::max<std::size_t>(blockSize, 1))
{
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
        // Counts from the current position: 10 bytes at offset 4 leave 6, and an offset past the
        // end leaves 0 instead of wrapping round.
        totalSize_ = at > 0 ? size - std::min(size, static_cast<std::size_t>(at)) : size;
    }
    buffer_.resize(blockSize_);
    data_ = buffer_.data();
}

BlockInput::BlockInput(std::string_view text, bool copy)
    : data_(text.data()), filled_(text.size()), totalSize_(text.size()), atEnd_(true)
{
    if (copy) {
        buffer_.assign(text.begin(), text.end());
        data_ = buffer_.data();
    }
}

bool BlockInput::fill()
{
    if (atEnd_)
        return true;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, filled_ - pos_);
        filled_ -= pos_;
        consumedBefore_ += pos_;
        pos_ = 0;
    }
    if (filled_ == buffer_.size()) {
        buffer_.resize(buffer_.size() * 2);
        // Resizing may move the storage, so the window has to be pointed at it again.
        data_ = buffer_.data();
    }
    // One block at most, so that a small block size in a test really puts boundaries everywhere.
    const std::size_t room = std::min(buffer_.size() - filled_, blockSize_);
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer_.data() + filled_, room);
        if (count > 0) {
            filled_ += static_cast<std::size_t>(count);
            return true;
        }
        if (count == 0) {
            atEnd_ = true;
            return true;
        }
        if (errno != EINTR) {
            // Marking the end on an error too stops the loop in ensure(), which ignores fill()'s
            // result.
            atEnd_ = true;
            return false;
        }
    }
}
