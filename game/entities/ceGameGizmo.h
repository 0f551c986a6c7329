// ceGameGizmo: the clickable arrow above a start marker, with its lane letter and its state colours.
#pragma once

#include "game/bugs/cWorldLabel.h"
#include "scene/cpSphere.h"

#include <cstdint>

class cSprite;
class ceStart;

// The arrow hovers 10 units above the lane just past its start, facing back toward the start; the
// mouse ray picks it by its sphere of radius 15. Its size eases toward the size of its state.
class ceGameGizmo : public cpSphere
{
public:
    enum eGizmoState
    {
        kStateNormal = 0,
        kStateHighlighted = 1,
        kStateHidden = 2,
        kStateBurning = 3,
        kStateWaiting = 4,
    };
    static constexpr float kRadius = 15.0f;
    static constexpr float kLetterSize = 12.0f;

    ceGameGizmo();

    // Joins "GameGizmos" and collides with "Helpers" only.
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;

    // Remembers the start and places the arrow at it; a start without neighbours leaves it unplaced.
    void AttachToStart(ceStart* start);
    void SetGizmoState(int state);
    int GetGizmoState() const { return State; }
    ceStart* GetStart() const { return Start; }
    const cString& GetLabel() const { return Label; }
    // The lane letter over the arrow (two-player games); empty: none. Shown while the state shows labels.
    void SetLabel(const cString& label);
    // The state shows the label (when there is one).
    bool IsLabelShown() const { return LabelShown; }
    uint32_t GetColour() const { return Colour; }
    float GetSize() const { return Size; }
    float GetTargetSize() const { return TargetSize; }

private:
    uint32_t SideColour(bool highlighted) const;
    void RefreshLabel();

    cSprite* Sprite = nullptr; // a model, owned by the body
    ceStart* Start = nullptr;
    cString Label;
    bool LabelShown = true;
    cWorldLabel Letter;
    bool LetterCreated = false;
    uint32_t Colour = 0xC0C0C0FF;
    float Size = 15.0f;
    float TargetSize = 15.0f;
    int State = kStateNormal;
};
