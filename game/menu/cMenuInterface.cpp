// cMenuInterface: the menu's name, place among the elements, hidden mode and profile slots.
#include "game/menu/cMenuInterface.h"

#include "game/progress/cProfile.h"

cMenuInterface::cMenuInterface()
{
    name = "MenuInterface";
    className = "MENUINTERFACE";
    sortKey = kSortKey;
    screenProperty = RegisterProperty("Screen", kPropertySize + 1, 0.0f);
    LockProperty("Screen");
}

void cMenuInterface::UpdateProperty(cProperty& property)
{
    // The ids of the interface object's properties overlap the body's: told apart by identity.
    if (&property == screenProperty)
    {
        property.Set(0, float(Screen));
        return;
    }
    cInterfaceObject::UpdateProperty(property);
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
