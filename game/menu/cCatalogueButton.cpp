// cCatalogueButton: the catalogue entry's picture, colours, caption and fade by role.
#include "game/menu/cCatalogueButton.h"

#include "game/bugs/ceBugInfo.h"

#include <algorithm>
#include <cmath>

namespace
{
uint32_t WithAlpha(uint32_t colour, float alpha)
{
    // Keeps the RGB and sets the alpha to the rounded value clamped to 0..255; e.g. 127.6 becomes
    // alpha 128.
    return (colour & 0x00FFFFFFu) | uint32_t(std::lround(std::clamp(alpha, 0.0f, 255.0f))) << 24;
}
} // namespace

cCatalogueButton::cCatalogueButton()
{
    className = "BUTTON";
}

void cCatalogueButton::SetBugClass(ceBugInfo* info, const cString& title, const cString& body)
{
    BugClass = info;
    // A null class clears both tooltip texts.
    SetTooltipTitle(info ? title : cString());
    SetTooltipBody(info ? body : cString());
    SetTooltipTitleColors(0xFFFFFFC0, 0xFFFFC080);
    SetTooltipBodyColors(0xFFFFFFC0, 0xFFFFC080);
    const cString image = info ? info->GetStringProperty("ButtonImage") : cString();
    // The picture changes only when the class names a non-empty image that differs from the one
    // shown. The size is saved before SetImage and put back after it.
    if (!image.IsEmpty() && image != shownImage)
    {
        const InterfacePoint size = Size;
        SetImage(image);
        SetSize(size.x, size.y);
        shownImage = image;
    }
    MarkDirty();
}

void cCatalogueButton::SetRole(int role)
{
    Role = role;
    MarkDirty();
}

void cCatalogueButton::SetFade(float fade)
{
    // Fade is kept within 0..1.
    Fade = std::clamp(fade, 0.0f, 1.0f);
    MarkDirty();
}

void cCatalogueButton::Update(float step, float animationStep)
{
    const bool fading = Role == kRoleLocked || Role == kRoleRescued || Role == kRoleUnlocked;
    // Locked, rescued and unlocked entries ramp Fade up by step until it reaches 1; from 0, steps
    // totalling 1 finish the fade.
    if (fading && Fade < 1.0f)
    {
        Fade = std::min(Fade + step, 1.0f);
        MarkDirty();
    }
    cButton::Update(step, animationStep);
}

void cCatalogueButton::Layout()
{
    // An entry shows only with a bug class and a role other than hidden; locked entries read "?".
    const bool shown = BugClass && Role != kRoleHidden;
    SetEnabled(shown);
    SetCaption(shown && Role == kRoleLocked ? "?" : "");
    switch (shown ? Role : kRoleHidden)
    {
    case kRoleRescued:
        SetImageTint(WithAlpha(0xFFFFFF, 255.0f * Fade));
        break;
    case kRoleUnlocked:
        SetImageTint(WithAlpha(0xC0C0C0, 255.0f * Fade));
        break;
    case kRoleLocked:
        SetImageTint(WithAlpha(0x202020, 255.0f * Fade));
        break;
    case kRoleHero:
        SetImageTint(0);
        break;
    default:
        // Hidden: nothing shows, and nothing answers the mouse's tooltip.
        SetImageTint(0x00010101);
        break;
    }
    cButton::Layout();
}
