// cInsectRig: one bug class's body plan, colours and movements, read from the insect descriptions.
#pragma once

#include "tools/datagen/cBlockFile.h"

#include <cstdint>
#include <string>
#include <vector>

// Sizes are in model units (the model is loaded at `scale`); angles in the description are degrees.
// Every field has a default, so a block only names what sets its class apart.
struct cInsectRig
{
    enum class Plan
    {
        Insect, // head, thorax, abdomen, six legs
        Spider, // head and thorax in one, abdomen, eight legs
        Larva,  // a chain of round segments on stubby legs
    };
    struct Marker
    {
        std::string name;   // the node name the game looks up ("blow", "Tick", ...)
        std::string parent; // "body", "head" or "abdomen"
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };

    std::string name;
    float scale = 1.5f;
    Plan plan = Plan::Insect;
    float stance = 1.0f; // height of the thorax centre above the ground
    // Full sizes: length (z), width (x), height (y).
    float head[3] = {0.8f, 0.8f, 0.7f};
    float thorax[3] = {1.0f, 0.8f, 0.75f};
    float abdomen[3] = {1.6f, 1.1f, 1.0f};
    float waist = 0.0f;        // length of a thin stalk between thorax and abdomen
    float abdomenTilt = 10.0f; // degrees the abdomen's rear end hangs down
    float headTilt = 15.0f;    // degrees the head is bowed
    float eyeSize = 0.22f;
    std::string mandibles = "pincer"; // pincer, stag, fang, none
    float mandibleLength = 0.35f;
    std::string antennae = "elbow"; // elbow, straight, club, none
    float antennaLength = 1.0f;
    std::string horn = "none"; // rhino, crest, twin, none
    float hornLength = 0.0f;
    int legCount = 6;
    float legLength = 1.6f;
    float legThickness = 0.09f;
    bool paddles = false; // flattened, fringed hind legs
    bool raptor = false;  // big grasping front legs
    int wingPairs = 0;
    float wingLength = 1.8f;
    float wingWidth = 0.6f;
    bool elytra = false;
    float stinger = 0.0f;
    int segments = 0; // larva
    float segment[3] = {0.7f, 0.9f, 0.8f};
    std::string spikePrefix; // marker nodes on the larva's back: prefix + 1..spikeCount
    int spikeCount = 0;
    float fur = 0.0f;    // 0 smooth .. 1 fuzzy
    float spines = 0.0f; // spines along the back
    bool fuse = false;
    bool tanks = false;
    bool bomb = false;
    bool saddle = false;

    // Colours: `plain` covers head and thorax, `shell` the abdomen with `pattern` drawn on it in
    // `patternColour`; these parts are white in the mesh so that the side tint reaches them.
    uint32_t plain = 0xFF603020;
    uint32_t shell = 0xFF603020;
    uint32_t belly = 0xFF402010;
    std::string pattern = "plain"; // plain, bands, spots, rings, cross, chevrons, margin
    uint32_t patternColour = 0xFF101010;
    int patternCount = 3;
    float gloss = 0.5f;
    uint32_t legColour = 0xFF302018;
    uint32_t eyeColour = 0xFF181818;
    uint32_t wingColour = 0xA0E8F0FF;
    uint32_t hornColour = 0xFF402818;
    uint32_t accentColour = 0xFFE0C040;

    // Movements.
    bool flier = false;
    std::string move = "wade";     // slot 5: wade, swim, charge, ride, fly
    std::string attack = "bite";   // slot 2: bite, sting, spit, ram, claw, spray, drop
    std::string special = "lunge"; // slot 3: lunge, web, spikes, bomb, lance, ball
    float attackLength = 0.9f;
    float specialLength = 1.2f;
    std::vector<float> hits = {0.5f}; // times the swings of slots 2 and 3 land
    std::vector<float> specialHits;   // fixed launch times of slot 3, when the class has them

    std::vector<Marker> markers;

    // Reads the block; false with the fault (file and line) in error.
    bool Read(const cBlockFile& file, const cBlockFile::Block& block, std::string& error);
};
