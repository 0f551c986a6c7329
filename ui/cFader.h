// cFader: a full-screen colour cover that fades in or out at a speed.
#pragma once

#include "ui/cInterfaceObject.h"

#include <cstdint>

class cRectangle;

// The interface keeps three at different depths (BottomFader under every element, MiddleFader above
// the ordinary ones, TopFader above everything). A fader's life is the cycle clear, covering, covered,
// uncovering, clear; it is drawn only while not clear. It covers the whole screen, W x 1200.
class cFader : public cInterfaceObject
{
public:
    enum eState
    {
        kCovering = 0,   // opacity rising
        kUncovering = 1, // opacity falling
        kClear = 2,
        kCovered = 3,
    };

    cFader();

    // The rectangle; the fader stays hidden until it is asked to fade.
    void CreateModels() override;
    void DestroyModels() override;
    void Layout() override;
    void Update(float step, float animationStep) override;

    // Covers the screen over seconds (0 or less: at the next update).
    void FadeToColor(float seconds);
    // Uncovers it over seconds (0 or less: at the next update).
    void FadeFromColor(float seconds);
    // Covered at once; the next update makes the state covered.
    void Cover();
    void SetColor(uint32_t argb);
    uint32_t GetColor() const { return Color; }
    int GetState() const { return State; }
    float GetOpacity() const { return Opacity; }
    float GetSpeed() const { return Speed; }
    cRectangle* GetRectangle() const { return rectangle; }

private:
    void StartFade(int state, float seconds);

    uint32_t Color = 0xFF000000;
    float Opacity = 0.0f;
    // Opacity change per second; infinite for a fade of no length.
    float Speed = 1.0f;
    int State = kClear;
    cRectangle* rectangle = nullptr;
};
