// cCharacteristic: a keyed curve from a number to a number, filled by scripts; particles size themselves along it.
#pragma once

#include "graphics/cCurveKeys.h"
#include "script/cModule.h"

// Between two keys the value is interpolated linearly; before the first key and past the last the
// end values hold. An empty curve is 0 everywhere.
class cCharacteristic : public cModule
{
public:
    // Command ids of the class word "CHARACTERISTIC", in template order.
    enum eCommand
    {
        kCommandClear = 1,
        kCommandAddValue = 2,
    };

    cCharacteristic();

    void OnCommand(cCommand& call) override;

    // A point at exactly x has its value replaced; otherwise the new point goes in order.
    void AddValue(float x, float value) { points.Set(x, value); }
    void Clear() { points.Clear(); }
    float Evaluate(float x) const;
    // The index of the point at x, else of the first point beyond it; -1 when empty.
    int FindIndex(float x) const { return points.FindIndex(x); }
    int GetPointCount() const { return points.Count(); }
    float GetPointX(int index) const { return points.At(index).x; }
    float GetPointValue(int index) const { return points.At(index).value; }

private:
    cCurveKeys<float> points;
};
