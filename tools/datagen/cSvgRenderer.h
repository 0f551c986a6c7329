// cSvgRenderer: draws an SVG document with librsvg over cairo into a picture, and encodes pictures as PNG.
#pragma once

#include "tools/datagen/cImage.h"

#include <string>

// Pictures come out upright (row 0 at the top) with straight alpha, the way the textures are stored
// once flipped: the interface draws them blended by their alpha, not premultiplied.
class cSvgRenderer
{
public:
    // Draws the document's viewBox, antialiased, over the top-left imageWidth x imageHeight pixels of a
    // transparent texture of width x height; false with the reason in error (a document that does not
    // parse, or a librsvg fault).
    static bool Render(const std::string& document, int width, int height, int imageWidth, int imageHeight,
                       cImage& picture, std::string& error);
    // Gives the fully transparent pixels next to the art the colour of their neighbours, a few pixels
    // deep, so a filtered edge fades out in the art's own colour rather than towards black.
    static void BleedColour(cImage& picture, int passes);
    // The picture as PNG bytes (for pictures that embed others).
    static std::string EncodePng(const cImage& picture);
};
