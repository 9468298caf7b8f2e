#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The data of a part file: numbers in binary, little-endian whatever the machine (floats as their
// IEEE bits, so that every value, MISSING_VALUE included, comes back to the last bit), texts with
// their length in front. Written by appending; read from the front, where reading past the end is
// a damaged part: a CliFailure with ExitCode::File naming the file.
class PartPayload {
public:
    // An empty payload to append to.
    PartPayload() = default;
    // The payload `bytes` of the part file `source`, to read.
    PartPayload(std::string bytes, std::string source) : Bytes(std::move(bytes)), Source(std::move(source)) {}

    void PutCount(std::uint32_t value);
    void PutFloats(std::span<const float> values);
    void PutDouble(double value);
    void PutText(std::string_view text);

    std::uint32_t TakeCount();
    // A count of floats that must follow it.
    std::uint32_t TakeFloatCount();
    // `count` floats into `values`.
    void TakeFloats(float* values, std::size_t count);
    double TakeDouble();
    std::string TakeText();
    // A damaged part when anything is left: every byte must have been read.
    void ExpectEnd() const;

    const std::string& Data() const { return Bytes; }

private:
    void Put(std::uint64_t value, int bytes);
    std::uint64_t Take(int bytes);
    [[noreturn]] void Damaged(const std::string& what) const;

    std::string Bytes;
    std::size_t Position = 0;
    std::string Source;
};
