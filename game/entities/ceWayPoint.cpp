// ceWayPoint: the water flag and the groups of a lane point.
#include "game/entities/ceWayPoint.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"

ceWayPoint::ceWayPoint()
{
    className = "WAYPOINT";
    if (!HasClassCommands())
        AddBodyCommands();
    RegisterProperty("Water", kPropertyWater, 0.0f);
}

void ceWayPoint::UpdateProperty(cProperty& property)
{
    if (property.id == kPropertyWater)
    {
        property.Set(0, Water ? 1.0f : 0.0f);
        return;
    }
    cBody::UpdateProperty(property);
}

void ceWayPoint::CommitProperty(cProperty& property)
{
    if (property.id == kPropertyWater)
    {
        // Any non-zero value counts as water; 0.5 reads back as 1.
        Water = property.Get(0) != 0.0f;
        return;
    }
    cBody::CommitProperty(property);
}

void ceWayPoint::Init()
{
    JoinGroup("Nulls");
    JoinGroup("WayPoints");
}

cBody* ceWayPoint::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceWayPoint>(bodyName);
}

cBody* ceWayPoint::NextAlongLane() const
{
    // The first outgoing connection wins. A point at the end of the lane falls back to its first
    // incoming one, so it points back along the lane.
    if (GetConnections().Count() > 0)
        return GetConnections()[0];
    if (GetConnectedFrom().Count() > 0)
        return GetConnectedFrom()[0];
    return nullptr;
}
