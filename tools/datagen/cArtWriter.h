// cArtWriter: makes the world's art: the bugs, props and terrain as models with animations, and their
// textures.
#pragma once

#include "tools/datagen/cBuiltModel.h"
#include "tools/datagen/cDataWriter.h"
#include "tools/datagen/cImage.h"

#include <string>
#include <vector>

// The sources are two description files in one folder: "insects.txt" (one rig per bug class) and
// "props.txt" (flowers, cactus, spikes, rocks, grass, pebbles, hives, water, terrain). Everything is
// built in memory first, so a fault in any description writes nothing.
class cArtWriter : public cDataWriter
{
public:
    struct Texture
    {
        std::string name; // as the game asks for it
        cImage image;     // stored as it goes into the file
    };
    // What was made, for the reviewers' contact sheet and for the tests: every model (with its
    // animations) and every texture.
    struct Art
    {
        std::vector<cBuiltModel> models;
        std::vector<Texture> textures;
    };

    explicit cArtWriter(const std::string& sourceFolder) : folder(sourceFolder) {}

    std::string Describe() const override { return "art from '" + folder + "'"; }
    bool Write(cOutputFolder& output) override;

    // Builds all of it without writing; false with the fault in error.
    static bool Build(const std::string& sourceFolder, Art& art, std::string& error);

private:
    std::string folder;
};
