// cGrid: a square grid of lines in the xy plane around the origin, every few lines brighter.
#pragma once

#include "graphics/cModel.h"

#include <cstdint>

// 2 Size + 1 lines each way, Spacing apart, from -Size x Spacing to +Size x Spacing; a line whose
// number counted from the centre is a multiple of HighlightEvery (the centre line always) has
// ColorHighlight, the others Color. Built at construction; a changed field is built at the next Render,
// or at once by calling Build.
class cGrid : public cModel
{
public:
    cGrid();

    void Build() override;

    void SetSpacing(float spacing)
    {
        Spacing = spacing;
        dirty = true;
    }
    float GetSpacing() const { return Spacing; }
    void SetSize(int size)
    {
        Size = size;
        dirty = true;
    }
    int GetSize() const { return Size; }
    void SetColor(uint32_t color)
    {
        Color = color;
        dirty = true;
    }
    uint32_t GetColor() const { return Color; }
    void SetColorHighlight(uint32_t color)
    {
        ColorHighlight = color;
        dirty = true;
    }
    uint32_t GetColorHighlight() const { return ColorHighlight; }
    void SetHighlightEvery(int every)
    {
        HighlightEvery = every;
        dirty = true;
    }
    int GetHighlightEvery() const { return HighlightEvery; }

private:
    float Spacing = 10.0f;
    int32_t Size = 25;
    uint32_t Color = 0xFF303030;
    uint32_t ColorHighlight = 0xFF505050;
    int32_t HighlightEvery = 5;
};
