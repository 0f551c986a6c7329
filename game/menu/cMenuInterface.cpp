// cMenuInterface: the menu's name, place among the elements, hidden mode and profile slots.
#include "game/menu/cMenuInterface.h"

#include "game/progress/cProfile.h"

cMenuInterface::cMenuInterface()
{
    name = "MenuInterface";
    className = "MENUINTERFACE";
    sortKey = kSortKey;
}

void cMenuInterface::SetHiddenMode(bool hidden)
{
    hiddenMode = hidden;
    SetVisible(!hidden);
}

void cMenuInterface::AddProfileSlot(const cProfile* profile)
{
    if (!profile)
    {
        slotProfileNames.push_back(cString());
        return;
    }
    slotProfileNames.insert(slotProfileNames.begin() + slotCount, profile->GetFileName());
    ++slotCount;
}

void cMenuInterface::ClearProfileSlots()
{
    slotProfileNames.clear();
    slotCount = 0;
}
