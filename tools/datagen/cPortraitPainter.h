// cPortraitPainter: the bug classes' portraits, drawn from their generated models by the contact sheet's
// model stage.
#pragma once

#include "tools/contactsheet/cModelStage.h"
#include "tools/datagen/cImage.h"

#include <memory>
#include <string>

// A portrait is the class's model in its idle pose, seen from the front three-quarter and a little from
// above, lit from the upper left as the catalogue shows every model, on a transparent ground. The model
// is drawn large into a transparent cell, fitted into a circle in the middle of the portrait (its
// farthest point on the circle) and filtered down to the portrait's size.
class cPortraitPainter
{
public:
    static constexpr int kSize = 128;          // the portrait's texture
    static constexpr float kCircle = 100.0f;   // the circle the bug fills, in the middle
    static constexpr int kDrawnSize = 512;     // the cells the model is drawn into
    static constexpr float kTurn = -35.0f;     // degrees from the front
    static constexpr float kElevation = 30.0f; // degrees above the horizon

    cPortraitPainter();
    ~cPortraitPainter();

    // Starts the model stage on the Data folder below baseFolder; false, with the reason, when there is
    // no OpenGL 3.3 device.
    bool Open(const std::string& baseFolder, std::string& error);
    // The picture of a model ("Bugs/ant") posed a third into its idle animation ("Bugs/ant_idle"), size
    // pixels square, the model within a circle of that diameter in the middle.
    bool Paint(const std::string& model, const std::string& idle, int size, float circle, cImage& portrait,
               std::string& error);
    // Lines the engine logged while drawing; a clean model logs none.
    int GetMessageCount() const;

    // A drawn cell (rows from the top, 0xAARRGGBB, size x size) fitted into a circle of the given
    // diameter in the middle of a square picture of portraitSize, with straight alpha, upright. The
    // renderer blends every channel by the source's alpha, so a see-through wing over nothing leaves its
    // colour times a and an alpha of a squared: the cell's alpha is taken back to a by its square root,
    // which leaves opaque pixels as they are.
    static cImage Fit(const std::vector<uint32_t>& cell, int size, int portraitSize, float circle);

private:
    std::unique_ptr<cModelStage> stage;
};
