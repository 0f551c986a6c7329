// ceBug: the class, side and state of a bug, its saved properties and its group.
#include "game/ceBug.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"

// Commands are added only when the class has none yet, so every later bug finds the body's
// commands and "SetBugClass" already there.
ceBug::ceBug()
{
    className = "BUG";
    if (!HasClassCommands())
    {
        AddBodyCommands();
        AddCommand(kCommandSetBugClass, "SetBugClass ant");
    }
    // Both properties start at 0, so a bug restored without them is on side 0 and not trapped
    // (trapped is state 11).
    RegisterProperty("Save_PlayerID", kPropertySide, 0.0f);
    RegisterProperty("Save_BugState", kPropertyBugState, 0.0f);
}

void ceBug::OnCommand(cCommand& call)
{
    if (call.id == kCommandSetBugClass)
    {
        // Only the first argument is kept, as text; the class name is not checked against any list
        // here.
        BugClassName = call.Argument(0).text;
        return;
    }
    // Every other command is handled as for any body.
    cBody::OnCommand(call);
}

void ceBug::UpdateProperty(cProperty& property)
{
    if (property.id == kPropertySide)
    {
        property.Set(0, float(Side));
        return;
    }
    if (property.id == kPropertyBugState)
    {
        property.Set(0, float(BugState));
        return;
    }
    cBody::UpdateProperty(property);
}

void ceBug::CommitProperty(cProperty& property)
{
    if (property.id == kPropertySide)
    {
        // Any nonzero value becomes side 1, so a stored 2 or -1 reads back as 1; only 0 and 1 come
        // back unchanged.
        Side = property.Get(0) != 0.0f ? 1 : 0;
        return;
    }
    if (property.id == kPropertyBugState)
    {
        // The cast truncates toward zero: a stored 11.7 restores as 11, which is trapped.
        BugState = int32_t(property.Get(0));
        return;
    }
    cBody::CommitProperty(property);
}

void ceBug::Save(cString& output, const cString& indent, bool recursive)
{
    output += indent + "SetBugClass " + BugClassName + " \r\n";
    cBody::Save(output, indent, recursive);
}

void ceBug::Init()
{
    JoinGroup("Bugs");
}

cBody* ceBug::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceBug>(bodyName);
}
