// ceStatic: scenery: a body that shows one model file (terrain chunks, props, hives).
#pragma once

#include "scene/cBody.h"

class cAnimatedObject;

class ceStatic : public cBody
{
public:
    enum eStaticProperty
    {
        kPropertyModel = 11,
    };

    ceStatic();

    void UpdateProperty(cProperty& property) override;
    // Writing "Model" empties the holder and, unless the name is empty or "0", loads that model file.
    void CommitProperty(cProperty& property) override;
    cBody* Spawn(const cString& bodyName) override;

    const cString& GetModelName() const { return ModelName; }
    // The loaded model, or null.
    cAnimatedObject* GetHeldModel() const { return Holder; }

private:
    void LoadHeldModel();

    cString ModelName;
    cAnimatedObject* Holder = nullptr; // a child, owned as every child is
};
