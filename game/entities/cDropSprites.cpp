// cDropSprites: the two sprites of a nectar drop or an essence mote: the drop itself and its glow.
#include "game/entities/cDropSprites.h"

#include "base/TrackedAllocator.h"
#include "game/entities/DropLook.h"
#include "graphics/cSprite.h"
#include "scene/cBody.h"

namespace
{
cSprite* MakeSprite(cBody& body, const char* texture)
{
    cSprite* sprite = QNEW cSprite;
    sprite->SetTextureAll(0, texture);
    sprite->SetMaterialAll("SYSTEM/xblended");
    sprite->SetSize(0.0f, 0.0f);
    body.AddModel(sprite);
    return sprite;
}
} // namespace

void cDropSprites::Create(cBody& body, const char* dropTexture)
{
    // The glow first, so the drop is drawn over it.
    glow = MakeSprite(body, "GUI/gizmos/glow_star_01");
    drop = MakeSprite(body, dropTexture);
}

void cDropSprites::Show(const DropLook& look, uint32_t dropColour, uint32_t glowColour)
{
    if (!drop)
        return;
    drop->SetSize(look.size, look.size);
    drop->SetBillboardAngle(look.dropAngle);
    drop->SetColour(dropColour);
    const float glowSize = look.GlowSize();
    glow->SetSize(glowSize, glowSize);
    glow->SetBillboardAngle(look.glowAngle);
    glow->SetColour(glowColour);
}
