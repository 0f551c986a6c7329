// cpsDynamic: a particle system whose particles move, turn, age and die by their motion records.
#pragma once

#include "base/cArray.h"
#include "graphics/cParticleSystem.h"

// Each slot has a motion record beside its particle. A particle whose lifetime (above 0) its age exceeds
// dies; one with lifetime 0 or less lives until its slot is taken.
class cpsDynamic : public cParticleSystem
{
public:
    cpsDynamic() { SetAnimated(true); }
    // The motion of one step: ages, deaths, turns and moves.
    void Update(float step) override;
    void SetCapacity(int capacity) override;
    void InitParticles(int first, int last) override;
    void AddParticle(const Particle& particle, const ParticleMotion& motion) override;
    ParticleMotion GetTemplateMotion() const override { return TemplateMotion; }

    ParticleMotion& TemplateMotionRecord() { return TemplateMotion; }
    ParticleMotion& GetMotion(int slot) { return Motions[slot]; }
    const ParticleMotion& GetMotion(int slot) const { return Motions[slot]; }

protected:
    cArray<ParticleMotion> Motions{16};
    ParticleMotion TemplateMotion;
};
