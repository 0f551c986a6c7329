// cColorGradient: evaluation and the script commands of the colour curve.
#include "graphics/cColorGradient.h"

cColorGradient::cColorGradient()
{
    name = "ColorGradient";
    className = "COLORGRADIENT";
    if (!HasClassCommands())
    {
        AddCommand(kCommandClear, "clear");
        // The colour is read as hexadecimal digits.
        AddCommand(kCommandAddColor, "addcolor 0.0f FFFFFFFF");
    }
}

void cColorGradient::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kCommandClear:
        Clear();
        return;
    case kCommandAddColor:
        AddColor(call.Argument(0).value, call.Argument(1).bits);
        return;
    default:
        cModule::OnCommand(call);
    }
}

uint32_t cColorGradient::Evaluate(float x) const
{
    if (stops.Count() == 0)
        return 0;
    int index = 0;
    float t = 0.0f;
    if (!stops.Bracket(x, index, t))
        return stops.At(index).value;
    const uint32_t before = stops.At(index - 1).value;
    const uint32_t after = stops.At(index).value;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        float mixed = t * float((after >> shift) & 0xFF) + (1.0f - t) * float((before >> shift) & 0xFF);
        // Keys a vast distance apart can make t not a number; the channel stays a byte whatever comes.
        mixed = mixed >= 0.0f ? (mixed <= 255.0f ? mixed : 255.0f) : 0.0f;
        result |= uint32_t(mixed) << shift;
    }
    return result;
}
