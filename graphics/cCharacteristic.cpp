// cCharacteristic: evaluation and the script commands of the number curve.
#include "graphics/cCharacteristic.h"

cCharacteristic::cCharacteristic()
{
    name = "Characteristic";
    className = "CHARACTERISTIC";
    // Commands are registered only while HasClassCommands reports none yet, so they are added once
    // rather than again for each new curve.
    if (!HasClassCommands())
    {
        AddCommand(kCommandClear, "clear");
        AddCommand(kCommandAddValue, "addvalue 0.0f 0.0f");
    }
}

void cCharacteristic::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kCommandClear:
        Clear();
        return;
    case kCommandAddValue:
        AddValue(call.Argument(0).value, call.Argument(1).value);
        return;
    default:
        // Any id other than the two above goes to cModule's own handling.
        cModule::OnCommand(call);
    }
}

float cCharacteristic::Evaluate(float x) const
{
    if (points.Count() == 0)
        return 0.0f;
    int index = 0;
    float t = 0.0f;
    // With false, x lies at or before the first point or past the last, and index names that end
    // point, whose value holds.
    if (!points.Bracket(x, index, t))
        return points.At(index).value;
    // Example: points (0, 1) and (2, 5) at x = 1 give index 1 and t 0.5, so 0.5 x 1 + 0.5 x 5 = 3.
    return (1.0f - t) * points.At(index - 1).value + t * points.At(index).value;
}
