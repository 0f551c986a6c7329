// cBugEffects: the particles and the white flash of a bug in a fight: dust, hurt sparks, poison bubbles,
// the frozen haze, the death smoke, the bigbangbug's fuse, the toxic gas and the pop of a dying bug.
#pragma once

#include "graphics/cpeSimplePointEmitter.h"

#include <cstdint>

class ceBug;
class cGameWorld;
class cSprite;

// The emitters feed the world's particle systems ("ps_holesmoke" for dust, splashes and smoke,
// "ps_spark" for sparks, "ps_projectilesmoke" for bubbles, the frozen haze and the gas) and look them up
// again whenever the world remakes them. An emitter whose rate is 0 is not stepped, so a bug at peace costs
// a few comparisons a tick. The flash is a model of the bug (the body owns it): a short white glow
// when the bug is hit, and the growing and shrinking pop of a bug that has just died.
class cBugEffects
{
public:
    // How long the flash of a hit lasts, in seconds.
    static constexpr float kHitFlashSeconds = 0.2f;
    static constexpr uint32_t kSparkColour = 0xffffd060;
    static constexpr uint32_t kSmokeColour = 0x90303030;
    static constexpr uint32_t kPoisonColour = 0xc060ff40;
    static constexpr uint32_t kFrostColour = 0xa0c8e0ff;
    static constexpr uint32_t kGasColour = 0x90b8d040;
    static constexpr float kGasRate = 150.0f;

    void Create(ceBug& bug);
    // One tick of every emitter and of the flash.
    void Update(ceBug& bug, float step, float animationStep);
    // A hit: sparks thrown backward out of the bug and the white flash.
    void Hit(ceBug& bug, float damage);
    // A death in the field: smoke and sparks, or the big smoke of an exploder.
    void Die(ceBug& bug, bool exploder);
    // Smoke and sparks at a hive a bug has blown itself up at.
    void HitHive(ceBug& bug, const cVector& at);
    // The gas cloud of a toxic bug's attack: sprayed forward from its "blow" node while it is on, and
    // only during the ranged attack.
    void SetGas(bool on) { gasOn = on; }

    const cSprite* GetFlash() const { return flash; }
    const cpeSimplePointEmitter& GetDust() const { return dust; }
    const cpeSimplePointEmitter& GetPoison() const { return poison; }
    const cpeSimplePointEmitter& GetFrost() const { return frost; }
    const cpeSimplePointEmitter& GetDeathSmoke() const { return deathSmoke; }
    const cpeSimplePointEmitter& GetFuse() const { return fuse; }
    const cpeSimplePointEmitter& GetGas() const { return gas; }
    float GetHitFlash() const { return hitFlash; }

private:
    bool Link(cGameWorld* world);
    void UpdateDust(ceBug& bug, float step);
    void UpdateAilments(ceBug& bug, float step);
    void UpdateDeathSmoke(ceBug& bug, float animationStep);
    void UpdateFuse(ceBug& bug, float step);
    void UpdateGas(ceBug& bug, float step);
    void ShowFlash(ceBug& bug, float animationStep);
    void Blast(ceBug& bug, const cVector& at, float smokeSize, int smoke, int spark);
    static void Run(cpeSimplePointEmitter& emitter, float rate, const cVector& at, float step);

    cSprite* flash = nullptr;
    bool flashShown = false; // the flash's visibility, kept here so that a bug at peace never touches it
    cpeSimplePointEmitter dust;
    cpeSimplePointEmitter sparks;
    cpeSimplePointEmitter poison;
    cpeSimplePointEmitter frost;
    cpeSimplePointEmitter deathSmoke;
    cpeSimplePointEmitter fuse;
    cpeSimplePointEmitter fuseSmoke;
    cpeSimplePointEmitter gas;
    bool gasOn = false;
    float hitFlash = 0.0f;
    uint32_t links = 0;
    bool linked = false;
    bool hasSystems = false;
};
