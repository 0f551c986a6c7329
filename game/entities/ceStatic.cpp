// ceStatic: the model holder of a scenery entity.
#include "game/entities/ceStatic.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "graphics/cAnimatedObject.h"

ceStatic::ceStatic()
{
    className = "STATIC";
    if (!HasClassCommands())
        AddBodyCommands();
    RegisterStringProperty("Model", kPropertyModel, "");
}

void ceStatic::UpdateProperty(cProperty& property)
{
    if (property.id == kPropertyModel)
    {
        // An empty text reads back from a script as "0"; both mean no model.
        property.text = ModelName.Length() == 0 ? cString("0") : ModelName;
        return;
    }
    cBody::UpdateProperty(property);
}

void ceStatic::CommitProperty(cProperty& property)
{
    if (property.id == kPropertyModel)
    {
        ModelName = property.text;
        LoadHeldModel();
        return;
    }
    cBody::CommitProperty(property);
}

cBody* ceStatic::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceStatic>(bodyName);
}

void ceStatic::LoadHeldModel()
{
    if (Holder)
    {
        RemoveChild(Holder);
        delete Holder;
        Holder = nullptr;
    }
    if (ModelName.Length() == 0 || ModelName == "0")
        return;
    cAnimatedObject* model = QNEW cAnimatedObject;
    // The holder is drawn with the entity but never written into a world file.
    if (!model->LoadModel(ModelName, 1.0f, cAnimatedObject::kNoTint))
    {
        delete model;
        return;
    }
    model->saveEnabled = false;
    AddChild(model);
    Holder = model;
}
