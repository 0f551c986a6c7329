// ceNectar: a drop of nectar that hangs on a flower, hops to a lane when it falls, and is carried home.
#pragma once

#include "game/entities/DropLook.h"
#include "game/entities/cDropSprites.h"
#include "scene/cpSphere.h"

#include <cstdint>

class ceFlower;

// A drop grows to its full size, spins, and flies in an arc when it falls. Scatter picks a landing
// place on a lane that is not water near the drop from the drop's own generator (a scatter does not
// advance it, so the same drop always lands on the same place).
class ceNectar : public cpSphere
{
public:
    static constexpr float kTargetSize = 5.0f;
    static constexpr uint32_t kDropColour = 0xffffffffu;
    static constexpr uint32_t kGlowColour = 0xffffffc0u;
    static constexpr float kCollisionRadius = 7.0f;
    static constexpr float kScatterSeconds = 2.0f;
    static constexpr float kScatterReach = 100.0f;
    static constexpr int kScatterSteps = 5000;
    static constexpr int kScatterAnyPointSteps = 500;
    static constexpr float kArcRise = 200.0f;

    ceNectar();

    // Joins "Nectars" and the physics as a sensor that meets bugs.
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;

    // The bug takes the drop: the flower forgets it, flower and home are cleared; a bug turns home.
    void PickUp(cBody* bug);
    // Falls to a lane point near the drop (or stays when there is none).
    void Scatter();
    void StartFlight(const cVector& target, float seconds);
    bool IsFlying() const { return FlightDuration != 0.0f; }
    const cVector& GetFlightTarget() const { return FlightTarget; }

    void SetSeed(uint32_t seed) { Seed = seed; }
    uint32_t GetSeed() const { return Seed; }
    ceFlower* GetFlower() const { return Flower; }
    void SetFlower(ceFlower* flower) { Flower = flower; }
    cBody* GetCarrier() const { return Carrier; }
    void SetCarrier(cBody* carrier) { Carrier = carrier; }
    cBody* GetHome() const { return Home; }
    void SetHome(cBody* home) { Home = home; }
    const DropLook& GetLook() const { return Look; }
    const cDropSprites& GetSprites() const { return Sprites; }
    // Drops every reference to a body that is going away.
    void Forget(const cBody* body);

private:
    void OfferToGatherers();
    // The way point the drop lands near, or null; counted as the scatter walks the group "WayPoints".
    cBody* ChooseLandingPoint(uint32_t a) const;
    void Fly(float step);

    DropLook Look;
    cDropSprites Sprites;
    cVector FlightStart;
    cVector FlightTarget;
    float FlightDuration = 0.0f;
    float FlightElapsed = 0.0f;
    uint32_t Seed = 0;
    ceFlower* Flower = nullptr;
    cBody* Carrier = nullptr;
    cBody* Home = nullptr;
};
