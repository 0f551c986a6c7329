// cSoundLayer: one sound source of a patch (a tone, an FM pair, noise or a plucked string) and its shaping.
#pragma once

#include "tools/datagen/cOscillator.h"

#include <cstdint>
#include <string>
#include <vector>

// A plain record: the hand-written sources set its fields by name (see cPatchReader), cVoice renders it.
// Pitches are in Hz when `absolute` is set (effects, drums), otherwise multiples of the note's frequency.
struct cSoundLayer
{
    enum eKind
    {
        kTone,  // an oscillator
        kFm,    // a sine whose phase another sine modulates: bells, woodwind edges, metallic clicks
        kNoise, // white, pink or brown noise, usually filtered
        kPluck, // a plucked string (a delay line fed back through a soft low-pass)
    };
    enum eColour
    {
        kWhite,
        kPink,
        kBrown,
    };
    enum eFilter
    {
        kNoFilter,
        kLowPass,
        kBandPass,
        kHighPass,
    };

    eKind kind = kTone;
    cOscillator::eWave wave = cOscillator::kSine;
    eColour colour = kWhite;

    // Pitch: from pitchStart to pitchEnd over `sweep` seconds (0: over the whole gate), on a curve
    // that is even in octaves.
    bool absolute = false;
    double pitchStart = 1.0;
    double pitchEnd = 1.0;
    double sweep = 0.0;
    double detuneCents = 0.0;
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0; // semitones
    double vibratoDelay = 0.0; // seconds before the vibrato fades in
    double jitter = 0.0;       // semitones of slow random wander, for living sounds
    double tremoloRate = 0.0;  // Hz: wings buzz by the beat of their amplitude
    double tremoloDepth = 0.0; // 0..1

    double fmRatio = 1.0;      // modulator frequency / carrier frequency
    double fmIndexStart = 0.0; // modulation depth in radians, swept like the pitch
    double fmIndexEnd = 0.0;

    double pluckDecay = 1.5;  // seconds for the fundamental to fall by 60 dB
    double pluckBright = 0.5; // 0 dull .. 1 bright

    // Filter: cutoff from cutoffStart to cutoffEnd over the sweep time; relative cutoffs are multiples
    // of the layer's current pitch.
    eFilter filter = kNoFilter;
    double cutoffStart = 1000.0;
    double cutoffEnd = 1000.0;
    bool cutoffRelative = false;
    double q = 0.707;
    double drive = 0.0; // soft saturation, 0 (clean) .. 10 (crushed)

    // Envelope: a rounded attack, a hold, an exponential decay (60 dB in `decay` seconds) toward the
    // sustain level, and a rounded release after the gate.
    double attack = 0.002;
    double hold = 0.0;
    double decay = 0.0;
    double sustain = 0.0;
    double release = 0.005;
    double gain = 1.0; // linear

    // Timing inside an effect: start, gate length (negative: to the end of the sound), and repeats,
    // each `interval` later, `repeatPitch` semitones higher and `repeatGainDb` louder.
    double at = 0.0;
    double length = -1.0;
    int repeats = 1;
    double interval = 0.1;
    double repeatPitch = 0.0;
    double repeatGainDb = 0.0;
    uint64_t seed = 0;
};

// The layers of one effect or one instrument, played together.
struct cPatch
{
    std::vector<cSoundLayer> layers;
};
