/*
 * Appends numbers and texts to a byte string and takes them back from the front. Values carry no
 * type marks, so they must be taken in the order and with the widths they were put. Put and Take
 * fix the byte order for the numeric methods, and `Position` moves forward with each value taken.
 */
#include "PartPayload.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include <bit>

void PartPayload::Put(std::uint64_t value, int bytes)
{
    // The lowest byte goes first: 0x0102 in 4 bytes becomes 02 01 00 00.
    for (int b = 0; b < bytes; ++b)
        Bytes += static_cast<char>((value >> (8 * b)) & 0xFF);
}

std::uint64_t PartPayload::Take(int bytes)
{
    if (Bytes.size() - Position < static_cast<std::size_t>(bytes))
        Damaged("its data ends early");
    std::uint64_t value = 0;
    for (int b = 0; b < bytes; ++b)
        value |= std::uint64_t{static_cast<unsigned char>(Bytes[Position++])} << (8 * b);
    return value;
}

void PartPayload::PutCount(std::uint32_t value)
{
    Put(value, 4);
}

void PartPayload::PutFloats(std::span<const float> values)
{
    for (const float value : values)
        Put(std::bit_cast<std::uint32_t>(value), 4);
}

void PartPayload::PutDouble(double value)
{
    Put(std::bit_cast<std::uint64_t>(value), 8);
}

void PartPayload::PutText(std::string_view text)
{
    PutCount(static_cast<std::uint32_t>(text.size()));
    Bytes += text;
}

std::uint32_t PartPayload::TakeCount()
{
    return static_cast<std::uint32_t>(Take(4));
}

std::uint32_t PartPayload::TakeFloatCount()
{
    const std::uint32_t count = TakeCount();
    // Checked here so that a damaged count is refused before a caller makes room for it. Dividing
    // the bytes left avoids multiplying the count, which could overflow.
    if ((Bytes.size() - Position) / 4 < count)
        Damaged("its data ends early");
    return count;
}

void PartPayload::TakeFloats(float* values, std::size_t count)
{
    if ((Bytes.size() - Position) / 4 < count)
        Damaged("its data ends early");
    for (std::size_t i = 0; i < count; ++i)
        values[i] = std::bit_cast<float>(static_cast<std::uint32_t>(Take(4)));
}

double PartPayload::TakeDouble()
{
    return std::bit_cast<double>(Take(8));
}

std::string PartPayload::TakeText()
{
    const std::uint32_t length = TakeCount();
    // Needed because substr would quietly return a shorter text.
    if (Bytes.size() - Position < length)
        Damaged("its data ends early");
    std::string text = Bytes.substr(Position, length);
    Position += length;
    return text;
}

void PartPayload::ExpectEnd() const
{
    if (Position != Bytes.size())
        Damaged("its data goes on after the last row");
}

void PartPayload::Damaged(const std::string& what) const
{
    throw CliFailure(ExitCode::File, Source + ": damaged: " + what);
}
