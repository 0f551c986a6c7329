// ceBug: one insect of one side; for now its class, its side and the start it left from.
#pragma once

#include "scene/cBody.h"

// The world spawns a bug at a start of its lane and names it after its class. Its behaviour (class
// script, walking, gathering, fighting) is still to come: until then a bug keeps its class, side,
// trapped state and start, and stands where it was spawned.
class ceBug : public cBody
{
public:
    enum eBugCommand
    {
        kCommandSetBugClass = 2,
    };
    enum eBugProperty
    {
        kPropertySide = 11, // "Save_PlayerID"
        kPropertyBugState = 12,
    };
    static constexpr int kStateTrapped = 11;

    ceBug();

    void OnCommand(cCommand& call) override;
    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // "SetBugClass" and the class name first, so that a restored bug knows its class; then the body's lines.
    void Save(cString& output, const cString& indent, bool recursive) override;
    // Joins "Bugs".
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;

    void SetBugClass(const cString& bugClassName) { BugClassName = bugClassName; }
    const cString& GetBugClassName() const { return BugClassName; }
    void SetSide(int side) { Side = side; }
    int GetSide() const { return Side; }
    void SetTrapped() { BugState = kStateTrapped; }
    bool IsTrapped() const { return BugState == kStateTrapped; }
    void SetStartPoint(cBody* start) { WaypointFrom = start; }
    cBody* GetStartPoint() const { return WaypointFrom; }

private:
    cString BugClassName;
    int32_t Side = 0;
    int32_t BugState = 0;
    cBody* WaypointFrom = nullptr;
};
