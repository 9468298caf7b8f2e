#pragma once

#include <cstdint>

// The exponential of the kernel weights. Every computation of the engine, sequential or on vector
// lanes, takes its weights from this one routine, so that the number of lanes and of threads changes
// no bit of a result (the C library's exp may pick other code, with fused multiply-adds, on another
// processor). It is never more than one ulp off, and it differs from the C library's exp (by one ulp)
// for about one argument in a thousand, which leaves the float results of the engine as they were.
//
// Method: x = (k + r') ln2 / 128 with k an integer; exp(x) = 2^(k / 128) exp(r), |r| <= ln2 / 256. The
// 128 values 2^(j / 128) are kept as a head and a tail, exp(r) - 1 is a Taylor polynomial of degree 5
// (its truncation error is below 2^-60), and 2^(k div 128) goes straight into the exponent bits.
namespace KernelExp {

inline constexpr int TableBits = 7;
inline constexpr int TableSize = 1 << TableBits;
// 2^(j / 128) for j = 0 to 127 as head and tail: Table[2j] + Table[2j + 1].
extern const double Table[2 * TableSize];

inline constexpr double InvLn2N = 0x1.71547652b82fep+7;  // 128 / ln2
// ln2 / 128 split so that k * Ln2HiN is exact for every k of the fast range.
inline constexpr double Ln2HiN = 0x1.62e42fef80000p-8;
inline constexpr double Ln2LoN = 0x1.1cf79abc9e3b4p-43;
// Adding it rounds to an integer that then sits in the low bits of the sum.
inline constexpr double Shift = 0x1.8p52;
inline constexpr double C2 = 1.0 / 2;
inline constexpr double C3 = 1.0 / 6;
inline constexpr double C4 = 1.0 / 24;
inline constexpr double C5 = 1.0 / 120;

// Arguments with |x| below this give normal results through the short path below; the others (deep
// underflow, overflow, NaN) take exp()'s careful path.
inline constexpr double FastLimit = 708.0;
// Arguments from ZeroBelow up to -FastLimit give results near or below the smallest normal number,
// through underflowPath().
// Below this exp() is 0.
inline constexpr double ZeroBelow = -746.0;

// The steps of the short path, written once for a double and for a vector of doubles: `Real` is
// double or a vector of them, `Bits` the unsigned 64-bit integer of the same shape, `lookup(j, head,
// tail)` reads the table. exp(x) = 2^(k div 128) (head + (tail + head * poly)) with the k of `ki`, the
// low bits of Shift + k. Every operation rounds as IEEE prescribes (the project compiles without fused
// multiply-adds), so a vector lane gives exactly what exp() gives. Internal linkage on purpose: the
// vector instantiations are compiled for one instruction set each and must not be shared.
template <class Real, class Bits, class Lookup>
__attribute__((always_inline)) static inline void reduce(Real x, Lookup lookup, Real& head, Real& tail, Real& poly, Bits& ki)
{
    Real kd = x * InvLn2N + Shift;
    ki = __builtin_bit_cast(Bits, kd);
    kd = kd - Shift;
    const Real r = (x - kd * Ln2HiN) - kd * Ln2LoN;
    const Real r2 = r * r;
    poly = r + r2 * (C2 + r * (C3 + r * (C4 + r * C5)));
    const Bits tableIndex = ki & (Bits{} + (TableSize - 1));
    lookup(tableIndex, head, tail);
}

// exp(x) for |x| < FastLimit, where the result is a normal number.
template <class Real, class Bits, class Lookup>
__attribute__((always_inline)) static inline Real shortPath(Real x, Lookup lookup)
{
    Real head, tail, poly;
    Bits ki;
    reduce(x, lookup, head, tail, poly, ki);
    const Real y = head + (tail + head * poly);
    return __builtin_bit_cast(Real, __builtin_bit_cast(Bits, y) + ((ki >> TableBits) << 52));
}

// exp(x) for ZeroBelow <= x <= -FastLimit, where the result is near or below the smallest normal number
// 2^-1022 and must round once, to the grid of the subnormal numbers. In units of 2^-1022 that grid is
// the one of [1, 2), so adding 1 rounds there. No step computes with a subnormal number: some
// processors take a hundred times as long over each such operation (they finish it in microcode),
// and the kernel weights of small penalty coefficients land here often. The scale 2^(e + 1022) and
// the final 2^-1022 are exponent bits, and a subnormal result is put together from the bits of
// 1 + its value in those units: the fraction bits of a double in [1, 2] count units of 2^-52, as the
// bits of a subnormal number count units of 2^-1074 (for the value 1, 2^-1022, the count runs on
// into the exponent field, as it does in both).
template <class Real, class Bits, class Lookup>
__attribute__((always_inline)) static inline Real underflowPath(Real x, Lookup lookup)
{
    Real head, tail, poly;
    Bits ki;
    reduce(x, lookup, head, tail, poly, ki);
    // e = floor(k / 128) lies in [-1077, -1022], so e + 1022 + 1023 is a biased exponent in [968, 1023].
    const Real scale = __builtin_bit_cast(Real, ((ki >> TableBits) + (Bits{} + 2045)) << 52);  // 2^(e + 1022)
    const Real high = head * scale;
    const Real low = (tail + head * poly) * scale;
    const Real sum = high + low;
    const Real one = 1.0 + high;
    const Real lost = (1.0 - one) + high;  // exact, as |high| < 1
    const Real onePlus = one + (lost + low);
    const Bits normal = __builtin_bit_cast(Bits, sum) - (Bits{} + (1022ull << 52));  // sum * 2^-1022, sum >= 1
    const Bits subnormal = __builtin_bit_cast(Bits, onePlus) - (Bits{} + __builtin_bit_cast(std::uint64_t, 1.0));
    return __builtin_bit_cast(Real, sum >= 1.0 ? normal : subnormal);
}

// exp(x) for every double, including infinities and NaN.
double exp(double x);

}  // namespace KernelExp
