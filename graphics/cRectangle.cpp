// cRectangle: the four corners of the quad, their colours and texture coordinates.
#include "graphics/cRectangle.h"

cRectangle::cRectangle()
{
    // Build writes TexturedVertex entries, so the format must carry position, colour and texture
    // coordinates.
    vertexFormat = kPositionColourTexture;
}

void cRectangle::Build()
{
    cModel::Build();
    // A zero width or height asks for no vertices at all. Otherwise there are four corners and six
    // indices.
    if (!PrepareGeometry(width != 0.0f && height != 0.0f ? 4 : 0, 6))
        return;
    TexturedVertex* vertices = VertexAt<TexturedVertex>(0);
    // Texture coordinates follow the corners, not the axes. A negative height mirrors the quad,
    // and the texture is mirrored with it.
    vertices[0] = {0.0f, 0.0f, 0.0f, cornerColours[0], 0.0f, 0.0f};
    vertices[1] = {width, 0.0f, 0.0f, cornerColours[1], 1.0f, 0.0f};
    vertices[2] = {0.0f, height, 0.0f, cornerColours[2], 0.0f, 1.0f};
    vertices[3] = {width, height, 0.0f, cornerColours[3], 1.0f, 1.0f};
    WriteQuadIndices();
}

void cRectangle::SetWidth(float newWidth)
{
    width = newWidth;
    dirty = true;
}

void cRectangle::SetHeight(float newHeight)
{
    height = newHeight;
    dirty = true;
}

void cRectangle::SetSize(float newWidth, float newHeight)
{
    width = newWidth;
    height = newHeight;
    dirty = true;
}

void cRectangle::SetCornerColour(int corner, uint32_t colour)
{
    if (corner < 0 || corner >= 4)
        return;
    cornerColours[corner] = colour;
    dirty = true;
}

uint32_t cRectangle::GetCornerColour(int corner) const
{
    // A corner outside 0..3 reads as colour 0.
    return corner >= 0 && corner < 4 ? cornerColours[corner] : 0;
}

void cRectangle::SetColour(uint32_t colour)
{
    for (uint32_t& corner : cornerColours)
        corner = colour;
    dirty = true;
}
