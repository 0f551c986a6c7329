// cPictureList: the list of the interface's pictures: their names, sizes and the SVG layers drawn into them.
#pragma once

#include <string>
#include <vector>

// The list is a block file (see cBlockFile), one block per picture or per family of pictures:
//
//   [GUI/main/medal_{brass,silver,gold}_{01..10}]   the name; each {..} group multiplies the block
//   like _picture                                    a template block (its name starts with "_")
//   size 256 256                                     the texture's size: powers of two
//   image 1821 1024                                  the part the picture covers (default: all of it)
//   units 256 256                                    the layers' coordinates across the picture
//                                                    (default: the image size)
//   defs shapes.svg                                  layers of shared definitions, put first
//   draw medals/metal_{1}.svg medals/emblem_{2}.svg  the layers, drawn in order
//   also GUI/Menu/menu_briefing_panel                more names for the same picture
//
// A group is a list "{a,b,c}" or a range of numbers "{01..10}" (written as wide as its first end). In
// every value "{1}" stands for the choice of the first group, "{2}" for the second's. A layer is an SVG
// file below the list's folder.
class cPictureList
{
public:
    struct Picture
    {
        std::vector<std::string> names; // the first is the picture's own, the others its other spellings
        int width = 0;
        int height = 0;
        int imageWidth = 0;
        int imageHeight = 0;
        double unitsWidth = 0.0;
        double unitsHeight = 0.0;
        std::vector<std::string> layers; // the definitions, then the drawn layers
        std::string where;               // file and line, for messages
    };

    bool Load(const std::string& path);
    bool Parse(const std::string& text, const std::string& fileName);
    const std::vector<Picture>& GetPictures() const { return pictures; }
    const std::string& GetError() const { return error; }

    // The most pictures one block may make: a slip in a group's range fails instead of filling memory.
    static constexpr size_t kMostPictures = 4096;

    // The names a block name stands for, each with the choices that made it; false when a group is
    // malformed.
    struct Expansion
    {
        std::string name;
        std::vector<std::string> choices;
    };
    static bool Expand(const std::string& pattern, std::vector<Expansion>& expansions, std::string& error);
    // The text with "{1}", "{2}", ... replaced by the choices.
    static std::string Substitute(const std::string& text, const std::vector<std::string>& choices);

private:
    bool Fail(const std::string& message);

    std::vector<Picture> pictures;
    std::string error;
};
