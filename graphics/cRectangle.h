// cRectangle: a quad from (0, 0) to (width, height) with a colour at each corner and the whole texture across it.
#pragma once

#include "graphics/cModel.h"

#include <cstdint>

// Corner 0 is at (0, 0), 1 at (width, 0), 2 at (0, height), 3 at (width, height): top left, top right,
// bottom left and bottom right in a y-down space. Texture coordinates run 0..1 from corner 0. A zero
// width or height draws nothing. Setters mark the rectangle dirty; the next Render rebuilds it.
class cRectangle : public cModel
{
public:
    cRectangle();

    void Build() override;

    void SetWidth(float newWidth);
    void SetHeight(float newHeight);
    void SetSize(float newWidth, float newHeight);
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    // Corner 0..3; other indices are ignored.
    void SetCornerColour(int corner, uint32_t colour);
    uint32_t GetCornerColour(int corner) const;
    // The same colour at every corner.
    void SetColour(uint32_t colour);

private:
    uint32_t cornerColours[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    float width = 0.0f;
    float height = 0.0f;
};
