// ceLight: the light's properties, its flash and what it hands the renderer.
#include "game/entities/ceLight.h"
#include "base/SaturatedInt.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "platform/video/RenderTypes.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr float kTimeEpsilon = 1e-5f;

// Unpacks an ARGB word: red, green and blue become 0..1 fractions scaled by the intensity, while
// alpha is never scaled. For example, 0xFF404040 at intensity 1 gives about 0.251 per colour
// channel and alpha 1.
ColourValue ColourOf(uint32_t argb, float intensity)
{
    return {float((argb >> 16) & 0xFF) / 255.0f * intensity, float((argb >> 8) & 0xFF) / 255.0f * intensity,
            float(argb & 0xFF) / 255.0f * intensity, float(argb >> 24) / 255.0f};
}

cString HexText(uint32_t value)
{
    // Gives eight zero-padded lowercase hex digits, the same form that CommitProperty reads back
    // with strtoul in base 16.
    return cString::Format("%08x", value);
}
} // namespace

ceLight::ceLight()
{
    className = "LIGHT";
    if (!HasClassCommands())
        AddBodyCommands();
    RegisterProperty("Mode", kPropertyMode, float(kModeDirectional));
    RegisterStringProperty("Color", kPropertyColor, "ffffffff");
    RegisterProperty("Intensity", kPropertyIntensity, 1.0f);
    RegisterProperty("Range", kPropertyRange, 0.0f);
}

void ceLight::UpdateProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertyMode:
        property.Set(0, float(Mode));
        return;
    case kPropertyColor:
        property.text = HexText(Colour);
        return;
    case kPropertyIntensity:
        property.Set(0, Intensity);
        return;
    case kPropertyRange:
        property.Set(0, Range);
        return;
    default:
        cBody::UpdateProperty(property);
    }
}

void ceLight::CommitProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertyMode:
    {
        const int mode = SaturatedInt32(property.Get(0));
        // Any value outside off..point turns the light off instead of keeping an unknown mode.
        Mode = mode >= kModeOff && mode <= kModePoint ? mode : kModeOff;
        return;
    }
    case kPropertyColor:
        // Text that strtoul cannot parse gives 0, a black and fully transparent colour. Six digits
        // such as "ff8000" give alpha 0.
        Colour = uint32_t(std::strtoul(property.text.Text(), nullptr, 16));
        return;
    case kPropertyIntensity:
        Intensity = property.Get(0);
        return;
    case kPropertyRange:
        Range = property.Get(0);
        return;
    default:
        cBody::CommitProperty(property);
    }
}

cBody* ceLight::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceLight>(bodyName);
}

void ceLight::Flash(float duration, uint32_t colour, float intensity, float range)
{
    // The flash values only reach Mode, Colour, Intensity and Range through Update. Once the flash
    // ends, the light stays off and its earlier settings are not restored.
    FlashTimer = duration;
    FlashDuration = duration;
    FlashColour = colour;
    FlashIntensity = intensity;
    FlashRange = range;
    // A flash of no length is over at once.
    if (duration <= 0.0f)
    {
        FlashTimer = 0.0f;
        // With a zero or negative duration the flash never shows: the light goes off straight
        // away.
        Mode = kModeOff;
    }
}

void ceLight::Update(float step, float animationStep)
{
    if (FlashTimer > 0.0f)
    {
        // What rounding leaves of the duration after its last step is no time at all.
        FlashTimer = FlashTimer - step > kTimeEpsilon ? FlashTimer - step : 0.0f;
        if (FlashTimer == 0.0f)
        {
            Mode = kModeOff;
        }
        else
        {
            // The remaining fraction runs from 1 down to 0. With a duration of 0.5 s, after 0.25 s
            // it is 0.5, so the default flash range of 300 becomes 150.
            const float left = FlashTimer / FlashDuration;
            Mode = kModePoint;
            Colour = FlashColour;
            Intensity = FlashIntensity * left;
            Range = FlashRange * left;
        }
    }
    // Only a directional light follows the body's facing. A point light keeps the last direction
    // it had.
    if (Mode == kModeDirectional)
        Direction = GetDirection();
    cBody::Update(step, animationStep);
}

void ceLight::GetLight(RenderLight& light) const
{
    // An off light still fills the struct, with zero diffuse and zero ambient. Its type reports as
    // directional because it is not a point light.
    const float intensity = Mode == kModeOff ? 0.0f : Intensity;
    light.type = Mode == kModePoint ? LightType::Point : LightType::Directional;
    light.diffuse = ColourOf(Colour, intensity);
    // The ambient is a fixed grey of 0x40 per channel (about 0.25), or black when the light is
    // off.
    light.ambient = ColourOf(0xFF404040, Mode == kModeOff ? 0.0f : 1.0f);
    light.position = GetWorldPosition();
    light.direction = Direction.Normalised();
    light.range = Range;
    light.attenuation0 = 1.0f;
}
