// cGuiWriter: makes every picture of the interface, the menus and the map, and the bug classes' portraits.
#include "tools/datagen/cGuiWriter.h"

#include "tools/datagen/cClassTable.h"
#include "tools/datagen/cOutputFolder.h"
#include "tools/datagen/cPortraitPainter.h"
#include "tools/datagen/cSvgComposer.h"
#include "tools/datagen/cSvgRenderer.h"
#include "tools/datagen/cTexturePainter.h"
#include "tools/datagen/cTextureWriter.h"
#include "tools/datagen/cWordOutliner.h"

#include <cstdio>
#include <filesystem>

namespace
{
// How far the art's colour reaches into the transparent pixels around it.
constexpr int kBleedPixels = 4;
// Class-table ButtonImage values that begin with this folder are the pictures that become
// portraits.
const std::string kPortraitFolder = "GUI/bugs/";
// A picture asks for a model's larger picture with this prefix; Still draws it on first request.
const std::string kStillPrefix = "still:";
constexpr int kStillSize = 256;
constexpr float kStillCircle = 240.0f;

bool DrawWith(cSvgComposer& composer, const cPictureList::Picture& picture, cImage& drawn, std::string& error)
{
    // The layers are first composed into one SVG document, then rendered at the picture's size; a
    // failure in either step is prefixed with the picture's source place.
    std::string document;
    if (!composer.Compose(picture, document, error) ||
        !cSvgRenderer::Render(document, picture.width, picture.height, picture.imageWidth,
                              picture.imageHeight, drawn, error))
    {
        error = picture.where + ": " + error;
        return false;
    }
    // Bleeding runs only after a successful render.
    cSvgRenderer::BleedColour(drawn, kBleedPixels);
    return true;
}

// The world's sprites as painted (upright), which the interface's pictures may show.
void AddWorldSprites(std::map<std::string, cImage>& made)
{
    for (const cTexturePainter::Named& named : cTexturePainter::Fixed())
    {
        for (const std::string& name : named.names)
            made.emplace(name, named.image);
    }
}
} // namespace

bool cGuiWriter::PortraitsOf(const std::string& classTable, std::map<std::string, std::string>& portraits,
                             std::string& error)
{
    cClassTable table;
    if (!table.Load(classTable))
    {
        error = table.GetError();
        return false;
    }
    // Cleared first, so the map holds only this table's portraits.
    portraits.clear();
    for (const cClassTable::Row& row : table.GetRows())
    {
        for (const cClassTable::Value& value : row.values)
        {
            // rfind(prefix, 0) == 0 tests for a leading prefix; when a class has several such
            // values, the last one wins.
            if (value.property == "ButtonImage" && value.value.rfind(kPortraitFolder, 0) == 0)
                portraits[row.name] = value.value;
        }
    }
    return true;
}

bool cGuiWriter::Draw(const cPictureList::Picture& picture, const Sources& paths,
                      const std::map<std::string, cImage>& pictures, cImage& drawn, std::string& error)
{
    // Builds its own outliner and composer for each call; the lookup only borrows entries of
    // pictures, which must outlive the call.
    cWordOutliner outliner(paths.fontFaces);
    cSvgComposer composer(paths.pictures, outliner,
                          [&pictures](const std::string& name) -> const cImage*
                          {
                              const auto found = pictures.find(name);
                              return found == pictures.end() ? nullptr : &found->second;
                          });
    return DrawWith(composer, picture, drawn, error);
}

bool cGuiWriter::WritePicture(cOutputFolder& output, const std::vector<std::string>& names,
                              const cImage& upright)
{
    // The interface's sprites show a picture's last stored row at their top.
    const std::string bytes = cTextureWriter::Encode(cTexturePainter::Flipped(upright));
    for (const std::string& name : names)
    {
        // The desktop's pictures (the launcher's icon) are PNG files, upright, for programs outside the game.
        if (name.rfind(kDesktopFolder, 0) == 0)
        {
            if (!output.WriteFile(name + ".png", cSvgRenderer::EncodePng(upright)))
                return Fail(output.GetError());
            continue;
        }
        if (!output.WriteFile(cTextureWriter::FileName(name), bytes))
            return Fail(output.GetError());
    }
    return true;
}

bool cGuiWriter::PaintPortraits(cPortraitPainter& painter, bool drawing, std::map<std::string, cImage>& made)
{
    std::map<std::string, std::string> portraits;
    std::string problem;
    if (!PortraitsOf(sources.classes, portraits, problem))
        return Fail(problem);
    for (const auto& [bug, picture] : portraits)
    {
        // Starts filled with 0 and stays that way when drawing is off, so the picture is still
        // written.
        cImage portrait(cPortraitPainter::kSize, cPortraitPainter::kSize, 0);
        // The portrait is posed from the class's "_idle" animation, one of the six names
        // cInsectAnimator gives each bug.
        if (drawing && !painter.Paint("Bugs/" + bug, "Bugs/" + bug + "_idle", cPortraitPainter::kSize,
                                      cPortraitPainter::kCircle, portrait, problem))
            return Fail(problem);
        // insert_or_assign: when two classes name the same picture, the class later in name order
        // decides it.
        made.insert_or_assign(picture, portrait);
    }
    return true;
}

const cImage* cGuiWriter::Still(cPortraitPainter& painter, bool drawing, const std::string& model,
                                std::map<std::string, cImage>& made)
{
    // Cached in made under "still:" plus the model, so every picture that shows the model reuses
    // one painting.
    const std::string name = kStillPrefix + model;
    const auto known = made.find(name);
    if (known != made.end())
        return &known->second;
    cImage still(kStillSize, kStillSize, 0);
    std::string problem;
    // A failed paint returns null and caches nothing, so a later request tries again; with drawing
    // off the empty still is cached.
    if (drawing && !painter.Paint(model, model + "_idle", kStillSize, kStillCircle, still, problem))
        return nullptr;
    return &made.emplace(name, still).first->second;
}

bool cGuiWriter::Write(cOutputFolder& output)
{
    cPictureList list;
    if (!list.Load(sources.pictures + "/pictures.txt"))
        return Fail(list.GetError());

    // The portraits are drawn through the engine, which reads the models from a folder named "Data".
    const std::filesystem::path data(output.GetRoot());
    // The root's last folder must be "Data"; the painter is opened on its parent.
    if (data.filename() != "Data")
        return Fail("The portraits are drawn through the engine, which reads a folder named 'Data', not '" +
                    output.GetRoot() + "'.");
    cPortraitPainter painter;
    std::string problem;
    // A failure to open is only a warning; drawing stays false and every portrait and still is
    // left blank.
    const bool drawing = painter.Open(data.parent_path().string(), problem);
    if (!drawing)
        std::fprintf(stderr, "qorn-datagen: warning: %s The bug classes' portraits are left empty.\n",
                     problem.c_str());
    std::map<std::string, cImage> made;
    if (!PaintPortraits(painter, drawing, made))
        return false;
    // At this point made holds only portraits, so only they are written here.
    for (const auto& [name, portrait] : made)
    {
        if (!WritePicture(output, {name}, portrait))
            return false;
    }
    // Added after the portraits are written, so pictures may show the world sprites without
    // writing them again.
    AddWorldSprites(made);

    cWordOutliner outliner(sources.fontFaces);
    cSvgComposer composer(sources.pictures, outliner,
                          [&](const std::string& name) -> const cImage*
                          {
                              // The lookup can insert into made while composing; std::map keeps
                              // earlier pointers into it valid across inserts.
                              if (name.rfind(kStillPrefix, 0) == 0)
                                  return Still(painter, drawing, name.substr(kStillPrefix.size()), made);
                              const auto found = made.find(name);
                              return found == made.end() ? nullptr : &found->second;
                          });
    for (const cPictureList::Picture& picture : list.GetPictures())
    {
        // A 1x1 placeholder that the render replaces.
        cImage drawn(1, 1, 0);
        if (!DrawWith(composer, picture, drawn, problem))
            return Fail(problem);
        if (!WritePicture(output, picture.names, drawn))
            return false;
        for (const std::string& name : picture.names)
            made.insert_or_assign(name, drawn);
    }
    // Any line the engine logged while painting fails the writer, even though the pictures are
    // already written.
    if (painter.GetMessageCount() > 0)
        return Fail("The engine logged " + std::to_string(painter.GetMessageCount()) +
                    " lines while drawing the bugs (printed above).");
    return true;
}
