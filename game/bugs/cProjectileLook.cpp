// cProjectileLook: the sprite, glow, trail and impact burst of a projectile.
#include "game/bugs/cProjectileLook.h"

#include "base/TrackedAllocator.h"
#include "game/cGameWorld.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cParticleSystem.h"
#include "graphics/cSprite.h"
#include "scene/cBody.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;
// The spread of a burst's speeds; kRiseSpeed is the upward part added for a rising burst.
constexpr float kBurstSpeed = 15.0f;
constexpr float kRiseSpeed = 25.0f;

// The sprite starts at size 0 and stays unseen until Show gives it a size.
cSprite* MakeSprite(cBody& body, const char* texture, uint32_t colour)
{
    cSprite* sprite = QNEW cSprite;
    sprite->SetTextureAll(0, texture);
    sprite->SetMaterialAll("SYSTEM/xblended");
    sprite->SetColour(colour);
    sprite->SetSize(0.0f, 0.0f);
    body.AddModel(sprite);
    return sprite;
}

uint32_t WithAlpha(uint32_t colour, uint32_t alpha)
{
    // Keeps the RGB and sets the top byte as alpha: WithAlpha(0xffff80ff, 0x40) gives 0x40ff80ff.
    return (colour & 0x00ffffffu) | (alpha << 24);
}
} // namespace

void cProjectileLook::Create(cBody& projectile)
{
    // The glow first, so the projectile is drawn over it.
    glow = MakeSprite(projectile, "GUI/gizmos/glow_star_01", 0xffffffff);
    sprite = MakeSprite(projectile, "particles/blob_01", 0xffff80ff);
    // The smoke's place is set on each Trail call; only the spreads are fixed here.
    smoke.SetEmitPosition(cVector(), 0.5f, cpeSimplePointEmitter::kBall);
    smoke.SetEmitVelocity(cVector(), 2.0f, cpeSimplePointEmitter::kBall);
    smoke.Size = 1.0f;
    burst.Size = 3.0f;
}

void cProjectileLook::SetColour(uint32_t colour)
{
    // Without Create there is no sprite, and the look ignores the call.
    if (!sprite)
        return;
    sprite->SetColour(colour);
    glow->SetColour(WithAlpha(colour, 0x40));
    smoke.Colour = WithAlpha(colour, 0x80);
    burst.Colour = WithAlpha(colour, 0x80);
}

void cProjectileLook::ShowWeb(int frame)
{
    if (!sprite)
        return;
    sprite->SetTextureAll(0, "Particles/pe_spiderweb");
    // Two frames to a row: frame 3 is row 1, column 1.
    sprite->SetFramesPerRow(2);
    sprite->SetFrame(frame);
    glow->SetColour(0x02ffffff);
}

void cProjectileLook::ShowModel(cBody& projectile, const cString& modelName, float scale)
{
    // Only one model is made; later calls do nothing.
    if (!sprite || model)
        return;
    model = QNEW cAnimatedObject;
    model->saveEnabled = false;
    projectile.AddChild(model);
    if (model->LoadModel(modelName, scale, cAnimatedObject::kNoTint))
        model->SetMeshMaterial("SYSTEM/lighted");
    sprite->SetVisible(false);
}

void cProjectileLook::Show(float size, float step)
{
    if (!sprite)
        return;
    // The angles grow step by step: step 1 adds pi to the sprite's angle and takes pi/2 from the
    // glow's.
    spriteAngle += kPi * step;
    glowAngle -= kPi * 0.5f * step;
    sprite->SetSize(size, size);
    sprite->SetBillboardAngle(spriteAngle);
    // The sine swings the glow between 1 and 2 times the size: size 2 pulses from 2 to 4.
    const float glowSize = 1.5f * size + std::sin(glowAngle) * 0.5f * size;
    glow->SetSize(glowSize, glowSize);
    glow->SetBillboardAngle(glowAngle);
}

void cProjectileLook::FadeSmoke()
{
    // Only the alpha changes; the colour stays.
    smoke.Colour = WithAlpha(smoke.Colour, 0x20);
}

// The systems are found once, and again only after the world remade or lost one.
bool cProjectileLook::Link(cGameWorld* world)
{
    if (!world)
        return false;
    // Relinks on first use, or when the world's link counter differs from the one stored at the
    // last link.
    if (!linked || links != world->GetParticleLinks())
    {
        cParticleSystem* system = world->FindParticleHolder("ps_projectilesmoke");
        for (cpeSimplePointEmitter* emitter : {&smoke, &burst})
        {
            emitter->ClearSystems();
            emitter->AddSystem(system);
        }
        links = world->GetParticleLinks();
        linked = true;
    }
    // Both emitters got the same system, so the smoke's count answers for the burst as well.
    return smoke.GetSystemCount() > 0;
}

void cProjectileLook::Trail(cGameWorld* world, const cVector& at, float rate, float step)
{
    // The rate is stored even when it is zero; only the emission is skipped.
    smoke.Rate = rate;
    if (rate <= 0.0f || !Link(world))
        return;
    smoke.EmitPosition = at;
    smoke.Update(step);
}

void cProjectileLook::Burst(cGameWorld* world, const cVector& at, int count, float size, bool rising)
{
    if (count <= 0 || !Link(world))
        return;
    // The world's up is -z.
    burst.SetEmitPosition(at, 1.0f, cpeSimplePointEmitter::kBall);
    // A rising burst gets a base speed of 25 straight up (-z) with a spread of 15; otherwise only
    // the spread.
    burst.SetEmitVelocity(rising ? cVector(0.0f, 0.0f, -kRiseSpeed) : cVector(), kBurstSpeed,
                          cpeSimplePointEmitter::kBall);
    burst.Size = size;
    burst.EmitBurst(count);
}
