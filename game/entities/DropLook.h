// DropLook: how a nectar drop or an essence mote looks as it appears: growing, spinning, its glow pulsing.
#pragma once

#include <cmath>

// The drop grows toward its full size (fast at first), its sprite turns by half a turn a second and its
// glow a quarter turn the other way; the glow's size pulses with the glow's angle.
struct DropLook
{
    float size = 0.0f;
    float dropAngle = 0.0f;
    float glowAngle = 0.0f;

    void Advance(float targetSize, float step)
    {
        constexpr float kPi = 3.14159265358979f;
        if (size < targetSize)
            size += (targetSize - size) * 2.0f * step;
        dropAngle += kPi * step;
        glowAngle -= kPi * 0.5f * step;
    }
    float GlowSize() const { return size * 0.5f * std::sin(glowAngle) + size * 1.5f; }
};
