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

// exp(x) for every double, including infinities and NaN.
double exp(double x);

}  // namespace KernelExp
