// cMenuInterface: the menu's name, place among the elements and hidden mode.
#include "game/menu/cMenuInterface.h"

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
