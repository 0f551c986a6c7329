// cInsectRig: one bug class's body plan, colours and movements, read from the insect descriptions.
#include "tools/datagen/cInsectRig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The node names the game looks up on a bug's model, and where they may hang.
const char* const kMarkerNames[] = {"blow", "blow_1", "blow_2", "BombDrop", "spark", "Tick"};

// Compares the whole word against each choice with std::string equality, so case and spacing
// matter: "Spider" is not "spider".
bool OneOf(const std::string& word, std::initializer_list<const char*> choices)
{
    return std::any_of(choices.begin(), choices.end(), [&](const char* choice) { return word == choice; });
}

// The current size is the default for all three numbers, so an omitted key keeps it; a value at or
// below 0 is reported as a fault but still stored, and reading goes on.
void ReadSize(cBlockReader& reader, const char* key, float (&size)[3])
{
    const std::vector<float> values = reader.Numbers(key, {size[0], size[1], size[2]});
    for (int i = 0; i < 3; ++i)
    {
        if (values[size_t(i)] <= 0.0f)
            reader.Fault(key, "sizes are above 0.");
        size[i] = values[size_t(i)];
    }
}

// The field's current value is the default word, and every default passed in by Read is among its
// choices, so a block that omits the key never faults here.
void ReadChoice(cBlockReader& reader, const char* key, std::string& value,
                std::initializer_list<const char*> choices)
{
    value = reader.Word(key, value);
    if (!OneOf(value, choices))
        reader.Fault(key, "'" + value + "' is not one of the choices.");
}

// A flag is a number: any non-zero value, such as 0.5 or -1, reads as true; the fallback is passed
// in as 1 or 0.
bool Flag(cBlockReader& reader, const char* key, bool fallback)
{
    return reader.Number(key, fallback ? 1.0f : 0.0f) != 0.0f;
}

// Markers are rebuilt on every Read, in the order of kMarkerNames; a name the block does not give
// is skipped without a fault.
void ReadMarkers(cBlockReader& reader, std::vector<cInsectRig::Marker>& markers)
{
    markers.clear();
    for (const char* name : kMarkerNames)
    {
        const std::vector<std::string> words = reader.Words(name);
        if (words.empty())
            continue;
        // Exactly four words, parent first; strtof takes the leading number of each coordinate
        // word and gives 0 when there is none.
        if (words.size() != 4 || !OneOf(words[0], {"body", "head", "abdomen"}))
        {
            reader.Fault(name, "a marker is written '<body|head|abdomen> x y z'.");
            continue;
        }
        cInsectRig::Marker marker;
        marker.name = name;
        marker.parent = words[0];
        marker.x = std::strtof(words[1].c_str(), nullptr);
        marker.y = std::strtof(words[2].c_str(), nullptr);
        marker.z = std::strtof(words[3].c_str(), nullptr);
        markers.push_back(marker);
    }
}
} // namespace

// Every field is read with its current value as the default, so a block sets only what it names; a
// fault does not stop the read, and the outcome comes from reader.Ok() at the end.
bool cInsectRig::Read(const cBlockFile& file, const cBlockFile::Block& block, std::string& error)
{
    cBlockReader reader(file, block);
    name = block.name;
    scale = reader.Number("scale", scale);
    // An unknown plan word has already been reported as a fault; the mapping then falls through to
    // Plan::Insect.
    std::string planWord = "insect";
    ReadChoice(reader, "plan", planWord, {"insect", "spider", "larva"});
    plan = planWord == "spider" ? Plan::Spider : planWord == "larva" ? Plan::Larva : Plan::Insect;
    stance = reader.Number("stance", stance);
    ReadSize(reader, "head", head);
    ReadSize(reader, "thorax", thorax);
    ReadSize(reader, "abdomen", abdomen);
    ReadSize(reader, "segment", segment);
    waist = reader.Number("waist", waist);
    abdomenTilt = reader.Number("abdomen_tilt", abdomenTilt);
    headTilt = reader.Number("head_tilt", headTilt);
    eyeSize = reader.Number("eyes", eyeSize);
    ReadChoice(reader, "mandibles", mandibles, {"pincer", "stag", "fang", "none"});
    mandibleLength = reader.Number("mandible_length", mandibleLength);
    ReadChoice(reader, "antennae", antennae, {"elbow", "straight", "club", "none"});
    antennaLength = reader.Number("antenna_length", antennaLength);
    ReadChoice(reader, "horn", horn, {"rhino", "crest", "twin", "none"});
    hornLength = reader.Number("horn_length", hornLength);
    // The count is read as a float and truncated, so 6.9 becomes 6; a count other than 6 or 8 is
    // reported but still stored.
    legCount = int(reader.Number("legs", float(legCount)));
    if (legCount != 6 && legCount != 8)
        reader.Fault("legs", "a bug has 6 or 8 legs.");
    legLength = reader.Number("leg_length", legLength);
    legThickness = reader.Number("leg_thickness", legThickness);
    paddles = Flag(reader, "paddles", paddles);
    raptor = Flag(reader, "raptor", raptor);
    // Out-of-range counts are clamped without a fault: wings 3 becomes 2 and -1 becomes 0;
    // segments and spikes below are held to 0..12 and 0..8 the same way.
    wingPairs = std::clamp(int(reader.Number("wings", float(wingPairs))), 0, 2);
    wingLength = reader.Number("wing_length", wingLength);
    wingWidth = reader.Number("wing_width", wingWidth);
    elytra = Flag(reader, "elytra", elytra);
    stinger = reader.Number("stinger", stinger);
    segments = std::clamp(int(reader.Number("segments", float(segments))), 0, 12);
    spikePrefix = reader.Word("spike_prefix", spikePrefix);
    spikeCount = std::clamp(int(reader.Number("spikes", float(spikeCount))), 0, 8);
    fur = reader.Number("fur", fur);
    spines = reader.Number("spines", spines);
    fuse = Flag(reader, "fuse", fuse);
    tanks = Flag(reader, "tanks", tanks);
    bomb = Flag(reader, "bomb", bomb);
    saddle = Flag(reader, "saddle", saddle);

    plain = reader.Colour("plain", plain);
    shell = reader.Colour("shell", shell);
    belly = reader.Colour("belly", belly);
    ReadChoice(reader, "pattern", pattern,
               {"plain", "bands", "spots", "rings", "cross", "chevrons", "margin"});
    patternColour = reader.Colour("pattern_colour", patternColour);
    patternCount = int(reader.Number("pattern_count", float(patternCount)));
    gloss = reader.Number("gloss", gloss);
    legColour = reader.Colour("leg_colour", legColour);
    eyeColour = reader.Colour("eye_colour", eyeColour);
    wingColour = reader.Colour("wing_colour", wingColour);
    hornColour = reader.Colour("horn_colour", hornColour);
    accentColour = reader.Colour("accent_colour", accentColour);

    flier = Flag(reader, "flier", flier);
    ReadChoice(reader, "move", move, {"wade", "swim", "charge", "ride", "fly"});
    ReadChoice(reader, "attack", attack, {"bite", "sting", "spit", "ram", "claw", "spray", "drop"});
    ReadChoice(reader, "special", special, {"lunge", "web", "spikes", "bomb", "lance", "ball"});
    attackLength = reader.Number("attack_length", attackLength);
    specialLength = reader.Number("special_length", specialLength);
    // hits is replaced only when the block names it, otherwise the default {0.5} stays;
    // specialHits is always cleared, so it is empty unless the block lists times.
    if (reader.Has("hits"))
    {
        hits.clear();
        for (const std::string& word : reader.Words("hits"))
            hits.push_back(std::strtof(word.c_str(), nullptr));
    }
    specialHits.clear();
    for (const std::string& word : reader.Words("special_hits"))
        specialHits.push_back(std::strtof(word.c_str(), nullptr));
    ReadMarkers(reader, markers);

    // An attack must run past its last hit, or the hit falls into the wrap of the loop.
    for (float hit : hits)
    {
        // These checks run after every key is read, so key order in the block does not matter;
        // with attackLength 0.9, a hit at 0.5 passes (0.65) and one at 0.8 faults (0.95).
        if (hit + 0.15f > attackLength)
            reader.Fault("hits", "the attack must run at least 0.15 s past each hit.");
    }
    for (float hit : specialHits)
    {
        if (hit + 0.15f > specialLength)
            reader.Fault("special_hits", "the special attack must run at least 0.15 s past each hit.");
    }
    // With the clamp above, a larva ends with 3 to 12 segments; other plans may have 0.
    if (plan == Plan::Larva && segments < 3)
        reader.Fault("segments", "a larva has at least 3 segments.");
    // error is copied from the reader on success as well as on failure.
    error = reader.GetError();
    return reader.Ok();
}
