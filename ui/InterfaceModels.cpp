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
    return resources ? resources->GetTexture(textureName, true) : nullptr;
}
