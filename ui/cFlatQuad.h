// cFlatQuad: a rectangle in interface space, in one colour or showing a texture, that an element owns.
#pragma once

#include "base/cString.h"
#include "graphics/cDrawable.h"
#include "scene/cBodyModel.h"

#include <cstdint>

class cResourceManager;
class cTexture;

// The simple look of the fader and the pointer: four corners, each with its colour, in the
// "SYSTEM/blendedgui" material, optionally with a texture in stage 0 (its colour multiplied by the
// corners'). The rectangle spans (x, y) to (x + width, y + height) relative to the owning body, with
// y downward. Its material and texture are allocated from the resource manager while it holds them.
class cFlatQuad : public cBodyModel, public cDrawable
{
public:
    static constexpr const char* kMaterialName = "SYSTEM/blendedgui";

    cFlatQuad();
    ~cFlatQuad() override;

    void SetRect(float x, float y, float width, float height);
    float GetX() const { return vertices[0].x; }
    float GetY() const { return vertices[0].y; }
    float GetWidth() const { return vertices[3].x - vertices[0].x; }
    float GetHeight() const { return vertices[3].y - vertices[0].y; }
    void SetSize(float width, float height) { SetRect(GetX(), GetY(), width, height); }
    // The same colour (ARGB) in all four corners.
    void SetColour(uint32_t argb);
    // Top corners and bottom corners.
    void SetColours(uint32_t top, uint32_t bottom);
    uint32_t GetCornerColour(int corner) const { return vertices[corner & 3].colour; }
    // The texture of that name from the resource manager, loaded when missing; null (and the previous
    // texture kept) when it cannot be found.
    cTexture* SetTextureByName(const cString& textureName);
    cTexture* GetTexture() const { return parts[0].textures[0]; }
    void SetVisible(bool show) { visible = show; }
    bool IsVisible() const { return visible; }

    // cBodyModel
    void Update(float animationStep) override {}
    void Render(const cMatrix& parent, bool queue) override;
    // cDrawable: interface elements stay solid while the world is drawn in wireframe.
    bool IsDrawnSolid() const override;

private:
    struct Vertex
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };

    static cResourceManager* Resources();
    void SetTexture(cTexture* texture);

    Vertex vertices[4];
    uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
    bool visible = true;
};
