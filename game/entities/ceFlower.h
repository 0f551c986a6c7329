// ceFlower: a flower (or cactus) of the map that grows nectar drops at fixed times of its growth.
#pragma once

#include "scene/cBody.h"

class cAnimatedObject;
class cBone;
class cWorldHost;
class ceNectar;

// A flower's growth runs on its own clock: after each growth the clock restarts at 0 (with the model's
// growth animation) and the drop appears when the clock passes the type's nectar time. The timing does
// not depend on the model: a flower whose model is missing still grows, at its own position.
//
// All flowers draw from the host's shared generator, so a map grows the same way in every run.
class ceFlower : public cBody
{
public:
    enum eFlowerProperty
    {
        kPropertyFlowerType = 11,
    };
    static constexpr float kDefaultPeriod = 30.0f;
    static constexpr int kMaxNectars = 40;

    // One row per flower type (1..3).
    struct TypeInfo
    {
        const char* model;
        const char* rescueModel; // null: the ordinary model
        float modelScale;
        float rescueScale;
        float period;
        float nectarTime;
    };
    static const TypeInfo* FindType(int type);

    ceFlower();

    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // Joins "Flowers".
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;
    void SetHost(cWorldHost* worldHost) { Host = worldHost; }

    void SetFlowerType(int type);
    int GetFlowerType() const { return FlowerType; }
    // Spawns a drop at the nectar point: it hangs here, or falls at once when one hangs already.
    void ProduceNectar();
    ceNectar* GetHangingNectar() const { return Hanging; }
    void ForgetNectar(const ceNectar* nectar);
    float GetGrowthTimer() const { return GrowthTimer; }
    float GetPeriod() const { return Period; }
    float GetGrowthClock() const { return GrowthClock; }

private:
    void LoadTypeModel(const TypeInfo& info);
    void Grow();
    bool MayGrow() const;
    cVector NectarPoint() const;

    int FlowerType = 0;
    float GrowthTimer = 0.0f;
    float Period = kDefaultPeriod;
    float GrowthClock = 0.0f;
    float LastGrowthClock = 0.0f;
    cAnimatedObject* Model = nullptr;
    cBone* NectarNode = nullptr;
    ceNectar* Hanging = nullptr;
    cWorldHost* Host = nullptr;
};
