// cBodyModel: what a body needs of the drawable models it owns; the graphics layer's cModel implements it.
#pragma once

#include "base/cMatrix.h"
#include "base/cString.h"

class cBody;

// Models live in graphics/, above the scene, so a body sees them only through this interface: it steps
// their animation, renders them at its world matrix, reads and replaces their materials by name for its
// "Material" properties, and deletes them when it dies. A model belongs to exactly one body (its owner)
// and is deleted by it; create it with QNEW.
class cBodyModel
{
public:
    cBodyModel() = default;
    cBodyModel(const cBodyModel&) = delete;
    cBodyModel& operator=(const cBodyModel&) = delete;
    virtual ~cBodyModel() = default;

    // Advances the model's own animation by animationStep seconds (particle systems, animated meshes).
    virtual void Update(float animationStep) = 0;
    // Computes the model's world matrix from the body's and, when queue is set, marks it for drawing in
    // this frame.
    virtual void Render(const cMatrix& parent, bool queue) = 0;

    // Material slots, one per part of the model, addressed by the body's "Material" + n properties.
    virtual int GetMaterialSlotCount() const { return 0; }
    // The material name of slot n; empty when the slot holds none.
    virtual cString GetMaterialName(int slot) const { return cString(); }
    // Replaces the material of slot n by the one of that name.
    virtual void SetMaterialByName(int slot, const cString& materialName) {}

    cBody* GetOwner() const { return owner; }
    // Set by the body's AddModel, cleared by its RemoveModel.
    void SetOwner(cBody* body) { owner = body; }
    // Whether Update does anything: a body steps only the models that animate. Fixed by the class, in
    // its constructor, before the model joins a body.
    bool IsAnimated() const { return animated; }

protected:
    void SetAnimated(bool animates) { animated = animates; }

private:
    cBody* owner = nullptr;
    bool animated = true;
};
