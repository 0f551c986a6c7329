// cpsFlow: a moving particle system whose particles take colour and size from curves over their life, fading in and out.
#pragma once

#include "graphics/cCharacteristic.h"
#include "graphics/cColorGradient.h"
#include "graphics/cpsDynamic.h"

// A particle's life fraction (age / lifetime) picks its colour from ColourCurve (unless it was given a
// colour of its own) and its width and height from SizeCurve. Its alpha rises over the first FadeIn
// seconds and falls over the last FadeOut seconds of its life; a particle that never expires does not
// fade out and stays at the start of the curves. Flows live in world space; a new particle lives 2
// seconds unless the template says otherwise.
class cpsFlow : public cpsDynamic
{
public:
    cpsFlow();

    // Curves and fades, then the motion.
    void Update(float step) override;

    cColorGradient& ColourCurve() { return Colours; }
    cCharacteristic& SizeCurve() { return Sizes; }
    void SetFades(float fadeIn, float fadeOut);

private:
    void Colour(Particle& particle, const ParticleMotion& motion);

    cColorGradient Colours;
    cCharacteristic Sizes;
    float FadeOut = 1.0f;
    float FadeIn = 0.5f;
};
