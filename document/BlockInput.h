#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The bytes of a file a block at a time, for readers that parse a record at a time: a window of bytes
// not yet consumed, which fill() extends by one block. Memory is about one block, however large the
// file; a record longer than what the window holds makes the buffer double until it fits.
//
//   BlockInput input(descriptor);
//   while (input.ensure(4)) {           // fills as needed
//       std::int32_t value;
//       std::memcpy(&value, input.begin(), 4);
//       input.consume(4);
//   }
//
// A text held in memory can stand in for a file: the window is then the whole text at once, and
// nothing is copied unless asked.
class BlockInput {
public:
    static constexpr std::size_t DefaultBlockSize = std::size_t(1) << 20;

    // The open file `descriptor`, from where it stands; the descriptor stays the caller's. The block
    // size is settable so that tests can put block boundaries anywhere.
    explicit BlockInput(int descriptor, std::size_t blockSize = DefaultBlockSize);
    // `text` itself, which must outlive the input; with `copy`, a copy of it, whose bytes a reader may
    // change in place through writableBegin().
    explicit BlockInput(std::string_view text, bool copy = false);

    const char* begin() const { return data_ + pos_; }
    const char* end() const { return data_ + filled_; }
    // Only for a file or a copied text.
    char* writableBegin() { return buffer_.data() + pos_; }
    std::size_t size() const { return filled_ - pos_; }
    void consume(std::size_t count) { pos_ += count; }

    // True once the end of the file has been read: the window then holds all that is left.
    bool atEnd() const { return atEnd_; }
    // Keeps the bytes not consumed, at the start of the buffer, and reads a block after them; the
    // buffer doubles when they fill it. Pointers into the window are then no longer valid. False
    // when the file cannot be read, errno telling why; the input then ends where it stands.
    bool fill();
    // Fills until the window holds `count` bytes or the file ends; false when it does not hold them.
    bool ensure(std::size_t count)
    {
        while (size() < count && !atEnd_)
            fill();
        return size() >= count;
    }
    // The bytes consumed so far, from where the input starts.
    std::size_t consumed() const { return consumedBefore_ + pos_; }
    // The bytes from where the input starts to the end of the file as it was then (the text's size),
    // or 0 when that is not known: a bound for sizes announced in the file, exact unless the file
    // changes while it is read.
    std::size_t totalSize() const { return totalSize_; }

private:
    int descriptor_ = -1;
    std::size_t blockSize_ = DefaultBlockSize;
    std::vector<char> buffer_;
    const char* data_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t filled_ = 0;
    std::size_t consumedBefore_ = 0;
    std::size_t totalSize_ = 0;
    bool atEnd_ = false;
};
