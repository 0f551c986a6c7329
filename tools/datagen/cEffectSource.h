// cEffectSource: reads the hand-written effect recipes, one sound line followed by its layer lines.
#pragma once

#include "tools/datagen/cSoundLayer.h"

#include <string>
#include <vector>

// One effect: rendered from its layers, given a little room, levelled to the common loudness.
struct cEffectRecipe
{
    std::string name;  // as the game asks for it: "sfx/menu_wrong_01"
    std::string where; // source file and line, for messages
    double length = 1.0;
    double loopFade = 0.0; // above 0: a loop whose end flows into its start over this many seconds
    double reverb = 0.0;   // wet level of the room, 0..1
    double room = 0.4;
    double damping = 0.5;
    // Effects stay within a few decibels of each other's loudness: an effect may ask for at most this
    // much more or less, which leaves the encoder half a decibel before the 3 dB the game allows.
    static constexpr double kMostLoudnessOffset = 2.5;
    double loudness = 0.0; // decibels above (or below) the common loudness of the effects
    cPatch patch;
};

// The file format:
//   sound sfx/name length=seconds [loop=seconds] [reverb=0..1] [room=0..1] [damp=0..1] [loudness=-2.5..2.5]
//       <layer line, indented; see cPatchReader>
//       ...
// "#" starts a comment; blank lines are ignored.
class cEffectSource
{
public:
    // Adds the recipes of one file; false with GetError() naming the file and line.
    bool Read(const std::string& text, const std::string& fileName);

    const std::vector<cEffectRecipe>& GetRecipes() const { return recipes; }
    const std::string& GetError() const { return error; }

private:
    bool ReadSoundLine(const std::string& line, const std::string& where);
    bool Fail(const std::string& message);

    std::vector<cEffectRecipe> recipes;
    std::string error;
};
