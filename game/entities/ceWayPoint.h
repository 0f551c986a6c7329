// ceWayPoint: a point of a lane; bugs walk from one to the next along the body connections.
#pragma once

#include "scene/cBody.h"

// Outgoing connections point along the lane away from side 0's hive, incoming ones back.
class ceWayPoint : public cBody
{
public:
    enum eWayPointProperty
    {
        kPropertyWater = 11,
    };

    ceWayPoint();

    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // Joins "Nulls" and "WayPoints".
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;

    bool IsWater() const { return Water; }
    // The next point along the lane: the first outgoing connection, else the first incoming one, else null.
    cBody* NextAlongLane() const;

private:
    bool Water = false;
};
