// cMousePointer: the cursor's picture or its plain mark.
#include "ui/cMousePointer.h"

#include "base/TrackedAllocator.h"
#include "graphics/cMaterial.h"
#include "graphics/cRectangle.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cSprite.h"
#include "graphics/cTexture.h"

cMousePointer::cMousePointer()
{
    // A sort key of 4000 places the pointer far along the interface's ordering.
    className = "MOUSEPOINTER";
    name = "MousePointer";
    sortKey = kSortKey;
    MouseTransparent = true;
}

void cMousePointer::CreateModels()
{
    // The mark and the picture are made together, so a non-null mark means image exists too.
    // Layout relies on that when it touches image.
    if (!mark)
    {
        mark = QNEW cRectangle;
        mark->SetYDown(true);
        mark->SetPartMaterialByName(0, kInterfaceMaterial);
        AddModel(mark);
        // The picture's top-left corner lies up and left of the hot spot.
        image = QNEW cSprite;
        image->SetYDown(true);
        image->SetAnchored(true);
        image->DisableBillboard();
        image->SetPartMaterialByName(0, kInterfaceMaterial);
        // With the pointer placed at the cursor, the picture's point (kHotSpotX, kHotSpotY) from
        // its corner lands on the cursor.
        image->SetPosition(-kHotSpotX, -kHotSpotY, 0.0f);
        AddModel(image);
    }
    Dirty = true;
    cInterfaceObject::CreateModels();
}

void cMousePointer::DestroyModels()
{
    // Only the pointers are dropped. imageName survives, but a rebuilt pointer shows the mark
    // until SetImage is called again.
    mark = nullptr;
    image = nullptr;
    hasImage = false;
    cInterfaceObject::DestroyModels();
}

void cMousePointer::SetImage(const cString& textureName)
{
    imageName = textureName;
    // Builds the models first, so a picture can be set before the pointer has ever been laid out.
    if (!image)
        CreateModels();
    cRenderer* renderer = cRenderer::Get();
    cResourceManager* resources = renderer ? renderer->GetResourceManager() : nullptr;
    cTexture* texture = resources ? resources->GetTexture(textureName, true) : nullptr;
    if (!texture)
        return;
    image->SetPartTexture(0, 0, texture);
    // A 32 x 40 texture becomes a 41.6 x 52 sprite.
    image->SetSize(kImageScale * float(texture->GetWidth()), kImageScale * float(texture->GetHeight()));
    hasImage = true;
    Dirty = true;
}

void cMousePointer::SetPointerColor(uint32_t argb)
{
    PointerColor = argb;
    Dirty = true;
}

void cMousePointer::Layout()
{
    if (mark)
    {
        mark->SetSize(kMarkSize, kMarkSize);
        // Keeps the colour's RGB and replaces its alpha with 0x40, so the mark always has that
        // translucency whatever alpha PointerColor holds.
        mark->SetColour((PointerColor & 0x00FFFFFF) | 0x40000000);
        mark->SetVisible(!hasImage);
        image->SetVisible(hasImage);
    }
    cInterfaceObject::Layout();
}
