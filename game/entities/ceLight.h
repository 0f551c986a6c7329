// ceLight: a light of the world (the sun, the flashes of explosions and projectiles) on the world's light
// list.
#pragma once

#include "graphics/cLightSource.h"
#include "scene/cBody.h"

#include <cstdint>

// A light placed by a world file is directional and shines along its direction (the body's forward
// axis). A flash turns the light into a fading point light at its position for the flash's duration,
// after which it is off.
class ceLight : public cBody, public cLightSource
{
public:
    enum eLightMode
    {
        kModeOff = 0,
        kModeDirectional = 1,
        kModePoint = 2,
    };
    enum eLightProperty
    {
        kPropertyMode = 11,
        kPropertyColor = 12,
        kPropertyIntensity = 13,
        kPropertyRange = 14,
    };

    ceLight();

    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;
    void GetLight(RenderLight& light) const override;

    void Flash(float duration, uint32_t colour, float intensity, float range);
    bool IsFlashing() const { return FlashTimer > 0.0f; }
    int GetMode() const { return Mode; }
    void SetMode(int mode) { Mode = mode; }
    uint32_t GetColour() const { return Colour; }
    void SetColour(uint32_t colour) { Colour = colour; }
    float GetIntensity() const { return Intensity; }
    void SetIntensity(float intensity) { Intensity = intensity; }
    float GetRange() const { return Range; }
    const cVector& GetLightDirection() const { return Direction; }

private:
    int Mode = kModeDirectional;
    cVector Direction{0.0f, 0.0f, 1.0f};
    uint32_t Colour = 0xFFFFFFFF;
    float Intensity = 1.0f;
    float Range = 0.0f;
    float FlashTimer = 0.0f;
    float FlashDuration = 0.0f;
    uint32_t FlashColour = 0xFFFFFFFF;
    float FlashIntensity = 1.0f;
    float FlashRange = 300.0f;
};
