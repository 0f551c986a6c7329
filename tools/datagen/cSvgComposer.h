// cSvgComposer: puts a picture's SVG layers together into the one document librsvg draws.
#pragma once

#include "tools/datagen/cImage.h"
#include "tools/datagen/cPictureList.h"

#include <functional>
#include <map>
#include <string>

class cWordOutliner;

// Each layer is a whole SVG file, so that it opens in an editor; the document takes what lies inside
// each file's root element, in the order of the picture's layers (definitions first), under one root of
// the picture's size whose viewBox spans the picture's units (stretched to the image, should their
// shapes differ). Shared definitions (gradients, filters,
// symbols, styles) are therefore written once and reached by "#id" from every layer after them.
// Besides, the document may show another picture made before it: an image whose href is
// "picture:GUI/bugs/ant" gets that picture as an embedded PNG. Text is turned into outlines last.
class cSvgComposer
{
public:
    // The picture made before under a name, upright; none when there is no such picture.
    using PictureSource = std::function<const cImage*(const std::string& name)>;

    cSvgComposer(const std::string& sourceFolder, cWordOutliner& words, PictureSource pictures)
        : folder(sourceFolder), outliner(words), source(std::move(pictures))
    {
    }

    bool Compose(const cPictureList::Picture& picture, std::string& document, std::string& error);

    // What lies inside the root element of an SVG file's text; false when there is no root "svg".
    static bool Inner(const std::string& file, std::string& content);

private:
    bool Layer(const std::string& layer, std::string& content, std::string& error);
    bool Embed(std::string& document, std::string& error);

    std::string folder;
    cWordOutliner& outliner;
    PictureSource source;
    std::map<std::string, std::string> layers;   // read once
    std::map<std::string, std::string> embedded; // PNG data URIs by picture name
};
