// cEffectSynth: renders an effect recipe into mono samples, with its room and its clean edges.
#pragma once

#include "tools/datagen/cEffectSource.h"

#include <vector>

class cEffectSynth
{
public:
    // Fades at the edges of one-shot effects: short enough to keep an attack crisp, long enough that no
    // edge clicks.
    static constexpr double kFadeInSeconds = 0.001;
    static constexpr double kFadeOutSeconds = 0.01;
    // Silence before a one-shot's attack: the encoder smears a sharp attack a little backwards in time,
    // and this keeps that smear from starting the file with a step.
    static constexpr double kLeadInSeconds = 0.003;
    // A loop may begin this much earlier or later, to start where it is near zero (see cLoopStart).
    static constexpr double kLoopStartReach = 0.005;
    // Below this the ear hears next to nothing; sounds are cut there.
    static constexpr double kLowestHertz = 30.0;

    // The effect's samples at rate, not yet levelled. A loop comes back exactly: its last sample leads
    // into its first.
    static std::vector<float> Render(const cEffectRecipe& recipe, double rate);

private:
    static void AddLayers(const cEffectRecipe& recipe, double rate, std::vector<float>& out);
    static void AddRoom(const cEffectRecipe& recipe, double rate, std::vector<float>& out);
    static void RemoveRumble(double rate, std::vector<float>& out);
    static void CloseLoop(size_t length, size_t fade, std::vector<float>& out);
    static void FadeEdges(double rate, std::vector<float>& out);
};
