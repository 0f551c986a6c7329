// cBugLook: the timers and sizes of a bug's ring, caption and alert.
#include "game/bugs/cBugLook.h"

#include <algorithm>

namespace
{
constexpr float kPi = 3.14159265358979f;
}

void cBugLook::SetSide(int side)
{
    // Side 1 takes one pair of colours; any other side, 0 included, takes the pair the fields
    // start with.
    ringColour = side == 1 ? 0xffff4040 : 0xff4040ff;
    glowColour = side == 1 ? 0xffff8080 : 0xff8080ff;
}

void cBugLook::AdvanceRing(float seconds)
{
    // Closes three times the gap each second: easing from 15 toward 10 over 0.1 s gives 15 - 5 ×
    // 0.3 = 13.5.
    ringSize += (ringTarget - ringSize) * 3.0f * seconds;
    // At rest the glow is three rings wide; it swells while the ring lags above its target, so the
    // example above gives 40.5 + 17.5 = 58.
    glowSize = 3.0f * ringSize + 5.0f * (ringSize - ringTarget);
}

void cBugLook::StartLabel(const cString& text, uint32_t colour, float duration, float delay, float wait)
{
    labelText = text;
    labelColour = colour;
    // A negative start makes the caption count through its delay before it shows.
    labelElapsed = -delay;
    labelDuration = duration;
    labelWait = wait;
    labelAlpha = 0.0f;
    labelShown = false;
}

void cBugLook::ClearLabel()
{
    labelText = cString();
    labelElapsed = labelDuration = labelWait = labelAlpha = 0.0f;
    labelShown = false;
}

float cBugLook::AdvanceLabel(float seconds)
{
    if (!HasLabel())
        return 0.0f;
    const float before = labelElapsed;
    labelElapsed += seconds;
    if (labelElapsed > labelDuration)
    {
        ClearLabel();
        return 0.0f;
    }
    labelShown = labelElapsed >= 0.0f;
    // With a duration of 5 and 0.5 s elapsed, min(103.5, 465.75, 207) gives 103.5; during the
    // delay the floor holds it at 0.
    labelAlpha = std::max(
        std::min({labelElapsed * kFullAlpha, (labelDuration - labelElapsed) * 0.5f * kFullAlpha, kFullAlpha}),
        0.0f);
    // The wait comes out only once, on the tick that crosses one second shown, and is then
    // cleared.
    if (labelWait <= 0.0f || before >= 1.0f || labelElapsed < 1.0f)
        return 0.0f;
    const float wait = labelWait;
    labelWait = 0.0f;
    return wait;
}

void cBugLook::StartAlert(const cString& text, uint32_t colour, float seconds)
{
    alertText = text;
    alertColour = colour;
    alertTimer = seconds;
}

void cBugLook::AdvanceAlert(float seconds, float radius, bool held)
{
    if (alertTimer <= 0.0f)
    {
        alertShown = false;
        return;
    }
    alertTimer = std::max(alertTimer - seconds, held ? 3.0f : 0.0f);
    const float t = alertTimer;
    const float rest = 4.0f * radius;
    alertIconAngle += 2.0f * kPi * seconds;
    alertShown = t > 0.0f;
    // At t = 9.25 the icon is rest + 150 wide at alpha 0.5; this alpha runs from 0 to 1, unlike
    // the caption's.
    if (t > 8.5f)
    {
        alertIconSize = rest + 300.0f - (kAlertSeconds - t) * 200.0f;
        alertAlpha = (kAlertSeconds - t) / 1.5f;
        return;
    }
    alertIconSize = rest;
    alertAlpha = t < 2.0f ? t / 2.0f : 1.0f;
}
