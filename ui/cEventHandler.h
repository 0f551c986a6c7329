// cEventHandler: the receiver of an interface element's events, with the event codes and what each carries.
#pragma once

#include <cstdint>

class cInterfaceObject;

// The events an element forwards to its handler. a and b carry the numbers given here, other the
// element named here; everything else is 0 or none. Buttons are 0 left, 1 middle, 2 right; scan codes
// are the keyboard's (1 is Escape).
enum eInterfaceEvent
{
    kEventMouseMove = 0,   // a, b: the cursor in the element's own coordinates
    kEventMouseEnter = 1,  //
    kEventMouseLeave = 2,  //
    kEventMouseDown = 3,   // a: button
    kEventMouseUp = 4,     // a: button
    kEventClick = 5,       // a: button; press and release landed on this element
    kEventDoubleClick = 6, // a second press on this element within half a second
    kEventDrag = 7,        // a, b: how far the cursor moved since the last drag step
    kEventDragOver = 8,    // other: the dragged element
    kEventDrop = 9,        // other: the dropped element
    kEventWheel = 10,      // a: the signed turn, 120 a notch, positive away from the user
    kEventKeyDown = 11,    // a: scan code
    kEventKeyUp = 12,      // a: scan code
    kEventCharacter = 13,  // a: one UTF-16 code unit of typed text
    kInterfaceEventCount
};

// A readable name of an event code ("click", "drag over"), "?" for any other number.
const char* InterfaceEventName(int event);

// The menus, the in-game interface and the world implement it to hear of the elements they build.
class cEventHandler
{
public:
    virtual ~cEventHandler() = default;

    // element is the element the event happened to and id its number (chosen by its builder).
    virtual void OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                                  cInterfaceObject* other) = 0;
};
