// cEditorObject: the editor's marker of one entity: a pickable ball with a ring, arrows and a name label.
#pragma once

#include "base/cArray.h"
#include "scene/cpSphere.h"

#include <cstdint>

class cRadialPoly;
class cText;

// Its look tells the entity's kind (animated object, body or bone, helper, null, other) and its state:
// 1 plain, 2 under the mouse, 3 selected, 6 selected and under the mouse (4 and 5 change only what all
// states share). Besides the ring it draws a triangle in the entity's direction, a trail behind a moving
// physics entity, one red arrow per outgoing connection and a label "name[CLASS]" flat on the ground
// below it.
//
// The editor owns it: it is no module's child; the editor adds it and its label to the world layer's
// bodies and to the world's physics set (it joins "EOs" so the editor's pick ray finds it, and looks only
// for "RayCasts" itself), and updates and renders both every frame. It is never dynamic: its place is set
// from the entity's every update. The entity must outlive it.
class cEditorObject : public cpSphere
{
public:
    // Blended without the depth test: the ground an entity stands on, and its own model, never hide it.
    static constexpr const char* kMaterial = "SYSTEM/zblended";
    static constexpr const char* kFont = "system";
    static constexpr float kLabelWidth = 128.0f;

    explicit cEditorObject(cBody* entity);
    ~cEditorObject() override;

    // Joins "EOs".
    void Init() override;
    // Follows the entity: place, turn, label text, trail and connection arrows, then the physics update.
    void Update(float step, float animationStep) override;
    // Applies a display state; nothing when it is the one applied last.
    void SetHighlight(int state);

    cBody* GetEntity() const { return entity; }
    int GetHighlight() const { return highlight; }
    cText* GetLabel() const { return label; }
    cRadialPoly* GetMarker() const { return marker; }
    cRadialPoly* GetDirectionArrow() const { return directionArrow; }
    cRadialPoly* GetVelocityArrow() const { return velocityArrow; }
    int GetConnectionArrowCount() const { return connectionArrows.Count(); }
    cRadialPoly* GetConnectionArrow(int index) const { return connectionArrows[index]; }

    // The entity's names from the world's child down to it, joined by the separator ("|" in marker
    // names and the tree report, "/" in property reports).
    static cString PathOf(const cBody* entity, const cModule* world, char separator);
    // The label's text for the entity: its name, "[", its class word and "]".
    static cString LabelText(const cBody* entity);

private:
    void PlaceLabel(const cVector& position);
    void FollowVelocity();
    void FollowConnections();

    cBody* entity = nullptr;
    cRadialPoly* directionArrow = nullptr;
    cRadialPoly* marker = nullptr;
    cRadialPoly* velocityArrow = nullptr;
    cArray<cRadialPoly*> connectionArrows;
    cText* label = nullptr;
    int highlight = 0;
    // Where each connection arrow points, so that an arrow is rebuilt only when its target moved.
    cArray<cVector> arrowOffsets;
};
