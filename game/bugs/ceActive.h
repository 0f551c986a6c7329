// ceActive: a ball-shaped physics entity steered by a wanted heading and a speed cap (the base of bugs).
#pragma once

#include "scene/cpSphere.h"

// In active mode 0 every step turns the heading toward "TargetDirection" (at "DirectionFactor" per
// second, never steeper than a quarter up or down), pushes forward with "Acceleration" and caps the
// speed at "TargetSpeed"; any other mode leaves the ball to its physics. Either way the physics step
// follows.
class ceActive : public cpSphere
{
public:
    enum eActiveProperty
    {
        kPropertyAcceleration = 21,
        kPropertyDirectionFactor = 22,
        kPropertyActiveMode = 23,
        kPropertyTargetDirection = 24,
        kPropertyTargetSpeed = 25,
    };
    static constexpr float kMaxClimb = 0.25f;
    static constexpr float kDamping = 1.0f;
    // Cosine below which the wanted heading counts as straight behind.
    static constexpr float kBehind = -0.99f;

    ceActive();

    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    cBody* Spawn(const cString& bodyName) override;
    void Update(float step, float animationStep) override;

    float GetAcceleration() const { return Acceleration; }
    void SetActiveMode(int mode) { ActiveMode = mode; }
    int GetActiveMode() const { return ActiveMode; }
    void SetTargetDirection(const cVector& direction) { TargetDirection = direction; }
    const cVector& GetTargetDirection() const { return TargetDirection; }
    void SetTargetSpeed(float speed) { TargetSpeed = speed; }
    float GetTargetSpeed() const { return TargetSpeed; }

protected:
    // One step of steering (mode 0 and a step only).
    void Steer(float step);

private:
    float Acceleration = 500.0f;
    float DirectionFactor = 20.0f;
    int32_t ActiveMode = 0;
    cVector TargetDirection{0.0f, 1.0f, 0.0f};
    float TargetSpeed = 0.0f;
};
