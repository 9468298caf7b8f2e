// Takes the fuzzer's bytes apart into the arguments of a sequence of calls. When the bytes run out
// every further number is 0, and Empty() tells the caller to stop.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    std::uint32_t Bits()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | Byte();
        return bits;
    }

    // An int from `low` to `high`.
    int Between(int low, int high)
    {
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low) + 1u;
        return static_cast<int>(static_cast<std::int64_t>(low) + (span == 0 ? Bits() : Bits() % span));
    }

    bool Flag() { return (Byte() & 1) != 0; }

    float AnyFloat() { return std::bit_cast<float>(Bits()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
