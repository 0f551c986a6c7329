// cProjectileLook: what a projectile shows: its sprite and glow, its smoke trail and the burst of its impact.
#pragma once

#include "base/cString.h"
#include "base/cVector.h"
#include "graphics/cpeSimplePointEmitter.h"

#include <cstdint>

class cAnimatedObject;
class cBody;
class cGameWorld;
class cSprite;

// The sprite and the glow are models of the projectile (the body owns them); both emitters feed the
// world's "ps_projectilesmoke" and are looked up again whenever the world remakes its particle systems.
// The trail emits at the rate the flight asks for (nothing costs nothing); a burst throws a number of
// particles out of the impact point at once.
class cProjectileLook
{
public:
    void Create(cBody& projectile);
    // The sprite in the projectile's colour, the smoke in its RGB at alpha 0x80, the glow at 0x40.
    void SetColour(uint32_t colour);
    // A web: one frame of the 2 x 2 web sheet and an almost invisible glow.
    void ShowWeb(int frame);
    // A model (a spike) in place of the ball sprite; the glow stays.
    void ShowModel(cBody& projectile, const cString& modelName, float scale);
    // Spins the sprite (half a turn a second) and the glow (a quarter turn the other way, pulsing).
    void Show(float size, float step);
    void Trail(cGameWorld* world, const cVector& at, float rate, float step);
    // A spike that ran out of time leaves a fainter trail.
    void FadeSmoke();
    // count particles of the given size out of the point; rising ones are thrown upward.
    void Burst(cGameWorld* world, const cVector& at, int count, float size, bool rising);

    const cSprite* GetSprite() const { return sprite; }
    // The model shown in place of the ball, or null.
    const cAnimatedObject* GetModel() const { return model; }
    const cSprite* GetGlow() const { return glow; }
    const cpeSimplePointEmitter& GetSmoke() const { return smoke; }

private:
    bool Link(cGameWorld* world);

    cSprite* sprite = nullptr;
    cSprite* glow = nullptr;
    cAnimatedObject* model = nullptr;
    cpeSimplePointEmitter smoke;
    cpeSimplePointEmitter burst;
    float spriteAngle = 0.0f;
    float glowAngle = 0.0f;
    uint32_t links = 0;
    bool linked = false;
};
