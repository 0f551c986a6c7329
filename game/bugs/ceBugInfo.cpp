// ceBugInfo: the properties of a class to buy, its file, and the reload count-down.
#include "game/bugs/ceBugInfo.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "game/cWorldHost.h"
#include "script/cInterpreter.h"

ceBugInfo::ceBugInfo()
{
    className = "BUGINFO";
    if (!HasClassCommands())
        AddBodyCommands();
    RegisterStringProperty("ButtonImage", kPropertyButtonImage, kDefaultButtonImage);
    RegisterStringProperty("NameText", kPropertyNameText, "");
    RegisterStringProperty("StatText", kPropertyStatText, "");
    RegisterStringProperty("DescText", kPropertyDescText, "");
    RegisterProperty("Price", kPropertyPrice, 0.0f);
    RegisterProperty("ReloadTime", kPropertyReloadTime, kDefaultReloadTime);
    RegisterProperty("Priority", kPropertyPriority, 0.0f);
}

// The id range 11 to 18 spans every property the constructor registers (button image, price,
// reload time and priority as well as the texts), so none of them reach cBody's handling here.
void ceBugInfo::UpdateProperty(cProperty& property)
{
    // The values live in the properties: nothing to copy in.
    if (property.id >= kPropertyNameText && property.id <= kPropertyDescText)
        return;
    cBody::UpdateProperty(property);
}

void ceBugInfo::CommitProperty(cProperty& property)
{
    // A written reload time is halved while the host plays two players: a class file setting 10
    // seconds stores 5. The value is written as given when there is no host.
    if (property.id == kPropertyReloadTime)
    {
        if (Host && Host->IsTwoPlayer())
            property.Set(0, property.Get(0) * 0.5f);
        return;
    }
    if (property.id >= kPropertyNameText && property.id <= kPropertyDescText)
        return;
    cBody::CommitProperty(property);
}

void ceBugInfo::Init()
{
    JoinGroup("BugInfos");
}

void ceBugInfo::Update(float step, float animationStep)
{
    // The count-down stops exactly at 0 so that IsReady's equality test holds: 0.3 seconds left
    // and a step of 0.5 gives -0.2, clamped to 0.
    if (ReloadRemaining != 0.0f)
    {
        ReloadRemaining -= step;
        if (ReloadRemaining < 0.0f)
            ReloadRemaining = 0.0f;
    }
    cBody::Update(step, animationStep);
}

cBody* ceBugInfo::Spawn(const cString& bodyName)
{
    ceBugInfo* info = SpawnNamed<ceBugInfo>(bodyName);
    // The copy takes the host along so its reload time is halved the same way.
    info->Host = Host;
    return info;
}

void ceBugInfo::Load(const cString& bugClassName)
{
    // Without an interpreter no file runs, and the info keeps its defaults but still takes the
    // class name.
    if (cInterpreter* interpreter = cInterpreter::Get())
        interpreter->RunFile(kFolder + bugClassName, this);
    BugClassName = bugClassName;
}

void ceBugInfo::StartReload()
{
    SetReloadRemaining(GetReloadTime());
}

// A class that reloads in no time is always ready (no division by zero).
float ceBugInfo::ReloadProgress()
{
    const float reloadTime = GetReloadTime();
    if (reloadTime <= 0.0f)
        return 1.0f;
    // A reload of 10 seconds with 4 remaining gives 0.6. The clamp covers time remaining longer
    // than the reload time, for example when the reload time is lowered after a reload started.
    const float progress = (reloadTime - ReloadRemaining) / reloadTime;
    return progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}
