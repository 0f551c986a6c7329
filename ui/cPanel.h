// cPanel: a flat or gradient box with a plain or bevelled border and a soft shadow, or any filled polygon.
#pragma once

#include "base/cArray.h"
#include "base/cVector.h"
#include "ui/cInterfaceObject.h"

#include <cstdint>

class cLine;
class cRectangle;
class cShape;

// The box fills the panel's size, TopColor at the top edge fading to BottomColor at the bottom. With
// three or more Points the panel is that polygon instead, filled with TopColor. The border runs around
// either, BorderWidth wide: plain (style 0) or lit as a bevel from the top left (1, 2: raised, sunk)
// or the bottom right (3, 4). A shadow of ShadowColor (0: none) lies ShadowOffset away, under
// everything, its edge fading out over ShadowSoftness.
class cPanel : public cInterfaceObject
{
public:
    enum eBorderStyle
    {
        kBorderPlain = 0,
        kBorderLitRaised = 1,
        kBorderLitSunk = 2,
        kBorderShadedRaised = 3,
        kBorderShadedSunk = 4,
    };

    cPanel();

    // The models, in drawing order: shadow, shadow edge, fill, polygon, border.
    void CreateModels() override;
    void DestroyModels() override;
    void Layout() override;

    void SetColors(uint32_t top, uint32_t bottom, int borderStyle, uint32_t borderColor, float borderWidth);
    void SetShadow(uint32_t color, float softness, const cVector& offset);
    // Three or more points make the panel a polygon; fewer make it a box again.
    void SetPoints(const cArray<cVector>& points);
    void ClearPoints();

    uint32_t GetTopColor() const { return TopColor; }
    uint32_t GetBottomColor() const { return BottomColor; }
    int GetBorderStyle() const { return BorderStyle; }
    uint32_t GetBorderColor() const { return BorderColor; }
    float GetBorderWidth() const { return BorderWidth; }
    cRectangle* GetFill() const { return fill; }
    cShape* GetShape() const { return shape; }
    cLine* GetOutline() const { return outline; }
    cRectangle* GetShadowRectangle() const { return shadow; }
    cLine* GetShadowEdge() const { return shadowEdge; }

private:
    void LayoutBorder();
    void LayoutShadow();

    uint32_t TopColor = 0xFFFFFFFF;
    uint32_t BottomColor = 0xFFFFFFFF;
    int BorderStyle = kBorderPlain;
    uint32_t BorderColor = 0xFF000000;
    float BorderWidth = 2.0f;
    uint32_t ShadowColor = 0;
    float ShadowSoftness = 5.0f;
    cVector ShadowOffset{0.0f, 0.0f, 0.0f};
    cShape* shape = nullptr;
    cRectangle* fill = nullptr;
    cLine* outline = nullptr;
    cRectangle* shadow = nullptr;
    cLine* shadowEdge = nullptr;
    cArray<cVector> Points;
};
