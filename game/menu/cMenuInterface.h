// cMenuInterface: the screens outside a mission; today shown or hidden, and the profile slots.
#pragma once

#include "base/cString.h"
#include "ui/cInterfaceObject.h"

#include <vector>

class cProfile;

// The game makes one at start-up and keeps it for the whole run. Its screens (logos, main menu,
// profiles, options, map, results) grow here; what the game asks of it now is to be shown, and to switch
// to its hidden mode when the editor drives the game or the player quits.
class cMenuInterface : public cInterfaceObject
{
public:
    // Drawn above the MiddleFader of the loading transitions and below the console view.
    static constexpr int kSortKey = 3010;

    cMenuInterface();

    // "Screen" reads the current screen (0: none yet); it is read-only and never saved.
    void UpdateProperty(cProperty& property) override;
    int GetScreen() const { return Screen; }

    // In hidden mode the menu shows nothing and takes no input.
    void SetHiddenMode(bool hidden);
    bool IsHiddenMode() const { return hiddenMode; }

    // The profile screen's slots: one per profile (its file name), and none for the empty slot of a new
    // player, which sits below the last profile and is not counted.
    void AddProfileSlot(const cProfile* profile);
    void ClearProfileSlots();
    int GetSlotCount() const { return slotCount; }
    bool HasEmptySlot() const { return int(slotProfileNames.size()) > slotCount; }
    const std::vector<cString>& GetSlotProfileNames() const { return slotProfileNames; }

private:
    cProperty* screenProperty = nullptr;
    int Screen = 0;
    bool hiddenMode = false;
    int slotCount = 0;
    std::vector<cString> slotProfileNames;
};
