// InterfaceModels: the sprite and texture helpers the widgets share.
#include "ui/InterfaceModels.h"

#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cSprite.h"

cSprite* NewInterfaceSprite()
{
    cSprite* sprite = NewInterfaceModel<cSprite>();
    sprite->DisableBillboard();
    return sprite;
}

cTexture* FindInterfaceTexture(const cString& textureName)
{
    cRenderer* renderer = cRenderer::Get();
    cResourceManager* resources = renderer ? renderer->GetResourceManager() : nullptr;
    cTexture* texture = resources ? resources->GetTexture(textureName, true) : nullptr;
    // The empty entry of a missing picture: an element keeps the picture and size it has.
    return texture && !texture->IsEmpty() ? texture : nullptr;
}
