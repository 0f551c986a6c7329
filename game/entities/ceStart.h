// ceStart: the first point of a lane, where a side's bugs leave its hive, with its spawn glow and smoke.
#pragma once

#include "game/entities/ceWayPoint.h"

#include <cstdint>

class cWorldHost;
class cpeSimplePointEmitter;

// A lane is addressed by (SideID, Index). A start glows for 2 s after a bug left it and burns for 10 s
// once its hive is down; the world refuses to spawn at a burning start and the player may not send
// through a glowing or burning one.
class ceStart : public ceWayPoint
{
public:
    enum eStartProperty
    {
        kPropertySideID = 12,
        kPropertyIndex = 13,
    };
    static constexpr float kGlowTime = 2.0f;
    static constexpr float kSmokeTime = 10.0f;

    ceStart();
    ~ceStart() override;

    void UpdateProperty(cProperty& property) override;
    // Writing "SideID" on a reversed level (not restored from a save) flips the side.
    void CommitProperty(cProperty& property) override;
    // Joins "Starts" besides the waypoint groups.
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;

    // New, empty emitters (the world links them to its particle systems again).
    void ResetEmitters();
    void SpawnGlow();
    void StartSmoke();
    bool IsGlowing() const { return GlowTimer != 0.0f; }
    bool IsBurning() const { return SmokeTimer != 0.0f; }
    int GetSide() const { return Side; }
    int GetIndex() const { return Index; }
    void SetIndex(int index) { Index = index; }
    void SetHost(const cWorldHost* worldHost) { Host = worldHost; }
    cpeSimplePointEmitter& GlowEmitter() { return *Glow; }
    cpeSimplePointEmitter& SmokeEmitter() { return *Smoke; }
    int32_t& Arrivals() { return ArrivalCount; }

private:
    // Aims the emitter from the start toward the next lane point; false when the start has no neighbour.
    bool AimEmitter(cpeSimplePointEmitter& emitter);

    int32_t Side = 0;
    int32_t Index = 0;
    cpeSimplePointEmitter* Glow = nullptr;
    cpeSimplePointEmitter* Smoke = nullptr;
    float GlowTimer = 0.0f;
    float SmokeTimer = 0.0f;
    int32_t ArrivalCount = 0;
    const cWorldHost* Host = nullptr;
};
