// ciImagePanel: one picture filling the panel, whose colour can fade.
#pragma once

#include "ui/cInterfaceObject.h"

#include <cstdint>

class cSprite;

// The picture takes the panel's size. A fade blends the picture's colour, alpha included, from what it
// is to a target; a fade to full transparency ends with the panel suspended (hidden).
class ciImagePanel : public cInterfaceObject
{
public:
    ciImagePanel();

    void CreateModels() override;
    void DestroyModels() override;
    void Layout() override;
    // Runs the fade, then the element's update.
    void Update(float step, float animationStep) override;

    // Shows the texture (loaded when missing) and takes its size; a name that cannot be found keeps the
    // picture and size as they are.
    void SetImage(const cString& textureName);
    // The picture's colour at once.
    void SetColor(uint32_t argb);
    uint32_t GetColor() const;
    // Fades the colour to argb over seconds (0 or less: no fade).
    void FadeTo(uint32_t argb, float seconds);
    bool IsFading() const { return fade.duration > 0.0f; }
    // Turns the picture about its centre by radians (clockwise on screen, y running down).
    void SetRotation(float radians);
    float GetRotation() const { return Rotation; }
    cSprite* GetSprite() const { return sprite; }

private:
    struct ColourFade
    {
        float elapsed = 0.0f;
        float duration = 0.0f;
        uint32_t start = 0;
        uint32_t target = 0;
    };

    cSprite* sprite = nullptr;
    ColourFade fade;
    float Rotation = 0.0f;
};
