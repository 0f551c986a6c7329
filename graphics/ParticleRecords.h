// ParticleRecords: the record of one particle in a pool, and the record of its motion.
#pragma once

#include "base/cVector.h"

#include <cstdint>

struct Particle
{
    // The sprite frame that stands for the system's DefaultFrame.
    static constexpr uint8_t kDefaultFrame = 255;

    bool alive = false;
    // World coordinates when the system lives in world space, else relative to the model.
    cVector position;
    // 0: the colour comes from the system's colour curve (flows).
    uint32_t baseColour = 0;
    // The colour written into the quad.
    uint32_t drawColour = 0;
    float width = 0.0f;
    float height = 0.0f;
    // Multiplies width and height.
    float size = 0.0f;
    // Turn of the quad in the view plane, radians.
    float angle = 0.0f;
    uint8_t frame = kDefaultFrame;
};

struct ParticleMotion
{
    float angularSpeed = 0.0f; // radians per second
    cVector velocity;          // units per second
    float age = 0.0f;          // seconds
    float lifetime = 0.0f;     // seconds; 0 or less: never expires
};
