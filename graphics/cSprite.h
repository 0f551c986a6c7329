// cSprite: a quad showing a rectangle of its texture or one frame of a sprite sheet, centred or anchored, facing the camera by default.
#pragma once

#include "graphics/cModel.h"

#include <cstdint>

// The top edge on screen is always vertices 0 and 1: at +height/2 (centred) or +height (anchored) in a
// y-up space, at -height/2 or 0 with yDown. Anchored sprites start at x = 0, centred ones at
// -width/2.
//
// Texture coordinates: with frame -1 the uv rectangle, scaled to the part of a stage-0 texture that
// holds its image and read with v running from the image's last row at the top edge to its first row
// at the bottom (textures keep pictures bottom row first); with a frame, cell frame of an n x n sheet
// (n = framesPerRow), row by row from the top left, unscaled.
//
// A new sprite is dirty and a billboard; setters mark it dirty again.
class cSprite : public cModel
{
public:
    cSprite();

    void Build() override;

    void SetColour(uint32_t newColour);
    uint32_t GetColour() const { return colour; }
    // -1 shows the uv rectangle.
    void SetFrame(int newFrame);
    int GetFrame() const { return frame; }
    void SetFramesPerRow(int count);
    void SetSize(float newWidth, float newHeight);
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    void SetUVRect(float uMin, float vMin, float uMax, float vMax);
    void SetAnchored(bool anchor);
    bool IsAnchored() const { return anchored; }
    void DisableBillboard() { billboard = false; }

private:
    struct TextureWindow
    {
        float u, du, v, dv;
    };
    TextureWindow ChooseTextureWindow() const;

    float width = 256.0f;
    float height = 256.0f;
    uint32_t colour = 0xFFFFFFFF;
    int32_t frame = -1;
    int32_t framesPerRow = 1;
    bool anchored = false;
    float uvRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};
