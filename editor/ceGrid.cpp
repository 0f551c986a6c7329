// ceGrid: the grid's model and its properties.
#include "editor/ceGrid.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "graphics/cGrid.h"

#include <cmath>
#include <cstdlib>

namespace
{
// A property's number truncated towards zero, kept within the 32-bit range (no number: 0).
int32_t Truncated(float value)
{
    // NaN is the only value unequal to itself, so a property holding no number gives 0 here
    // instead of reaching the cast below, which has no defined result for it.
    if (!(value == value))
        return 0;
    // As a float this literal rounds to 2147483648, the first value int32_t cannot hold, so 3e9 or
    // infinity gives 2147483647.
    if (value >= 2147483647.0f)
        return 2147483647;
    // -2147483648 is exactly representable and fits, so only values below the range are clamped
    // here; the result is written as -2147483647 - 1 because 2147483648 alone does not fit in an
    // int.
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return int32_t(value);
}

uint32_t ParseColour(const cString& text)
{
    // Reads hexadecimal up to the first character that is not a hex digit, so "ff00ff00" gives
    // 0xff00ff00; empty or unreadable text, or a null Text(), gives 0.
    return uint32_t(std::strtoul(text.Text() ? text.Text() : "", nullptr, 16));
}
} // namespace

ceGrid::ceGrid()
{
    className = "GRID";
    if (!HasClassCommands())
        AddBodyCommands();
    AddCollisionGroup("None");
    Grid = QNEW cGrid;
    Grid->SetMaterialAll("SYSTEM/default");
    AddModel(Grid);
    // The 0 and "" here are only initial values: UpdateProperty fills each property from Grid
    // whenever it is read.
    RegisterProperty("Size", kPropertySize, 0.0f);
    RegisterProperty("Spacing", kPropertySpacing, 0.0f);
    RegisterProperty("HighlightEvery", kPropertyHighlightEvery, 0.0f);
    RegisterStringProperty("Color", kPropertyColor, "");
    RegisterStringProperty("ColorHighlight", kPropertyColorHighlight, "");
}

void ceGrid::Init()
{
    cpPlane::Init();
    JoinGroup("Helpers");
}

cBody* ceGrid::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceGrid>(bodyName);
}

void ceGrid::TestContact(Contact& contact, cPhysicsEntity* other, bool swap)
{
    if (other && other->GetShapeType() == eShapeType::Line)
    {
        cpPlane::TestContact(contact, other, swap);
        return;
    }
    StartContact(contact, other);
}

void ceGrid::UpdateProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertySize:
        property.Set(0, float(Grid->GetSize()));
        return;
    case kPropertySpacing:
        property.Set(0, Grid->GetSpacing());
        return;
    case kPropertyHighlightEvery:
        property.Set(0, float(Grid->GetHighlightEvery()));
        return;
    case kPropertyColor:
        // "%08x" pads to eight lower-case digits, so colour 0xFF reads back as "000000ff", which
        // ParseColour turns into the same number again.
        property.text = cString::Format("%08x", Grid->GetColor());
        return;
    case kPropertyColorHighlight:
        property.text = cString::Format("%08x", Grid->GetColorHighlight());
        return;
    default:
        cpPlane::UpdateProperty(property);
    }
}

void ceGrid::CommitProperty(cProperty& property)
{
    switch (property.id)
    {
    case kPropertySize:
    {
        const float size = property.Get(0);
        // Written negated so that NaN, for which every comparison is false, is refused too;
        // 10000.9 passes and truncates to 10000, while 10001 is refused.
        if (!(size >= 0.0f && size < float(kMaxSize + 1)))
        {
            Log(cString::Format("Cannot set grid size %g. A grid has 0 to %d lines each side of its centre.",
                                double(size), kMaxSize),
                2);
            return;
        }
        Grid->SetSize(Truncated(size));
        return;
    }
    case kPropertySpacing:
        // Spacing and HighlightEvery take any value; HighlightEvery is only clamped to the int32_t
        // range.
        Grid->SetSpacing(property.Get(0));
        return;
    case kPropertyHighlightEvery:
        Grid->SetHighlightEvery(Truncated(property.Get(0)));
        return;
    case kPropertyColor:
        Grid->SetColor(ParseColour(property.text));
        return;
    case kPropertyColorHighlight:
        Grid->SetColorHighlight(ParseColour(property.text));
        return;
    default:
        cpPlane::CommitProperty(property);
    }
}
