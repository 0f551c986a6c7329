// cElementHost: what an element asks of its interface: the focus, the screen's width, sounds, fonts, to be
// forgotten.
#pragma once

#include "base/cString.h"

#include <cstdint>

class cFont;
class cInterfaceObject;

// The interface implements it; elements reach it through Get() so that they need not know the whole
// layer. There is at most one host: the running interface.
class cElementHost
{
public:
    virtual ~cElementHost() = default;

    // The running interface, or null while none exists.
    static cElementHost* Get() { return current; }

    // Moves the keyboard focus to element (none: nobody holds it).
    virtual void SetFocus(cInterfaceObject* element) = 0;
    virtual cInterfaceObject* GetFocused() const = 0;
    // The width W of the interface space, whose height is always 1200; 0 while no screen exists.
    virtual int32_t GetWidth() const = 0;
    // The width of the running interface's space, or the reference screen's 1600 while there is none, so
    // that screens lay themselves out before the first frame as they will look on it.
    static float InterfaceWidth()
    {
        const int32_t width = current ? current->GetWidth() : 0;
        return width > 0 ? float(width) : 1600.0f;
    }
    // Plays an effect of the interface ("sfx/menu_wrong_01") at volume 0..1.
    virtual void PlaySound(const cString& soundName, float volume) = 0;
    // The font of that name, loaded when load is set and it is missing. The first font loaded answers
    // when none has the name or its sheet is missing; none while no font is loaded.
    virtual cFont* FindFont(const cString& fontName, bool load) = 0;
    // An element is being destroyed: the host lets go of every reference to it.
    virtual void ForgetElement(cInterfaceObject* element) = 0;

protected:
    static void SetCurrent(cElementHost* host) { current = host; }

private:
    static inline cElementHost* current = nullptr;
};
