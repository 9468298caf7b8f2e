#pragma once

#include "MissingValue.h"

// The two transforms between the user's units and normalized units, with a variable's offset and
// scale, in float arithmetic. MISSING_VALUE passes through both unchanged, and a scale of 0 only
// shifts, so that offset 0 and scale 0 leave every value as it is. The model, its prediction set
// and the orvex32 library all transform through these two, so that they round alike.
inline float normalizedValue(float value, float offset, float scale)
{
    if (isMissing(value))
        return value;
    value = value - offset;
    if (scale != 0)
        value = value / scale;
    return value;
}

inline float denormalizedValue(float value, float offset, float scale)
{
    if (isMissing(value))
        return value;
    if (scale != 0)
        value = value * scale;
    return value + offset;
}
