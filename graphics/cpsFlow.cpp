// cpsFlow: colour, size and fades of flow particles along their life.
#include "graphics/cpsFlow.h"

// A new flow particle starts at size 1, grows to 2 at half its life and to 4 at its end.
cpsFlow::cpsFlow()
{
    Colours.AddColor(0.0f, 0x7fffffff);
    Colours.AddColor(1.0f, 0x3f404040);
    Sizes.AddValue(0.0f, 1.0f);
    Sizes.AddValue(0.5f, 2.0f);
    Sizes.AddValue(1.0f, 4.0f);
    WorldSpace = true;
    TemplateMotion.lifetime = 2.0f;
}

void cpsFlow::SetFades(float fadeIn, float fadeOut)
{
    FadeIn = fadeIn;
    FadeOut = fadeOut;
}

void cpsFlow::Colour(Particle& particle, const ParticleMotion& motion)
{
    const bool expires = motion.lifetime > 0.0f;
    // A particle that never expires stays at fraction 0, the start of both curves.
    const float fraction = expires ? motion.age / motion.lifetime : 0.0f;
    const uint32_t colour = particle.baseColour ? particle.baseColour : Colours.Evaluate(fraction);
    particle.width = particle.height = Sizes.Evaluate(fraction);
    float fade = 1.0f;
    // When both fades apply, the smaller factor wins: with a lifetime of 2 and FadeOut 1, age 1.5
    // gives 0.5.
    if (FadeIn > 0.0f && motion.age < FadeIn)
        fade = motion.age / FadeIn;
    if (expires && FadeOut > 0.0f && motion.age > motion.lifetime - FadeOut)
    {
        const float fadeOut = (motion.lifetime - motion.age) / FadeOut;
        fade = fadeOut < fade ? fadeOut : fade;
    }
    // Between the fades' ends the factor stays within 0..1, so alpha stays a byte.
    fade = fade > 0.0f ? (fade < 1.0f ? fade : 1.0f) : 0.0f;
    // Only the alpha byte is scaled: an alpha of 200 with a fade of 0.5 becomes 100, and the
    // colour bytes stay.
    const uint32_t alpha = uint32_t(float(colour >> 24) * fade);
    particle.drawColour = (alpha << 24) | (colour & 0x00FFFFFF);
}

void cpsFlow::Update(float step)
{
    // Colours come before the motion step, so they reflect each particle's age before this step.
    for (int index = 0; index < LiveSlots.Count(); ++index)
    {
        const int slot = LiveSlots[index];
        Colour(Particles[slot], Motions[slot]);
    }
    cpsDynamic::Update(step);
}
