// cPatchReader: reads the layer lines of the sound sources ("tone wave=saw freq=220>110 decay=0.3").
#pragma once

#include "tools/datagen/cSoundLayer.h"

#include <string>

// A layer line is its kind (tone, fm, noise or pluck) and settings; every setting has a default in
// cSoundLayer.
//   wave=sine|triangle|saw|square   colour=white|pink|brown
//   freq=Hz[>Hz] (fixed pitch)      ratio=r[>r] (multiple of the note's pitch)   sweep=s
//   detune=cents  vibrato=Hz,semitones  vibdelay=s  jitter=semitones  tremolo=Hz,depth
//   fm=ratio  index=radians[>radians]   ring=s (a pluck's fall of 60 dB)  bright=0..1
//   lp=Hz[>Hz]  bp=...  hp=...  (a trailing "x" makes them multiples of the pitch)  q=  drive=
//   attack=s hold=s decay=s sustain=0..1 release=s gain=dB
//   at=s len=s repeat=count,interval step=semitones fade=dB seed=n
class cPatchReader
{
public:
    // False with the reason in problem.
    static bool ReadLayer(const std::string& line, cSoundLayer& layer, std::string& problem);
};
