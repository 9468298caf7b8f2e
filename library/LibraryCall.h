// Inside the library only: what every export shares.
#pragma once

#include "orvexdll.h"

#include "engine/EcaModel.h"

// Runs the body of an export and answers its code. Nothing may unwind into a C caller: memory or
// threads that the system refuses (std::bad_alloc, std::system_error) become OV_E_OUT_OF_MEMORY.
template <class Body>
int guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return OV_E_OUT_OF_MEMORY;
    }
}

// The thread counts the batch exports take: 0 for every core, or up to this many. More would only
// cost memory: every thread keeps work arrays as long as the model, and a processor with more cores
// than this is yet to be seen.
inline constexpr int MostThreads = 1024;

inline bool isThreadCount(int threads)
{
    return threads >= 0 && threads <= MostThreads;
}

// A penalty coefficient the engine can weigh with: a finite number above 0. An infinite one would
// make the dynamic kernel width 0 times infinity, which is no number.
inline bool isPenalty(float p)
{
    return EcaModel::isPenaltyCoefficient(p);
}
