// cColorGradient: a keyed curve from a number to an ARGB colour, filled by scripts; particles colour themselves along it.
#pragma once

#include "graphics/cCurveKeys.h"
#include "script/cModule.h"

#include <cstdint>

// Between two stops each channel is interpolated on its own and truncated; before the first stop and
// past the last the end colours hold. An empty gradient is 0 (transparent black) everywhere.
class cColorGradient : public cModule
{
public:
    // Command ids of the class word "COLORGRADIENT", in template order.
    enum eCommand
    {
        kCommandClear = 1,
        kCommandAddColor = 2,
    };

    cColorGradient();

    void OnCommand(cCommand& call) override;

    // A stop at exactly x has its colour replaced; otherwise the new stop goes in order.
    void AddColor(float x, uint32_t colour) { stops.Set(x, colour); }
    void Clear() { stops.Clear(); }
    uint32_t Evaluate(float x) const;
    int FindIndex(float x) const { return stops.FindIndex(x); }
    int GetStopCount() const { return stops.Count(); }
    float GetStopX(int index) const { return stops.At(index).x; }
    uint32_t GetStopColour(int index) const { return stops.At(index).value; }

private:
    cCurveKeys<uint32_t> stops;
};
