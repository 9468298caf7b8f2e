// The lane kernels for one instruction set. CMake compiles this file once per set, with ORVEX_LANES
// (doubles in a vector register), ORVEX_LANE_KERNELS (the name of the table it defines) and, for one of
// the AVX-512 compilations, ORVEX_TABLE_GATHERS (read the exponential's table with gathers). Each lane
// repeats what KernelWeights and the sequential loops do for one row, operation for operation: the
// same float differences and double sums in the same order, the same divisions and the same
// exponential. Everything here has internal linkage, so that no code compiled for a wider instruction
// set can be picked by the linker for the rest of the program.
#include "KernelExp.h"
#include "LaneKernels.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

// The kernels' small helpers must melt into the loops: a call per model vector would cost as much as
// the arithmetic. The same holds for the lambdas that are the loops' steps, which the compiler
// would otherwise call once per model vector where they are long.
#define LANE_INLINE inline __attribute__((always_inline))
#define LANE_INLINE_LAMBDA __attribute__((always_inline))

namespace {

constexpr int Lanes = ORVEX_LANES;
typedef double VD __attribute__((vector_size(8 * Lanes)));
typedef float VF __attribute__((vector_size(4 * Lanes)));
typedef long long VM __attribute__((vector_size(8 * Lanes)));  // masks of double comparisons
typedef int VI __attribute__((vector_size(4 * Lanes)));        // ints, and masks of float comparisons
typedef unsigned long long VU __attribute__((vector_size(8 * Lanes)));
typedef unsigned VUI __attribute__((vector_size(4 * Lanes)));

template <class V>
LANE_INLINE VU bitsOf(V v)
{
    return __builtin_bit_cast(VU, v);
}

template <class V, class T>
LANE_INLINE V load(const T* from)
{
    V v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
}

template <class V, class T>
LANE_INLINE void store(T* to, V v)
{
    __builtin_memcpy(to, &v, sizeof v);
}

LANE_INLINE bool all(VM mask)
{
#if defined(__AVX512F__)
    const __m512i bits = __builtin_bit_cast(__m512i, mask);
    return _mm512_test_epi64_mask(bits, bits) == 0xFF;
#elif defined(__AVX2__)
    return _mm256_movemask_pd(__builtin_bit_cast(__m256d, mask)) == 0xF;
#else
    for (int l = 0; l < Lanes; ++l)
        if (!mask[l])
            return false;
    return true;
#endif
}

LANE_INLINE bool any(VM mask)
{
#if defined(__AVX512F__)
    const __m512i bits = __builtin_bit_cast(__m512i, mask);
    return _mm512_test_epi64_mask(bits, bits) != 0;
#elif defined(__AVX2__)
    return _mm256_movemask_pd(__builtin_bit_cast(__m256d, mask)) != 0;
#else
    for (int l = 0; l < Lanes; ++l)
        if (mask[l])
            return true;
    return false;
#endif
}

// The table entries of every lane, head and tail; j holds each lane's index.
LANE_INLINE void lookup(VU j, VD& head, VD& tail)
{
    const VU at = j + j;
    // Two gathers, or a load of a head and its tail per lane: which is faster depends on the processor.
    // On some the gathers take a third of a kernel's time; on others the loads take a sixth more than
    // the gathers do. Both forms are compiled, and LaneKernels times them.
#if defined(__AVX512F__) && ORVEX_TABLE_GATHERS
    const __m512i index = __builtin_bit_cast(__m512i, at);
    // The masked form, with every lane on, because the plain one starts from an undefined register.
    const auto gather = [&](const double* from) {
        return __builtin_bit_cast(VD, _mm512_mask_i64gather_pd(_mm512_setzero_pd(), 0xFF, index, from, 8));
    };
    head = gather(KernelExp::Table);
    tail = gather(KernelExp::Table + 1);
#elif defined(__AVX512F__)
    const __m512i index = __builtin_bit_cast(__m512i, at);
    const auto entry = [](long long i) { return _mm_castpd_ps(_mm_loadu_pd(KernelExp::Table + i)); };
    // Lanes 0 to 3, then 4 to 7, as head, tail, head, tail, ...
    const auto entries = [&](__m128i low, __m128i high) {
        __m512 v = _mm512_zextps128_ps512(entry(_mm_cvtsi128_si64(low)));
        v = _mm512_insertf32x4(v, entry(_mm_extract_epi64(low, 1)), 1);
        v = _mm512_insertf32x4(v, entry(_mm_cvtsi128_si64(high)), 2);
        return _mm512_castps_pd(_mm512_insertf32x4(v, entry(_mm_extract_epi64(high, 1)), 3));
    };
    // The zero-masked extracts, with every element on, because the plain ones start from an undefined
    // register.
    const __m512d first = entries(_mm512_maskz_extracti32x4_epi32(0xF, index, 0),
                                  _mm512_maskz_extracti32x4_epi32(0xF, index, 1));
    const __m512d second = entries(_mm512_maskz_extracti32x4_epi32(0xF, index, 2),
                                   _mm512_maskz_extracti32x4_epi32(0xF, index, 3));
    head = __builtin_bit_cast(VD, _mm512_permutex2var_pd(first, _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14), second));
    tail = __builtin_bit_cast(VD, _mm512_permutex2var_pd(first, _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15), second));
#elif defined(__AVX2__)
    const __m256i index = __builtin_bit_cast(__m256i, at);
    const __m128i low = _mm256_castsi256_si128(index);
    const __m128i high = _mm256_extracti128_si256(index, 1);
    const auto entry = [](long long i) { return _mm_loadu_pd(KernelExp::Table + i); };
    const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(entry(_mm_cvtsi128_si64(low))),
                                              entry(_mm_cvtsi128_si64(high)), 1);
    const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(entry(_mm_extract_epi64(low, 1))),
                                             entry(_mm_extract_epi64(high, 1)), 1);
    head = __builtin_bit_cast(VD, _mm256_unpacklo_pd(even, odd));
    tail = __builtin_bit_cast(VD, _mm256_unpackhi_pd(even, odd));
#else
    for (int l = 0; l < Lanes; ++l) {
        head[l] = KernelExp::Table[at[l]];
        tail[l] = KernelExp::Table[at[l] + 1];
    }
#endif
}

// lookup() for the exponential's templates, melted into the weight loop as lookup() itself is.
struct TableLookup {
    LANE_INLINE void operator()(VU j, VD& head, VD& tail) const { lookup(j, head, tail); }
};

#if defined(__FMA__)
// a * b + c, rounded once.
LANE_INLINE VD fusedMultiplyAdd(VD a, VD b, VD c)
{
#if defined(__AVX512F__)
    return __builtin_bit_cast(VD, _mm512_fmadd_pd(__builtin_bit_cast(__m512d, a), __builtin_bit_cast(__m512d, b),
                                                  __builtin_bit_cast(__m512d, c)));
#else
    return __builtin_bit_cast(VD, _mm256_fmadd_pd(__builtin_bit_cast(__m256d, a), __builtin_bit_cast(__m256d, b),
                                                  __builtin_bit_cast(__m256d, c)));
#endif
}
#endif

// sum + difference², where the difference is a float's value. Its square has at most 48 significant
// bits and is exact in a double, so the fused multiply-add rounds as the product and the sum do.
LANE_INLINE VD addSquare(VD sum, VD difference)
{
#if defined(__FMA__)
    return fusedMultiplyAdd(difference, difference, sum);
#else
    return sum + difference * difference;
#endif
}

// The dividers are slow: a division per model vector and lane would cost a third of a kernel's time. With
// fused multiply-adds, a / b follows from `inverse`, 1 / b rounded once per group, and is still the
// correctly rounded quotient that the division gives (Markstein's theorem): the product q = a * inverse
// is within an ulp of the quotient, the residual a - q * b is exact, and q plus the residual times the
// inverse rounds to the quotient. That holds while nothing comes near the ends of the exponent range:
// `divisorsFit` checks b once per group, and every a must be 0 or between 2^-960 and 2^300.
LANE_INLINE VD quotient(VD a, VD b, VD inverse)
{
#if defined(__FMA__)
    const VD q = a * inverse;
    return fusedMultiplyAdd(fusedMultiplyAdd(-q, b, a), inverse, q);
#else
    (void)inverse;
    return a / b;
#endif
}

// Whether the divisors of every lane that counts lie between 2^-minus and 2^plus. By their bits, which
// order doubles that are not negative as their values do: a comparison of a subnormal total would
// count as arithmetic on it.
LANE_INLINE bool divisorsFit(VD b, VM ignored, int minus, int plus)
{
    const VU bits = __builtin_bit_cast(VU, b);
    const VM fit = (bits >= __builtin_bit_cast(VU, VD{} + __builtin_ldexp(1.0, -minus))) &
                   (bits <= __builtin_bit_cast(VU, VD{} + __builtin_ldexp(1.0, plus)));
    return all(fit | ignored);
}

// The weights y of the lanes that neither the short path serves nor underflow to 0: the underflow
// path's (on every lane at once) near and below the smallest normal number, and the scalar routine's
// for what is left (NaN). Out of line, so that the work it does not keep the weight loop's values out
// of registers. The lanes that do not need the underflow path compute it for an argument that does,
// so that none of them meets a subnormal number on the way.
__attribute__((noinline, cold)) VD slowLanes(VD y, VD x, VM done, VD d, VD width)
{
    const VM under = ~done & (x >= KernelExp::ZeroBelow) & (x <= -KernelExp::FastLimit);
    const VD tiny = KernelExp::underflowPath<VD, VU>(under ? x : VD{} - KernelExp::FastLimit,
                                                     TableLookup{});
    y = under ? tiny : y;
    const VM careful = ~(done | under);
    for (int l = 0; l < Lanes; ++l)
        if (careful[l])
            y[l] = KernelExp::exp(-d[l] / width[l]);
    return y;
}

// The weights exp(-d / width) of every lane, as KernelExp::exp gives them, `inverse` being 1 / width. A
// distance is 0 or at least 2^-298 (the square of the smallest float), and below 2^300 unless it is
// infinite, so with `exact` (widths between 2^-600 and 2^600) the quotients come from `quotient`. The
// short path serves the lanes it can; `plain` says whether it served every lane, whose weights are then
// normal numbers. Otherwise the weights that underflow become 0 (most weights of small penalty
// coefficients do). The rarer lanes near and below the smallest normal number, or whose quotient is
// not finite, go to slowLanes(), unless `settled()` has them: lanes whose totals are already so large
// that such a weight (below 2^-1021) counts as 0, which it then is here too.
template <class Settled>
LANE_INLINE VD weight(VD d, VD width, VD inverse, bool exact, bool& plain, Settled settled)
{
    const VD x = -(exact ? quotient(d, width, inverse) : d / width);
    const VD y = KernelExp::shortPath<VD, VU>(x, TableLookup{});
    const VD magnitude = __builtin_bit_cast(VD, __builtin_bit_cast(VU, x) & ~(VU{} + (1ull << 63)));
    const VM fast = magnitude < KernelExp::FastLimit;  // false for NaN
    plain = all(fast);
    if (__builtin_expect(plain, 1))
        return y;
    VM done = fast | (x < KernelExp::ZeroBelow);
    const VD w = fast ? y : VD{};
    if (__builtin_expect(all(done), 1))
        return w;
    done |= settled() & (x <= -KernelExp::FastLimit);
    return all(done) ? w : slowLanes(w, x, done, d, width);
}

// The float values of every lane as doubles (exact).
LANE_INLINE VD widen(VF v)
{
#if defined(__AVX512F__)
    // The masked form, with every lane on, because the plain one starts from an undefined register.
    return __builtin_bit_cast(VD, _mm512_mask_cvtps_pd(_mm512_setzero_pd(), 0xFF, __builtin_bit_cast(__m256, v)));
#elif defined(__AVX2__)
    return __builtin_bit_cast(VD, _mm256_cvtps_pd(__builtin_bit_cast(__m128, v)));
#else
    return __builtin_convertvector(v, VD);
#endif
}

// The doubles of every lane rounded to floats.
LANE_INLINE VF narrow(VD v)
{
#if defined(__AVX512F__)
    // The masked form, with every lane on, because the plain one starts from an undefined register.
    return __builtin_bit_cast(VF, _mm512_mask_cvtpd_ps(_mm256_setzero_ps(), 0xFF, __builtin_bit_cast(__m512d, v)));
#elif defined(__AVX2__)
    return __builtin_bit_cast(VF, _mm256_cvtpd_ps(__builtin_bit_cast(__m256d, v)));
#else
    return __builtin_convertvector(v, VF);
#endif
}

// Where `w` may be a subnormal number, the sums and quotients below take the exact roads around it:
// some processors finish each operation with a subnormal operand or result in microcode, a hundred
// times as slowly, and at small penalty coefficients most weights are that small.
constexpr double SmallestNormal = 0x1p-1022;

// The nonzero values below 2^-1022 (v is never negative; NaN does not count).
LANE_INLINE VM subnormal(VD v)
{
    return bitsOf(v) - 1 < bitsOf(VD{} + SmallestNormal) - 1;
}

// The double of integers below 2^52, without a conversion instruction (there is none for 64-bit
// integers below AVX-512DQ).
LANE_INLINE VD fromInteger(VU m)
{
    return __builtin_bit_cast(VD, m | bitsOf(VD{} + 0x1p52)) - 0x1p52;
}

// v * 2^64, exact, for v >= 0 (or NaN) below 2^900: a subnormal v from its bits (which count units of
// 2^-1074), the others by multiplying.
LANE_INLINE VD scaleUp(VD v)
{
    const VM small = bitsOf(v) < bitsOf(VD{} + SmallestNormal);
    return fromInteger(small ? bitsOf(v) : VU{}) * 0x1p-1010 + (small ? VD{} : v) * 0x1p64;
}

// total + w where a total or an addend is subnormal, as the addition rounds it, without computing with
// a subnormal number: in units scaled by 2^64 everything is normal, and the sum rounds there as it
// does unscaled, to 53 bits when it is at least 2^-1022 and not at all below (where it is a multiple
// of 2^-1074, as both terms are). Such a sum goes back by its bits.
__attribute__((noinline, cold)) VD addSmall(VD total, VD w)
{
    const VD scaled = scaleUp(total) + scaleUp(w);
    const VM normal = !(scaled < 0x1p-958);  // NaN too
    const VD small = normal ? VD{} : scaled;
    const VD unscaled = __builtin_bit_cast(VD, bitsOf(small * 0x1p1010 + 0x1p52) - bitsOf(VD{} + 0x1p52));
    const VD large = normal ? scaled : VD{};
    return normal ? large * 0x1p-64 : unscaled;
}

// total + w for a weight w (0, positive or NaN) and a total that is not negative. An addend below
// 2^-1022 (0 or subnormal) does not change a total of at least 2^-969: half an ulp of that total is
// 2^-1022 or more, so total + w rounds back to the total. Such addends are left out; others are added,
// by addSmall() where the total or they are subnormal (a case far from the model vectors met so far).
LANE_INLINE VD addTo(VD total, VD w)
{
    const VU wb = bitsOf(w);
    const VM same = (wb < bitsOf(VD{} + SmallestNormal)) & ((bitsOf(total) >= bitsOf(VD{} + 0x1p-969)) | (wb == 0));
    const VD addend = same ? VD{} : w;
    if (any(subnormal(total) | subnormal(addend)))
        return addSmall(total, addend);
    return total + addend;
}

// w / denominator for w >= 0, correctly rounded, or 0 where that quotient is below 2^-100 for certain
// (w below 2^-800, the denominator at least 2^-700), which gives the float 0 all the same. No step
// computes with a subnormal number: both terms are scaled up by 2^64 (which leaves the quotient as it
// is), and the quotients that are not 0 are normal numbers, as the denominators are at most 2^100.
LANE_INLINE VD exactQuotient(VD w, VD denominator)
{
    const VU bits = bitsOf(denominator);
    const VM zero = (bitsOf(w) < bitsOf(VD{} + 0x1p-800)) & (bits >= bitsOf(VD{} + 0x1p-700)) &
                    (bits <= bitsOf(VD{} + __builtin_inf()));
    return zero ? VD{} : scaleUp(zero ? VD{} : w) / scaleUp(zero ? VD{} + 1 : denominator);
}

// The factor f of a model vector in every lane, float(w / denominator), as `ratio` gives it.
struct Factor {
    VF f;        // 0 in the lanes of `small`
    VD q;        // the double quotient
    VM small;    // lanes whose float factor may be subnormal
    bool large;  // every q is at least 2^-99 (or NaN)
};

// Whether products of factors of at least 2^-99 with these values are normal floats (or 0, or not
// finite): values of 0 or at least 2^-26 in magnitude. |f * value| >= 2^-99 (1 - 2^-24) 2^-26 then.
template <int N>
LANE_INLINE bool valuesLarge(const float (&values)[N])
{
    bool large = true;
    for (int n = 0; n < N; ++n) {
        const unsigned bits = __builtin_bit_cast(unsigned, values[n]) & 0x7fffffffu;
        large = large && (bits == 0 || bits >= __builtin_bit_cast(unsigned, 0x1p-26f));
    }
    return large;
}

LANE_INLINE VD magnitude(VD v)
{
    return __builtin_bit_cast(VD, bitsOf(v) & ~(VU{} + (1ull << 63)));
}

// Whether the kernels' quotients are correctly rounded (they are with fused multiply-adds) or within
// two ulps.
#if defined(__FMA__)
constexpr bool QuotientsExact = true;
#else
constexpr bool QuotientsExact = false;
#endif

// float(w / denominator) of every lane, as the sequential code rounds it: the double quotient, then
// the float, `inverse` being 1 / denominator. A quotient of at most 2^-150 gives the float 0. Lanes
// whose quotient lies between that and 2^-125, where the float may be subnormal, are marked `small`
// and get 0: addProduct() takes care of them. `q` is the double quotient (0 for the float 0), rounded
// correctly where `exact` and QuotientsExact hold or `exact` does not, and within two ulps otherwise.
// With `exact` (denominators between 2^-700 and 2^100) the quotient comes from `quotient`, and weights
// below 2^-800, which give a quotient below 2^-100, are left out. Without it (a denominator so small
// that a subnormal weight counts, or 0) the quotients come from exactQuotient().
LANE_INLINE Factor ratio(VD w, VD inverse, VD denominator, bool exact)
{
    VD q;
    if (!exact) {
        q = exactQuotient(w, denominator);
    } else {
        const VM negligible = bitsOf(w) < bitsOf(VD{} + 0x1p-800);
        if (any(negligible))
            w = negligible ? VD{} : w;
#if defined(__FMA__)
        q = quotient(w, denominator, inverse);
#else
        q = w * inverse;
#endif
    }
    VM small = VM{};
    VD normal = q;
    const bool large = !any(q < 0x1p-99);
    if (!large) {
        // Where q is within two ulps, 2^-151 leaves a margin.
        q = q < (QuotientsExact || !exact ? 0x1p-150 : 0x1p-151) ? VD{} : q;
        small = (q > 0) & (q < 0x1p-125);
        normal = small ? VD{} : q;
    }
    if (QuotientsExact || !exact)
        return {narrow(normal), q, small, large};
    // Without fused multiply-adds: the product lies within two double ulps of the rounded quotient;
    // when the doubles three ulps below and above it round to the same float, so does the quotient,
    // rounding being monotonic. Only when they do not (the quotient is that close to a midpoint
    // between two floats, a rare case) or when w is not a finite number, it divides.
    // w is never negative, so neither is q: its bits count its ulps from 0. A q of 0 stays 0 rather
    // than becoming a subnormal neighbour; the others are at least 2^-125.
    const VM bits = __builtin_bit_cast(VM, normal);
    const VF below = narrow(__builtin_bit_cast(VD, bits == 0 ? VM{} : bits - 3));
    const VF above = narrow(__builtin_bit_cast(VD, bits == 0 ? VM{} : bits + 3));
    if (!all(__builtin_convertvector(below == above, VM)))
        return {narrow(normal == 0 ? VD{} : w / (normal == 0 ? VD{} + 1 : denominator)), q, small, large};
    return {below, q, small, large};
}

// For `sum` + f * value in floats: the lanes where the factor or the product may be subnormal (|f *
// value| is at most twice q * |value|), as `small`, and the bound q * |value| * 2^27 that the
// `plainFactor` of those lanes compares with the sum.
LANE_INLINE VM smallTerms(const Factor& factor, float value, VD& bound)
{
    bound = factor.q * (__builtin_fabs(static_cast<double>(value)) * 0x1p27);
    return factor.small | ((bound > 0) & (bound < 0x1p-98));
}

// The factor with which the sum adds up in floats where some lanes are `small`: 0 where the term does
// not change the sum, a float term below 2^-26 |sum| (a quarter of its ulp or less) leaving it as it is;
// `careful` gains the other small lanes, which need addProduct().
LANE_INLINE VF plainFactor(const Factor& factor, VF sum, VM small, VD bound, VM& careful)
{
    careful |= small & ~(bound < magnitude(widen(sum)));
    return __builtin_convertvector(small, VI) ? VF{} : factor.f;
}

// The float's value as a double, from its bits where it is subnormal (they count units of 2^-149).
LANE_INLINE VD exactWiden(VF v)
{
    const VI bits = __builtin_bit_cast(VI, v);
    const VI smallFloats = (bits & 0x7fffffff) < 0x00800000;
    const VM small = __builtin_convertvector(smallFloats, VM);
    const VD magnitude = __builtin_convertvector(bits & 0x7fffffff, VD) * 0x1p-149;
    const VD tiny = __builtin_convertvector(bits < 0, VM) ? -magnitude : magnitude;
    return small ? tiny : widen(smallFloats ? VF{} : v);
}

// The double v rounded to a float, as a double. Below 2^-126 the floats are the multiples of 2^-149,
// which is the ulp of the doubles from 2^-97 to 2^-96: adding 1.5 * 2^-97 rounds there (to even, as
// the conversion does), and taking it away again is exact.
LANE_INLINE VD roundToFloat(VD v)
{
    const VM small = (v > -0x1p-126) & (v < 0x1p-126);
    const VD grid = ((small ? v : VD{}) + 0x1.8p-97) - 0x1.8p-97;
    return small ? grid : widen(narrow(small ? VD{} + 1 : v));
}

// The float of a double that is one (or infinite or NaN), from its bits where it is subnormal.
LANE_INLINE VF exactNarrow(VD v)
{
    const VM small = (v > -0x1p-126) & (v < 0x1p-126);
    const VI bits = __builtin_convertvector(magnitude(small ? v : VD{}) * 0x1p149, VI) |
                    (__builtin_convertvector(__builtin_bit_cast(VM, v) < 0, VI) & int(0x80000000u));  // the sign
    return __builtin_convertvector(small, VI) ? __builtin_bit_cast(VF, bits) : narrow(small ? VD{} + 1 : v);
}

// The float factors float(w / denominator) of every lane, as doubles, from the q of `ratio`.
LANE_INLINE VD exactFactor(VD q, VD w, VD denominator, bool exact)
{
    return roundToFloat(QuotientsExact || !exact ? q : exactQuotient(w, denominator));
}

// sum + factor * value in floats, `factor` being a float's value (from exactFactor()), rounded as the
// float operations round it but without computing with a subnormal number: for the lanes where the
// factor, the product or the sum may be subnormal. The product of two floats is exact in a double; the
// sum of two floats, rounded to a double and then to a float, is rounded as the float addition rounds
// it (a double has more than twice the bits of a float plus two), and where it is subnormal it is
// exact.
LANE_INLINE VF addProduct(VF sum, VD factor, float value)
{
    const VD product = roundToFloat(factor * static_cast<double>(value));
    return exactNarrow(exactWiden(sum) + product);
}

// Whether some lane of the sums is subnormal, by their bits.
template <int K>
LANE_INLINE bool anySubnormal(const VF (&sums)[K])
{
    VI small = VI{};
    for (int k = 0; k < K; ++k)
        small |= (__builtin_bit_cast(VI, sums[k]) & 0x7fffffff) - 1 < 0x007fffff;
    return any(__builtin_convertvector(small, VM));
}

// Whether `ratio` may take the quotients of the denominators of every lane from their inverses; lanes
// whose denominator is 0 have no results.
LANE_INLINE bool ratiosExact(VD denominator)
{
    return divisorsFit(denominator, bitsOf(denominator) == 0, 700, 100);
}

// 1 / v for the quotients of `quotient`, which take it only where v is at least 2^-700: 1 stands in
// for a subnormal v (a total of weights far from every model vector).
LANE_INLINE VD reciprocal(VD v)
{
    return 1.0 / (subnormal(v) ? VD{} + 1 : v);
}

struct Weights {
    VD total;
    VD others;     // total without each lane's own model vector (error rows)
    VM widthZero;
    // The bits of each lane's smallest weight, as signed integers, which order weights as their values
    // do without a comparison of subnormal numbers (a NaN may count as small, never the reverse).
    VM least;
};

// Runs `each(i, d)` for the model vectors i = 0 to `vectors` - 1 in order, d being the squared
// distance of every lane's case from vector i. With `Inputs` above 0 the model has that many inputs
// and their loop unrolls; 0 reads the count from the model.
template <bool AnyDiscrete, int Inputs, class Each>
LANE_INLINE void distancesWith(const LaneModel& model, const LaneGroup& group, Each each)
{
    // Copies of the fields: the stores of `each` might alias them, so the compiler would read the
    // model again for every vector.
    const int vectors = model.vectors;
    const int inputs = Inputs > 0 ? Inputs : model.inputs;
    const float* const input = model.input;
    const unsigned char* const discrete = model.discrete;
    const float* const caseInputs = group.caseInputs;
    const double discreteDistance = 100.0 * model.penalty;
    for (int i = 0; i < vectors; ++i) {
        const float* const row = input + static_cast<long>(i) * inputs;
        VD sum = VD{};
        for (int j = 0; j < inputs; ++j) {
            const VD difference = widen(row[j] - load<VF>(caseInputs + j * Lanes));
            if (AnyDiscrete && discrete[j]) {
                const VD term = difference != 0 ? VD{} + discreteDistance : VD{};
                sum = sum + term * term;
            } else {
                sum = addSquare(sum, difference);
            }
        }
        each(i, sum);
    }
}

// The distances of `distancesWith`, from a loop of their own for models of up to eight inputs: the
// loop over a handful of inputs costs as much as their arithmetic.
template <bool AnyDiscrete, int Inputs = 1, class Each>
void distances(const LaneModel& model, const LaneGroup& group, Each each)
{
    if constexpr (Inputs > 8)
        distancesWith<AnyDiscrete, 0>(model, group, each);
    else if (model.inputs == Inputs)
        distancesWith<AnyDiscrete, Inputs>(model, group, each);
    else
        distances<AnyDiscrete, Inputs + 1>(model, group, each);
}

// Runs `step.template operator()<MaySelf>(i)` for the model vectors i = 0 to `vectors` - 1 in order,
// with MaySelf true only where i may be the own vector of a lane (`self`, or none without `WithSelf`).
// The lanes of a group are neighbouring rows, so the comparisons with their own vectors stay within a
// short stretch of the loop.
template <bool WithSelf, class Step>
LANE_INLINE void eachVector(int vectors, const int* self, Step step)
{
    int low = vectors;
    int high = -1;
    if (WithSelf)
        for (int l = 0; l < Lanes; ++l) {
            low = self[l] < low ? self[l] : low;
            high = self[l] > high ? self[l] : high;
        }
    int i = 0;
    for (; i < low; ++i)
        step.template operator()<false>(i);
    for (; i <= high; ++i)
        step.template operator()<true>(i);
    for (; i < vectors; ++i)
        step.template operator()<false>(i);
}

// Adds the weight w of model vector i to the totals; with `WithSelf`, `others` leaves out each lane's
// own vector, which may be i only with MaySelf. Plain additions while no weight and no total is
// subnormal (`smallTotals` says whether a total is; with `normal` every w is a normal number), addTo()
// otherwise.
template <bool WithSelf, bool MaySelf>
LANE_INLINE void addWeight(VD w, bool normal, int i, VM self, VD& total, VD& others, bool& smallTotals)
{
    if (__builtin_expect(smallTotals || (!normal && any(subnormal(w))), 0)) {
        total = addTo(total, w);
        if (WithSelf)
            others = MaySelf ? (self == i ? others : addTo(others, w)) : addTo(others, w);
        smallTotals = any(subnormal(total) | (WithSelf ? subnormal(others) : VM{}));
        return;
    }
    total = total + w;
    if (!WithSelf)
        return;
    if (MaySelf)
        others = self == i ? others : others + w;
    else
        others = others + w;
}

// Distances from every usable model vector to each lane's case, the kernel widths, the weights (into
// group.work) and their totals. The distances go into group.work first and become weights in a second
// loop, even where the width is known beforehand: the exponential is a long chain of dependent steps,
// and the processor overlaps more model vectors in two short loops than in one long one.
template <bool AnyDiscrete, bool WithSelf>
Weights weighWith(const LaneModel& model, const LaneGroup& group)
{
    const int vectors = model.vectors;
    const double p = model.penalty;
    double* const work = group.work;
    VM self = VM{} - 1;
    if (WithSelf)
        for (int l = 0; l < Lanes; ++l)
            self[l] = group.self[l];
    VD total = VD{};
    VD others = VD{};

    VD width = VD{} + p;
    if (model.width == LaneModel::Static) {
        if (!(p > 0 && p <= __DBL_MAX__))
            return {total, others, VM{} - 1, VM{}};
        distances<AnyDiscrete>(model, group, [&](int i, VD d) { store(work + i * Lanes, d); });
    } else {
        VD nearest = VD{} + 1000.0 * p;
        VD distanceSum = VD{};
        distances<AnyDiscrete>(model, group, [&](int i, VD d) {
            store(work + i * Lanes, d);
            nearest = ((d > 0) & (d < nearest)) ? d : nearest;
            distanceSum = distanceSum + d;
        });
        if (model.width == LaneModel::Dynamic) {
            width = vectors < 2 ? VD{} : distanceSum * (2.0 * p * p / (vectors - 1));
        } else {
            for (int l = 0; l < Lanes; ++l)
                width[l] = p * __builtin_sqrt(nearest[l]);
        }
    }
    // Only a finite width above 0 weighs: as for 0, nothing is computed for a negative, an infinite or
    // an undefined one.
    const VM widthZero = ~((width > 0) & (width <= __DBL_MAX__));
    if (all(widthZero))
        return {total, others, widthZero, VM{}};
    // Lanes without a width have no results: 1 keeps them off the slow paths.
    width = widthZero ? VD{} + 1 : width;
    const VD inverse = 1.0 / width;
    const bool exact = divisorsFit(width, VM{}, 600, 600);
    bool smallTotals = false;
    VM least = VM{} + __LONG_LONG_MAX__;
    // Lanes whose totals (each one, with `WithSelf`) are at least 2^-600, by their bits as they may be
    // subnormal: a weight below 2^-1021 then leaves them as they are and, as they only grow, its
    // quotients end below 2^-421, which give the float factor 0 as a weight of 0 does.
    const auto settled = [&] {
        const VU least = bitsOf(WithSelf ? (bitsOf(others) < bitsOf(total) ? others : total) : total);
        return __builtin_bit_cast(VM, least >= bitsOf(VD{} + 0x1p-600));
    };
    eachVector<WithSelf>(vectors, group.self, [&]<bool MaySelf>(int i) LANE_INLINE_LAMBDA {
        bool normal;
        const VD w = weight(load<VD>(work + i * Lanes), width, inverse, exact, normal, settled);
        store(work + i * Lanes, w);
        const VM bits = __builtin_bit_cast(VM, w);
        least = bits < least ? bits : least;
        addWeight<WithSelf, MaySelf>(w, normal, i, self, total, others, smallTotals);
    });
    return {total, others, widthZero, least};
}

template <bool WithSelf>
Weights weigh(const LaneModel& model, const LaneGroup& group)
{
    bool anyDiscrete = false;
    for (int j = 0; j < model.inputs; ++j)
        anyDiscrete = anyDiscrete || model.discrete[j] != 0;
    return anyDiscrete ? weighWith<true, WithSelf>(model, group) : weighWith<false, WithSelf>(model, group);
}

// How the values of the model vectors, `count` in each of `sets`, are: `large` where all are 0 or at
// least 2^-26 in magnitude, so that their products with float factors of at least 2^-99 are normal
// floats (as valuesLarge() has it), `finite` where none is infinite or NaN, so that a factor of 0 leaves
// every sum as it is (the sums are never -0: they start at +0).
struct Values {
    bool large;
    bool finite;
};

LANE_INLINE Values valuesOf(const float* const* values, int sets, long count)
{
    unsigned small = 0;
    unsigned notFinite = 0;
    const unsigned bound = __builtin_bit_cast(unsigned, 0x1p-26f);
    for (int set = 0; set < sets; ++set)
        for (long n = 0; n < count; ++n) {
            const unsigned bits = __builtin_bit_cast(unsigned, values[set][n]) & 0x7fffffffu;
            small |= bits - 1 < bound - 1;
            notFinite |= bits >= 0x7f800000u;
        }
    return {small == 0, notFinite == 0};
}

// The bounds on a model vector's weights, in every lane, under which predictOutputs() and errorOutputs()
// need no check of their own per vector. Where the denominators fit `quotient` (ratiosExact()):
// - `plain`: 2^-99 times the larger denominator, with large values. Every quotient of a weight at
//   least that is at least 2^-99 (rounding is monotonic), its float factor normal, and so are the
//   products. Otherwise more than any weight.
// - `zero`: 2^-152 times the smaller denominator, with finite values (`skip`). Every quotient of a
//   weight at most that is below 2^-151 even within two ulps, so its factor is 0 and the model vector
//   adds nothing: at small penalty coefficients most weights are 0.
// Weights compare with them by their bits: they may be subnormal, and a comparison of doubles would
// count as arithmetic on them. So one or two comparisons per model vector tell whether every lane is
// plain or adds nothing, where the per-vector checks of ratio() and valuesLarge() would cost a third of
// the time.
// - `small`: 2^-99 times the larger denominator, whatever the values; `spanTotal` and `spanOthers`:
//   the larger denominator over each, so that the quotients of weights below `small` are below 2^-99
//   times them (steadyFrom() takes it from there).
struct Bounds {
    VM plain;  // as signed integers (a NaN with its sign bit set is below)
    VU zero;   // as unsigned ones (that NaN is above)
    bool skip;
    VM small;  // as plain
    VD spanTotal;
    VD spanOthers;
};

LANE_INLINE Bounds boundsOf(VD total, VD others, Values values)
{
    if (!ratiosExact(total) || !ratiosExact(others))
        return {VM{} + __LONG_LONG_MAX__, VU{}, false, VM{}, VD{}, VD{}};
    const VM t = __builtin_bit_cast(VM, total);
    const VM o = __builtin_bit_cast(VM, others);
    const VD larger = __builtin_bit_cast(VD, t > o ? t : o);
    const VM small = __builtin_bit_cast(VM, larger * 0x1p-99);
    // Lanes whose denominator is 0 have no results: 1 keeps the division away from it.
    return {values.large ? small : VM{} + __LONG_LONG_MAX__,
            bitsOf(__builtin_bit_cast(VD, t < o ? t : o) * 0x1p-152), values.finite, small,
            larger / (t == 0 ? VD{} + 1 : total), larger / (o == 0 ? VD{} + 1 : others)};
}

// The magnitude, as the bits of a float, from which a float sum takes no change from the term of a
// weight below the `small` bound, in every lane: the weight's quotient is below 2^-99 `span` and the value
// it multiplies at most `largest` (the largest magnitude of its column), so that the term is at most
// 2^-98 span largest + 2^-149, which is less than half an ulp of any sum at least 2^25 times that (half
// an ulp of s exceeds 2^-25 |s|). The term can then be left out, where working it out exactly would
// take the careful path: at small penalty coefficients many weights lie between the bounds.
LANE_INLINE VI steadyFrom(VD span, float largest)
{
    const VD least = span * (0x1p-73 * static_cast<double>(largest)) + 0x1p-124;
    return __builtin_bit_cast(VI, narrow(least < __FLT_MAX__ ? least : VD{} + __FLT_MAX__));
}

// The lanes where the magnitude of every sum is at least its steadyFrom() bound, by the bits (a sum may
// be subnormal; a NaN or infinite sum stays as it is too).
template <int N>
LANE_INLINE VM steadySums(VF* const (&sums)[N], const VI (&steady)[N])
{
    VI lanes = VI{} - 1;
    for (int n = 0; n < N; ++n)
        lanes &= (__builtin_bit_cast(VI, *sums[n]) & 0x7fffffff) >= steady[n];
    return __builtin_convertvector(lanes, VM);
}

// How a model vector's weights `w` go into the sums of predictOutputs() and errorOutputs(): `Plain`,
// by the plain step with `w` as it comes back (0 in the lanes that add nothing: under the zero bound,
// or between the bounds where every sum is steady); `Skip`, not at all (no lane adds anything);
// `Careful`, lane by lane. One or two comparisons by the bits decide it for most model vectors.
enum class StepKind { Plain, Skip, Careful };

template <int N>
LANE_INLINE StepKind stepFor(VD& w, const Bounds& bound, bool smallSums, VF* const (&sums)[N], const VI (&steady)[N])
{
    const VM plainLanes = __builtin_bit_cast(VM, w) >= bound.plain;
    if (__builtin_expect(!smallSums && all(plainLanes), 1))
        return StepKind::Plain;
    if (!bound.skip)
        return StepKind::Careful;
    const VM zeroLanes = bitsOf(w) <= bound.zero;
    if (all(zeroLanes))
        return StepKind::Skip;
    const VM smallLanes = __builtin_bit_cast(VM, w) < bound.small;
    if (smallSums || !all(plainLanes | zeroLanes | (smallLanes & steadySums(sums, steady))))
        return StepKind::Careful;
    w = plainLanes ? w : VD{};
    return StepKind::Plain;
}

// Whether the weights of every model vector are at least the plain bound, from Weights::least: the
// plain loops below then serve the whole group.
LANE_INLINE bool plainRun(VM least, const Bounds& bounds)
{
    return all(least >= bounds.plain);
}

// float(w / denominator) of every lane for the plain loops, where it is at least 2^-99 and denominator
// fits `quotient`: what ratio() gives there, without its checks.
LANE_INLINE VF plainRatio(VD w, VD inverse, VD denominator)
{
#if defined(__FMA__)
    return narrow(quotient(w, denominator, inverse));
#else
    // As in ratio().
    const VM bits = __builtin_bit_cast(VM, w * inverse);
    const VF below = narrow(__builtin_bit_cast(VD, bits == 0 ? VM{} : bits - 3));
    const VF above = narrow(__builtin_bit_cast(VD, bits == 0 ? VM{} : bits + 3));
    if (!all(__builtin_convertvector(below == above, VM)))
        return narrow(w / denominator);
    return below;
#endif
}

// predictOutputs() for a group of plainRun().
template <int K, bool Errors>
void plainPredictOutputs(const LaneModel& model, const LaneGroup& group, VD total, int first)
{
    const VD inverse = 1.0 / total;
    VF outputs[K] = {};
    VF filtration[K] = {};
    VF verification[K] = {};
    for (int i = 0; i < model.vectors; ++i) {
        const VF f = plainRatio(load<VD>(group.work + i * Lanes), inverse, total);
        const long at = static_cast<long>(i) * model.outputs + first;
        for (int k = 0; k < K; ++k)
            outputs[k] = outputs[k] + f * model.output[at + k];
        if (Errors)
            for (int k = 0; k < K; ++k) {
                filtration[k] = filtration[k] + f * model.filtrationErrors[at + k];
                verification[k] = verification[k] + f * model.verificationErrors[at + k];
            }
    }
    for (int k = 0; k < K; ++k) {
        store(group.first + (first + k) * Lanes, outputs[k]);
        if (Errors) {
            store(group.second + (first + k) * Lanes, filtration[k]);
            store(group.third + (first + k) * Lanes, verification[k]);
        }
    }
}

// errorOutputs() for a group of plainRun().
template <int K, bool Filtration>
void plainErrorOutputs(const LaneModel& model, const LaneGroup& group, const Weights& weights, int first)
{
    VI self;
    for (int l = 0; l < Lanes; ++l)
        self[l] = group.self[l];
    const VD inverseTotal = 1.0 / weights.total;
    const VD inverseOthers = 1.0 / weights.others;
    VF filtration[K] = {};
    VF verification[K] = {};
    eachVector<true>(model.vectors, group.self, [&]<bool MaySelf>(int i) LANE_INLINE_LAMBDA {
        const VD w = load<VD>(group.work + i * Lanes);
        const long at = static_cast<long>(i) * model.outputs + first;
        if (Filtration) {
            const VF f = plainRatio(w, inverseTotal, weights.total);
            for (int k = 0; k < K; ++k)
                filtration[k] = filtration[k] + f * model.output[at + k];
        }
        const VF g = plainRatio(w, inverseOthers, weights.others);
        for (int k = 0; k < K; ++k) {
            const VF sum = verification[k] + g * model.output[at + k];
            if (MaySelf)
                verification[k] = self == i ? verification[k] : sum;
            else
                verification[k] = sum;
        }
    });
    for (int k = 0; k < K; ++k) {
        VF own;
        for (int l = 0; l < Lanes; ++l)
            own[l] = model.output[static_cast<long>(group.self[l]) * model.outputs + first + k];
        if (Filtration)
            store(group.first + (first + k) * Lanes, filtration[k] - own);
        store(group.second + (first + k) * Lanes, verification[k] - own);
    }
}

// The outputs `first` to `first + K - 1` of every lane's prediction and, with `Errors`, of its local
// error estimates: sums of float(weight / total) times the model vectors' values, in model order.
template <int K, bool Errors>
void predictOutputs(const LaneModel& model, const LaneGroup& group, VD total, const Bounds& bound, int first)
{
    const VD inverse = reciprocal(total);
    const bool exact = ratiosExact(total);
    VF outputs[K] = {};
    VF filtration[K] = {};
    VF verification[K] = {};
    constexpr int Sums = Errors ? 3 * K : K;
    VF* sums[Sums];
    VI steady[Sums];
    for (int k = 0; k < K; ++k) {
        sums[k] = &outputs[k];
        steady[k] = steadyFrom(bound.spanTotal, model.largest[first + k]);
        if (Errors) {
            sums[K + k] = &filtration[k];
            steady[K + k] = steadyFrom(bound.spanTotal, model.largest[model.outputs + first + k]);
            sums[2 * K + k] = &verification[k];
            steady[2 * K + k] = steadyFrom(bound.spanTotal, model.largest[2 * model.outputs + first + k]);
        }
    }
    // Set while a sum may be subnormal: the next term is added by addProduct() too.
    bool smallSums = false;
    for (int i = 0; i < model.vectors; ++i) {
        const VD w = load<VD>(group.work + i * Lanes);
        const long at = static_cast<long>(i) * model.outputs + first;
        const auto plainStep = [&](VD weight) {
            const VF f = plainRatio(weight, inverse, total);
            for (int k = 0; k < K; ++k)
                outputs[k] = outputs[k] + f * model.output[at + k];
            if (Errors)
                for (int k = 0; k < K; ++k) {
                    filtration[k] = filtration[k] + f * model.filtrationErrors[at + k];
                    verification[k] = verification[k] + f * model.verificationErrors[at + k];
                }
        };
        VD stepWeights = w;
        const StepKind step = stepFor(stepWeights, bound, smallSums, sums, steady);
        if (step == StepKind::Skip)
            continue;
        if (step == StepKind::Plain) {
            plainStep(stepWeights);
            continue;
        }
        const Factor factor = ratio(w, inverse, total, exact);
        if (__builtin_expect(!smallSums, 1)) {
            // The values of the model vector that the factor multiplies: its outputs and, with local
            // errors, its filtration and verification errors.
            constexpr int N = Sums;
            float values[N];
            for (int k = 0; k < K; ++k) {
                values[k] = model.output[at + k];
                if (Errors) {
                    values[K + k] = model.filtrationErrors[at + k];
                    values[2 * K + k] = model.verificationErrors[at + k];
                }
            }
            if (__builtin_expect(factor.large && valuesLarge(values), 1)) {
                for (int n = 0; n < N; ++n)
                    *sums[n] = *sums[n] + factor.f * values[n];
                continue;
            }
            VD bounds[N];
            VM small[N];
            VM anySmall = VM{};
            for (int n = 0; n < N; ++n)
                anySmall |= small[n] = smallTerms(factor, values[n], bounds[n]);
            if (__builtin_expect(!any(anySmall), 1)) {
                for (int n = 0; n < N; ++n)
                    *sums[n] = *sums[n] + factor.f * values[n];
                continue;
            }
            VM careful = VM{};
            VF f[N];
            for (int n = 0; n < N; ++n)
                f[n] = plainFactor(factor, *sums[n], small[n], bounds[n], careful);
            if (!any(careful)) {
                for (int n = 0; n < N; ++n)
                    *sums[n] = *sums[n] + f[n] * values[n];
                continue;
            }
        }
        const VD exactF = exactFactor(factor.q, w, total, exact);
        for (int k = 0; k < K; ++k) {
            outputs[k] = addProduct(outputs[k], exactF, model.output[at + k]);
            if (Errors) {
                filtration[k] = addProduct(filtration[k], exactF, model.filtrationErrors[at + k]);
                verification[k] = addProduct(verification[k], exactF, model.verificationErrors[at + k]);
            }
        }
        smallSums = anySubnormal(outputs) || (Errors && (anySubnormal(filtration) || anySubnormal(verification)));
    }
    for (int k = 0; k < K; ++k) {
        store(group.first + (first + k) * Lanes, outputs[k]);
        if (Errors) {
            store(group.second + (first + k) * Lanes, filtration[k]);
            store(group.third + (first + k) * Lanes, verification[k]);
        }
    }
}

// The errors `first` to `first + K - 1` of every lane's model vector: the filtration error (all model
// vectors, weights over the total) with `Filtration`, and the verification error (the others, weights
// over their own total), each minus the vector's own output.
template <int K, bool Filtration>
void errorOutputs(const LaneModel& model, const LaneGroup& group, const Weights& weights, const Bounds& bound, int first)
{
    VI self;
    for (int l = 0; l < Lanes; ++l)
        self[l] = group.self[l];
    const VD inverseTotal = reciprocal(weights.total);
    const VD inverseOthers = reciprocal(weights.others);
    const bool exactTotal = ratiosExact(weights.total);
    const bool exactOthers = ratiosExact(weights.others);
    VF filtration[K] = {};
    VF verification[K] = {};
    constexpr int Sums = Filtration ? 2 * K : K;
    VF* sums[Sums];
    VI steady[Sums];
    for (int k = 0; k < K; ++k) {
        sums[k] = &verification[k];
        steady[k] = steadyFrom(bound.spanOthers, model.largest[first + k]);
        if (Filtration) {
            sums[K + k] = &filtration[k];
            steady[K + k] = steadyFrom(bound.spanTotal, model.largest[first + k]);
        }
    }
    bool smallSums = false;  // as in predictOutputs()
    eachVector<true>(model.vectors, group.self, [&]<bool MaySelf>(int i) LANE_INLINE_LAMBDA {
        const VD w = load<VD>(group.work + i * Lanes);
        const long at = static_cast<long>(i) * model.outputs + first;
        const auto plainStep = [&](VD weight) {
            if (Filtration) {
                const VF f = plainRatio(weight, inverseTotal, weights.total);
                for (int k = 0; k < K; ++k)
                    filtration[k] = filtration[k] + f * model.output[at + k];
            }
            const VF g = plainRatio(weight, inverseOthers, weights.others);
            for (int k = 0; k < K; ++k) {
                const VF sum = verification[k] + g * model.output[at + k];
                if (MaySelf)
                    verification[k] = self == i ? verification[k] : sum;
                else
                    verification[k] = sum;
            }
        };
        VD stepWeights = w;
        const StepKind step = stepFor(stepWeights, bound, smallSums, sums, steady);
        if (step == StepKind::Skip)
            return;
        if (step == StepKind::Plain) {
            plainStep(stepWeights);
            return;
        }
        const Factor factor = Filtration ? ratio(w, inverseTotal, weights.total, exactTotal) : Factor{{}, {}, {}, true};
        const Factor others = ratio(w, inverseOthers, weights.others, exactOthers);
        float values[K];
        for (int k = 0; k < K; ++k)
            values[k] = model.output[at + k];
        if (__builtin_expect(!smallSums && (!Filtration || factor.large) && others.large && valuesLarge(values), 1)) {
            if (Filtration)
                for (int k = 0; k < K; ++k)
                    filtration[k] = filtration[k] + factor.f * values[k];
            for (int k = 0; k < K; ++k) {
                const VF sum = verification[k] + others.f * values[k];
                if (MaySelf)
                    verification[k] = self == i ? verification[k] : sum;
                else
                    verification[k] = sum;
            }
            return;
        }
        if (!smallSums) {
            VD bounds[K], boundsOthers[K];
            VM small[K], smallOthers[K];
            VM anySmall = VM{};
            for (int k = 0; k < K; ++k) {
                if (Filtration)
                    anySmall |= small[k] = smallTerms(factor, model.output[at + k], bounds[k]);
                anySmall |= smallOthers[k] = smallTerms(others, model.output[at + k], boundsOthers[k]);
            }
            if (MaySelf)  // the own vector's term is left out
                anySmall &= __builtin_convertvector(self != i, VM);
            VF f[K], g[K];
            VM careful = VM{};
            const bool plain = !any(anySmall);
            for (int k = 0; k < K; ++k) {
                if (Filtration)
                    f[k] = plain ? factor.f : plainFactor(factor, filtration[k], small[k], bounds[k], careful);
                g[k] = plain ? others.f : plainFactor(others, verification[k], smallOthers[k], boundsOthers[k], careful);
            }
            if (MaySelf)
                careful &= __builtin_convertvector(self != i, VM);
            if (__builtin_expect(!any(careful), 1)) {
                if (Filtration)
                    for (int k = 0; k < K; ++k)
                        filtration[k] = filtration[k] + f[k] * model.output[at + k];
                for (int k = 0; k < K; ++k) {
                    const VF sum = verification[k] + g[k] * model.output[at + k];
                    if (MaySelf)
                        verification[k] = self == i ? verification[k] : sum;
                    else
                        verification[k] = sum;
                }
                return;
            }
        }
        const VD exactF = Filtration ? exactFactor(factor.q, w, weights.total, exactTotal) : VD{};
        const VD exactG = exactFactor(others.q, w, weights.others, exactOthers);
        for (int k = 0; k < K; ++k) {
            if (Filtration)
                filtration[k] = addProduct(filtration[k], exactF, model.output[at + k]);
            const VF sum = addProduct(verification[k], exactG, model.output[at + k]);
            if (MaySelf)
                verification[k] = self == i ? verification[k] : sum;
            else
                verification[k] = sum;
        }
        smallSums = anySubnormal(verification) || (Filtration && anySubnormal(filtration));
    });
    for (int k = 0; k < K; ++k) {
        VF own;
        for (int l = 0; l < Lanes; ++l)
            own[l] = model.output[static_cast<long>(group.self[l]) * model.outputs + first + k];
        if (Filtration)
            store(group.first + (first + k) * Lanes, filtration[k] - own);
        store(group.second + (first + k) * Lanes, verification[k] - own);
    }
}

// Runs `chunk.template operator()<K>(first)` over the outputs, four at a time, so that the sums of a
// chunk stay in registers.
template <class Chunk>
void byChunks(int outputs, Chunk chunk)
{
    for (int first = 0; first < outputs;) {
        switch (outputs - first) {
        case 1:
            chunk.template operator()<1>(first);
            return;
        case 2:
            chunk.template operator()<2>(first);
            return;
        case 3:
            chunk.template operator()<3>(first);
            return;
        default:
            chunk.template operator()<4>(first);
            first += 4;
        }
    }
}

void setCodes(const LaneGroup& group, const Weights& weights, bool withNeighbours)
{
    for (int l = 0; l < Lanes; ++l) {
        if (weights.widthZero[l])
            group.codes[l] = LaneWidthZero;
        else if (bitsOf(weights.total)[l] == 0)  // by the bits, as the total may be subnormal
            group.codes[l] = LaneNoWeight;
        else if (withNeighbours && bitsOf(weights.others)[l] == 0)
            group.codes[l] = LaneNoNeighbour;
        else
            group.codes[l] = LaneDone;
    }
}

void predict(const LaneModel& model, const LaneGroup& group)
{
    const Weights weights = weigh<false>(model, group);
    setCodes(group, weights, false);
    if (all(weights.widthZero))
        return;
    const float* const values[] = {model.output, model.filtrationErrors, model.verificationErrors};
    const Bounds bound = boundsOf(weights.total, weights.total,
                                  valuesOf(values, model.filtrationErrors ? 3 : 1, static_cast<long>(model.vectors) * model.outputs));
    if (plainRun(weights.least, bound)) {
        if (model.filtrationErrors)
            byChunks(model.outputs, [&]<int K>(int first) { plainPredictOutputs<K, true>(model, group, weights.total, first); });
        else
            byChunks(model.outputs, [&]<int K>(int first) { plainPredictOutputs<K, false>(model, group, weights.total, first); });
        return;
    }
    if (model.filtrationErrors)
        byChunks(model.outputs, [&]<int K>(int first) { predictOutputs<K, true>(model, group, weights.total, bound, first); });
    else
        byChunks(model.outputs, [&]<int K>(int first) { predictOutputs<K, false>(model, group, weights.total, bound, first); });
}

void errorRows(const LaneModel& model, const LaneGroup& group)
{
    const Weights weights = weigh<true>(model, group);
    setCodes(group, weights, true);
    if (all(weights.widthZero))
        return;
    const float* const values[] = {model.output};
    const Bounds bound = boundsOf(weights.total, weights.others, valuesOf(values, 1, static_cast<long>(model.vectors) * model.outputs));
    if (plainRun(weights.least, bound)) {
        if (group.withFiltration)
            byChunks(model.outputs, [&]<int K>(int first) { plainErrorOutputs<K, true>(model, group, weights, first); });
        else
            byChunks(model.outputs, [&]<int K>(int first) { plainErrorOutputs<K, false>(model, group, weights, first); });
        return;
    }
    if (group.withFiltration)
        byChunks(model.outputs, [&]<int K>(int first) { errorOutputs<K, true>(model, group, weights, bound, first); });
    else
        byChunks(model.outputs, [&]<int K>(int first) { errorOutputs<K, false>(model, group, weights, bound, first); });
}

}  // namespace

extern const LaneKernels ORVEX_LANE_KERNELS;
const LaneKernels ORVEX_LANE_KERNELS = {ORVEX_LANE_NAME, Lanes, predict, errorRows};
