// ceGameGizmo: placing the arrow at its start, its states and the easing of its size.
#include "game/entities/ceGameGizmo.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "game/entities/ceStart.h"
#include "graphics/cSprite.h"

#include <cmath>

namespace
{
// The table is indexed by state value, so the rows of kLooks must follow the order of eGizmoState.
struct GizmoLook
{
    uint32_t colour; // 0: the side's colour
    bool labelShown;
    float size;
    bool collides;
};

// By state: normal, highlighted, hidden, burning, waiting. Highlighted picks the side's bright colour.
constexpr GizmoLook kLooks[] = {
    {0, true, 50.0f, true},           {0, true, 80.0f, true},           {0, false, 0.0f, false},
    {0xC0C02020, false, 30.0f, true}, {0xC0202020, false, 30.0f, true},
};
} // namespace

ceGameGizmo::ceGameGizmo()
{
    className = "GAMEGIZMO";
    if (!HasClassCommands())
        AddBodyCommands();
    SetRadius(kRadius);
    Sprite = QNEW cSprite;
    Sprite->SetTextureAll(0, "GUI/gizmos/startarrow_01");
    Sprite->SetMaterialAll("SYSTEM/xblended");
    Sprite->SetSize(Size * 0.5f, Size * 0.5f);
    Sprite->SetColour(Colour);
    AddModel(Sprite);
}

void ceGameGizmo::Init()
{
    cpSphere::Init();
    JoinGroup("GameGizmos");
    AddCollisionGroup("Helpers");
}

cBody* ceGameGizmo::Spawn(const cString& bodyName)
{
    return SpawnNamed<ceGameGizmo>(bodyName);
}

uint32_t ceGameGizmo::SideColour(bool highlighted) const
{
    // Side 1 gets the first colour of each pair; any other side, or no start, gets the second.
    // Highlighted colours have a full top byte, plain ones 0xC0.
    const bool enemy = Start && Start->GetSide() == 1;
    if (highlighted)
        return enemy ? 0xFFFFE0E0 : 0xFFE0E0FF;
    return enemy ? 0xC0FFC0C0 : 0xC0C0C0FF;
}

void ceGameGizmo::AttachToStart(ceStart* start)
{
    Start = start;
    // The colour goes back to the plain side colour whatever the state is, until the next
    // SetGizmoState.
    Colour = SideColour(false);
    Sprite->SetColour(Colour);
    const cBody* next = start ? start->NextAlongLane() : nullptr;
    if (!next)
        return;
    // d points from the next body toward the start. For a start at (0,0,0) and next at (20,0,0), d
    // = (-1,0,0) and the arrow goes to (25,0,-10): 5 units beyond the next body, 10 up, facing the
    // start.
    const cVector d = (start->GetPosition() - next->GetPosition()).Normalised();
    cVector place = next->GetPosition() - d * 5.0f;
    place.z -= 10.0f;
    SetPosition(place);
    SetDirection(d);
}

void ceGameGizmo::SetGizmoState(int state)
{
    // Out-of-range states are ignored and leave everything unchanged.
    if (state < kStateNormal || state > kStateWaiting)
        return;
    State = state;
    const GizmoLook& look = kLooks[state];
    Colour = look.colour != 0 ? look.colour : SideColour(state == kStateHighlighted);
    LabelShown = look.labelShown;
    RefreshLabel();
    TargetSize = look.size;
    // Only the hidden state turns off collision and hit tests, so the mouse ray cannot pick a
    // hidden arrow.
    SetCollidable(look.collides);
    SetHittable(look.collides);
    Sprite->SetColour(Colour);
}

void ceGameGizmo::SetLabel(const cString& label)
{
    Label = label;
    RefreshLabel();
}

void ceGameGizmo::RefreshLabel()
{
    if (Label.IsEmpty() || !LabelShown)
    {
        Letter.Hide();
        return;
    }
    // The letter is built once, the first time a label is shown.
    if (!LetterCreated)
    {
        Letter.Create(*this, "menufont_01", "SYSTEM/zblended", kLetterSize);
        LetterCreated = true;
    }
    Letter.Show(Label, 0xFFFFFFFF, kLetterSize);
}

void ceGameGizmo::Update(float step, float animationStep)
{
    if (Size != TargetSize && step > 0.0f)
    {
        // The size closes four times its gap per second: from 15 toward 50 at a step of 0.01 it
        // grows by 1.4. A zero step leaves it still.
        Size += (TargetSize - Size) * 4.0f * step;
        // Close enough to show no difference: settle, and stop rebuilding the sprite every step.
        if (std::fabs(TargetSize - Size) < 0.001f)
            Size = TargetSize;
        Sprite->SetSize(Size * 0.5f, Size * 0.5f);
    }
    cpSphere::Update(step, animationStep);
}
