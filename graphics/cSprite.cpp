// cSprite: where the corners go and which part of the texture they show.
#include "graphics/cSprite.h"

#include "graphics/cTexture.h"

cSprite::cSprite()
{
    vertexFormat = kPositionColourTexture;
    dirty = true;
    billboard = true;
}

cSprite::TextureWindow cSprite::ChooseTextureWindow() const
{
    // A frame ignores uvRect and the texture: with 4 frames per row, frame 6 has cell 0.25 and
    // starts at u 0.5, v 0.25.
    if (frame >= 0)
    {
        const int n = framesPerRow;
        const float cell = 1.0f / float(n);
        return {float(frame % n) * cell, cell, float(frame / n) * cell, cell};
    }
    TextureWindow window{uvRect[0], uvRect[2] - uvRect[0], uvRect[1], uvRect[3] - uvRect[1]};
    const cTexture* texture = parts[0].textures[0];
    // Without a stage-0 texture, or with a zero-sized one, the rectangle is used as given, with v
    // growing toward the bottom edge.
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return window;
    // This is the share of the texture that the image fills: an image 200 wide in a 256-wide
    // texture gives su 0.78125.
    const float su = float(texture->GetImageWidth()) / float(texture->GetWidth());
    const float sv = float(texture->GetImageHeight()) / float(texture->GetHeight());
    // The picture is stored bottom row first: the top edge shows its last row.
    return {uvRect[0] * su, window.du * su, uvRect[3] * sv, -window.dv * sv};
}

void cSprite::Build()
{
    cModel::Build();
    if (!PrepareGeometry(4, 6))
        return;
    const TextureWindow t = ChooseTextureWindow();
    // A 256-wide centred sprite spans -128 to 128; an anchored one spans 0 to 256.
    const float left = anchored ? 0.0f : -width / 2.0f;
    const float right = left + width;
    float top;
    float bottom;
    if (yDown)
    {
        top = anchored ? 0.0f : -height / 2.0f;
        bottom = top + height;
    }
    else
    {
        // In a y-up space the top is the larger y: for height 256, centred gives 128 and -128,
        // anchored gives 256 and 0.
        top = anchored ? height : height / 2.0f;
        bottom = top - height;
    }
    TexturedVertex* vertices = VertexAt<TexturedVertex>(0);
    vertices[0] = {left, top, 0.0f, colour, t.u, t.v};
    vertices[1] = {right, top, 0.0f, colour, t.u + t.du, t.v};
    // The bottom corners take v + dv, which lies below v when the scaled window's dv is negative.
    vertices[2] = {left, bottom, 0.0f, colour, t.u, t.v + t.dv};
    vertices[3] = {right, bottom, 0.0f, colour, t.u + t.du, t.v + t.dv};
    WriteQuadIndices();
}

void cSprite::SetColour(uint32_t newColour)
{
    colour = newColour;
    dirty = true;
}

void cSprite::SetFrame(int newFrame)
{
    // Any negative frame becomes -1, which shows the uv rectangle.
    frame = newFrame < 0 ? -1 : newFrame;
    dirty = true;
}

void cSprite::SetFramesPerRow(int count)
{
    // A sheet has at least one cell per row.
    framesPerRow = count > 0 ? count : 1;
    dirty = true;
}

void cSprite::SetSize(float newWidth, float newHeight)
{
    width = newWidth;
    height = newHeight;
    dirty = true;
}

void cSprite::SetUVRect(float uMin, float vMin, float uMax, float vMax)
{
    uvRect[0] = uMin;
    uvRect[1] = vMin;
    uvRect[2] = uMax;
    uvRect[3] = vMax;
    dirty = true;
}

void cSprite::SetAnchored(bool anchor)
{
    anchored = anchor;
    dirty = true;
}
