// HudElements: the builders of the in-game interface's named elements and the colour arithmetic they share.
#pragma once

#include "base/cString.h"

#include <cstdint>

class cEventHandler;
class cInterfaceObject;
class cText;
class ciImagePanel;

// Every element of the display has a name ("NectarCounter0", "OwnHiveBar") by which "uiwhere" finds it,
// is a child of its parent element from the start, reports its events to the handler and carries the
// sort key that decides what lies on top of its siblings.
namespace HudElements
{
// An image panel of the picture (sized w x h whether or not the picture exists), mouse-transparent.
ciImagePanel* AddImage(cInterfaceObject& parent, const cString& elementName, const char* picture, float x,
                       float y, float w, float h, int key);
// A text in a box of w x h: font, alignment, cells, spacing and colours; empty, mouse-transparent.
cText* AddText(cInterfaceObject& parent, const cString& elementName, const char* font, float x, float y,
               float w, float h, int alignment, float cellWidth, float cellHeight, float spacing,
               uint32_t top, uint32_t bottom, int key);
// The element's name with a side or index appended: Numbered("NectarCounter", 1) is "NectarCounter1".
cString Numbered(const char* stem, int number);
// Each channel, alpha included, t of the way from a to b (t held within 0..1), rounded.
uint32_t Mix(uint32_t from, uint32_t to, float t);
// A side's green (a winner's, a rising bar's) or red (a loser's, a falling bar's) as the chosen palette
// shows it: the colour-blind palette turns green into blue and red into orange, as bright as before and
// with its alpha; other colours, and every colour in the usual palette, stay as they are.
uint32_t SideColour(uint32_t colour, bool colourBlind);
// "m:ss" of whole seconds (negative as 0).
cString Clock(int seconds);
} // namespace HudElements
