// cInterfaceLocator: what answers "uiwhere" for names that stand for no element, such as points of the world.
#pragma once

#include "base/cString.h"

// Where an element lies on screen and how it stands, as "uiwhere" reports it: the box in interface
// units (absolute: the sum of the positions of the element and its ancestors), whether it takes the
// mouse, whether it is drawn (it and all its ancestors visible and not suspended), whether a button is
// checked, its class word and its text or caption as shown.
struct ElementPlace
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool enabled = false;
    bool visible = false;
    bool checked = false;
    cString className;
    cString text;
};

// A higher layer (the game world) implements it for names of its own, such as "StartArrow:0:1", the point
// where the arrow of side 0's start 1 projects on screen.
class cInterfaceLocator
{
public:
    virtual ~cInterfaceLocator() = default;

    // Fills place for a name the locator knows; false for any other name.
    virtual bool Locate(const cString& placeName, ElementPlace& place) = 0;
};
