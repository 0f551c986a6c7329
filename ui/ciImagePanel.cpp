// ciImagePanel: the picture, its size and its colour fade.
#include "ui/ciImagePanel.h"

#include "base/cMatrix.h"
#include "graphics/cSprite.h"
#include "graphics/cTexture.h"
#include "ui/InterfaceModels.h"

#include <algorithm>
#include <cmath>

namespace
{
// Each channel, alpha included, a fraction of the way from start to target, rounded (the texts' fade,
// LerpColour, counts in 256ths instead and stops short of the target).
uint32_t LinearMix(uint32_t start, uint32_t target, float fraction)
{
    // Each of the four bytes is blended on its own; for example, start 0xFF000000 to target 0 at
    // fraction 0.5 gives alpha 255 - 127.5 = 127.5, which lround takes to 128, so 0x80000000.
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float from = float((start >> shift) & 0xFF);
        const float to = float((target >> shift) & 0xFF);
        const float channel = std::clamp(from + (to - from) * fraction, 0.0f, 255.0f);
        result |= uint32_t(std::lround(channel)) << shift;
    }
    return result;
}
} // namespace

ciImagePanel::ciImagePanel()
{
    className = "IMAGEPANEL";
    name = "ImagePanel";
}

void ciImagePanel::CreateModels()
{
    // The sprite is made once and kept across repeated calls; Dirty asks for a new layout so it
    // takes the panel's size.
    if (!sprite)
    {
        sprite = NewInterfaceSprite();
        AddModel(sprite);
    }
    Dirty = true;
    cInterfaceObject::CreateModels();
}

void ciImagePanel::DestroyModels()
{
    // Clearing the pointer makes a later SetImage or SetColor rebuild the sprite through
    // CreateModels.
    sprite = nullptr;
    cInterfaceObject::DestroyModels();
}

void ciImagePanel::SetImage(const cString& textureName)
{
    if (!sprite)
        CreateModels();
    cTexture* texture = FindInterfaceTexture(textureName);
    if (!texture)
        return;
    sprite->SetPartTexture(0, 0, texture);
    SetSize(float(texture->GetWidth()), float(texture->GetHeight()));
}

void ciImagePanel::SetColor(uint32_t argb)
{
    if (!sprite)
        CreateModels();
    sprite->SetColour(argb);
}

uint32_t ciImagePanel::GetColor() const
{
    // Without a sprite this reports opaque white, which then becomes a fade's start colour.
    return sprite ? sprite->GetColour() : 0xFFFFFFFF;
}

void ciImagePanel::SetRotation(float radians)
{
    if (radians == Rotation)
        return;
    Rotation = radians;
    Dirty = true;
}

void ciImagePanel::FadeTo(uint32_t argb, float seconds)
{
    // The negated test also turns a NaN duration into no fade; a running fade is dropped, leaving
    // the colour where it got to.
    if (!(seconds > 0.0f))
    {
        fade = ColourFade();
        return;
    }
    fade = ColourFade{0.0f, seconds, GetColor(), argb};
}

void ciImagePanel::Layout()
{
    if (sprite)
    {
        sprite->SetSize(Size.x, Size.y);
        sprite->LocalMatrix() = cMatrix::RotationZ(Rotation);
        sprite->SetPosition(Size.x / 2.0f - 1.0f, Size.y / 2.0f - 1.0f, 0.0f);
    }
    cInterfaceObject::Layout();
}

void ciImagePanel::Update(float step, float animationStep)
{
    if (fade.duration > 0.0f)
    {
        // A panel hidden by an earlier fade to transparency shows again while this fade runs.
        Suspended = false;
        // Negative steps count as zero, and the clamp keeps the fraction at most 1.
        fade.elapsed = std::min(fade.elapsed + std::max(step, 0.0f), fade.duration);
        SetColor(LinearMix(fade.start, fade.target, fade.elapsed / fade.duration));
        if (fade.elapsed >= fade.duration)
        {
            // A target of 0x00FFFFFF has alpha 0, so the panel ends suspended; any other alpha
            // leaves it shown.
            Suspended = (fade.target >> 24) == 0;
            fade = ColourFade();
        }
    }
    cInterfaceObject::Update(step, animationStep);
}
