#pragma once

#include <bit>
#include <cstdint>

// The reserved float that marks an empty cell, in raw and normalized values alike. Model files and the
// orvex32 library use the same bit pattern, so it must never change. A cell is missing exactly when it
// compares equal to this value; where the engine does arithmetic on a value without testing it, the marker
// takes part with its numeric value, which is practically zero.
inline constexpr float MISSING_VALUE = std::bit_cast<float>(std::uint32_t{0x031F6A31});

inline constexpr bool isMissing(float value) { return value == MISSING_VALUE; }
