// cMousePointer: the cursor's picture, or its arrow and disc.
#include "ui/cMousePointer.h"

#include "graphics/ColourHelpers.h"
#include "graphics/cRadialPoly.h"
#include "graphics/cSprite.h"
#include "graphics/cTexture.h"
#include "ui/InterfaceModels.h"

namespace
{
// The arrow's outline around its tip, in units of its size.
constexpr float kArrowPoints[4][2] = {{0.0f, 0.0f}, {-0.75f, -1.0f}, {0.0f, -0.5f}, {0.75f, -1.0f}};
} // namespace

cMousePointer::cMousePointer()
{
    className = "MOUSEPOINTER";
    name = "MousePointer";
    sortKey = kSortKey;
    MouseTransparent = true;
}

void cMousePointer::CreateModels()
{
    if (!arrow)
    {
        // The arrow's tip is the centre; its one ring holds the outline, turned (on from the radial
        // polygon's start at pi) so that the body lies down and right of the tip.
        arrow = NewInterfaceModel<cRadialPoly>();
        arrow->SetSegments(4);
        arrow->SetUseDirections(true);
        for (int index = 0; index < 4; ++index)
            arrow->SetDirection(index, cVector(kArrowPoints[index][0], kArrowPoints[index][1], 0.0f));
        AddModel(arrow);
        ring = NewInterfaceModel<cRadialPoly>();
        ring->SetSegments(kRingSegments);
        AddModel(ring);
        // The picture's top-left corner lies up and left of the hot spot.
        image = NewInterfaceSprite();
        image->SetAnchored(true);
        image->SetPosition(-kHotSpotX, -kHotSpotY, 0.0f);
        AddModel(image);
    }
    Dirty = true;
    cInterfaceObject::CreateModels();
}

void cMousePointer::DestroyModels()
{
    arrow = nullptr;
    ring = nullptr;
    image = nullptr;
    HasImageFlag = false;
    cInterfaceObject::DestroyModels();
}

void cMousePointer::SetImage(const cString& textureName)
{
    imageName = textureName;
    if (!image)
        CreateModels();
    cTexture* texture = FindInterfaceTexture(textureName);
    if (!texture)
        return;
    image->SetPartTexture(0, 0, texture);
    image->SetSize(kImageScale * float(texture->GetWidth()), kImageScale * float(texture->GetHeight()));
    HasImageFlag = true;
    Dirty = true;
}

void cMousePointer::SetPointerColor(uint32_t argb)
{
    PointerColor = argb;
    Dirty = true;
}

void cMousePointer::Layout()
{
    if (arrow)
    {
        const uint32_t arrowColour = WithAlpha(kArrowAlpha, PointerColor);
        arrow->SetCentreColour(arrowColour);
        arrow->SetRing(0, kArrowScale, kArrowTurn, arrowColour);
        const uint32_t ringColour = WithAlpha(kRingAlpha, PointerColor);
        ring->SetCentreColour(ringColour);
        ring->SetRing(0, kRingRadius, 0.0f, ringColour);
        arrow->SetVisible(!HasImageFlag);
        ring->SetVisible(!HasImageFlag);
        image->SetVisible(HasImageFlag);
    }
    cInterfaceObject::Layout();
}
