// cBugVisuals: the sprites a bug shows around its model: the side ring and glow, the ground shadow and the
// alert icon.
#include "game/bugs/cBugVisuals.h"

#include "base/TrackedAllocator.h"
#include "game/bugs/cBugLook.h"
#include "graphics/cSprite.h"
#include "scene/cBody.h"

#include <algorithm>

namespace
{
// Just above the ground (the world's up is -z), so the terrain does not cut through the flat sprites.
constexpr float kAboveGround = -0.3f;
constexpr uint32_t kShadowColour = 0xc0000000;
constexpr float kCaptionSize = 10.0f;
constexpr float kAlertTextSize = 8.0f;

cSprite* MakeSprite(cBody& bug, const char* texture, const char* material, bool flat)
{
    cSprite* sprite = QNEW cSprite;
    sprite->SetTextureAll(0, texture);
    sprite->SetMaterialAll(material);
    if (flat)
    {
        sprite->DisableBillboard();
        sprite->SetPosition(0.0f, 0.0f, kAboveGround);
    }
    sprite->SetVisible(false);
    bug.AddModel(sprite);
    return sprite;
}

uint32_t WithAlpha(uint32_t colour, float alpha)
{
    const uint32_t a = uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    return (colour & 0x00ffffffu) | (a << 24);
}
} // namespace

void cBugVisuals::Create(cBody& bug)
{
    shadow = MakeSprite(bug, "Particles/blob_01", "SYSTEM/blended", true);
    shadow->SetColour(kShadowColour);
    glow = MakeSprite(bug, "GUI/gizmos/glow_star_01", "SYSTEM/xblended", true);
    ring = MakeSprite(bug, "GUI/gizmos/circlebutton_01", "SYSTEM/xblended", true);
    alertIcon = MakeSprite(bug, "GUI/gizmos/warning_01", "SYSTEM/zblended", false);
    caption.Create(bug, "menufont_02", "SYSTEM/zblended", kCaptionSize);
    alertText.Create(bug, "menufont_01", "SYSTEM/zblended", kAlertTextSize);
}

cBugVisuals::QuietLook cBugVisuals::Quiet(const cBugLook& look)
{
    return {look.shadowShown, look.shadowSize, look.ringShown, look.ringColour,
            look.ringSize,    look.glowColour, look.glowSize};
}

void cBugVisuals::Show(const cBugLook& look, float radius)
{
    if (!ring)
        return;
    const bool quiet = !look.labelShown && !look.alertShown;
    const QuietLook now = Quiet(look);
    if (quiet && quietShown && now == shownQuiet)
        return;
    quietShown = quiet;
    shownQuiet = now;
    shadow->SetVisible(look.shadowShown);
    shadow->SetSize(look.shadowSize, look.shadowSize);

    ring->SetVisible(look.ringShown);
    glow->SetVisible(look.ringShown);
    ring->SetColour(look.ringColour);
    ring->SetSize(look.ringSize, look.ringSize);
    glow->SetColour(look.glowColour);
    glow->SetSize(look.glowSize, look.glowSize);

    ShowCaption(look, radius);
    alertIcon->SetVisible(look.alertShown);
    if (!look.alertShown)
    {
        alertText.Hide();
        return;
    }
    // The icon floats above the bug: its lower edge clears the bug's top.
    const float size = std::max(look.alertIconSize, 0.0f);
    alertIcon->SetSize(size, size);
    alertIcon->SetColour(WithAlpha(0xffffffff, look.alertAlpha));
    alertIcon->SetBillboardAngle(look.alertIconAngle);
    alertIcon->SetPosition(0.0f, 0.0f, -(2.0f * radius + 0.5f * size));
    // The text rests just over the icon once it has settled on the bug.
    alertText.Show(look.alertText, WithAlpha(look.alertColour, look.alertAlpha), 6.0f * radius + 2.0f);
}

// The caption floats over the bug, between it and the alert.
void cBugVisuals::ShowCaption(const cBugLook& look, float radius)
{
    if (!look.labelShown)
    {
        caption.Hide();
        return;
    }
    caption.Show(look.labelText, WithAlpha(look.labelColour, look.labelAlpha / 255.0f), 2.0f * radius + 2.0f);
}
