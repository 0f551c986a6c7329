// cMousePointer: the cursor's picture or its plain mark.
#include "ui/cMousePointer.h"

#include "base/TrackedAllocator.h"
#include "graphics/cTexture.h"
#include "ui/cFlatQuad.h"

cMousePointer::cMousePointer()
{
    className = "MOUSEPOINTER";
    name = "MousePointer";
    sortKey = kSortKey;
    MouseTransparent = true;
}

void cMousePointer::CreateModels()
{
    if (!mark)
    {
        mark = QNEW cFlatQuad;
        AddModel(mark);
        image = QNEW cFlatQuad;
        AddModel(image);
    }
    Dirty = true;
    cInterfaceObject::CreateModels();
}

void cMousePointer::DestroyModels()
{
    mark = nullptr;
    image = nullptr;
    hasImage = false;
    cInterfaceObject::DestroyModels();
}

void cMousePointer::SetImage(const cString& textureName)
{
    imageName = textureName;
    if (!image)
        CreateModels();
    const cTexture* texture = image->SetTextureByName(textureName);
    if (!texture)
        return;
    image->SetRect(-kHotSpotX, -kHotSpotY, kImageScale * float(texture->GetWidth()),
                   kImageScale * float(texture->GetHeight()));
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
        mark->SetRect(0.0f, 0.0f, kMarkSize, kMarkSize);
        mark->SetColour((PointerColor & 0x00FFFFFF) | 0x40000000);
        mark->SetVisible(!hasImage);
        image->SetVisible(hasImage);
    }
    cInterfaceObject::Layout();
}
