// cModule: properties, the module tree, groups, logging and the save format.
#include "script/cModule.h"

#include "base/NumberFormat.h"
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "script/cInterpreter.h"

namespace
{
constexpr int kFirstComponents = 4;
} // namespace

cModule::cModule()
{
    name = "Unnamed";
    // The Name property has id 0, which UpdateProperty and CommitProperty map to the module's
    // name, so reading it reads the name and writing it renames the module.
    RegisterStringProperty("Name", 0, "", 0);
}

cModule::~cModule()
{
    if (cInterpreter* interpreter = cInterpreter::Get())
        interpreter->ForgetModule(this);
    properties.ClearAndDelete();
    // LeaveGroup removes the group from groups, so taking index 0 each pass empties the list, and
    // each group's members list loses this module as well.
    while (groups.Count() > 0)
        LeaveGroup(groups.At(0)->name);
    // A module deleted while still listed would leave its parent and children pointing at
    // freed memory; classes that own children detach them before, this only catches the rest.
    if (parent)
        parent->children.Remove(this);
    // Children are not deleted with their parent: they only lose their parent pointer.
    for (int i = 0; i < children.Count(); ++i)
        children.At(i)->parent = nullptr;
    children.Clear();
}

// The parent's children and each group's members are kept by name, so the module leaves those
// lists before its name changes and must be put back with AttachName afterwards; its own groups
// list stays as it is.
void cModule::DetachName()
{
    if (parent)
        parent->children.Remove(this);
    for (int i = 0; i < groups.Count(); ++i)
        groups.At(i)->members.Remove(this);
}

void cModule::AttachName()
{
    // Raise the name until neither the parent nor any group holds it. Raising always changes the
    // name, so a pass in which no list held it ends the search.
    for (bool changed = true; changed;)
    {
        changed = false;
        // The module was detached, so its own entry cannot match here. A raise that dodges the
        // parent's list can still collide in a group, and a raise for a group can collide in the
        // parent's list, which is why any raise forces another full pass.
        if (parent && parent->children.Find(name))
        {
            cSearchableList::MakeUniqueName(parent->children, this);
            changed = true;
        }
        for (int i = 0; i < groups.Count(); ++i)
        {
            if (!groups.At(i)->members.Find(name))
                continue;
            cSearchableList::MakeUniqueName(groups.At(i)->members, this);
            changed = true;
        }
    }
    // Insertion follows the search, so every list receives the final name.
    if (parent)
        parent->children.Insert(this);
    for (int i = 0; i < groups.Count(); ++i)
        groups.At(i)->members.Insert(this);
}

void cModule::SetName(const cString& newName)
{
    // Detach, assign, attach in that order keeps the name-keyed lists sorted; if newName is taken,
    // AttachName raises it, so the final name can differ from newName.
    DetachName();
    name = newName;
    AttachName();
}

void cModule::UpdateProperty(cProperty& property)
{
    if (property.id == 0)
    {
        property.text = name;
        return;
    }
    // Any id other than 0 only logs at level 3.
    Log("Cannot update property '" + property.Label() + "'. Update not implemented.", 3);
}

void cModule::CommitProperty(cProperty& property)
{
    if (property.id == 0)
    {
        // A raised name leaves property.text holding the requested name until the next
        // UpdateProperty refreshes it.
        SetName(property.text);
        return;
    }
    Log("Cannot commit property '" + property.Label() + "'. Commit not implemented.", 3);
}

cProperty* cModule::RegisterProperty(const char* propertyName, int id, float defaultValue,
                                     int propertySortKey)
{
    // One search both refuses a taken name and gives the free name's place.
    cProperty* property = QNEW cProperty(propertyName);
    // A negative result means the name is taken: the new object is deleted and nullptr returned,
    // so callers must check the result.
    if (properties.InsertIfFree(property) < 0)
    {
        delete property;
        Log(cString("Cannot register property '") + propertyName + "'. Name already exists.", 3);
        return nullptr;
    }
    property->id = id;
    property->sortKey = propertySortKey;
    // Room for a vector or a colour: most properties never grow past it.
    property->values.ReserveExactly(kFirstComponents);
    // The default fills component 0 only.
    property->values.Add(defaultValue);
    return property;
}

cProperty* cModule::RegisterStringProperty(const char* propertyName, int id, const char* defaultText,
                                           int propertySortKey)
{
    cProperty* property = QNEW cProperty(propertyName);
    if (properties.InsertIfFree(property) < 0)
    {
        delete property;
        Log(cString("Cannot register property '") + propertyName + "'. Name already exists.", 3);
        return nullptr;
    }
    property->id = id;
    property->sortKey = propertySortKey;
    property->text = defaultText;
    // isString is what FindStringProperty and WritePropertyLine tell the two kinds apart by.
    property->isString = true;
    return property;
}

cProperty* cModule::FindStringProperty(const cString& propertyName) const
{
    cProperty* property = properties.Find(propertyName);
    // A numeric property of the same name counts as not found, so the string getters and setters
    // log "not found" for it.
    return property && property->isString ? property : nullptr;
}

float cModule::GetProperty(const cString& propertyName, int component)
{
    cProperty* property = properties.Find(propertyName);
    if (!property)
    {
        Log("Cannot get property '" + propertyName + "'. Property not found.", 2);
        return 0.0f;
    }
    // Properties with a negative id return their stored values as they stand; ids 0 and up are
    // refreshed from the module first.
    if (property->id >= 0)
        UpdateProperty(*property);
    return property->Get(component);
}

void cModule::SetProperty(const cString& propertyName, int component, float value)
{
    cProperty* property = properties.Find(propertyName);
    if (!property)
    {
        Log("Cannot set property '" + propertyName + "'. Property not found.", 2);
        return;
    }
    SetProperty(*property, component, value);
}

void cModule::SetProperty(cProperty& property, int component, float value)
{
    // The value is stored even when locked; the lock only stops the commit into the module.
    property.Set(component, value);
    if (property.id >= 0 && !property.locked)
        CommitProperty(property);
}

cString cModule::GetStringProperty(const cString& propertyName)
{
    cProperty* property = FindStringProperty(propertyName);
    if (!property)
    {
        Log("Cannot get string property '" + propertyName + "'. Property not found.", 2);
        return cString();
    }
    if (property->id >= 0)
        UpdateProperty(*property);
    return property->text;
}

void cModule::SetStringProperty(const cString& propertyName, const cString& text)
{
    cProperty* property = FindStringProperty(propertyName);
    if (!property)
    {
        Log("Cannot set string property '" + propertyName + "'. Property not found.", 2);
        return;
    }
    property->text = text;
    if (property->id >= 0 && !property->locked)
        CommitProperty(*property);
}

bool cModule::HasProperty(const cString& propertyName) const
{
    return properties.Find(propertyName) != nullptr;
}

bool cModule::HasStringProperty(const cString& propertyName) const
{
    return FindStringProperty(propertyName) != nullptr;
}

void cModule::LockProperty(const cString& propertyName)
{
    cProperty* property = properties.Find(propertyName);
    if (!property)
    {
        Log("Cannot lock property '" + propertyName + "'. Property not found.", 2);
        return;
    }
    // A locked property still takes values, but it is neither committed nor written by Save or
    // SaveConnections.
    property->locked = true;
}

bool cModule::HasClassCommands() const
{
    cInterpreter* interpreter = cInterpreter::Get();
    // Without an interpreter no class has commands.
    return interpreter && interpreter->HasClassCommands(className);
}

void cModule::AddCommand(int id, const char* commandTemplate)
{
    if (cInterpreter* interpreter = cInterpreter::Get())
        interpreter->AddCommand(this, id, commandTemplate);
}

void cModule::AddConstant(int value, const char* constantName)
{
    if (cInterpreter* interpreter = cInterpreter::Get())
        interpreter->AddConstant(this, value, constantName);
}

void cModule::AddChild(cModule* child)
{
    // Null and the module itself are ignored; a child moving from another parent is first removed
    // there.
    if (!child || child == this)
        return;
    if (child->parent)
        child->parent->RemoveChild(child);
    child->parent = this;
    // A name that is free among the children stays as it is, and so do the groups' lists.
    if (children.InsertIfFree(child) >= 0)
        return;
    // The name is taken among the children, so the child also leaves its groups' lists; AttachName
    // then raises the name until the parent's and those groups' lists are free, and inserts it
    // into all of them.
    for (int i = 0; i < child->groups.Count(); ++i)
        child->groups.At(i)->members.Remove(child);
    child->AttachName();
}

void cModule::RemoveChild(cModule* child)
{
    if (!child || child->parent != this)
        return;
    children.Remove(child);
    child->parent = nullptr;
}

cModule* cModule::FindDescendant(const cString& descendantName)
{
    // Depth-first, the module itself before its children, in list order; the first match wins when
    // a name repeats in different branches.
    if (name == descendantName)
        return this;
    for (int i = 0; i < children.Count(); ++i)
    {
        if (cModule* found = children.At(i)->FindDescendant(descendantName))
            return found;
    }
    return nullptr;
}

bool cModule::IsDescendant(const cModule* module) const
{
    // The walk goes up from module, so a module counts as its own descendant and null gives false.
    for (const cModule* at = module; at; at = at->parent)
    {
        if (at == this)
            return true;
    }
    return false;
}

cModule* cModule::GetRoot()
{
    cModule* at = this;
    while (at->parent)
        at = at->parent;
    return at;
}

cGroup* cModule::JoinGroup(const cString& groupName)
{
    return JoinGroup(groupName.Text());
}

cGroup* cModule::JoinGroup(const char* groupName)
{
    // Joining a group already joined returns it unchanged.
    if (cGroup* existing = groups.Find(groupName))
        return existing;
    cInterpreter* interpreter = cInterpreter::Get();
    if (!interpreter)
        return nullptr;
    return Enter(interpreter->GetGroup(groupName));
}

cGroup* cModule::Enter(cGroup* group)
{
    // A name that is free in the group stays as it is: the module only enters the group (one search
    // both tells and places it).
    if (group->members.InsertIfFree(this) >= 0)
    {
        groups.Insert(group);
        return group;
    }
    // The module takes a name that is free in the group too; the rename keeps the parent's
    // and the other groups' lists in order.
    DetachName();
    // The group is added before AttachName, so the raise checks the new group's members as well as
    // the parent's and the other groups' lists.
    groups.Insert(group);
    AttachName();
    return group;
}

void cModule::LeaveGroup(const cString& groupName)
{
    cGroup* group = groups.Find(groupName);
    // Leaving a group the module is not in does nothing.
    if (!group)
        return;
    group->members.Remove(this);
    groups.Remove(group);
}

bool cModule::IsInGroup(const cString& groupName) const
{
    return groups.Find(groupName) != nullptr;
}

void cModule::Log(const cString& text, int level) const
{
    ConsolePrint(text, level, name, className);
}

void cModule::WritePropertyLine(cString& output, const cString& indent, const cProperty& property) const
{
    if (property.isString)
    {
        output += indent;
        output += "sp \"";
        output += property.Label();
        output += "\" \"";
        output += property.text;
        output += "\"\r\n";
        return;
    }
    // A numeric property with no values writes nothing, not even its label.
    if (property.values.Count() == 0)
        return;
    output += indent;
    output += "sp \"";
    output += property.Label();
    output += "\"";
    for (float value : property.values)
    {
        output += " ";
        output += FloatToString(value, 0, 10);
    }
    output += "\r\n";
}

// The name leads, as it heads an editor's property sheet; the others follow in name order.
void cModule::SaveConnections(cString& output)
{
    // Unlike Save, this writes without indent, refreshes nothing through UpdateProperty, and
    // includes Name.
    const cProperty* nameProperty = properties.Find("Name");
    if (nameProperty && !nameProperty->locked)
        WritePropertyLine(output, cString(), *nameProperty);
    for (int i = 0; i < properties.Count(); ++i)
    {
        const cProperty* property = properties.At(i);
        if (property != nameProperty && !property->locked)
            WritePropertyLine(output, cString(), *property);
    }
}

void cModule::Save(cString& output, const cString& indent, bool recursive)
{
    // With saving off, this module writes nothing; the child check below also drops such a child
    // together with its subtree.
    if (!saveEnabled)
        return;
    for (int i = 0; i < properties.Count(); ++i)
    {
        // Each property with id 0 or up is refreshed first, so current values are saved; Name is
        // left out because the child's header line carries it.
        cProperty* property = properties.OrderedAt(i);
        if (property->id >= 0)
            UpdateProperty(*property);
        if (property->name == "Name" || property->locked)
            continue;
        WritePropertyLine(output, indent, *property);
    }
    if (!recursive)
        return;
    const cString childIndent = indent + "\t";
    for (int i = 0; i < children.Count(); ++i)
    {
        cModule* child = children.At(i);
        // Particle holders, cameras, members of "Helpers" and modules with saving off are left out
        // together with all their descendants.
        if (child->className == "PARTICLEHOLDER" || child->className == "CAMERA" ||
            child->IsInGroup("Helpers") || !child->saveEnabled)
            continue;
        // Example at indent "": a child "Lamp" writes a blank line, > "Lamp", its properties at
        // one tab, then a tab with < and a blank line; Lamp's own children nest one tab deeper.
        output += "\r\n";
        output += indent;
        output += "> \"";
        output += child->name;
        output += "\"\r\n";
        child->Save(output, childIndent, true);
        output += indent;
        output += "\t<\r\n\r\n";
    }
}
