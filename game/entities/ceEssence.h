// ceEssence: a mote of essence released by a dying enemy bug, flying off and fading as it is counted.
#pragma once

#include "game/entities/DropLook.h"
#include "game/entities/cDropSprites.h"
#include "scene/cpSphere.h"

#include <cstdint>

// The essence is counted into the player's total when it is released; the flight only shows it. It
// grows and spins as a nectar drop does, fades over its three-second flight and is gone when it ends.
class ceEssence : public cpSphere
{
public:
    static constexpr float kTargetSize = 10.0f;
    static constexpr float kCollisionRadius = 7.0f;
    static constexpr float kFlightSeconds = 3.0f;
    static constexpr uint32_t kDropColour = 0x00FFFFFFu;
    static constexpr uint32_t kGlowColour = 0x00C0C0FFu;

    ceEssence();

    // Joins "Essences".
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;

    // From where the essence is now to the target, in three seconds.
    void StartFlight(const cVector& target);
    bool IsFlying() const { return Flying; }
    const DropLook& GetLook() const { return Look; }
    const cDropSprites& GetSprites() const { return Sprites; }
    // The sprites' colours: white and pale blue with the alpha of the flight's remaining part.
    uint32_t GetDropColour() const { return DropColour; }
    uint32_t GetGlowColour() const { return GlowColour; }

private:
    DropLook Look;
    cDropSprites Sprites;
    cVector FlightStart;
    cVector FlightTarget;
    float FlightElapsed = 0.0f;
    bool Flying = false;
    uint32_t DropColour = 0xFF000000u | kDropColour;
    uint32_t GlowColour = 0xFF000000u | kGlowColour;
};
