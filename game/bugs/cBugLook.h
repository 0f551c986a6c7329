// cBugLook: what a bug shows besides its model: the side ring and glow, the shadow, the caption and the
// alert.
#pragma once

#include "base/cString.h"

#include <cstdint>

// The bug's tick advances these numbers; whoever draws the bug reads them. The ring eases toward its
// target size (the health left) and the glow is drawn around it; the caption fades in and out over its
// duration after a delay; the alert (a warning text and a spinning icon) runs its own timer.
class cBugLook
{
public:
    static constexpr float kRingSize = 15.0f;
    static constexpr float kAlertSeconds = 10.0f;
    static constexpr float kFullAlpha = 207.0f;

    void SetSide(int side);
    void AdvanceRing(float seconds);

    // The caption: shown after the delay for the duration; wait: seconds the bug stands once it has shown
    // for a second (0: none).
    void StartLabel(const cString& text, uint32_t colour, float duration, float delay, float wait);
    bool HasLabel() const { return labelDuration > 0.0f; }
    void ClearLabel();
    // The wait to begin now, or 0.
    float AdvanceLabel(float seconds);

    void StartAlert(const cString& text, uint32_t colour, float seconds);
    // The icon shrinks from far out onto the bug (4 radii) while it fades in over 1.5 s, stays, and fades
    // out over its last 2 s; held, the timer stops at 3 s so that the alert stays.
    void AdvanceAlert(float seconds, float radius, bool held);

    uint32_t ringColour = 0xff4040ff;
    uint32_t glowColour = 0xff8080ff;
    float ringSize = kRingSize;
    float ringTarget = kRingSize;
    float glowSize = 3.0f * kRingSize;
    bool ringShown = false;

    float shadowSize = 3.0f;
    bool shadowShown = true;

    cString labelText;
    uint32_t labelColour = 0xa0c0ff;
    float labelElapsed = 0.0f;
    float labelDuration = 0.0f;
    float labelWait = 0.0f;
    float labelAlpha = 0.0f;
    bool labelShown = false;

    cString alertText;
    uint32_t alertColour = 0;
    float alertTimer = 0.0f;
    float alertIconSize = 0.0f;
    float alertIconAngle = 0.0f;
    float alertAlpha = 0.0f;
    bool alertShown = false;
};
