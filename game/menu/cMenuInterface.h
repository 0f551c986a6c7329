// cMenuInterface: the interface object that holds the screens outside a mission; today only shown or hidden.
#pragma once

#include "ui/cInterfaceObject.h"

// The game makes one at start-up and keeps it for the whole run. Its screens (logos, main menu,
// profiles, options, map, results) grow here; what the game asks of it now is to be shown, and to switch
// to its hidden mode when the editor drives the game or the player quits.
class cMenuInterface : public cInterfaceObject
{
public:
    // Drawn above the MiddleFader of the loading transitions and below the console view.
    static constexpr int kSortKey = 3010;

    cMenuInterface();

    // In hidden mode the menu shows nothing and takes no input.
    void SetHiddenMode(bool hidden);
    bool IsHiddenMode() const { return hiddenMode; }

private:
    bool hiddenMode = false;
};
