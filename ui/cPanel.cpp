// cPanel: the fill, the polygon, the border's bevel and the shadow laid out from the panel's fields.
#include "ui/cPanel.h"

#include "graphics/cLine.h"
#include "graphics/cRectangle.h"
#include "graphics/cShape.h"
#include "ui/InterfaceModels.h"

#include <initializer_list>

namespace
{
// The bevel's tilt of the border's normals, sin(pi / 4), and the two lights.
constexpr float kBevelTilt = 0.70710677f;
// Light directions passed to cLine::Shade, one per bevel family. The second is the first with x
// and y negated.
constexpr float kLightFromTopLeft[3] = {1.0f, 2.0f, -2.0f};
constexpr float kLightFromBottomRight[3] = {-1.0f, -2.0f, -2.0f};

// Writes four points in the order top-left, top-right, bottom-right, bottom-left. The callers then
// close the line.
void SetCorners(cLine& line, float left, float top, float right, float bottom)
{
    line.SetPoint(0, left, top, 0.0f);
    line.SetPoint(1, right, top, 0.0f);
    line.SetPoint(2, right, bottom, 0.0f);
    line.SetPoint(3, left, bottom, 0.0f);
}
} // namespace

cPanel::cPanel()
{
    className = "PANEL";
    name = "Panel";
}

void cPanel::CreateModels()
{
    // All five models are made together, so fill alone tells whether they exist. Layout and its
    // helpers rely on that.
    if (!fill)
    {
        shadow = NewInterfaceModel<cRectangle>();
        shadowEdge = NewInterfaceModel<cLine>();
        fill = NewInterfaceModel<cRectangle>();
        shape = NewInterfaceModel<cShape>();
        outline = NewInterfaceModel<cLine>();
        // Models are added in this order, which is the drawing order: the shadow underneath and
        // the border on top.
        for (cBodyModel* model : {static_cast<cBodyModel*>(shadow), static_cast<cBodyModel*>(shadowEdge),
                                  static_cast<cBodyModel*>(fill), static_cast<cBodyModel*>(shape),
                                  static_cast<cBodyModel*>(outline)})
            AddModel(model);
    }
    Dirty = true;
    cInterfaceObject::CreateModels();
}

void cPanel::DestroyModels()
{
    shape = nullptr;
    fill = nullptr;
    outline = nullptr;
    shadow = nullptr;
    shadowEdge = nullptr;
    cInterfaceObject::DestroyModels();
}

void cPanel::SetColors(uint32_t top, uint32_t bottom, int borderStyle, uint32_t borderColor,
                       float borderWidth)
{
    TopColor = top;
    BottomColor = bottom;
    BorderStyle = borderStyle;
    BorderColor = borderColor;
    BorderWidth = borderWidth;
    Dirty = true;
}

void cPanel::SetShadow(uint32_t color, float softness, const cVector& offset)
{
    ShadowColor = color;
    ShadowSoftness = softness;
    ShadowOffset = offset;
    Dirty = true;
}

void cPanel::SetPoints(const cArray<cVector>& points)
{
    // Copies the points, so the caller's array may change afterwards.
    Points.Clear();
    for (const cVector& point : points)
        Points.Add(point);
    Dirty = true;
}

void cPanel::ClearPoints()
{
    Points.Clear();
    Dirty = true;
}

void cPanel::Layout()
{
    if (fill)
    {
        // Both are emptied first, so a polygon with fewer points than the last one keeps no stale
        // points.
        shape->ClearPoints();
        outline->ClearPoints();
        // Fewer than three points enclose no area, so the panel stays a box of its Size.
        if (Points.Count() < 3)
        {
            fill->SetSize(Size.x, Size.y);
            SetCorners(*outline, 0.0f, 0.0f, Size.x, Size.y);
        }
        else
        {
            // A zero-sized fill hides the box. The polygon is filled in TopColor only, without the
            // gradient.
            fill->SetSize(0.0f, 0.0f);
            shape->SetColour(TopColor);
            for (int index = 0; index < Points.Count(); ++index)
            {
                const cVector& point = Points[index];
                shape->SetPoint(index, point.x, point.y, point.z);
                outline->SetPoint(index, point.x, point.y, point.z);
            }
        }
        // Corners 0 and 1 take TopColor and corners 2 and 3 take BottomColor, which gives the
        // vertical gradient.
        fill->SetCornerColour(0, TopColor);
        fill->SetCornerColour(1, TopColor);
        fill->SetCornerColour(2, BottomColor);
        fill->SetCornerColour(3, BottomColor);
        LayoutBorder();
        LayoutShadow();
    }
    cInterfaceObject::Layout();
}

void cPanel::LayoutBorder()
{
    // Styles 1 to 4 bevel the border. Styles 1 and 2 are lit from the top left, 3 and 4 from the
    // bottom right, and the even ones are sunk. Plain and unknown styles skip Shade.
    if (BorderStyle >= kBorderLitRaised && BorderStyle <= kBorderShadedSunk)
    {
        const bool fromTopLeft = BorderStyle <= kBorderLitSunk;
        const float* light = fromTopLeft ? kLightFromTopLeft : kLightFromBottomRight;
        const bool sunk = BorderStyle == kBorderLitSunk || BorderStyle == kBorderShadedSunk;
        outline->Shade(sunk, kBevelTilt, light[0], light[1], light[2]);
    }
    outline->SetColour(BorderColor);
    outline->SetBand(BorderWidth, BorderColor);
    outline->SetClosed(true);
}

void cPanel::LayoutShadow()
{
    // A ShadowColor of 0 means no shadow, and the rectangle is then sized 0 x 0.
    const bool hasShadow = ShadowColor != 0;
    shadow->SetColour(ShadowColor);
    shadow->SetSize(hasShadow ? Size.x : 0.0f, hasShadow ? Size.y : 0.0f);
    shadow->SetPosition(ShadowOffset.x, ShadowOffset.y, ShadowOffset.z);
    shadowEdge->ClearPoints();
    // A soft edge is drawn only for a shadow with non-zero softness. ClearPoints above has already
    // removed any old edge.
    if (!hasShadow || ShadowSoftness == 0.0f)
        return;
    // A band from the shadow's colour at its edge out to nothing.
    SetCorners(*shadowEdge, 0.0f, 0.0f, Size.x, Size.y);
    shadowEdge->SetPosition(ShadowOffset.x, ShadowOffset.y, ShadowOffset.z);
    shadowEdge->SetColour(ShadowColor);
    // The band runs ShadowSoftness wide, from ShadowColor to the same RGB at alpha 0. For example,
    // 0x80000000 with softness 5 fades to 0x00000000 over 5 units.
    shadowEdge->SetBand(ShadowSoftness, ShadowColor & 0x00FFFFFF);
    shadowEdge->SetClosed(true);
}
