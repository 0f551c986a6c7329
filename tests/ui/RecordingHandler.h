// An event handler that writes down every event it receives as one line: "<element> <event> <values>".
#pragma once

#include "ui/cEventHandler.h"
#include "ui/cInterfaceObject.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class cRecordingHandler : public cEventHandler
{
public:
    void OnInterfaceEvent(cInterfaceObject* element, int event, int32_t id, float a, float b,
                          cInterfaceObject* other) override
    {
        if (event == kEventMouseMove && !recordMoves)
            return;
        std::string line = std::string(element->name.Text()) + " " + InterfaceEventName(event);
        switch (event)
        {
        case kEventMouseMove:
        case kEventDrag:
            line += " " + Number(a) + " " + Number(b);
            break;
        case kEventMouseDown:
        case kEventMouseUp:
        case kEventClick:
        case kEventWheel:
        case kEventKeyDown:
        case kEventKeyUp:
        case kEventCharacter:
            line += " " + Number(a);
            break;
        case kEventDragOver:
        case kEventDrop:
            line += std::string(" ") + (other ? other->name.Text() : "none");
            break;
        default:
            break;
        }
        ids.push_back(id);
        events.push_back(line);
        if (then)
            then(element, event);
    }

    // The events since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    static std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.5g", double(value));
        return text;
    }

    bool recordMoves = true;
    std::vector<std::string> events;
    std::vector<int32_t> ids;
    // Runs after each event is written down: lets a test act as a handler that changes the tree.
    std::function<void(cInterfaceObject*, int)> then;
};
