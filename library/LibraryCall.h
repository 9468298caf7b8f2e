// Inside the library only: what every export shares.
#pragma once

#include "orvexdll.h"

#include <cmath>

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

// The thread counts the batch exports take: 0 for every core, or up to this many. More threads than
// that would only ask the system for resources it may refuse, which the OpenMP runtime answers by
// ending the process.
inline constexpr int MostThreads = 1024;

inline bool isThreadCount(int threads)
{
    return threads >= 0 && threads <= MostThreads;
}

// A penalty coefficient the kernel can use: a finite number above 0. An infinite one makes the
// dynamic kernel width 0 times infinity, which is no number.
inline bool isPenalty(float p)
{
    return p > 0 && std::isfinite(p);
}
