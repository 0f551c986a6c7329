// cpsGrains: spawning grains in the world box, wrapping them into it, their fade toward the ground and their jitter.
#include "graphics/cpsGrains.h"

#include "base/RandomSeed.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;

// A uniform draw between low and high.
float Between(uint32_t& seed, float low, float high)
{
    return low + (high - low) * RandomFraction(seed);
}

// Moves a coordinate into [low, high] by whole box sizes.
float WrapInto(float value, float low, float high)
{
    const float size = high - low;
    if (!(size > 0.0f) || !std::isfinite(size) || !std::isfinite(value))
        return value;
    if (value > high)
        return value - size * std::ceil((value - high) / size);
    if (value < low)
        return value + size * std::ceil((low - value) / size);
    return value;
}
} // namespace

cpsGrains::cpsGrains()
{
    WorldSpace = true;
    SetRegion({-300.0f, -200.0f, -300.0f}, {300.0f, 200.0f, 0.0f});
}

void cpsGrains::InitParticles(int first, int last)
{
    cpsDynamic::InitParticles(first, last);
    for (int slot = first; slot < last && slot < Particles.Count(); ++slot)
        Spawn(slot);
    RelistLive();
}

void cpsGrains::Spawn(int slot)
{
    Particle& grain = Particles[slot];
    ParticleMotion& motion = Motions[slot];
    grain = Template;
    motion = TemplateMotion;
    // The draws come in this order: z, y, x of the place; the size; the frame; z, y, x of the drift; the
    // turn.
    grain.position.z = Between(Seed, WorldRegionMin.z, WorldRegionMax.z);
    grain.position.y = Between(Seed, WorldRegionMin.y, WorldRegionMax.y);
    grain.position.x = Between(Seed, WorldRegionMin.x, WorldRegionMax.x);
    grain.width = grain.height = 8.0f + 7.0f * RandomFraction(Seed);
    grain.frame = uint8_t(RandomPick(Seed, 4));
    motion.velocity.z = Between(Seed, -4.0f, 4.0f);
    motion.velocity.y = Between(Seed, -4.0f, 4.0f);
    motion.velocity.x = Between(Seed, -4.0f, 4.0f);
    motion.angularSpeed = Between(Seed, -kPi / 4.0f, kPi / 4.0f);
    grain.drawColour = 0xFFFFFFFF;
    grain.angle = 0.0f;
    grain.alive = true;
}

void cpsGrains::Wrap(Particle& grain) const
{
    grain.position.x = WrapInto(grain.position.x, WorldRegionMin.x, WorldRegionMax.x);
    grain.position.y = WrapInto(grain.position.y, WorldRegionMin.y, WorldRegionMax.y);
    grain.position.z = WrapInto(grain.position.z, WorldRegionMin.z, WorldRegionMax.z);
}

void cpsGrains::Update(float step)
{
    cpsDynamic::Update(step);
    const float depth = WorldRegionMax.z - WorldRegionMin.z;
    for (int slot = 0; slot < Particles.Count(); ++slot)
    {
        Particle& grain = Particles[slot];
        if (!grain.alive)
            continue;
        Wrap(grain);
        const float height = depth > 0.0f ? 1.0f - (grain.position.z - WorldRegionMin.z) / depth : 1.0f;
        const float alpha = 255.0f * (height > 0.0f ? (height < 1.0f ? height : 1.0f) : 0.0f);
        grain.drawColour = (uint32_t(alpha) << 24) | (grain.drawColour & 0x00FFFFFF);
        ParticleMotion& motion = Motions[slot];
        motion.velocity.z += 0.8f * RandomFraction(Seed) - 0.4f;
        motion.velocity.y += 0.8f * RandomFraction(Seed) - 0.4f;
        motion.velocity.x += 0.8f * RandomFraction(Seed) - 0.4f;
    }
}
