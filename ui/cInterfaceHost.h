// cInterfaceHost: what the interface asks of the engine that owns it: the cursor setting and the sound.
#pragma once

#include "base/cString.h"

// The engine implements it; without a host the interface draws its own pointer and plays nothing.
class cInterfaceHost
{
public:
    virtual ~cInterfaceHost() = default;

    // Whether the interface draws the cursor itself (the engine's "customcursors" setting).
    virtual bool UsesCustomCursors() const { return true; }
    // Plays an effect ("sfx/menu_wrong_01") at volume 0..1, if sound exists.
    virtual void PlayInterfaceSound(const cString& soundName, float volume) {}
    // A key press the program answers itself, whatever screen shows (a screenshot, full screen): true
    // when it took the key, which then reaches no element.
    virtual bool OnHotKey(int scanCode) { return false; }
};
