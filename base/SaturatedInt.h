// SaturatedInt: a script's number as a 32-bit integer, safe for any value a file can hold.
#pragma once

#include <cstdint>

// Truncates toward zero like a cast, but a value beyond the range gives its nearest end and NaN gives 0:
// a cast of those is undefined, and scripts and saved files can hold any number.
inline int32_t SaturatedInt32(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(value);
}
