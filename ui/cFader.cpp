// cFader: the state cycle, the opacity over time and the cover rectangle.
#include "ui/cFader.h"

#include "base/TrackedAllocator.h"
#include "graphics/cRectangle.h"
#include "ui/cElementHost.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float kInterfaceHeight = 1200.0f;
} // namespace

cFader::cFader()
{
    className = "FADER";
    name = "Fader";
}

void cFader::CreateModels()
{
    if (!rectangle)
    {
        rectangle = QNEW cRectangle;
        rectangle->SetYDown(true);
        rectangle->SetPartMaterialByName(0, kInterfaceMaterial);
        rectangle->SetColour(0xFFFFFFFF);
        AddModel(rectangle);
    }
    // The fader stays hidden until StartFade or Cover sets Visible.
    Visible = false;
    Dirty = true;
    cInterfaceObject::CreateModels();
}

void cFader::DestroyModels()
{
    // Layout checks the pointer, so after this it leaves the cover alone.
    rectangle = nullptr;
    cInterfaceObject::DestroyModels();
}

void cFader::Layout()
{
    if (rectangle)
    {
        const cElementHost* host = cElementHost::Get();
        const float width = host ? float(host->GetWidth()) : Size.x;
        // The alpha byte is scaled by opacity and rounded. With the default 0xFF000000 at opacity
        // 0.5, lround(127.5) gives 128, so the cover is 0x80000000 with the RGB bits kept.
        const uint32_t alpha = uint32_t(std::lround(float(Color >> 24) * Opacity));
        rectangle->SetColour((alpha << 24) | (Color & 0x00FFFFFF));
        rectangle->SetSize(width, kInterfaceHeight);
    }
    cInterfaceObject::Layout();
}

void cFader::Update(float step, float animationStep)
{
    cInterfaceObject::Update(step, animationStep);
    if (State != kCovering && State != kUncovering)
        return;
    // An infinite speed moves the opacity by a full 1.0, so any fade ends in one update. A
    // 2-second fade has speed 0.5, so a 0.016 step changes opacity by 0.008.
    const float change = std::isinf(Speed) ? 1.0f : step * Speed;
    if (State == kCovering)
    {
        Opacity += change;
        if (Opacity >= 1.0f)
        {
            Opacity = 1.0f;
            State = kCovered;
        }
    }
    else
    {
        Opacity -= change;
        if (Opacity <= 0.0f)
        {
            Opacity = 0.0f;
            State = kClear;
            // The fader is hidden again only on reaching clear; a covered fader stays visible and
            // drawn.
            Visible = false;
        }
    }
    // Layout runs on every fading step so that the rectangle's colour follows the new opacity.
    Layout();
}

void cFader::StartFade(int state, float seconds)
{
    State = state;
    Visible = true;
    // A fade of no length (or a nonsense one) completes at the next update instead of running forever
    // or the wrong way.
    Speed = seconds > 0.0f ? 1.0f / seconds : std::numeric_limits<float>::infinity();
    Dirty = true;
}

void cFader::FadeToColor(float seconds)
{
    StartFade(kCovering, seconds);
}

void cFader::FadeFromColor(float seconds)
{
    StartFade(kUncovering, seconds);
}

void cFader::Cover()
{
    State = kCovering;
    // Speed 0 adds nothing, but opacity is already 1. The clamp in Update then turns kCovering
    // into kCovered on the next call.
    Speed = 0.0f;
    Visible = true;
    Opacity = 1.0f;
    Dirty = true;
}

void cFader::SetColor(uint32_t argb)
{
    Color = argb;
    Dirty = true;
}
