// cVoice: renders one layer of a patch into samples: source, pitch, filter, saturation and envelope.
#pragma once

#include "tools/datagen/cSoundLayer.h"

#include <vector>

class cVoice
{
public:
    // The envelope's level t seconds after the start of a note held for gate seconds.
    static double EnvelopeLevel(const cSoundLayer& layer, double t, double gate);
    // Seconds the layer sounds for a gate: the gate plus the release.
    static double Duration(const cSoundLayer& layer, double gate) { return gate + layer.release; }

    // The layer as a mono signal at rate, for a note of frequency (ignored by absolute pitches) held
    // for gate seconds; extra detunes by semitones (repeats, effects' variations).
    static std::vector<float> Render(const cSoundLayer& layer, double frequency, double gate, double rate,
                                     uint64_t seed, double extraSemitones = 0.0);
};
