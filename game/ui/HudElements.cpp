// HudElements: naming, placing and styling the display's elements; colour mixing; the clock text.
#include "game/ui/HudElements.h"

#include "base/TrackedAllocator.h"
#include "ui/cText.h"
#include "ui/ciImagePanel.h"

#include <algorithm>
#include <cmath>

namespace HudElements
{
// Names the panel, gives it the sort key, keeps it out of saves and creates its models before the
// picture, place and size are set. A null picture skips only SetImage.
ciImagePanel* AddImage(cInterfaceObject& parent, const cString& elementName, const char* picture, float x,
                       float y, float w, float h, int key)
{
    ciImagePanel* image = QNEW ciImagePanel;
    image->SetName(elementName);
    image->sortKey = key;
    image->saveEnabled = false;
    image->CreateModels();
    if (picture)
        image->SetImage(picture);
    image->SetPosition2D(x, y);
    image->SetSize(w, h);
    parent.AddChild(image);
    return image;
}

cText* AddText(cInterfaceObject& parent, const cString& elementName, const char* font, float x, float y,
               float w, float h, int alignment, float cellWidth, float cellHeight, float spacing,
               uint32_t top, uint32_t bottom, int key)
{
    cText* text = QNEW cText;
    text->SetName(elementName);
    text->sortKey = key;
    text->saveEnabled = false;
    text->CreateModels();
    text->SetFont(font);
    // SetStyle takes the top colour second and the bottom colour sixth, so the two colours are not
    // next to each other in the call.
    text->SetStyle(alignment, top, cellWidth, cellHeight, spacing, bottom, 0.0f);
    text->SetPosition2D(x, y);
    text->SetSize(w, h);
    parent.AddChild(text);
    return text;
}

cString Numbered(const char* stem, int number)
{
    return cString::Format("%s%d", stem, number);
}

uint32_t Mix(uint32_t from, uint32_t to, float t)
{
    // Clamping keeps each rounded channel within 0..255, so no channel spills into the next.
    // Example: from 0xFF000000 to 0 at t 0.5 gives 127.5 in the top byte, which rounds to 128,
    // giving 0x80000000.
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float a = float((from >> shift) & 0xFF);
        const float b = float((to >> shift) & 0xFF);
        result |= uint32_t(std::lround(a + (b - a) * t)) << shift;
    }
    return result;
}

uint32_t SideColour(uint32_t colour, bool colourBlind)
{
    constexpr uint32_t kBlue = 0x3C8CFF;
    constexpr uint32_t kOrange = 0xFF8C00;
    if (!colourBlind)
        return colour;
    const uint32_t red = (colour >> 16) & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = colour & 0xFF;
    uint32_t tone = 0;
    uint32_t strength = 0;
    // The strictly largest of red and green picks the tone and scales it. If neither is strictly
    // largest (blue leads, or two channels tie), the colour is returned unchanged. Example:
    // 0xC040FF40 has green 255 as its largest channel, so it becomes 0xC03C8CFF.
    if (green > red && green > blue)
    {
        tone = kBlue;
        strength = green;
    }
    else if (red > green && red > blue)
    {
        tone = kOrange;
        strength = red;
    }
    else
    {
        return colour;
    }
    uint32_t result = colour & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        result |= ((((tone >> shift) & 0xFF) * strength + 127) / 255) << shift;
    return result;
}

cString Clock(int seconds)
{
    // Minutes are not capped: 125 gives "2:05" and 3600 gives "60:00".
    seconds = std::max(seconds, 0);
    return cString::Format("%d:%02d", seconds / 60, seconds % 60);
}
} // namespace HudElements
