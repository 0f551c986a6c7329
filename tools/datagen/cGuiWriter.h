// cGuiWriter: makes every picture of the interface, the menus and the map, and the bug classes' portraits.
#pragma once

#include "tools/datagen/cDataWriter.h"
#include "tools/datagen/cImage.h"
#include "tools/datagen/cPictureList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Runs after the models are written, since the portraits are drawn from them:
//
// 1. Every class whose "ButtonImage" in the class table is "GUI/bugs/<name>" gets that picture: its
//    model's portrait (cPortraitPainter). Without an OpenGL device the portraits stay empty and a
//    warning says so; the rest of the data is still made.
// 2. Every picture of the list "pictures.txt" in the source folder (cPictureList): its layers composed
//    (cSvgComposer), drawn by librsvg (cSvgRenderer), written under each of its names bottom row first,
//    as the interface's sprites read them. A picture may show the world's sprites, the portraits, the
//    pictures listed above it, and larger pictures of the bugs' models made for it alone
//    ("still:Bugs/ant": 256 square, the bug in a circle of 240).
class cPortraitPainter;

class cGuiWriter : public cDataWriter
{
public:
    struct Sources
    {
        std::string pictures;  // data_src/gui: the list and its SVG layers
        std::string classes;   // the class table, for the portraits
        std::string fontFaces; // the DejaVu faces of the word marks
    };

    // A picture named under this folder is written as an upright PNG file (name + ".png"), not a texture.
    static constexpr const char* kDesktopFolder = "Desktop/";

    explicit cGuiWriter(const Sources& paths) : sources(paths) {}

    std::string Describe() const override { return "interface pictures from '" + sources.pictures + "'"; }
    bool Write(cOutputFolder& output) override;

    // The picture of one entry of the list, upright; pictures gives what it may show by name.
    static bool Draw(const cPictureList::Picture& picture, const Sources& paths,
                     const std::map<std::string, cImage>& pictures, cImage& drawn, std::string& error);
    // The portrait names the class table asks for: class name to picture name.
    static bool PortraitsOf(const std::string& classTable, std::map<std::string, std::string>& portraits,
                            std::string& error);

private:
    bool PaintPortraits(cPortraitPainter& painter, bool drawing, std::map<std::string, cImage>& made);
    // The larger picture of a model for the pictures that show it; none when it cannot be drawn.
    const cImage* Still(cPortraitPainter& painter, bool drawing, const std::string& model,
                        std::map<std::string, cImage>& made);
    bool WritePicture(cOutputFolder& output, const std::vector<std::string>& names, const cImage& upright);

    Sources sources;
};
