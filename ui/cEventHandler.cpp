// cEventHandler: the names of the interface events.
#include "ui/cEventHandler.h"

namespace
{
// In the order of eInterfaceEvent, so an event code indexes its name directly.
const char* const kEventNames[] = {
    "move", "enter",     "leave", "down",  "up",       "click",  "double click",
    "drag", "drag over", "drop",  "wheel", "key down", "key up", "character",
};
// A new event without a name fails to compile.
static_assert(sizeof kEventNames / sizeof kEventNames[0] == kInterfaceEventCount);
} // namespace

const char* InterfaceEventName(int event)
{
    // Rejects negative and out-of-range codes before indexing.
    if (event < 0 || event >= kInterfaceEventCount)
        return "?";
    return kEventNames[event];
}
